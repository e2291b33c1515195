// What the fuzz targets share: the offscreen toolkit with the test desktop (every box
// answered at once with its first button, every modal dialog closed by its Cancel,
// nothing opened or started), sends swallowed
// (a program answers what it is fed, and nothing leaves the process), a program folder
// of the target's own, the member's machine and the service on fixed loopback addresses,
// and the cut of one input into several datagrams, each from a sender the input chooses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ServiceHost.h"
#include "afxdlg.h"
#include "afxenv.h"
#include "afxloop.h"
#include "afxsock.h"
#include "afxstr.h"
#include "testdesktop.h"

namespace fuzzsupport {

// The addresses of the fuzzed machine, the service's server and a stranger.
inline constexpr const char* kOwnAddress = "127.77.0.1";
inline constexpr const char* kServerAddress = "127.77.0.2";
inline constexpr const char* kStrangerAddress = "127.77.0.3";

// Where the targets' program folders go: in memory where the machine has it. Inputs write
// and rewrite files all the time, and a file rewritten on a disk's file system costs
// milliseconds (most of an input's time), in memory some microseconds.
inline std::filesystem::path FolderBase()
{
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// The target's program folder, with its trailing separator as programs keep it.
inline const std::string& Folder()
{
    // One of its own per process, so targets run side by side (ctest -j, fuzz.sh --jobs)
    // never clear each other's files; removed when the process ends.
    static const std::string folder = [] {
        std::filesystem::path p = FolderBase() / ("vornasil-fuzz-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(p);
        // Its own copy: the exit handler runs after this string is gone.
        static const std::string* removed = new std::string(p.string());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*removed, ec);
        });
        return p.string() + "/";
    }();
    return folder;
}

// Once per process: the environment, the toolkit and the test desktop.
inline void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetEnvironmentVariable("QT_QPA_PLATFORM", "offscreen");
    SetEnvironmentVariable("VORNASIL_ADDRESS", kOwnAddress);
    SetEnvironmentVariable("VORNASIL_HOSTS", (std::string(kServerHost) + "=" + kServerAddress).c_str());
    SetEnvironmentVariable("VORNASIL_FLASH_PLAYER", "stand-in");
    platform::EnsureApplication();
    // Lives as long as the process, held where the leak check sees it.
    // (volatile: an optimiser may drop the store of a pointer nothing reads, and then the
    // check finds the desktop unreachable at exit).
    static platform::TestDesktop* volatile desktop = new platform::TestDesktop();
    // A program's own modal dialog (a notice that closes itself after seconds) is closed
    // at once by its Cancel button, as boxes are answered at once.
    desktop->onModalDialog = [](CDialog& d) { d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); };
    platform::SetSendsSwallowed(true);
    platform::SetSystemResolverClosed(true);
    Folder();
}

// Writes (or with remove, removes) a file of the program folder; names are plain.
inline void WriteFile(const std::string& name, const std::string& bytes)
{
    std::ofstream out(Folder() + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}
inline std::string ReadFile(const std::string& name)
{
    std::ifstream in(Folder() + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Empties the program folder (between inputs).
inline void ClearFolder()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// Forgets what the test desktop recorded (boxes, file dialogs, launches, pages, sounds),
// so millions of inputs do not pile records up in memory.
inline void ClearDesktopRecords()
{
    if (platform::TestDesktop* desk = platform::TestDesktop::Active()) {
        desk->unexpected.clear();
        desk->messageBoxes.clear();
        desk->fileDialogs.clear();
        desk->launches.clear();
        desk->webAddresses.clear();
        desk->sounds.clear();
    }
}

// How many inputs in a row one window serves (VORNASIL_FUZZ_WINDOW_INPUTS, default 1).
// With 1 every input starts from a window of its own, as a program starts; with more the
// window lives on from input to input as a program's window lives on from datagram to
// datagram, and the window's making, which costs most of an input, is paid once for many
// (long runs). A finding then may need the inputs before it: they are kept (below).
inline unsigned WindowInputs()
{
    static const unsigned n = [] {
        const char* v = std::getenv("VORNASIL_FUZZ_WINDOW_INPUTS");
        const long k = v ? std::atol(v) : 1;
        return k < 1 ? 1u : k > 100000 ? 100000u : (unsigned)k;
    }();
    return n;
}

// The inputs the kept window has served, this one last. When a sanitizer reports, they
// are written in order to VORNASIL_FUZZ_HISTORY (a folder; the current one without it) as
// history-PID-NNNNNN, and running the target on those files in that order with the same
// VORNASIL_FUZZ_WINDOW_INPUTS serves them to one window again.
void RememberInput(const uint8_t* data, size_t size);
void ForgetInputs();

// One window kept across inputs: Next() says whether this input needs a new one (none
// kept, the kept one has closed, or it has served its inputs), End() lets it go after the
// input when each input has a window of its own.
template <class Dlg>
class KeptWindow {
public:
    Dlg* get() const { return window_; }

    // Before an input: true when the caller must make a window (after Drop()).
    bool Next(bool alive)
    {
        if (window_ && alive && served_ < WindowInputs())
            return false;
        Drop();
        return true;
    }
    // The window made for this input (null when its making failed).
    void Made(Dlg* window) { window_ = window; }
    // This input is served by the window.
    void Serve(const uint8_t* data, size_t size)
    {
        served_++;
        RememberInput(data, size);
    }
    // After an input: each input with a window of its own lets it go now.
    void End()
    {
        if (WindowInputs() == 1)
            Drop();
    }
    void Drop()
    {
        if (window_) {
            if (window_->GetSafeHwnd())
                window_->DestroyWindow();
            delete window_;
            window_ = nullptr;
        }
        // The toolkit deletes a closed window's widgets, timers and notifiers from its event
        // loop: let it, so nothing of one window reaches the next.
        platform::FlushEvents();
        served_ = 0;
        ForgetInputs();
    }

private:
    Dlg* window_ = nullptr; // a plain pointer: a kept window is never destroyed by an exit
    unsigned served_ = 0;
};

// Who sends a datagram of an input.
enum class Sender { Server, Hub, Stranger, OwnOther };

struct Datagram {
    Sender sender = Sender::Server;
    std::string bytes;
    // The rest of the sender byte (its value divided by 4), for a target to choose with,
    // such as which of the server's ports the datagram comes from.
    uint8_t choice = 0;
};

// One input as datagrams: each is a sender byte (its value modulo 4), two length bytes
// (high, low; modulo 10,002, so up to one byte over the receive buffer) and that many
// bytes (fewer at the end of the input). At most max datagrams.
inline std::vector<Datagram> Split(const uint8_t* data, size_t size, size_t max = 16)
{
    std::vector<Datagram> out;
    size_t at = 0;
    while (at + 3 <= size && out.size() < max) {
        Datagram d;
        d.sender = static_cast<Sender>(data[at] % 4);
        d.choice = (uint8_t)(data[at] / 4);
        size_t length = ((size_t)data[at + 1] << 8 | data[at + 2]) % 10002;
        at += 3;
        length = std::min(length, size - at);
        d.bytes.assign(reinterpret_cast<const char*>(data + at), length);
        at += length;
        out.push_back(std::move(d));
    }
    return out;
}

// The sender's address and port for a datagram: the server at serverPort, the hub on the
// own machine's port 80, a stranger and another port of the own machine at serverPort.
inline const char* AddressOf(Sender s)
{
    return s == Sender::Server ? kServerAddress : s == Sender::Stranger ? kStrangerAddress : kOwnAddress;
}
inline UINT PortOf(Sender s, UINT serverPort)
{
    return s == Sender::Hub ? 80 : s == Sender::OwnOther ? 4321 : serverPort;
}

// Hands one datagram to socket as arriving from its sender.
inline void Feed(CAsyncSocket* socket, const Datagram& d, UINT serverPort)
{
    platform::InjectDatagram(socket, d.bytes.data(), (int)d.bytes.size(), AddressOf(d.sender), PortOf(d.sender, serverPort));
}

} // namespace fuzzsupport
