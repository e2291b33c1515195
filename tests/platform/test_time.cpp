// CTime, CTimeSpan, the test clock and the tick count.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "afxtime.h"
#include "proc_util.h"

namespace {

// Local time is China's (UTC+8, no summer time) for every case, as the members' is.
class TimeTest : public ::testing::Test {
protected:
    // m_tz has already set TZ when the fixture was built, so tzset makes the C library read it
    // before each test.
    void SetUp() override { ::tzset(); }
    void TearDown() override
    {
        // Clears any fixed clock so it does not carry into the next test, even when this one
        // fails.
        platform::ClearTestClock();
        // Ends the scoped TZ before tzset, so the library rereads the environment as it is
        // afterwards.
        m_tz.reset();
        ::tzset();
    }
    // A POSIX TZ value with an inverted sign: "CST-8" means eight hours ahead of UTC.
    std::optional<ptest::ScopedEnv> m_tz{std::in_place, "TZ", std::string("CST-8")};
};

TEST_F(TimeTest, LocalPartsRoundTrip)
{
    CTime t(2004, 2, 29, 23, 59, 30);
    EXPECT_EQ(t.GetTime(), (time_t)1078070370); // 15:59:30 UTC
    EXPECT_EQ(t.GetYear(), 2004);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    EXPECT_EQ(t.GetHour(), 23);
    EXPECT_EQ(t.GetMinute(), 59);
    EXPECT_EQ(t.GetSecond(), 30);
    EXPECT_EQ(t.GetDayOfWeek(), 1); // Sunday
    // Time 0 is midnight UTC, so local time is 08:00 while the GMT form shows 00:00.
    EXPECT_EQ(CTime((time_t)0).Format("%Y-%m-%d %H:%M:%S"), "1970-01-01 08:00:00");
    EXPECT_EQ(CTime((time_t)0).FormatGmt("%H:%M"), "00:00");
}

TEST_F(TimeTest, ArithmeticCrossesLeapDayAndYear)
{
    CTime t(2004, 2, 29, 23, 59, 30);
    CTime later = t + CTimeSpan(0, 0, 0, 45);
    // 23:59:30 plus 45 s passes 29 February, the last day of 2004's February, into 1 March.
    EXPECT_EQ(later.Format("%y-%m-%d  %H:%M:%S"), "04-03-01  00:00:15");
    EXPECT_EQ(later - t, CTimeSpan(45));
    EXPECT_TRUE(t < later);
    EXPECT_TRUE(later - CTimeSpan(45) == t);

    // 22:00 plus 1 day 2:30 crosses the year end to 00:30 on 2 January.
    CTime newYear = CTime(1999, 12, 31, 22, 0, 0) + CTimeSpan(1, 2, 30, 0);
    EXPECT_EQ(newYear.Format("%Y/%m/%d %H:%M"), "2000/01/02 00:30");
    CTime t2 = newYear;
    t2 -= CTimeSpan(2, 0, 0, 0);
    // Going back two days lands on 31 December 1999 at 00:30.
    EXPECT_EQ(t2.GetDay(), 31);
    EXPECT_EQ(t2.GetYear(), 1999);
}

TEST_F(TimeTest, SpanParts)
{
    struct Case {
        CTimeSpan span;
        LONGLONG days;
        int hours, minutes, seconds;
        LONGLONG totalHours, totalMinutes, totalSeconds;
    };
    // For -90 s each part is cut toward zero and keeps its sign: -1 minute and -30 seconds. 1563
    // minutes is 26 × 60 + 3, and February 2004's 29 days give 696 hours.
    const Case cases[] = {
        {CTimeSpan(1, 2, 3, 4), 1, 2, 3, 4, 26, 1563, 93784},
        {CTimeSpan(0, 0, 0, 3661), 0, 1, 1, 1, 1, 61, 3661}, // parts may overflow their ranges
        {CTimeSpan((time_t)-90), 0, 0, -1, -30, 0, -1, -90},
        {CTime(2004, 3, 1, 0, 0, 0) - CTime(2004, 2, 1, 0, 0, 0), 29, 0, 0, 0, 696, 41760, 2505600},
    };
    for (const Case& c : cases) {
        // Each case has a distinct total, so it names the failing case.
        SCOPED_TRACE(c.totalSeconds);
        EXPECT_EQ(c.span.GetDays(), c.days);
        EXPECT_EQ(c.span.GetHours(), c.hours);
        EXPECT_EQ(c.span.GetMinutes(), c.minutes);
        EXPECT_EQ(c.span.GetSeconds(), c.seconds);
        EXPECT_EQ(c.span.GetTotalHours(), c.totalHours);
        EXPECT_EQ(c.span.GetTotalMinutes(), c.totalMinutes);
        EXPECT_EQ(c.span.GetTotalSeconds(), c.totalSeconds);
    }
    // %D gives the days unpadded, the other codes give two digits, and %% gives one literal
    // percent sign.
    EXPECT_EQ(CTimeSpan(1, 2, 3, 4).Format("%D天%H:%M:%S 100%%"), "1天02:03:04 100%");
}

TEST_F(TimeTest, FormatKeepsTextBytesAndCodes)
{
    CTime t(2004, 3, 1, 7, 5, 9);
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"%y-%m-%d  %H:%M:%S", "04-03-01  07:05:09"},
        {"%Y年%m月%d日 %H时%M分", "2004年03月01日 07时05分"}, // GBK text around the codes
        {"%#m/%#d %#H", "3/1 7"},
        {"100%% 满意", "100% 满意"},
        {"%a %b", "Mon Mar"},
        {"end%", "end%"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.Format(c.format), c.expected) << c.format;
}

TEST_F(TimeTest, TestClockStopsAndMovesCurrentTime)
{
    CTime fixed(2005, 6, 1, 12, 0, 0);
    platform::SetTestClock(fixed.GetTime());
    EXPECT_EQ(CTime::GetCurrentTime(), fixed);
    // 86461 s is a day, a minute and a second past the fixed noon.
    platform::AdvanceTestClock(3600 * 24 + 61);
    EXPECT_EQ(CTime::GetCurrentTime().Format("%m-%d %H:%M:%S"), "06-02 12:01:01");
    platform::ClearTestClock();
    time_t now = std::time(nullptr);
    // Once cleared, the current time follows the real clock again, within two seconds.
    EXPECT_LE(std::abs((long long)(CTime::GetCurrentTime().GetTime() - now)), 2);
}

TEST(TickCount, CountsMillisecondsForward)
{
    DWORD a = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    DWORD b = GetTickCount();
    // The unsigned difference stays right even if the count wraps. The lower bound leaves 5 ms of
    // slack under the 30 ms sleep.
    EXPECT_GE(b - a, 25u);
    EXPECT_LT(b - a, 5000u);
}

} // namespace
