// The virtual-currency transfer between a chat window and the server: the window's
// request checked against the member's rights and passed on, and the server's two
// confirmations (to the payer, to the payee) shown on the page and passed to the chat
// window with the other member.
#include "PropPageSearch.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "ChatText.h"
#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "dgramSocket.h"

namespace {

// A balance as the server writes it: decimal digits, perhaps after a minus. False for
// anything else, which is no balance at all.
bool ReadBalance(const CString& text, int& balance)
{
    const char* s = text;
    const char* digits = *s == '-' ? s + 1 : s;
    if (!*digits)
        return false;
    for (const char* p = digits; *p; p++)
        if (!std::isdigit((unsigned char)*p))
            return false;
    errno = 0;
    long value = std::strtol(s, nullptr, 10);
    if (errno != 0 || value < INT_MIN || value > INT_MAX)
        return false;
    balance = (int)value;
    return true;
}

// The most a chat window lets the member pay at once.
constexpr int kMaxTransferAmount = 9999;

// A payment's amount as the chat window writes it: a whole number of K币 from 1 to
// kMaxTransferAmount, decimal digits only.
bool IsTransferAmount(const CString& text)
{
    int n = text.GetLength();
    if (n < 1 || n > 4)
        return false;
    for (int i = 0; i < n; i++)
        if (!std::isdigit((unsigned char)text[i]))
            return false;
    int amount = std::atoi(text);
    return amount >= 1 && amount <= kMaxTransferAmount;
}

// Sends text to the registered chat window with peerId, if there is one, also while
// another window is starting: a registered slot is settled whatever another one does, and
// a window never told of its payment would wait for it.
void TellChatWindow(const MemberSession& session, const ChatSlots& chats, const CString& peerId, const CString& text)
{
    if (!IsPlainMemberId(peerId))
        return;
    int slot = chats.Find(peerId);
    if (slot >= 0 && chats.At(slot).port != 0)
        session.Link().Send(text, (UINT)chats.At(slot).port, session.User().ownIp);
}

} // namespace

void CPropPageSearch::OnTransferRequest(const CString& payload, UINT port, const CString& address)
{
    // The sender rules took the request from this machine only, with the member as the
    // payer.
    CString rest = payload;
    TakeField(rest, kFieldMark);
    CString payee = TakeField(rest, kFieldMark);
    CString kind = TakeField(rest, kFieldMark);
    // Only the chat window with the paid member asks, from the port it registered
    // from: it has had the member confirm the payment. Another program of this
    // machine could otherwise pay anybody any amount.
    if (!IsPlainMemberId(payee))
        return;
    const ChatSlots& chats = ChatWindows();
    int slot = chats.Find(payee);
    if (slot < 0 || chats.At(slot).port == 0 || chats.At(slot).port != (int)port)
        return;
    if (kind != "c" && kind != "b")
        return;
    // The server moves what it is told: a negative amount would take from the peer.
    if (kind == "c" && !IsTransferAmount(TakeField(rest, kFieldMark)))
        return;
    if (Member().memberAttributes[kAttrPaidTalk] == '0') {
        m_session.Link().Send(kCodeSearchNotWirement, port, address);
        return;
    }
    // "b" is the periodic charge of a paid talk, which some members do not pay.
    if (kind == "b" && Member().memberAttributes[kAttrIgnoreTalkB] == '1')
        return;
    m_session.Link().SendToServer(kCodeSearchGoodIAm + payload, kServerPortStore, kServerHost);
}

void CPropPageSearch::OnTransferPaid(const CString& payload)
{
    ApplyTransferConfirmation(true, payload);
}

void CPropPageSearch::OnTransferReceived(const CString& payload)
{
    ApplyTransferConfirmation(false, payload);
}

void CPropPageSearch::ApplyTransferConfirmation(bool payer, const CString& payload)
{
    // The sender rules took each confirmation from the server only when it names the
    // member where it should: the payer first, the paid member second.
    CString rest = payload;
    CString first = TakeField(rest, kFieldMark);
    CString second = TakeField(rest, kFieldMark);
    CString balanceText = TakeField(rest, kFieldMark);
    int balance = 0;
    if (!ReadBalance(balanceText, balance))
        return;
    // Two balances near the ends of the int range lie further apart than an int holds.
    long long change = (long long)balance - Member().balance;
    CString shown;
    if (payer)
        shown.Format("本次支付：%lld K币", -change);
    else
        shown.Format("收到【%s】%lld K币", (LPCTSTR)first, change);
    ShowStatus(shown);
    m_session.SetBalance(balance);
    CString balanceButton;
    balanceButton.Format("%d K币", balance);
    m_btnBalance.SetWindowText(balanceButton);

    if (payer) {
        // The window with the paid member gets the server's value for it and the new
        // balance; a "]]" inside that value must not move the balance field.
        CString value = TakeField(rest, kFieldMark);
        TellChatWindow(m_session, ChatWindows(), second,
                       kCodeSearchGoodTalkOk + DefuseRecordMarks(value) + kRecordMark + balanceText + kRecordMark);
    } else {
        TellChatWindow(m_session, ChatWindows(), first,
                       kCodeSearchGoodGetMem + first + kRecordMark + balanceText + kRecordMark);
    }
}
