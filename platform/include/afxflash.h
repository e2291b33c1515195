// The Shockwave Flash control that dialog templates host (class identifier
// CLSID_SHOCKWAVE_FLASH) and its wrapper class. The control lives in its own library,
// platform_flash: a program that uses it links that library, and a template naming the
// class in a program that does not shows an empty area instead.
#pragma once

#include <string>

#include "afxwnd.h"

#define CLSID_SHOCKWAVE_FLASH "{D27CDB6E-AE6D-11CF-96B8-444553540000}"

// The wrapper of the control's interface. A program binds it to the template's control
// with SubclassDlgItem or DDX_Control; a derived class may take the control's mouse
// messages and menu commands through its own message map (ON_WM_RBUTTONDOWN, ON_COMMAND).
// Frames are numbered from 0, as the control's interface numbers them.
class CShockwaveFlash : public CWnd {
public:
    CShockwaveFlash();
    ~CShockwaveFlash() override;

    // Makes the control at run time as a child of pParentWnd.
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Loads a movie file (a local path) into a layer; only layer 0 is shown. The movie
    // starts at frame 0 and plays; an unreadable file leaves the control empty.
    void LoadMovie(long layer, LPCTSTR url);
    // Goes to frame 0 without changing whether the movie plays.
    void Rewind();
    void Play();
    void Stop();
    // Goes to a frame (clamped to the movie's frames) without changing whether it plays.
    void GotoFrame(long frameNum);
    long CurrentFrame();
    long GetTotalFrames();
    BOOL IsPlaying();
    // The movie loaded in layer 0 ("" for none).
    CString GetMovie();
};

namespace platform {

// What the header of a movie file says. Sizes in pixels; the background is the colour the
// movie sets before its first frame (white when it sets none).
struct SwfInfo {
    bool compressed = false;
    int version = 0;
    unsigned long length = 0; // the whole movie's length, uncompressed
    int width = 0;
    int height = 0;
    double frameRate = 0;
    int frameCount = 0;
    COLORREF background = RGB(255, 255, 255);
};
// Reads a movie's bytes: plain ("FWS") or compressed with zlib after the first eight
// bytes ("CWS"). False for anything else or a movie cut short before its first tags.
bool ReadSwfHeader(const std::string& bytes, SwfInfo& info);

// What a Flash control shows, for tests and the drive dump.
struct MovieState {
    std::string path;   // GBK, as the program gave it; "" for none
    bool loaded = false; // the file was read as a movie
    bool playing = false;
    long frame = 0;
    long frames = 0;
    double frameRate = 0;
    COLORREF background = RGB(255, 255, 255);
    std::string player; // "ruffle" or "stand-in"
    int playerNumber = 0; // which of the program's real players shows it; 0 for the stand-in
    std::string url;      // where the real player loads the movie from; "" for the stand-in
};
// The state of the Flash control h; false when h is no live Flash control.
bool MovieStateOf(HWND h, MovieState& state);

// Which player the controls made from now on use: the real player when it is installed
// (VORNASIL_RUFFLE_DIR, or the folder set-up installs it into) unless the environment
// names VORNASIL_FLASH_PLAYER=stand-in, or the stand-in when a test asks for it.
void UseFlashStandIn(bool standIn);
// The folder of the real player's scripts, or "" when it is not installed.
std::string RufflePlayerFolder();

// The loopback server of the real player's pages, for tests: the address under which it
// answers, its secret token included ("" without the browser engine), and the bytes it
// holds of requests whose head has not ended.
std::string PlayerPageAddress();
size_t PlayerPageHeldBytes();

} // namespace platform
