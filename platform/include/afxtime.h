// CTime and CTimeSpan: calendar times in whole seconds, shown in local time, and the
// millisecond tick count. Tests may stop the clock at a chosen time.
#pragma once

#include <compare>
#include <ctime>

#include "afxstr.h"
#include "afxtypes.h"

typedef int64_t LONGLONG;

class CTimeSpan {
public:
    CTimeSpan() = default;
    // A span of lSeconds seconds (negative spans are allowed).
    CTimeSpan(time_t seconds) : m_span(seconds) {}
    // A span of days, hours, minutes and seconds; the parts may exceed their ranges.
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
        : m_span(((LONGLONG)lDays * 24 + nHours) * 3600 + (LONGLONG)nMins * 60 + nSecs) {}

    // Whole days of the span.
    LONGLONG GetDays() const { return m_span / 86400; }
    // Hours within the day: -23..23.
    int GetHours() const { return (int)(GetTotalHours() - GetDays() * 24); }
    // Minutes within the hour: -59..59.
    int GetMinutes() const { return (int)(GetTotalMinutes() - GetTotalHours() * 60); }
    // Seconds within the minute: -59..59.
    int GetSeconds() const { return (int)(GetTotalSeconds() - GetTotalMinutes() * 60); }
    // The whole span in hours, minutes or seconds.
    LONGLONG GetTotalHours() const { return m_span / 3600; }
    LONGLONG GetTotalMinutes() const { return m_span / 60; }
    LONGLONG GetTotalSeconds() const { return m_span; }

    // The span as text: %D days, %H hours, %M minutes, %S seconds (two digits), %% a '%'.
    CString Format(const char* pFormat) const;

    CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan((time_t)(m_span + o.m_span)); }
    CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan((time_t)(m_span - o.m_span)); }
    CTimeSpan operator-() const { return CTimeSpan((time_t)-m_span); }
    CTimeSpan& operator+=(CTimeSpan o) { m_span += o.m_span; return *this; }
    CTimeSpan& operator-=(CTimeSpan o) { m_span -= o.m_span; return *this; }
    auto operator<=>(const CTimeSpan&) const = default;

private:
    LONGLONG m_span = 0;
};

class CTime {
public:
    CTime() = default;
    // The time of a time_t value.
    CTime(time_t t) : m_time(t) {}
    // A local date and time; nDST < 0 lets the time zone decide summer time.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

    // Now, or the test clock while one is set.
    static CTime GetCurrentTime();

    // Seconds since 1970-01-01 00:00 UTC.
    time_t GetTime() const { return m_time; }
    // Parts of the local date and time.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 for Sunday to 7 for Saturday.
    int GetDayOfWeek() const;

    // The local time as text with the strftime codes (in the C locale; a '#' after '%'
    // drops leading zeros of a number). Every other byte is copied unchanged.
    CString Format(const char* pFormat) const;
    // The same in UTC.
    CString FormatGmt(const char* pFormat) const;

    CTime operator+(CTimeSpan s) const { return CTime((time_t)(m_time + s.GetTotalSeconds())); }
    CTime operator-(CTimeSpan s) const { return CTime((time_t)(m_time - s.GetTotalSeconds())); }
    CTimeSpan operator-(CTime o) const { return CTimeSpan((time_t)(m_time - o.m_time)); }
    CTime& operator+=(CTimeSpan s) { m_time += s.GetTotalSeconds(); return *this; }
    CTime& operator-=(CTimeSpan s) { m_time -= s.GetTotalSeconds(); return *this; }
    auto operator<=>(const CTime&) const = default;

private:
    time_t m_time = 0;
};

// Milliseconds since an arbitrary start, from a monotonic clock; wraps after 49.7 days.
DWORD GetTickCount();

namespace platform {

// Stops the clock of CTime::GetCurrentTime at t until ClearTestClock.
void SetTestClock(time_t t);
// Moves the stopped clock by seconds (sets it to now first when none is set).
void AdvanceTestClock(LONGLONG seconds);
// Lets CTime::GetCurrentTime follow the system clock again.
void ClearTestClock();

} // namespace platform
