// The chat window's rules on texts, as small functions: the end of a typed message, the
// blank that breaks a long one, the blanks beside a "]" at either end, whole numbers,
// and the phrases of the phrase menus.
#pragma once

#include "afxstr.h"
#include "afxtypes.h"

// The longest input a message may have, in bytes, and the byte after which a blank goes
// into a message typed to a length that is a multiple of it.
constexpr int kInputMaxBytes = 100;
constexpr int kBlankAfterBytes = 65;
// The history box keeps this many bytes after each message.
constexpr int kHistoryBytes = 600;

// The text without the CR LF pairs and blanks at its end (the front is left as it is).
CString StripMessageEnd(const CString& text);

// The text with a blank after its first bytes bytes (fewer when that would split a
// character); a text of bytes bytes or less gets the blank at its end.
CString InsertBlankAfter(const CString& text, int bytes);

// A text that begins with "]" gets a blank in front, one that ends with "]" a blank at
// the end, so that it never joins a record mark.
CString PadEdgeBrackets(const CString& text);

// True when text is a whole decimal number (an optional '-', then one to nine digits);
// its value in value.
bool ParseWholeNumber(const CString& text, int& value);

// The text a phrase command sends, or null for another command.
const char* PhraseText(UINT commandId);

// The phrase menu a phrase button's caption opens, or 0 for any other caption.
UINT PhraseMenuForCaption(const CString& caption);
