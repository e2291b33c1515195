// What the window targets of this group share: each target's own machine address, its
// own program folder and block scope (so that targets run side by side, as the tests run,
// never share a port, a file or a block), the datagrams of an input fed to a window's
// socket from the senders the input chooses, the window's timer ticked as the input says,
// and the test desktop's records emptied between inputs.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>

#include "fuzz_support.h"

namespace hubfuzz {

// The process's own state: the machine address, the folder (with its trailing separator).
struct Process {
    std::string own;
    std::string folder;
};
inline Process& State()
{
    static Process p;
    return p;
}

// Once per process: the shared start, then this target's own machine address (a port
// the window binds there is its alone), its program folder and its block scope.
inline void Start(const char* ownAddress, const char* name)
{
    fuzzsupport::Start();
    Process& p = State();
    if (!p.own.empty())
        return;
    p.own = ownAddress;
    SetEnvironmentVariable("VORNASIL_ADDRESS", ownAddress);
    std::random_device seed;
    const std::string unique = std::string(name) + "-" + std::to_string(seed()) + std::to_string(seed());
    SetEnvironmentVariable("VORNASIL_SCOPE", ("fuzz-" + unique).c_str());
    std::filesystem::path folder = fuzzsupport::FolderBase() / ("vornasil-fuzz-" + unique);
    std::filesystem::create_directories(folder);
    p.folder = folder.string() + "/";
    // The folder is the process's alone: it goes when the process ends normally.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(State().folder, ec);
    });
}

inline const std::string& Own()
{
    return State().own;
}
inline const std::string& Folder()
{
    return State().folder;
}

inline void WriteFile(const std::string& name, const std::string& bytes)
{
    std::ofstream out(Folder() + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

// Empties the program folder and the desktop's records (boxes, launches, addresses
// opened, sounds): the records would otherwise grow with every input of a long run.
inline void BeginInput()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    fuzzsupport::ClearDesktopRecords();
}

// Lets the event loop run what the input's handlers and the window's end left to it
// (deferred deletions, posted calls), so nothing of one input reaches the next.
inline void EndInput()
{
    platform::FlushEvents();
}

// Where a datagram comes from, for a window of this machine: the server at serverPort,
// the hub (this machine's port 80), a stranger at serverPort, or another program of this
// machine at otherPort.
inline const char* SenderAddress(fuzzsupport::Sender s)
{
    using fuzzsupport::Sender;
    return s == Sender::Server ? fuzzsupport::kServerAddress
                               : s == Sender::Stranger ? fuzzsupport::kStrangerAddress : Own().c_str();
}
inline UINT SenderPort(fuzzsupport::Sender s, UINT serverPort, UINT otherPort)
{
    using fuzzsupport::Sender;
    return s == Sender::Hub ? 80 : s == Sender::OwnOther ? otherPort : serverPort;
}

// A program of this machine is trusted only while a socket of this user is bound where its
// datagram came from: the other program's port is held for the process's life.
inline void HoldOwnPort(UINT port)
{
    static std::map<UINT, std::unique_ptr<CAsyncSocket>> held;
    std::unique_ptr<CAsyncSocket>& socket = held[port];
    if (!socket) {
        socket = std::make_unique<CAsyncSocket>();
        socket->Create(port, SOCK_DGRAM, FD_READ, Own().c_str());
    }
}

// Hands one datagram to the socket through its real receive path; false when the socket
// is not open.
inline bool Feed(CAsyncSocket* socket, const fuzzsupport::Datagram& d, UINT serverPort, UINT otherPort = 4321)
{
    if (d.sender == fuzzsupport::Sender::OwnOther)
        HoldOwnPort(otherPort);
    return platform::InjectDatagram(socket, d.bytes.data(), (int)d.bytes.size(), SenderAddress(d.sender),
                                    SenderPort(d.sender, serverPort, otherPort));
}

// How many ticks of the window's timer follow a datagram: bits 1-4 of its choice.
inline int TicksOf(const fuzzsupport::Datagram& d)
{
    return (d.choice >> 1) & 15;
}

// The window for this input. When kept has none to give (none yet, it went, it closed:
// alive false, or it has served its inputs), a new one: the folder emptied and the
// desktop's records too, start() writes the program's start (and, when the window is made
// with arguments, returns it made), the window is created and
// made(window) runs (its timers stopped: ticks come only as the input says). Otherwise the
// kept one, with the desktop's records emptied. Either way the input is counted served.
template <class Dlg, class Start, class Made>
Dlg& WindowFor(fuzzsupport::KeptWindow<Dlg>& kept, bool alive, const uint8_t* data, size_t size, Start start,
               Made made)
{
    if (kept.Next(alive)) {
        BeginInput();
        std::unique_ptr<Dlg> window;
        if constexpr (std::is_void_v<decltype(start())>) {
            start();
            window = std::make_unique<Dlg>();
        } else {
            window = start();
        }
        if (!window->Create(Dlg::IDD, nullptr))
            std::abort();
        kept.Made(window.release());
        made(*kept.get());
    } else {
        fuzzsupport::ClearDesktopRecords();
    }
    kept.Serve(data, size);
    return *kept.get();
}

} // namespace hubfuzz
