// What the reader targets share: an input cut into the files (or blocks) a reader takes,
// a program window started and ended the way the program starts and ends it, and a
// hand-over block filled with raw bytes, as a hostile writer could fill it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "afxenv.h"
#include "afxloop.h"
#include "afxshm.h"
#include "afxstr.h"
#include "afxwnd.h"
#include "fuzz_support.h"
#include "testdesktop.h"

namespace readers {

// An input as up to count parts, each cut as Split cuts a datagram (the sender byte is not
// used): the first part is the first file, and so on. Missing parts are empty.
inline std::vector<std::string> Parts(const uint8_t* data, size_t size, size_t count)
{
    std::vector<std::string> out;
    for (const fuzzsupport::Datagram& d : fuzzsupport::Split(data, size, count))
        out.push_back(d.bytes);
    out.resize(count);
    return out;
}

// Whether the part's sender byte asks for the file to be absent (value 3 of the four),
// so the reader's missing-file path runs too.
inline std::vector<bool> Absent(const uint8_t* data, size_t size, size_t count)
{
    std::vector<bool> out;
    for (const fuzzsupport::Datagram& d : fuzzsupport::Split(data, size, count))
        out.push_back(d.sender == fuzzsupport::Sender::OwnOther);
    out.resize(count, false);
    return out;
}

// Once per process: the fuzz support's start, and a shared-memory scope of this process
// alone (its blocks go when the process ends).
inline void StartWithScope(const char* name)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    fuzzsupport::Start();
    static const std::string scope = std::string("fuzz-") + name + "-" + std::to_string(std::random_device{}());
    SetEnvironmentVariable("VORNASIL_SCOPE", scope.c_str());
    std::atexit([] { platform::RemoveNamedBlocksInScope(scope); });
}

// Fills block name with bytes as they are, the rest of it zero: an input of the block's
// size or more leaves no terminating zero in it. The handle stays open for the process,
// as a writer's does.
inline void FillBlock(const char* name, const std::string& bytes)
{
    static std::vector<HANDLE> kept;
    HANDLE handle = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, AFX_SHM_BLOCK_SIZE, name);
    if (!handle)
        std::abort();
    char* view = static_cast<char*>(MapViewOfFile(handle, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!view)
        std::abort();
    std::memset(view, 0, AFX_SHM_BLOCK_SIZE);
    std::memcpy(view, bytes.data(), std::min<size_t>(bytes.size(), AFX_SHM_BLOCK_SIZE));
    UnmapViewOfFile(view);
    if (kept.size() < 4)
        kept.push_back(handle);
    else
        CloseHandle(handle);
}

using fuzzsupport::ClearDesktopRecords;

// After an input: whatever the program was handed, it started only programs of its own
// folder; the desktop's records are emptied.
inline void EndInput()
{
    if (platform::TestDesktop* desk = platform::TestDesktop::Active())
        for (const platform::LaunchRecord& launch : desk->launches)
            if ((!launch.folder.empty() && launch.folder != fuzzsupport::Folder()) || launch.program == "..")
                std::abort();
    ClearDesktopRecords();
}

// A program's window from its template, started (its start-up reads what the program was
// handed), the events its start posted let through, then ended and destroyed: every input
// starts from a window of its own, as every run of the program does.
template <class Dlg>
void RunWindow()
{
    auto dlg = std::make_unique<Dlg>();
    if (dlg->Create(Dlg::IDD, nullptr))
        platform::FlushEvents();
    if (dlg->m_hWnd)
        dlg->DestroyWindow();
    dlg.reset();
    // A destroyed window's widgets go when the event loop runs next (as in the program,
    // whose loop runs on): without this every input would keep its window's widgets.
    platform::FlushEvents();
    EndInput();
}

// Writes a file of the program folder for this input, or removes it (absent): the kept
// window's inputs change only the files the reader reads, with no sweep of the folder.
// Written unbuffered: a stream's buffer, taken and filled afresh for every file, costs
// more under the sanitizer than the write.
inline void PutFile(const std::string& name, const std::string& bytes, bool absent)
{
    const std::string path = fuzzsupport::Folder() + name;
    if (absent) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return;
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        std::abort(); // the target's own folder: no input would mean anything
    std::setvbuf(out, nullptr, _IONBF, 0);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
        std::abort();
    std::fclose(out);
}

// A program's window kept across inputs (fuzzsupport::WindowInputs): an input that needs
// a window starts one whole, as RunWindow does (its start-up reads this input's files);
// each further input the kept window serves is read by read(dlg), which puts back what
// the reading sets, as a new window has it, and calls the window's own reading members.
// alive(dlg) says whether the window still takes inputs (it may close itself on what it
// read). With one input per window (the default) every input is RunWindow's.
template <class Dlg>
fuzzsupport::KeptWindow<Dlg>& KeptReader()
{
    static fuzzsupport::KeptWindow<Dlg> kept;
    return kept;
}
template <class Dlg, class Alive, class Read>
void RunKeptWindow(const uint8_t* data, size_t size, Alive alive, Read read)
{
    fuzzsupport::KeptWindow<Dlg>& kept = KeptReader<Dlg>();
    if (kept.Next(kept.get() && kept.get()->GetSafeHwnd() && alive(*kept.get()))) {
        auto dlg = std::make_unique<Dlg>();
        if (dlg->Create(Dlg::IDD, nullptr))
            platform::FlushEvents();
        kept.Made(dlg.release());
    } else {
        read(*kept.get());
    }
    kept.Serve(data, size);
    kept.End();
    EndInput();
}

// The text and enabled state of some of a window's controls.
struct ShownControl {
    int id;
    CString text;
    BOOL enabled;
};
using ShownControls = std::vector<ShownControl>;

// How the controls ids show in a window started on an empty block name: what a kept
// window's reading puts back before it reads the next input's block, for controls its
// reader sets only on some texts. Makes (and destroys) a window of its own, so it is
// taken before the input's block is filled.
template <class Dlg>
ShownControls ShownOnEmptyBlock(const char* name, std::initializer_list<int> ids)
{
    FillBlock(name, std::string());
    ShownControls shown;
    auto dlg = std::make_unique<Dlg>();
    if (!dlg->Create(Dlg::IDD, nullptr))
        std::abort(); // nothing to put back to: no input would start clean
    platform::FlushEvents();
    for (int id : ids) {
        CWnd* control = dlg->GetDlgItem(id);
        if (!control)
            std::abort();
        ShownControl s{id, CString(), control->IsWindowEnabled()};
        control->GetWindowText(s.text);
        shown.push_back(s);
    }
    dlg->DestroyWindow();
    dlg.reset();
    platform::FlushEvents();
    ClearDesktopRecords();
    return shown;
}

// Shows the controls as they were taken (a control that shows it already is left alone:
// an edit's text costs a layout).
inline void PutBack(CWnd& wnd, const ShownControls& shown)
{
    for (const ShownControl& s : shown)
        if (CWnd* control = wnd.GetDlgItem(s.id)) {
            CString text;
            control->GetWindowText(text);
            if (text != s.text)
                control->SetWindowText(s.text);
            if (!control->IsWindowEnabled() != !s.enabled)
                control->EnableWindow(s.enabled);
        }
}

// As FillBlock, through a view of the block mapped once for the process: a kept window's
// inputs change only the block's bytes, with no mapping and unmapping each.
inline void FillMappedBlock(const char* name, const std::string& bytes)
{
    static std::string mappedName;
    static char* view = nullptr;
    if (!view || mappedName != name) {
        HANDLE handle = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, AFX_SHM_BLOCK_SIZE, name);
        if (!handle)
            std::abort();
        view = static_cast<char*>(MapViewOfFile(handle, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (!view)
            std::abort();
        mappedName = name; // the handle and the view stay for the process, as a writer's
    }
    std::memset(view, 0, AFX_SHM_BLOCK_SIZE);
    std::memcpy(view, bytes.data(), std::min<size_t>(bytes.size(), AFX_SHM_BLOCK_SIZE));
}

// A hand-over target's input: the block filled with the input's bytes as they are. An
// input that needs a window (every input, with one input per window) empties the program
// folder and starts one whole, as RunWindow does, so its start-up reads this input's
// block. Each further input a kept window serves (alive(dlg): it still takes inputs) is
// read by read(dlg), after the controls shownIds are put back as a window started on an
// empty block shows them; read puts back the fields the reading sets and calls the
// program's own reading members.
template <class Dlg, class Alive, class Read>
void RunHandOverWindow(const char* block, const uint8_t* data, size_t size, std::initializer_list<int> shownIds,
                       Alive alive, Read read)
{
    static const ShownControls shown =
        fuzzsupport::WindowInputs() > 1 ? ShownOnEmptyBlock<Dlg>(block, shownIds) : ShownControls();
    FillMappedBlock(block, std::string(reinterpret_cast<const char*>(data), size));
    fuzzsupport::KeptWindow<Dlg>& kept = KeptReader<Dlg>();
    if (kept.Next(kept.get() && kept.get()->GetSafeHwnd() && alive(*kept.get()))) {
        fuzzsupport::ClearFolder();
        auto dlg = std::make_unique<Dlg>();
        if (dlg->Create(Dlg::IDD, nullptr))
            platform::FlushEvents();
        kept.Made(dlg.release());
    } else {
        PutBack(*kept.get(), shown);
        read(*kept.get());
    }
    kept.Serve(data, size);
    kept.End();
    EndInput();
}

// A hand-over target whose window keeps what its reading sets to itself, so nothing
// outside it can put that back as a new window has it: every input starts a window of its
// own, as RunHandOverWindow does with one input per window, whatever
// VORNASIL_FUZZ_WINDOW_INPUTS says.
template <class Dlg>
void RunHandOverWindowEach(const char* block, const uint8_t* data, size_t size)
{
    RunHandOverWindow<Dlg>(block, data, size, {}, [](Dlg&) { return false; }, [](Dlg&) {});
}

// The same for a target whose window reads the files of the program folder.
template <class Dlg>
void RunWindowEach(const uint8_t* data, size_t size)
{
    RunKeptWindow<Dlg>(data, size, [](Dlg&) { return false; }, [](Dlg&) {});
}

} // namespace readers
