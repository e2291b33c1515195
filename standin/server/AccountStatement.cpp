// The account statement.
#include "AccountStatement.h"

#include <algorithm>
#include <string>

#include "CommandDatagram.h"
#include "StandinText.h"
#include "WireCodes.h"

namespace standin {

namespace {

// Reads the two statement query forms and the sample payments, cuts payment contents at GBK
// character ends, and builds the answer pages. Add cuts each content as it is kept; Select filters
// the kept payments by member and day and orders them by time; StatementPage then takes one page
// of that selection and frames it with the answer code and the record count.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "dd-dd-dd": the day as the statement program writes it.
bool IsDay(const CString& s)
{
    if (s.GetLength() != 8)
        return false;
    // Positions 2 and 5 must be '-' and the other six must be digits.
    for (int i = 0; i < 8; ++i)
        if (i % 3 == 2 ? s[i] != '-' : !IsDigit(s[i]))
            return false;
    return true;
}

// "dd:dd:dd": a time of day.
bool IsTimeOfDay(const CString& s)
{
    if (s.GetLength() != 8)
        return false;
    for (int i = 0; i < 8; ++i)
        if (i % 3 == 2 ? s[i] != ':' : !IsDigit(s[i]))
            return false;
    return true;
}

// One to six ASCII letters or digits.
bool IsMemberId(const CString& s)
{
    if (s.IsEmpty() || s.GetLength() > 6)
        return false;
    for (int i = 0; i < s.GetLength(); ++i) {
        char c = s[i];
        if (!IsDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z'))
            return false;
    }
    return true;
}

CString Number(long long n)
{
    return CString(std::to_string(n));
}

} // namespace

bool ParseStatementQuery(const CString& where, StatementQuery& out)
{
    static const char kHead[] = "[dateTime] like  '";
    static const char kMiddle[] = "*' and ";
    static const char kIncome[] = "[attrib1] = '";
    static const char kExpense[] = "[psID] = '";
    const std::string& s = where.str();
    // The lengths leave out each array's terminating zero; the size check ensures the eight-byte
    // day and the middle text lie within s before they are read.
    const size_t head = sizeof kHead - 1, middle = sizeof kMiddle - 1;
    if (s.compare(0, head, kHead) != 0 || s.size() < head + 8 + middle)
        return false;
    CString day(s.substr(head, 8));
    if (!IsDay(day) || s.compare(head + 8, middle, kMiddle) != 0)
        return false;
    std::string rest = s.substr(head + 8 + middle);
    bool income;
    // Exactly one of the two column prefixes must follow the middle text; it alone decides between
    // received and made payments.
    if (rest.compare(0, sizeof kIncome - 1, kIncome) == 0) {
        income = true;
        rest = rest.substr(sizeof kIncome - 1);
    } else if (rest.compare(0, sizeof kExpense - 1, kExpense) == 0) {
        income = false;
        rest = rest.substr(sizeof kExpense - 1);
    } else {
        return false;
    }
    // Everything between the prefix and the final quote is taken as the member ID, so any further
    // condition makes IsMemberId fail and the query is refused.
    if (rest.empty() || rest.back() != '\'')
        return false;
    CString member(rest.substr(0, rest.size() - 1));
    if (!IsMemberId(member))
        return false;
    out = StatementQuery{income, day, member};
    return true;
}

CString PaymentAmount(long long amount)
{
    return CString("K币:") + Number(amount);
}

bool ParseSamplePayment(const CString& payer, const CString& value, const CString& day, Payment& out)
{
    std::vector<CString> f = SplitText(value, "]]");
    // Only the content may be empty: "B]]K币:5]]]]08:00:00" splits into four fields, the third
    // empty.
    if (f.size() != 4 || !IsMemberId(payer) || !IsMemberId(f[0]) || f[1].IsEmpty() || !IsTimeOfDay(f[3]))
        return false;
    out = Payment{payer, f[0], f[1], f[2], day + " " + f[3]};
    return true;
}

CString CutText(const CString& text, int bytes)
{
    const std::string& s = text.str();
    size_t end = 0;
    while (end < s.size()) {
        unsigned char c = (unsigned char)s[end];
        size_t step = 1;
        // A lead byte 0x81 to 0xFE followed by a digit byte starts a four-byte character,
        // otherwise a two-byte one; a lead byte that is the last byte counts as one.
        if (c >= 0x81 && c != 0xFF && end + 1 < s.size()) {
            unsigned char c2 = (unsigned char)s[end + 1];
            step = c2 >= 0x30 && c2 <= 0x39 && end + 3 < s.size() ? 4 : 2;
        }
        // Stops before a character that would cross the limit: with bytes 3 and two two-byte
        // characters, 2 bytes are kept. A negative limit counts as 0 and yields empty text.
        if (end + step > (size_t)std::max(bytes, 0))
            break;
        end += step;
    }
    return CString(s.substr(0, end));
}

void AccountStatement::Add(Payment payment)
{
    payment.content = CutText(payment.content, kMaxPaymentContentBytes);
    m_payments.push_back(std::move(payment));
}

std::vector<const Payment*> AccountStatement::Select(const StatementQuery& query) const
{
    std::vector<const Payment*> found;
    // An income query matches the receiver, otherwise the payer; the day is compared with the
    // first eight bytes of the time.
    for (const Payment& p : m_payments)
        if ((query.income ? p.receiver : p.payer) == query.member && p.time.Left(8) == query.day)
            found.push_back(&p);
    // Plain string order is time order because every time has the same fixed width; the stable
    // sort keeps payments of equal time in the order they were added.
    std::stable_sort(found.begin(), found.end(),
                     [](const Payment* a, const Payment* b) { return a->time.str() < b->time.str(); });
    return found;
}

CString StatementPage(const std::vector<const Payment*>& found, int start, int pageSize)
{
    // A start past the end gives begin at least end, so the page carries N = 0 and no records.
    int size = std::min(std::max(pageSize, 0), kStatementPageRecords);
    int begin = std::max(start, 0);
    int end = std::min<int>((int)found.size(), begin + size);
    CString records;
    int n = 0;
    for (int i = begin; i < end; ++i, ++n) {
        const Payment& p = *found[(size_t)i];
        records += JoinClosedFields({p.payer, p.receiver, p.amount, p.content, p.time});
    }
    return CString(kCodeMoneySearchInOutOk) + JoinClosedFields({"0", Number(n)}) + records;
}

} // namespace standin
