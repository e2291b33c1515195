// The hand-over block: a named shared-memory block holding one NUL-terminated GBK text,
// that a program fills just before it starts a child and the child copies out at start.
// A block is the layer's page (AFX_SHM_BLOCK_SIZE bytes): a text keeps at most one byte
// less, cut between characters, so a writer never writes past the block.
#pragma once

#include <map>
#include <string>

#include "afxshm.h"
#include "afxstr.h"

// Bytes of text a block holds before its terminating zero.
constexpr int kHandOverTextMax = AFX_SHM_BLOCK_SIZE - 1;

enum class HandOverResult {
    Done,
    CreateFailed, // "CreateFileMapping() failed."
    MapFailed,    // "MapViewOfFile() failed."
};

// The message a failed hand-over shows; "" for Done.
const char* HandOverFailureText(HandOverResult result);

// The writer's side. It keeps one handle per block name open for its own life, so every
// block it wrote lives until the writer (the program) ends.
class CHandOverWriter {
public:
    CHandOverWriter() = default;
    // Closes the kept handles.
    ~CHandOverWriter();
    CHandOverWriter(const CHandOverWriter&) = delete;
    CHandOverWriter& operator=(const CHandOverWriter&) = delete;

    // Creates or opens the block and copies text into it from its first byte with its
    // terminating zero (bytes after the zero keep older content).
    HandOverResult Write(const char* name, const CString& text);

private:
    std::map<std::string, HANDLE> m_handles;
};

// The text a block holds: its bytes up to its first zero, never past the block's
// AFX_SHM_BLOCK_SIZE bytes (a block a hostile writer filled to the end gives them all).
CString HandOverBlockText(const char* block);

// The reader's side: creates or opens the block, copies its text out (up to its zero,
// never past the block), unmaps it and returns the handle in keep (the caller closes it
// when it ends). A handle keep still holds from an earlier read is closed first. On
// failure text is left as it was and keep is null.
HandOverResult ReadHandOverMapping(const char* name, CString& text, HANDLE& keep);
