// Small text helpers of the stand-ins: whole files, lines, fields and command datagrams.
// The stand-ins play peers outside the system, so they read and write datagrams with
// their own few lines rather than with the programs' shared routines.
#pragma once

#include <vector>

#include "afxstr.h"

namespace standin {

constexpr int kCodeLength = 20;

// Reads a whole file's bytes; false when it cannot be opened.
bool ReadWholeFile(const char* path, CString& out);

// The lines of a text, without their line ends ("\n" or "\r\n").
std::vector<CString> SplitLines(const CString& text);

// The pieces of text between the marks (n marks give n + 1 pieces).
std::vector<CString> SplitText(const CString& text, const char* mark);

// The fields of a payload whose fields are each ended by mark: the pieces before every
// mark; a rest after the last mark is a last field of its own when it is not empty.
std::vector<CString> EndedFields(const CString& text, const char* mark);

// Whether s is one to nine decimal digits (a number that fits an int).
bool IsDecimal(const CString& s);

// A received datagram: its code (the first 20 bytes) and its payload (the rest); false
// when it is shorter than a code.
bool SplitDatagram(const CString& text, CString& code, CString& payload);

} // namespace standin
