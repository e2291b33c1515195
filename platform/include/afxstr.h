// CString: the counted string of the programs. It holds GBK bytes and counts, finds and
// cuts bytes, as the original's single-byte build did.
#pragma once

#include <cstdlib>
#include <iosfwd>
#include <string>

#include "afxtypes.h"

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const char* s, int nLength) : m_s(s ? std::string(s, nLength < 0 ? 0 : nLength) : std::string()) {}
    CString(char ch, int nRepeat = 1) : m_s(nRepeat > 0 ? nRepeat : 0, ch) {}
    CString(const std::string& s) : m_s(s) {}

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

    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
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

    // Byte-wise comparisons: <0, 0, >0.
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;

    // Byte positions of the first match from nStart, or -1.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* sub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* chars) const;

    // Cuts by byte counts; out-of-range counts are clamped as the original does.
    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* chars) const;
    CString SpanExcluding(const char* chars) const;

    // Edits in place; each returns the count the original returns.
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

// Text for people: GBK bytes turned into UTF-8 (for traces, logs and test output).
std::string AfxGbkToUtf8(const std::string& gbk);
std::string AfxUtf8ToGbk(const std::string& utf8);
inline std::string AfxGbkToUtf8(const CString& s) { return AfxGbkToUtf8(s.str()); }

// Test output prints a CString as readable UTF-8 text.
void PrintTo(const CString& s, std::ostream* os);
std::ostream& operator<<(std::ostream& os, const CString& s);

// The C library's atoi: leading blanks, a sign and the leading digits; 0 when there are none.
inline int AfxAtoi(const CString& s) { return std::atoi((const char*)s); }
