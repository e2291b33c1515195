// Small text rules of chat: the trim of typed text, the shape of a member ID taken from a
// datagram, and remote text made safe to store between the record marks.
#pragma once

#include "afxstr.h"

// Removes blanks (0x20) and CR LF pairs, in any mix, from both ends; nothing inside
// changes; a lone CR or LF, a tab or a full-width space stops the trim.
CString TrimSpacesAndLineBreaks(const CString& text);

// True for one to six ASCII letters or digits: the only member IDs taken from a datagram
// before they name a chat slot, a friend entry or a transcript path. IDs are compared as
// text ("000123" and "123" are two members).
bool IsPlainMemberId(const CString& id);

// Remote text made safe to store in "]]"-ended fields and in "\r\n\r\n"-ended display
// entries: every "]]" is broken ("] ]", repeated until none is left), every empty line
// ("\r\n\r\n") shrinks to one line break, a line break at either end is dropped, and a
// "]" at either end gets a blank beside it (so "x]" + "]]" can never read as "x" +
// "]]]"), as does the cut first byte of a two-byte character at the end (so it cannot
// take the ']' after it as its second byte). "]]" is broken wherever its bytes stand,
// which never splits a character, so readers that walk bytes and readers that walk
// characters find the same marks.
CString DefuseRecordMarks(const CString& text);

// The longest beginning of text of at most maxBytes bytes that ends on a character
// boundary: a two-byte character the limit would split is left out whole (maxBytes below
// 0 counts as 0).
CString LeftWholeChars(const CString& text, int maxBytes);

// text without a lead byte at its end that no second byte follows: written before a mark,
// that byte would take the mark's first byte for its second.
CString WithoutHalfCharAtEnd(const CString& text);
