// The rules of the day's account statement, without a window: the member ID of the
// hand-over file, the query and its request datagram, the pages of the answer and the
// amounts they add up to.
#pragma once

#include <vector>

#include "WireCodes.h"
#include "afxstr.h"

// The hand-over file the workspace writes: "/" + member ID + "/".
inline constexpr const char* kLaunchFileName = "osterbalk.ini";
// A hand-over file of this many bytes or more is not one the workspace wrote.
constexpr int kLaunchFileLimit = 50;

// The records a page of the answer holds at most.
constexpr int kStatementPageRows = 10;
// What one cell shows at most, in bytes: longer fields are cut on a character boundary.
constexpr int kStatementFieldMax = 511;
// The time column starts at this byte of the received time, after the date and its blank.
constexpr int kTimeOfDayOffset = 9;

// Which payments the statement lists: those the member received or those he made.
enum StatementMode { kStatementIncome = 1, kStatementExpense = 2 };

// The text of a hand-over file as its first bytes were read (at most kLaunchFileLimit of
// them): up to the first NUL; a read of the limit's length is kept whole, NULs and all,
// so that its length refuses it.
CString LaunchFileText(const char* bytes, int got);

// The member ID of a hand-over file's bytes (read whole): the text between the leading
// character and the next "/". False, with the ID empty, for a file of kLaunchFileLimit
// bytes or more, a file without that closing "/", or an ID that is empty or holds
// anything but ASCII letters and digits (it is quoted into the query).
bool ParseLaunchFile(const CString& bytes, CString& memberId);

// The day as the query names it: "%y-%m-%d" of the local date now.
CString StatementDate();

// The WHERE text of the day's payments the member received (income) or made (expense).
CString StatementQuery(StatementMode mode, const CString& date, const CString& memberId);

// The request for the page of records from startRow on.
CString StatementRequest(int startRow, const CString& query);

// One payment as the list shows it, each field cut to kStatementFieldMax bytes.
struct StatementRow {
    CString payer;
    CString receiver;
    CString amount;
    CString content;
    CString time;
};

// One answer page: the rows it really holds, at most kStatementPageRows of them, never
// more than it announces and never a record with fields missing.
struct StatementPage {
    std::vector<StatementRow> rows;
    // True when the page was full, so the statement goes on with the next page.
    bool full = false;
};

// Reads an answer's payload (after the code): a number not used, N, then N records of
// five "~@"-ended fields.
StatementPage ParseStatementPage(const CString& payload);

// The value an amount adds to the total: the decimal digits that lead the text after its
// first ":" (the whole text when it has none), blanks before them skipped; 0 without
// digits. A value past what an int holds counts as the largest one.
int AmountValue(const CString& amount);

// total + value, held at the largest int instead of overflowing.
int AddToTotal(int total, int value);

// The time column: the received time from its tenth byte on ("" when shorter).
CString TimeOfDay(const CString& time);

// The line beside the mode's button once the statement is complete.
CString StatementTotalText(StatementMode mode, int total);
