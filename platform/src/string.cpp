// CString and the GBK/UTF-8 conversions.
#include "afxstr.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <ostream>
#include <string_view>
#include <strings.h>
#include <vector>

#include "afxres.h"

namespace {

std::string Convert(const char* to, const char* from, const std::string& in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1)
        return in;
    std::string out;
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r != (size_t)-1)
            break;
        if (errno == E2BIG)
            break;
        // An invalid or cut sequence: keep going with a replacement.
        src++;
        srcLeft--;
        if (dstLeft > 0) {
            *dst++ = '?';
            dstLeft--;
        }
    }
    out.resize(out.size() - dstLeft);
    iconv_close(cd);
    return out;
}

} // namespace

std::string AfxGbkToUtf8(const std::string& gbk)
{
    return Convert("UTF-8", "GBK", gbk);
}

std::string AfxUtf8ToGbk(const std::string& utf8)
{
    return Convert("GBK", "UTF-8", utf8);
}

void PrintTo(const CString& s, std::ostream* os)
{
    *os << '"' << AfxGbkToUtf8(s.str()) << '"';
}

std::ostream& operator<<(std::ostream& os, const CString& s)
{
    return os << AfxGbkToUtf8(s.str());
}

void CString::SetAt(int nIndex, char ch)
{
    if (nIndex >= 0 && nIndex < GetLength())
        m_s[nIndex] = ch;
}

int CString::Compare(const char* s) const
{
    return std::strcmp(m_s.c_str(), s ? s : "");
}

int CString::CompareNoCase(const char* s) const
{
    return strcasecmp(m_s.c_str(), s ? s : "");
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    if (nStart >= GetLength())
        return -1;
    size_t p = m_s.find(ch, nStart);
    return p == std::string::npos ? -1 : (int)p;
}

int CString::Find(const char* sub, int nStart) const
{
    if (!sub)
        return -1;
    if (nStart < 0)
        nStart = 0;
    if (nStart > GetLength())
        return -1;
    // The original searches the text up to its first NUL.
    size_t end = std::strlen(m_s.c_str());
    if ((size_t)nStart > end)
        return -1;
    size_t p = std::string_view(m_s.c_str(), end).find(sub, nStart);
    return p == std::string::npos ? -1 : (int)p;
}

int CString::ReverseFind(char ch) const
{
    size_t p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : (int)p;
}

int CString::FindOneOf(const char* chars) const
{
    size_t p = m_s.find_first_of(chars ? chars : "");
    return p == std::string::npos ? -1 : (int)p;
}

CString CString::Left(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_s.substr(0, nCount));
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength() - std::max(nFirst, 0));
}

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst >= GetLength())
        return CString();
    if (nCount > GetLength() - nFirst)
        nCount = GetLength() - nFirst;
    return CString(m_s.substr(nFirst, nCount));
}

CString CString::Right(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_s.substr(m_s.size() - nCount));
}

CString CString::SpanIncluding(const char* chars) const
{
    size_t p = m_s.find_first_not_of(chars ? chars : "");
    return Left(p == std::string::npos ? GetLength() : (int)p);
}

CString CString::SpanExcluding(const char* chars) const
{
    size_t p = m_s.find_first_of(chars ? chars : "");
    return Left(p == std::string::npos ? GetLength() : (int)p);
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nCount > 0 && nIndex < GetLength()) {
        nCount = std::min(nCount, GetLength() - nIndex);
        m_s.erase(nIndex, nCount);
    }
    return GetLength();
}

int CString::Insert(int nIndex, const char* s)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_s.insert(nIndex, s ? s : "");
    return GetLength();
}

int CString::Insert(int nIndex, char ch)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_s.insert(m_s.begin() + nIndex, ch);
    return GetLength();
}

int CString::Replace(const char* oldText, const char* newText)
{
    if (!oldText || !*oldText)
        return 0;
    std::string from(oldText), to(newText ? newText : "");
    int count = 0;
    size_t pos = 0;
    while ((pos = m_s.find(from, pos)) != std::string::npos) {
        m_s.replace(pos, from.size(), to);
        pos += to.size();
        count++;
    }
    return count;
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    for (char& c : m_s)
        if (c == oldCh) {
            c = newCh;
            count++;
        }
    return count;
}

int CString::Remove(char ch)
{
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return (int)(before - m_s.size());
}

void CString::TrimLeft()
{
    TrimLeft(" \t\r\n\v\f");
}

void CString::TrimRight()
{
    TrimRight(" \t\r\n\v\f");
}

void CString::TrimLeft(const char* chars)
{
    size_t p = m_s.find_first_not_of(chars ? chars : "");
    m_s.erase(0, p == std::string::npos ? m_s.size() : p);
}

void CString::TrimRight(const char* chars)
{
    size_t p = m_s.find_last_not_of(chars ? chars : "");
    m_s.erase(p == std::string::npos ? 0 : p + 1);
}

// Case changes touch ASCII letters only, so GBK trail bytes stay intact.
void CString::MakeUpper()
{
    for (size_t i = 0; i < m_s.size(); i++) {
        unsigned char c = m_s[i];
        if (c >= 0x81 && c <= 0xFE && i + 1 < m_s.size()) {
            i++;
            continue;
        }
        if (c >= 'a' && c <= 'z')
            m_s[i] = (char)(c - 32);
    }
}

void CString::MakeLower()
{
    for (size_t i = 0; i < m_s.size(); i++) {
        unsigned char c = m_s[i];
        if (c >= 0x81 && c <= 0xFE && i + 1 < m_s.size()) {
            i++;
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            m_s[i] = (char)(c + 32);
    }
}

void CString::Format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    if (n < 0) {
        va_end(ap2);
        m_s.clear();
        return;
    }
    std::vector<char> buf(n + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
    va_end(ap2);
    m_s.assign(buf.data(), n);
}

BOOL CString::LoadString(UINT nID)
{
    const char* text = platform::FindStringResource(nID);
    if (!text)
        return FALSE;
    m_s = text;
    return TRUE;
}

char* CString::GetBuffer(int nMinBufLength)
{
    m_buffer = m_s;
    if ((int)m_buffer.size() < nMinBufLength)
        m_buffer.resize(nMinBufLength, '\0');
    m_buffer.push_back('\0');
    return m_buffer.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        m_s.assign(m_buffer.c_str());
    else
        m_s.assign(m_buffer.data(), std::min<size_t>(nNewLength, m_buffer.size()));
    m_buffer.clear();
}
