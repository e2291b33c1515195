// What the small programs' receive-dispatch targets share: an input opens the program's
// window afresh (its start files and hand-over block written first, as the main client
// writes them before it starts the program), hands it the input's datagrams one after
// another through its real socket, each from the sender the input chooses, and destroys
// the window. A program's own process-wide values are set by its window's start, so a
// fresh window is a fresh program; what the toolkit keeps of closed windows is let go
// after each window. For long runs a window may serve several inputs in a row
// (fuzzsupport::WindowInputs), as a program's window takes datagram after datagram.
//
// The first byte of an input is also the sender of its first datagram: Split reads it
// modulo 4, so a target with more than one start (a transfer's mode, a file's size) takes
// its start from the byte's upper six bits (Variant).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HandOverMapping.h"
#include "afxprocscan.h"
#include "afxwnd.h"
#include "fuzz_support.h"

// Every program keeps its folder here.
#include "ProgramFolder.h"

namespace programfuzz {

// Once per process: the fuzz support's start, the program folder, a hand-over scope of
// this process's own (no other process reads or writes its blocks). With ownAddress, the
// window's sockets bind to an address of this process's own: a program that holds a
// fixed port (the update shell's UDP 80, the transfer's 90 and 91) then never meets
// another process holding it on the fuzzed machine's address. Only programs that never
// look up their own address take it; the senders stay those of the fuzz support.
inline void Start(bool ownAddress = false)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    fuzzsupport::Start();
    const unsigned pid = (unsigned)platform::CurrentProcessId();
    SetEnvironmentVariable("VORNASIL_SCOPE", ("fuzz-programs-" + std::to_string(pid)).c_str());
    if (ownAddress) {
        std::string address = "127.78." + std::to_string((pid >> 8) % 250 + 1) + "." + std::to_string(pid % 250 + 1);
        SetEnvironmentVariable("VORNASIL_ADDRESS", address.c_str());
    }
    SetProgramFolder(fuzzsupport::Folder().c_str());
}

// The upper six bits of the input's first byte (0 for an empty input).
inline unsigned Variant(const uint8_t* data, size_t size)
{
    return size ? data[0] >> 2 : 0u;
}

// Writes text into the hand-over block name, as the program's starter does.
inline void HandOver(const char* name, const std::string& text)
{
    static CHandOverWriter writer; // keeps the blocks for the process, as a starter does
    if (writer.Write(name, CString(text.data(), (int)text.size())) != HandOverResult::Done)
        std::abort(); // the target could not set its start: no input would mean anything
}

// A new input: an empty program folder and empty desktop records (the records would
// otherwise grow with every box and launch of every input).
inline void FreshInput()
{
    fuzzsupport::ClearFolder();
    fuzzsupport::ClearDesktopRecords();
    if (platform::TestDesktop* desk = platform::TestDesktop::Active()) {
        bool chosen = false;
        std::string path;
        while (desk->TakeFileAnswer(chosen, path)) {
        }
    }
}

// With VORNASIL_FUZZ_SHOW set, what an input did: the datagrams it held, whether the
// window still reads, the boxes it opened and the programs it started (to see a seed
// reach what it is for: fuzz_NAME FILE with the variable set).
inline void Show(size_t datagrams, bool reading)
{
    static const bool show = std::getenv("VORNASIL_FUZZ_SHOW") != nullptr;
    platform::TestDesktop* desk = platform::TestDesktop::Active();
    if (!show || !desk)
        return;
    std::printf("%zu datagrams, %s\n", datagrams, reading ? "still reading" : "not reading");
    for (const platform::MessageBoxRecord& box : desk->messageBoxes)
        std::printf("  box: %s\n", box.text.c_str());
    for (const platform::FileDialogRecord& dialog : desk->fileDialogs)
        std::printf("  file dialog: %s %s\n", dialog.mode.c_str(), dialog.path.c_str());
    for (const platform::LaunchRecord& launch : desk->launches)
        std::printf("  started: %s\n", launch.program.c_str());
}

// The window's socket, or null once the window has let it go (or never had one).
template <class Dlg>
CAsyncSocket* SocketOf(Dlg& dlg)
{
    return dlg.GetSafeHwnd() ? dlg.Socket() : nullptr;
}

// One timer tick of the window's timer id, through its message map.
inline void Tick(CWnd& wnd, UINT_PTR id)
{
    if (wnd.GetSafeHwnd())
        wnd.SendMessage(WM_TIMER, id, 0);
}

// Feeds the datagrams to the window, each from its sender at serverPort for the server's,
// with afterEach after each one, while the window holds its socket (a window that let it
// go reads nothing more).
template <class Dlg, class AfterEach>
void FeedAll(Dlg& dlg, const std::vector<fuzzsupport::Datagram>& datagrams, UINT serverPort, AfterEach afterEach)
{
    for (const fuzzsupport::Datagram& d : datagrams) {
        CAsyncSocket* socket = SocketOf(dlg);
        if (!socket)
            break;
        fuzzsupport::Feed(socket, d, serverPort);
        afterEach(dlg);
    }
    Show(datagrams.size(), SocketOf(dlg) != nullptr);
}

// The program's window kept across inputs (one per program).
template <class Dlg>
fuzzsupport::KeptWindow<Dlg>& Kept()
{
    static fuzzsupport::KeptWindow<Dlg> kept;
    return kept;
}

// True when this input starts the program: its window is made afresh, so the caller
// writes the start files and hand-over block first (after FreshInput). False while a kept
// window serves the input (VORNASIL_FUZZ_WINDOW_INPUTS above 1) and still reads.
template <class Dlg>
bool Starts()
{
    fuzzsupport::KeptWindow<Dlg>& kept = Kept<Dlg>();
    return kept.Next(kept.get() && SocketOf(*kept.get()));
}

// One input: the window made when Starts() said so (its start written by then) and
// started (afterCreate: the first tick, a button the member presses before answers can
// come), each datagram fed from its sender at serverPort for the server's, with afterEach
// after each one (a tick). With one input per window the window is destroyed at the end.
// A window that has let its socket go reads nothing more.
template <class Dlg, class AfterCreate, class AfterEach>
void Run(const uint8_t* data, size_t size, UINT serverPort, AfterCreate afterCreate, AfterEach afterEach)
{
    std::vector<fuzzsupport::Datagram> datagrams = fuzzsupport::Split(data, size);
    fuzzsupport::KeptWindow<Dlg>& kept = Kept<Dlg>();
    if (!kept.get()) {
        auto dlg = std::make_unique<Dlg>();
        if (!dlg->Create(Dlg::IDD, nullptr))
            return;
        kept.Made(dlg.release());
        afterCreate(*kept.get());
    } else {
        fuzzsupport::ClearDesktopRecords();
    }
    kept.Serve(data, size);
    FeedAll(*kept.get(), datagrams, serverPort, afterEach);
    kept.End();
}

// The start of one input of a program whose only outside start is a hand-over block (a
// window that closes itself once it has done its work): the input's first datagram handed
// over as the block, then the window made afresh, or a kept window taken up again while it
// has served fewer than its count of inputs, by restart (its fields put back as a new
// window has them, then its own reading of the block). The window serving the input, or
// null when it could not be made; the caller ends the input with Kept<Dlg>().End().
template <class Dlg, class Restart>
Dlg* StartOnBlock(const char* block, const std::vector<fuzzsupport::Datagram>& datagrams, const uint8_t* data,
                  size_t size, Restart restart)
{
    fuzzsupport::KeptWindow<Dlg>& kept = Kept<Dlg>();
    const bool starts = kept.Next(kept.get() && kept.get()->GetSafeHwnd());
    if (starts)
        FreshInput();
    else
        fuzzsupport::ClearDesktopRecords();
    HandOver(block, datagrams.empty() ? std::string() : datagrams[0].bytes);
    if (starts) {
        auto dlg = std::make_unique<Dlg>();
        if (!dlg->Create(Dlg::IDD, nullptr))
            return nullptr;
        kept.Made(dlg.release());
    } else {
        restart(*kept.get());
    }
    kept.Serve(data, size);
    return kept.get();
}

template <class Dlg>
void Run(const uint8_t* data, size_t size, UINT serverPort)
{
    Run<Dlg>(data, size, serverPort, [](Dlg&) {}, [](Dlg&) {});
}

} // namespace programfuzz
