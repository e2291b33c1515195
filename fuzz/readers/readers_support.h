// What the reader targets share: an input cut into the files (or blocks) a reader takes,
// a program window started and ended the way the program starts and ends it, and a
// hand-over block filled with raw bytes, as a hostile writer could fill it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "afxenv.h"
#include "afxloop.h"
#include "afxshm.h"
#include "afxstr.h"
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
    // Whatever the program was handed, it starts only programs of its own folder.
    if (platform::TestDesktop* desk = platform::TestDesktop::Active())
        for (const platform::LaunchRecord& launch : desk->launches)
            if ((!launch.folder.empty() && launch.folder != fuzzsupport::Folder()) || launch.program == "..")
                std::abort();
    ClearDesktopRecords();
}

} // namespace readers
