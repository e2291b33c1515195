// The hand-over block.
#include "HandOverMapping.h"

#include <cstring>

#include "CommandDatagram.h"

namespace {

// Opens the named block when it exists, else creates it with AFX_SHM_BLOCK_SIZE bytes; null on
// failure.
HANDLE CreateBlock(const char* name)
{
    return CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, AFX_SHM_BLOCK_SIZE, name);
}

} // namespace

// Done and any other value fall to the default and give the empty text.
const char* HandOverFailureText(HandOverResult result)
{
    switch (result) {
    case HandOverResult::CreateFailed:
        return "CreateFileMapping() failed.";
    case HandOverResult::MapFailed:
        return "MapViewOfFile() failed.";
    default:
        return "";
    }
}

CHandOverWriter::~CHandOverWriter()
{
    for (auto& [name, handle] : m_handles)
        CloseHandle(handle);
}

HandOverResult CHandOverWriter::Write(const char* name, const CString& text)
{
    HANDLE handle = CreateBlock(name);
    if (!handle)
        return HandOverResult::CreateFailed;
    // One kept handle per name is enough to keep the block alive.
    auto kept = m_handles.find(name ? name : "");
    // A repeat name closes the new handle and maps through the kept one, which opens the same
    // block.
    if (kept == m_handles.end())
        m_handles[name ? name : ""] = handle;
    else {
        CloseHandle(handle);
        handle = kept->second;
    }
    char* view = static_cast<char*>(MapViewOfFile(handle, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!view)
        return HandOverResult::MapFailed;
    GbkCopy(view, AFX_SHM_BLOCK_SIZE, text);
    UnmapViewOfFile(view);
    return HandOverResult::Done;
}

CString HandOverBlockText(const char* block)
{
    // The search is bounded by the block's size: "abc" followed by a zero gives 3 bytes, and a
    // block without any zero gives all AFX_SHM_BLOCK_SIZE.
    const void* zero = std::memchr(block, '\0', AFX_SHM_BLOCK_SIZE);
    return CString(block, zero ? (int)((const char*)zero - block) : AFX_SHM_BLOCK_SIZE);
}

HandOverResult ReadHandOverMapping(const char* name, CString& text, HANDLE& keep)
{
    // The earlier handle is closed before anything else, so even a failed read leaves keep null.
    if (keep)
        CloseHandle(keep);
    keep = nullptr;
    HANDLE handle = CreateBlock(name);
    if (!handle)
        return HandOverResult::CreateFailed;
    const char* view = static_cast<const char*>(MapViewOfFile(handle, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!view) {
        CloseHandle(handle);
        return HandOverResult::MapFailed;
    }
    text = HandOverBlockText(view);
    UnmapViewOfFile(view);
    // Handing the open handle back lets the block live on while the caller holds it.
    keep = handle;
    return HandOverResult::Done;
}
