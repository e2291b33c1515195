// CString: the counted string of the programs. It holds GBK bytes and counts and cuts
// bytes, but searches, replaces and trims character by character, as a multi-byte build
// does: the second byte of a two-byte character may be ']', '@', '~' or a letter, and a
// search must never find a field mark or a word inside a character.
#pragma once

#include <compare>
#include <cstdlib>
#include <iosfwd>
#include <string>

#include "afxtypes.h"

// The width in bytes (1 or 2) of the GBK character that starts at text[i] of a text of
// length bytes: a lead byte 0x81-0xFE followed by a trail byte 0x40-0xFE other than 0x7F
// makes two; every other byte, a lead byte without a trail included, stands alone.
inline int AfxGbkCharWidth(const char* text, int length, int i)
{
    unsigned char lead = (unsigned char)text[i];
    if (lead < 0x81 || lead == 0xFF || i + 1 >= length)
        return 1;
    unsigned char trail = (unsigned char)text[i + 1];
    return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const char* s, int nLength) : m_s(s ? std::string(s, nLength < 0 ? 0 : nLength) : std::string()) {}
    CString(char ch, int nRepeat = 1) : m_s(nRepeat > 0 ? nRepeat : 0, ch) {}
    CString(const std::string& s) : m_s(s) {}
    // Takes the text over: a joined string (operator+) is not copied again.
    CString(std::string&& s) : m_s(std::move(s)) {}

    // Length in bytes.
    int GetLength() const { return (int)m_s.size(); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // The byte at nIndex (0 past the end, as reading the terminator would give).
    char GetAt(int nIndex) const { return nIndex >= 0 && nIndex < GetLength() ? m_s[nIndex] : '\0'; }
    char operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch);
    operator LPCTSTR() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    // Through a copy, which also keeps `a = a.c_str() + 1` sound (and GCC's optimiser from
    // warning of an overlapping copy inside the string's replace).
    CString& operator=(const char* s) { m_s = std::string(s ? s : ""); return *this; }
    CString& operator=(char ch) { m_s.assign(1, ch); return *this; }
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_s + b); }
    friend CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.m_s); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    // The text's order, also where the library orders by <=> (pairs and tuples), which
    // would otherwise compare the addresses the conversion to const char* gives.
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.m_s <=> b.m_s; }

    // Byte-wise comparisons: <0, 0, >0. CompareNoCase folds the ASCII letters that stand
    // as characters of their own, never a trail byte.
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;

    // Byte positions of the first (last) match, or -1. Matches are tried only where a
    // character starts, walking from nStart, which is taken as a character start.
    // Find(ch) and ReverseFind(ch) match a one-byte character; FindOneOf a character of
    // chars, two-byte ones included.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* sub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* chars) const;

    // Cuts by byte counts; out-of-range counts are clamped as the original does.
    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;
    // The leading characters that are all in (none in) chars.
    CString SpanIncluding(const char* chars) const;
    CString SpanExcluding(const char* chars) const;

    // Edits in place; each returns the count the original returns. Delete and Insert take
    // byte positions; Replace, Remove and the trims match whole characters only.
    int Delete(int nIndex, int nCount = 1);
    int Insert(int nIndex, const char* s);
    int Insert(int nIndex, char ch);
    int Replace(const char* oldText, const char* newText);
    int Replace(char oldCh, char newCh);
    int Remove(char ch);
    void TrimLeft();
    void TrimRight();
    void TrimLeft(const char* chars);
    void TrimRight(const char* chars);
    void MakeUpper();
    void MakeLower();

    // printf-style formatting into this string.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Loads a string resource of the running program; FALSE when there is none.
    BOOL LoadString(UINT nID);

    // Buffer access for code that fills a string through a character pointer.
    char* GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    std::string m_s;
    std::string m_buffer;
};

// Text for people: GBK bytes turned into UTF-8 (for windows, traces, logs and test
// output). A byte that starts no character (a lone or cut lead byte, 0x80, 0xFF) and an
// unassigned pair read as U+FFFD, and reading goes on at the next byte (past the pair
// when its second byte cannot be a character of its own), so one bad byte from outside
// never garbles the text after it.
std::string AfxGbkToUtf8(const std::string& gbk);
// UTF-8 turned into GBK; a character GBK lacks (or a broken sequence) becomes one '?'.
std::string AfxUtf8ToGbk(const std::string& utf8);
inline std::string AfxGbkToUtf8(const CString& s) { return AfxGbkToUtf8(s.str()); }

// Test output prints a CString as readable UTF-8 text.
void PrintTo(const CString& s, std::ostream* os);
std::ostream& operator<<(std::ostream& os, const CString& s);

// The C library's atoi: leading blanks, a sign and the leading digits; 0 when there are none.
inline int AfxAtoi(const CString& s) { return std::atoi((const char*)s); }
