// CTime, CTimeSpan, the tick count and the test clock.
#include "afxtime.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <locale.h>
#include <string>

namespace {

// Test clock: while g_testClockSet is true, CTime::GetCurrentTime returns g_testClock in seconds
// instead of the system time. Each of the two is atomic on its own.
std::atomic<bool> g_testClockSet{false};
std::atomic<long long> g_testClock{0};

// Breaks t into local calendar fields. Every CTime getter calls this afresh, so each one reads the
// time zone rules in force at that moment.
struct tm LocalParts(time_t t)
{
    struct tm parts {};
    localtime_r(&t, &parts);
    return parts;
}

locale_t CLocale()
{
    // The locale is created on the first call and kept for the life of the program. Formatting
    // with the "C" locale gives the same month and day names whatever locale the process runs
    // under.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

bool IsNumericCode(char c)
{
    // These are the codes whose output is a number, and only they lose leading zeros under '#'.
    return std::strchr("CdegGHIjmMSuUVwWyY", c) != nullptr;
}

// Expands strftime codes one at a time so that the bytes between them (GBK text) never
// pass through the C library's multibyte handling.
CString FormatParts(const struct tm& parts, const char* pFormat)
{
    std::string out;
    if (!pFormat)
        return CString();
    for (const char* p = pFormat; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        // "%#d" marks a code whose leading zeros are to be dropped. For a code that is not in
        // IsNumericCode, the '#' is skipped and has no effect.
        bool dropZeros = false;
        const char* code = p + 1;
        if (*code == '#') {
            dropZeros = true;
            ++code;
        }
        // A '%' or "%#" at the very end of the format is written out as a single '%', and
        // formatting stops there.
        if (*code == '\0') {
            out += '%';
            break;
        }
        if (*code == '%') {
            out += '%';
            p = code;
            continue;
        }
        // strftime_l sees only this one code, never the surrounding bytes. If the output does not
        // fit in buf, or the code produces nothing, n is 0 and the piece is empty.
        char one[3] = {'%', *code, '\0'};
        char buf[256];
        size_t n = strftime_l(buf, sizeof buf, one, &parts, CLocale());
        std::string piece(buf, n);
        if (dropZeros && IsNumericCode(*code)) {
            size_t z = 0;
            // The z + 1 bound always leaves at least one character. For example, "07" becomes "7",
            // "00" becomes "0", and "2024" stays as it is.
            while (z + 1 < piece.size() && piece[z] == '0')
                ++z;
            piece.erase(0, z);
        }
        out += piece;
        // p moves onto the code character, and the loop's ++p then steps past it.
        p = code;
    }
    return CString(out);
}

} // namespace

// A negative nDST lets mktime work out daylight saving itself. mktime also normalises fields that
// are out of range: nMonth 13 gives January of the next year.
CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    struct tm parts {};
    parts.tm_year = nYear - 1900;
    parts.tm_mon = nMonth - 1;
    parts.tm_mday = nDay;
    parts.tm_hour = nHour;
    parts.tm_min = nMin;
    parts.tm_sec = nSec;
    parts.tm_isdst = nDST < 0 ? -1 : (nDST > 0 ? 1 : 0);
    m_time = mktime(&parts);
}

CTime CTime::GetCurrentTime()
{
    if (g_testClockSet.load())
        return CTime((time_t)g_testClock.load());
    return CTime(std::time(nullptr));
}

int CTime::GetYear() const { return LocalParts(m_time).tm_year + 1900; }
int CTime::GetMonth() const { return LocalParts(m_time).tm_mon + 1; }
int CTime::GetDay() const { return LocalParts(m_time).tm_mday; }
int CTime::GetHour() const { return LocalParts(m_time).tm_hour; }
int CTime::GetMinute() const { return LocalParts(m_time).tm_min; }
int CTime::GetSecond() const { return LocalParts(m_time).tm_sec; }
// tm_wday counts from 0 for Sunday, so the result runs from 1 (Sunday) to 7 (Saturday).
int CTime::GetDayOfWeek() const { return LocalParts(m_time).tm_wday + 1; }

CString CTime::Format(const char* pFormat) const
{
    return FormatParts(LocalParts(m_time), pFormat);
}

CString CTime::FormatGmt(const char* pFormat) const
{
    struct tm parts {};
    time_t t = m_time;
    // Same as Format, but the calendar fields are in UTC instead of local time.
    gmtime_r(&t, &parts);
    return FormatParts(parts, pFormat);
}

// %D gives the days with no padding, and %H, %M and %S give two digits each; "%%" gives '%'. Any
// other code is copied unchanged ("%X" stays "%X"), as is a '%' at the end. '#' has no meaning
// here.
CString CTimeSpan::Format(const char* pFormat) const
{
    std::string out;
    if (!pFormat)
        return CString();
    char buf[32];
    for (const char* p = pFormat; *p; ++p) {
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        ++p;
        switch (*p) {
        case 'D': out += std::to_string(GetDays()); break;
        case 'H': std::snprintf(buf, sizeof buf, "%02d", GetHours()); out += buf; break;
        case 'M': std::snprintf(buf, sizeof buf, "%02d", GetMinutes()); out += buf; break;
        case 'S': std::snprintf(buf, sizeof buf, "%02d", GetSeconds()); out += buf; break;
        case '%': out += '%'; break;
        default: out += '%'; out += *p; break;
        }
    }
    return CString(out);
}

DWORD GetTickCount()
{
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Uses the monotonic clock, so changes to the system time never move the count. The cast keeps
    // only the bits that fit in DWORD, so the count wraps around.
    unsigned long long ms = (unsigned long long)ts.tv_sec * 1000ull + (unsigned long long)ts.tv_nsec / 1000000ull;
    return (DWORD)ms;
}

namespace platform {

void SetTestClock(time_t t)
{
    // The value is stored before the flag. A reader that sees the flag set therefore also sees
    // this value.
    g_testClock.store((long long)t);
    g_testClockSet.store(true);
}

void AdvanceTestClock(LONGLONG seconds)
{
    // If no test clock is set yet, it starts from the current system time. A negative argument
    // moves it back.
    if (!g_testClockSet.load())
        SetTestClock(std::time(nullptr));
    g_testClock.fetch_add(seconds);
}

void ClearTestClock()
{
    // The stored value is kept, but the next AdvanceTestClock call without a SetTestClock first
    // starts again from the system time.
    g_testClockSet.store(false);
}

} // namespace platform
