// The rules of leave words (messages members leave on each other's cards): the texts the
// page hands to the message programs, the title and body of a message card, the daily
// limit and the notifier's poll interval. Pure text and numbers, so that the page's
// handlers only move them around.
#pragma once

#include "afxstr.h"

namespace leavewords {

// The subject of an answer to a message titled subject: "回复：" in front, or, for an
// answer already, the subject up to its first "..." (the sender's name the title carries).
// A subject never holds "\r\n\r\n]", which ends the subject field of the hand-over texts.
CString ReplySubject(const CString& subject);

// The title of a message card: the subject (without "原主题：", up to its first "...",
// at most 22 bytes, ending with "/"), or the sender's ID when the subject is empty, then
// the message, together at most 46 bytes, then "...(" + sender name + ")". Cuts fall on
// character boundaries.
CString MessageTitle(const CString& subject, const CString& message, const CString& ownId, const CString& ownName);

// The body of a message card: the subject as the window sent it, the message and the
// sender block.
CString MessageBody(const CString& subject, const CString& message, const CString& ownId, const CString& ownName,
                    const CString& ownServer);

// Whether one more message may be published today: limit is the member's limit digit
// ('9' no limit; '0' or a non-digit none), publishedToday the messages published so far
// on this calendar day.
bool DailyLimitAllows(char limit, int publishedToday);

// The poll interval in minutes the notifier reported, or 0 when the text is not one of
// the values the notifier sends ("1", "2", "30", "60", "720"). Members below four stars
// poll no more often than every two minutes.
int PollInterval(const CString& reported, int starLevel);

// The notifier's block: the sound program, the hub address it answers to, the notice.
CString NoticeRecord(const CString& hubAddress);

// The leave-a-message window's request to write a message on a card: to the senior
// administrator when the card belongs to a category account. No "]" of the card's subject
// or owner name ends a field.
CString CardMessageRequest(const CString& cardSubject, const CString& ownerId, const CString& ownerName,
                           bool categoryAccount, const CString& hubAddress);

// What "leave_words_pub_1___" carries: the subject up to the first "]", the recipient
// up to the next, the message the rest. False when a field mark is missing.
struct Published {
    CString subject, recipient, message;
};
bool ReadPublished(const CString& payload, Published& out);

} // namespace leavewords
