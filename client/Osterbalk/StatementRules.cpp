// The rules of the day's account statement.
#include "StatementRules.h"

#include <climits>

#include "CommandDatagram.h"
#include "WireCodes.h"
#include "afxtime.h"

namespace {

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads a non-negative decimal count; anything else is 0.
int CountOf(const CString& text)
{
    // The count stops growing after three digits. "12345" reads 1, 12, 123 and then stays at 123,
    // so it cannot overflow.
    int n = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return i == 0 ? 0 : n;
        // A page holds ten rows; any count past a hundred means the same to the reader.
        if (n < 100)
            n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

CString LaunchFileText(const char* bytes, int got)
{
    if (got >= kLaunchFileLimit)
        return CString(bytes, got);
    // A shorter read ends at the first NUL. "/A12/" followed by zero bytes gives "/A12/".
    int n = 0;
    while (n < got && bytes[n])
        ++n;
    return CString(bytes, n);
}

bool ParseLaunchFile(const CString& bytes, CString& memberId)
{
    memberId.Empty();
    if (bytes.GetLength() >= kLaunchFileLimit || bytes.IsEmpty())
        return false;
    // The leading character is skipped unchecked. For "/A12/", rest is "A12/", the "/" is found at
    // 3 and the ID is "A12".
    CString rest = bytes.Mid(1);
    int end = rest.Find('/');
    if (end < 0)
        return false;
    CString id = rest.Left(end);
    if (id.IsEmpty())
        return false;
    for (int i = 0; i < id.GetLength(); ++i)
        if (!IsAsciiLetterOrDigit(id[i]))
            return false;
    memberId = id;
    return true;
}

CString StatementDate()
{
    // Two-digit year, month and day, each zero-padded, in local time.
    return CTime::GetCurrentTime().Format("%y-%m-%d");
}

CString StatementQuery(StatementMode mode, const CString& date, const CString& memberId)
{
    // The blanks are the server's: two after "like" and one after the pattern's quote.
    CString column = mode == kStatementExpense ? "[psID]" : "[attrib1]";
    // For income, member "A12" and date D, this gives [dateTime] like  'D*' and [attrib1] = 'A12'.
    // The "*" takes any time on that day.
    return CString("[dateTime] like  '") + date + "*' and " + column + " = '" + memberId + "'";
}

CString StatementRequest(int startRow, const CString& query)
{
    CString start;
    start.Format("%d", startRow);
    // The request is the code, the start row, then the page size "10" and the query, each ended by
    // the field mark.
    return CString(kCodeMoneySearchInOut) + start + kFieldMark + "10" + kFieldMark + query + kFieldMark;
}

StatementPage ParseStatementPage(const CString& payload)
{
    StatementPage page;
    CString rest = payload;
    // The first field is skipped unread.
    TakeField(rest, kFieldMark);
    int announced = CountOf(TakeField(rest, kFieldMark));
    // An announced 12 still reads at most 10 records.
    int wanted = announced < kStatementPageRows ? announced : kStatementPageRows;
    for (int i = 0; i < wanted; ++i) {
        CString fields[5];
        for (CString& field : fields) {
            int at = rest.Find(kFieldMark);
            // A record cut short ends the page: only whole records are listed.
            if (at < 0)
                return page;
            field = GbkLeft(rest.Left(at), kStatementFieldMax);
            // Skips the two-character field mark.
            rest = rest.Mid(at + 2);
        }
        page.rows.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    // A page is full only when ten whole records were parsed. A page that announces 10 but is cut
    // after 7 records ends the statement.
    page.full = (int)page.rows.size() == kStatementPageRows;
    return page;
}

int AmountValue(const CString& amount)
{
    int colon = amount.Find(':');
    // "ab: 250" gives 250 and "12.5" gives 12; only the first ":" counts.
    CString number = colon < 0 ? amount : amount.Mid(colon + 1);
    int i = 0;
    while (i < number.GetLength() && number[i] == ' ')
        ++i;
    long long value = 0;
    for (; i < number.GetLength() && number[i] >= '0' && number[i] <= '9'; ++i) {
        value = value * 10 + (number[i] - '0');
        // The check follows each digit, so value never exceeds INT_MAX*10+9, which a long long
        // holds.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return (int)value;
}

int AddToTotal(int total, int value)
{
    // AmountValue never returns a negative and the window starts at 0, so only the upper bound is
    // held.
    long long sum = (long long)total + value;
    return sum > INT_MAX ? INT_MAX : (int)sum;
}

CString TimeOfDay(const CString& time)
{
    // With the date and its blank taking bytes 0 to 8, "xx-xx-xx 12:30:00" gives "12:30:00".
    return time.GetLength() > kTimeOfDayOffset ? time.Mid(kTimeOfDayOffset) : CString();
}

CString StatementTotalText(StatementMode mode, int total)
{
    CString text;
    text.Format(mode == kStatementExpense ? "当天支出：%d K币" : "当天收入：%d K币", total);
    return text;
}
