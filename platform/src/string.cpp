// CString and the GBK/UTF-8 conversions.
#include "afxstr.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <mutex>
#include <ostream>
#include <vector>

#include "afxres.h"
#include "utf8.h"

using platform::AppendUtf8;

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kTrailCount = 0xFF - 0x40; // trail bytes 0x40-0xFE, 0x7F kept as a hole

// The system converter's character for one GBK character of n bytes, 0 when it has none.
char32_t ConvertOne(iconv_t cd, const char* bytes, size_t n)
{
    char in[2] = {bytes[0], n > 1 ? bytes[1] : '\0'};
    unsigned char out[8] = {};
    char* src = in;
    size_t srcLeft = n;
    char* dst = (char*)out;
    size_t dstLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == (size_t)-1 || srcLeft != 0 || dstLeft != sizeof out - 4)
        return 0;
    return (char32_t)out[0] | (char32_t)out[1] << 8 | (char32_t)out[2] << 16 | (char32_t)out[3] << 24;
}

// The characters of the row of pairs of lead (0 where GBK assigns none), with one call of
// the converter for each run of pairs it takes rather than one for each pair: a window's
// first texts fill some seventy rows, and a call a pair was most of the conversion's cost
// at a program's start. False when the converter did anything but turn each pair it took
// into one character and stop at a pair it refused; the caller then goes pair by pair.
bool ConvertRow(iconv_t cd, unsigned char lead, char32_t* chars)
{
    constexpr size_t kPairs = kTrailCount - 1; // without 0x7F
    char in[2 * kPairs];
    unsigned char trails[kPairs];
    size_t n = 0;
    for (int trail = 0x40; trail <= 0xFE; trail++) {
        if (trail == 0x7F)
            continue;
        trails[n] = (unsigned char)trail;
        in[2 * n] = (char)lead;
        in[2 * n + 1] = (char)trail;
        n++;
    }
    unsigned char out[4 * kPairs];
    for (size_t at = 0; at < kPairs;) {
        char* src = in + 2 * at;
        size_t srcLeft = 2 * (kPairs - at);
        char* dst = (char*)out;
        size_t dstLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        const int error = errno;
        const size_t taken = 2 * (kPairs - at) - srcLeft;
        const size_t written = sizeof out - dstLeft;
        if (taken % 2 != 0 || written != taken / 2 * 4)
            return false;
        for (size_t k = 0; k < taken / 2; k++) {
            const unsigned char* c = out + 4 * k;
            chars[trails[at + k] - 0x40] = (char32_t)c[0] | (char32_t)c[1] << 8 | (char32_t)c[2] << 16 | (char32_t)c[3] << 24;
        }
        at += taken / 2;
        if (result != (size_t)-1)
            return at == kPairs;
        if (error != EILSEQ || at >= kPairs)
            return false;
        // The pair it stopped at has no character; the run goes on after it.
        chars[trails[at] - 0x40] = 0;
        at++;
    }
    return true;
}

// The characters of the two-byte GBK pairs (0 where GBK assigns none), one row of trail
// bytes per lead byte, and those of the single bytes 0x80 and 0xFF (0x80 is the euro
// sign). Each pair's own character, taken from the system's converter, so that decoding walks
// the text itself and decides where each character starts: a converter left to run over a
// bad byte resynchronises wherever it likes and garbles what follows. A row is converted
// the first time a text has its lead byte: a program's texts use a few dozen of the 126
// rows, and converting all 24,000 pairs at start-up cost more than showing its window.
class CharacterTable {
public:
    static CharacterTable& Get()
    {
        // Never destroyed: a text may still be converted in the exit's tear-down.
        static CharacterTable& table = *new CharacterTable;
        return table;
    }

    // The character of the pair lead, trail (0x81-0xFE, 0x40-0xFE without 0x7F).
    char32_t Pair(unsigned char lead, unsigned char trail)
    {
        const Row& row = m_rows[lead - 0x81];
        if (!row.ready.load(std::memory_order_acquire))
            Fill(lead);
        return row.chars[trail - 0x40];
    }
    // The character of the single byte 0x80 or 0xFF.
    char32_t Single(unsigned char c)
    {
        std::call_once(m_singlesOnce, [this] {
            WithConverter([this](iconv_t cd) {
                m_singles[0] = ConvertOne(cd, "\x80", 1);
                m_singles[1] = ConvertOne(cd, "\xFF", 1);
            });
        });
        return m_singles[c == 0x80 ? 0 : 1];
    }

private:
    struct Row {
        std::atomic<bool> ready{false};
        char32_t chars[kTrailCount] = {};
    };

    template <class Use>
    void WithConverter(Use use)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_opened) {
            m_opened = true;
            m_cd = iconv_open("UTF-32LE", "GBK");
        }
        if (m_cd != (iconv_t)-1)
            use(m_cd);
    }

    void Fill(unsigned char lead)
    {
        Row& row = m_rows[lead - 0x81];
        WithConverter([&](iconv_t cd) {
            if (row.ready.load(std::memory_order_relaxed))
                return;
            if (ConvertRow(cd, lead, row.chars))
                return;
            for (int trail = 0x40; trail <= 0xFE; trail++) {
                const char pair[2] = {(char)lead, (char)trail};
                if (trail != 0x7F)
                    row.chars[trail - 0x40] = ConvertOne(cd, pair, 2);
            }
        });
        // Without a converter the row stays all unassigned, as the whole table did.
        row.ready.store(true, std::memory_order_release);
    }

    std::mutex m_mutex;
    bool m_opened = false;
    iconv_t m_cd = (iconv_t)-1;
    Row m_rows[0xFE - 0x81 + 1];
    std::once_flag m_singlesOnce;
    char32_t m_singles[2] = {};
};

// Length of the well-formed UTF-8 sequence at p (left bytes remain), or 1 when there is none.
size_t Utf8SequenceLength(const unsigned char* p, size_t left)
{
    size_t n = p[0] >= 0xC2 && p[0] <= 0xDF ? 2 : p[0] >= 0xE0 && p[0] <= 0xEF ? 3 : p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : 1;
    if (n > left)
        return 1;
    for (size_t k = 1; k < n; k++)
        if ((p[k] & 0xC0) != 0x80)
            return 1;
    return n;
}

// The width of the character at i of s.
int WidthAt(const std::string& s, size_t i)
{
    return AfxGbkCharWidth(s.data(), (int)s.size(), (int)i);
}

// True when the character of width w at p is one of the characters of chars.
bool InSet(const char* chars, const char* p, int w)
{
    if (!chars)
        return false;
    int n = (int)std::strlen(chars);
    for (int i = 0; i < n;) {
        int cw = AfxGbkCharWidth(chars, n, i);
        if (cw == w && std::memcmp(chars + i, p, w) == 0)
            return true;
        i += cw;
    }
    return false;
}

// Text up to its first NUL with the ASCII letters that stand alone made lower case.
std::string FoldCase(const char* s)
{
    std::string out(s ? s : "");
    for (size_t i = 0; i < out.size(); i += WidthAt(out, i))
        if (out[i] >= 'A' && out[i] <= 'Z')
            out[i] = (char)(out[i] + 32);
    return out;
}

constexpr const char* kWhiteSpace = " \t\r\n\v\f";

} // namespace

std::string AfxGbkToUtf8(const std::string& gbk)
{
    CharacterTable& table = CharacterTable::Get();
    std::string out;
    out.reserve(gbk.size() * 3 / 2 + 1);
    for (size_t i = 0; i < gbk.size();) {
        unsigned char c = (unsigned char)gbk[i];
        if (c < 0x80) {
            out += (char)c;
            i++;
            continue;
        }
        if (WidthAt(gbk, i) == 2) {
            unsigned char trail = (unsigned char)gbk[i + 1];
            char32_t cp = table.Pair(c, trail);
            if (cp) {
                AppendUtf8(out, cp);
                i += 2;
                continue;
            }
            // An unassigned pair: a second byte that is ASCII is read again on its own.
            AppendUtf8(out, kReplacement);
            i += trail < 0x80 ? 1 : 2;
            continue;
        }
        // A lead byte without its trail byte, or one of the two single bytes above ASCII.
        char32_t single = c == 0x80 || c == 0xFF ? table.Single(c) : 0;
        AppendUtf8(out, single ? single : kReplacement);
        i++;
    }
    return out;
}

namespace {

// Opening a converter costs more than most conversions (every text a control hands back
// is one): each thread keeps one, closed when the thread ends (a conversion after that,
// in the exit's tear-down, opens one of its own again).
struct GbkConverter {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    GbkConverter() = default;
    GbkConverter(const GbkConverter&) = delete;
    GbkConverter& operator=(const GbkConverter&) = delete;
    ~GbkConverter()
    {
        if (cd != (iconv_t)-1)
            iconv_close(cd);
        cd = (iconv_t)-1;
    }
};

} // namespace

std::string AfxUtf8ToGbk(const std::string& utf8)
{
    thread_local GbkConverter converter;
    iconv_t cd = converter.cd;
    const bool own = cd == (iconv_t)-1;
    if (own)
        cd = iconv_open("GBK", "UTF-8");
    if (cd == (iconv_t)-1)
        return utf8;
    // A conversion cut off in the middle of a sequence leaves no state behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.resize(utf8.size() + 16);
    char* src = const_cast<char*>(utf8.data());
    size_t srcLeft = utf8.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r != (size_t)-1 || errno == E2BIG || dstLeft == 0)
            break;
        // A character GBK lacks, or a broken sequence: one '?' for it. A cut sequence at
        // the end is the last thing there is.
        size_t skip = errno == EINVAL ? srcLeft : Utf8SequenceLength((const unsigned char*)src, srcLeft);
        src += skip;
        srcLeft -= skip;
        *dst++ = '?';
        dstLeft--;
    }
    out.resize(out.size() - dstLeft);
    if (own)
        iconv_close(cd);
    return out;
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
    return std::strcmp(FoldCase(m_s.c_str()).c_str(), FoldCase(s).c_str());
}

int CString::Find(char ch, int nStart) const
{
    for (int i = std::max(nStart, 0); i < GetLength(); i += WidthAt(m_s, i))
        if (m_s[i] == ch && WidthAt(m_s, i) == 1)
            return i;
    return -1;
}

int CString::Find(const char* sub, int nStart) const
{
    if (!sub)
        return -1;
    if (nStart < 0)
        nStart = 0;
    // The original searches the text up to its first NUL.
    int end = (int)std::strlen(m_s.c_str());
    if (nStart > end)
        return -1;
    int n = (int)std::strlen(sub);
    for (int i = nStart;; i += AfxGbkCharWidth(m_s.c_str(), end, i)) {
        if (end - i >= n && std::memcmp(m_s.c_str() + i, sub, n) == 0)
            return i;
        if (i >= end)
            return -1;
    }
}

int CString::ReverseFind(char ch) const
{
    int last = -1;
    for (int i = 0; i < GetLength(); i += WidthAt(m_s, i))
        if (m_s[i] == ch && WidthAt(m_s, i) == 1)
            last = i;
    return last;
}

int CString::FindOneOf(const char* chars) const
{
    for (int i = 0; i < GetLength(); i += WidthAt(m_s, i))
        if (InSet(chars, m_s.data() + i, WidthAt(m_s, i)))
            return i;
    return -1;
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
    int i = 0;
    while (i < GetLength() && InSet(chars, m_s.data() + i, WidthAt(m_s, i)))
        i += WidthAt(m_s, i);
    return Left(i);
}

CString CString::SpanExcluding(const char* chars) const
{
    int i = 0;
    while (i < GetLength() && !InSet(chars, m_s.data() + i, WidthAt(m_s, i)))
        i += WidthAt(m_s, i);
    return Left(i);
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
    size_t n = std::strlen(oldText);
    std::string out;
    int count = 0;
    for (size_t i = 0; i < m_s.size();) {
        if (m_s.size() - i >= n && std::memcmp(m_s.data() + i, oldText, n) == 0) {
            out += newText ? newText : "";
            i += n;
            count++;
        } else {
            int w = WidthAt(m_s, i);
            out.append(m_s, i, w);
            i += w;
        }
    }
    if (count)
        m_s.swap(out);
    return count;
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    for (size_t i = 0; i < m_s.size(); i += WidthAt(m_s, i))
        if (m_s[i] == oldCh && WidthAt(m_s, i) == 1) {
            m_s[i] = newCh;
            count++;
        }
    return count;
}

int CString::Remove(char ch)
{
    std::string out;
    for (size_t i = 0; i < m_s.size();) {
        int w = WidthAt(m_s, i);
        if (w != 1 || m_s[i] != ch)
            out.append(m_s, i, w);
        i += w;
    }
    int removed = (int)(m_s.size() - out.size());
    m_s.swap(out);
    return removed;
}

void CString::TrimLeft()
{
    TrimLeft(kWhiteSpace);
}

void CString::TrimRight()
{
    TrimRight(kWhiteSpace);
}

void CString::TrimLeft(const char* chars)
{
    m_s.erase(0, SpanIncluding(chars).GetLength());
}

void CString::TrimRight(const char* chars)
{
    // The trailing run of characters in chars starts after the last character outside it.
    size_t cut = m_s.size();
    for (size_t i = 0; i < m_s.size(); i += WidthAt(m_s, i)) {
        bool in = InSet(chars, m_s.data() + i, WidthAt(m_s, i));
        if (!in)
            cut = m_s.size();
        else if (cut == m_s.size())
            cut = i;
    }
    m_s.erase(cut);
}

// Case changes touch ASCII letters only, so GBK trail bytes stay intact.
void CString::MakeUpper()
{
    for (size_t i = 0; i < m_s.size(); i += WidthAt(m_s, i))
        if (m_s[i] >= 'a' && m_s[i] <= 'z')
            m_s[i] = (char)(m_s[i] - 32);
}

void CString::MakeLower()
{
    for (size_t i = 0; i < m_s.size(); i += WidthAt(m_s, i))
        if (m_s[i] >= 'A' && m_s[i] <= 'Z')
            m_s[i] = (char)(m_s[i] + 32);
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
