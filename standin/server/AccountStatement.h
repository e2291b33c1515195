// The day's account statement the server keeps: every payment among the members with its
// time, found by its payer or its receiver and its day, and answered ten records a page.
//
// A statement query is one of two fixed forms (D a day written "%y-%m-%d", ID a member ID
// of one to six letters or digits; two blanks after "like"):
//   [dateTime] like  'D*' and [attrib1] = 'ID'   the payments ID received that day
//   [dateTime] like  'D*' and [psID] = 'ID'      the payments ID made that day
// Any other text is refused whole: the statement is no card store, and no other condition
// is read.
//
// An answer page: "Money_search_inOutOk" "0~@" N "~@", then N records of payer, receiver,
// amount, content and time, each field ended by "~@". A payment's time is written
// "%y-%m-%d %H:%M:%S", so that its time of day starts at the tenth byte.
#pragma once

#include <vector>

#include "afxstr.h"

namespace standin {

// Records a statement page carries at most.
constexpr int kStatementPageRecords = 10;
// The longest content a payment keeps (longer ones are cut at a character's end), so that
// ten records stay well within what a receiver reads of a datagram.
constexpr int kMaxPaymentContentBytes = 200;

struct Payment {
    CString payer;
    CString receiver;
    CString amount;  // as shown, e.g. "K币:120"
    CString content; // what was paid for
    CString time;    // "%y-%m-%d %H:%M:%S"
};

struct StatementQuery {
    bool income = true; // the payments the member received; false: those he made
    CString day;        // "%y-%m-%d"
    CString member;
};

// Reads a statement query; false for any text that is not one of the two forms.
bool ParseStatementQuery(const CString& where, StatementQuery& out);

// An amount of whole K币 as a payment shows it: "K币:" and the number.
CString PaymentAmount(long long amount);

// A payment of the member file's sample statement: the payer's line "paid=" holds
// receiver "]]" amount "]]" content "]]" time of day "%H:%M:%S"; the payment is dated
// day. False for a value of another form (four fields, none empty but the content, and a
// time of day of eight characters).
bool ParseSamplePayment(const CString& payer, const CString& value, const CString& day, Payment& out);

// The text cut to at most bytes, never in the middle of a GBK character.
CString CutText(const CString& text, int bytes);

class AccountStatement {
public:
    // Keeps a payment; its content is cut to kMaxPaymentContentBytes.
    void Add(Payment payment);

    // The payments the query asks for, oldest first (payments of one time in the order
    // they were kept).
    std::vector<const Payment*> Select(const StatementQuery& query) const;

    const std::vector<Payment>& Payments() const { return m_payments; }

private:
    std::vector<Payment> m_payments;
};

// The answer datagram of one page: the records from start on, at most pageSize of them
// and never more than kStatementPageRecords. A page past the end carries N = 0.
CString StatementPage(const std::vector<const Payment*>& found, int start, int pageSize);

} // namespace standin
