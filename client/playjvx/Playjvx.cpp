// The sound player, built once as playjvx (the chat message sound, jvxsound.wav) and once
// as playzub (the business-talk sound, zub_send.wav).
#include "Playjvx.h"

#include <cstring>

#include "afxfile.h"
#include "afxsound.h"

#ifndef PLAYER_SOUND_FILE
#define PLAYER_SOUND_FILE "jvxsound.wav"
#define PLAYER_FILE_NAME "playjvx"
#endif

namespace {

// The folder is the player's own path without its file name, taken by length: a player
// copied under a name of another length looks for its sound in the wrong place and, not
// finding it, ends in silence.
constexpr size_t kOwnNameLength = sizeof(PLAYER_FILE_NAME) - 1;
constexpr DWORD kPathMax = 260;

} // namespace

CPlayjvxApp theApp;

CPlayjvxApp::CPlayjvxApp() : CWinApp(PLAYER_FILE_NAME) {}

BOOL CPlayjvxApp::InitInstance()
{
    char path[kPathMax + 1] = {};
    GetModuleFileName(nullptr, path, kPathMax);
    CString folder(path);
    folder = folder.Left(folder.GetLength() > (int)kOwnNameLength ? folder.GetLength() - (int)kOwnNameLength : 0);
    // Whether it played is not looked at: a missing sound is no reason to bother anyone.
    PlaySound(folder + PLAYER_SOUND_FILE, nullptr, SND_FILENAME | SND_SYNC);
    return FALSE;
}
