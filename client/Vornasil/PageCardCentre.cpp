// The card centre and the currency transfer on the workspace page: the centre's
// automatic talk with a card's owner over the table of chat windows, the start of the
// second chat program, the business talk for the card the centre shows and the file
// sender's hand-over; a chat window's payment checked against the member's rights and
// passed on, and the server's two confirmations (to the payer, to the payee) shown and
// passed to the chat window with the other member. The hub took the programs' requests
// from a program of this machine only (SenderRules); answers go back to the program at
// the port and address it asked from.
#include "PageCardCentre.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "CardCentreRules.h"
#include "ChatText.h"
#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "PageHost.h"
#include "RemoteBox.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxmsgbox.h"
#include "dgramSocket.h"

namespace {

// The least balance a business talk needs, in K币.
constexpr int kBusinessTalkBalance = 10;

// Tells the chat window of a slot; a window that has not registered has no port to hear it.
void TellSlot(const MemberSession& session, const ChatSlot& slot, const CString& text)
{
    if (slot.port != 0)
        session.Link().Send(text, (UINT)slot.port, session.User().ownIp);
}

// Cuts count "~@"-ended fields off the front of rest; false when it holds fewer.
bool CutFields(CString& rest, CString* fields, int count)
{
    for (int i = 0; i < count; i++) {
        CString tail;
        if (!SplitAtFirst(rest, kFieldMark, fields[i], tail))
            return false;
        rest = tail;
    }
    return true;
}

CString Decimal(UINT value)
{
    CString text;
    text.Format("%u", value);
    return text;
}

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

PageCardCentre::PageCardCentre(MemberSession& session, CCardCentrePage& page, SelectedCard& selected)
    : m_session(session), m_page(page), m_selected(selected)
{
}

void PageCardCentre::OnAutoTalkRequest(const CString& payload, UINT port, const CString& address)
{
    const ChatSlots& chats = m_page.ChatWindows();
    AutoTalkDecision decision = DecideAutoTalk(chats.begin(), kChatSlotCount, payload);
    switch (decision.step) {
    case AutoTalkStep::Start:
        // Nothing is reserved: the centre's start request takes a slot, or is refused then.
        m_session.Link().Send(kCodePlimbAutoTalkOk + Decimal(port), port, address);
        break;
    case AutoTalkStep::Busy:
        m_session.Link().Send(kCodePlimbAutoTalBussy, port, address);
        break;
    case AutoTalkStep::HandToBrenk:
        // From here on the second chat program and the centre speak directly.
        TellSlot(m_session, chats.At(decision.slot), kCodePlimbAutoTalReady + Decimal(port));
        break;
    case AutoTalkStep::CloseTalkWindow:
        // The window closes without a word; its slot is free at once, so the centre's next
        // request finds room for the second chat program.
        TellSlot(m_session, chats.At(decision.slot), kCodePlimbChangeCancel);
        // A window that has not registered is the one being started: the host frees its
        // slot and the hold its launch put on chat.
        if (m_page.Host())
            m_page.Host()->ReleaseChatSlot(decision.slot);
        m_session.Link().Send(kCodePlimbWait2Second + Member().id, port, address);
        break;
    }
}

void PageCardCentre::OnAutoTalkStart(const CString& payload)
{
    // The rest (the centre's position and port) is the second chat program's, passed on
    // unread; the launch tells its own refusals. An owner the automatic talk counts as
    // nobody gets no chat either.
    CString rest = payload;
    CString owner[3];
    if (!CutFields(rest, owner, 3) || NamesNoPeer(owner[0]) || !m_page.Host())
        return;
    m_page.Host()->OpenBrenk(owner[0], owner[1], owner[2], "9]]" + rest);
}

void PageCardCentre::OnBusinessTalkRequest(const CString& payload, UINT port, const CString& address)
{
    CString rest = payload;
    CString card[9];
    if (!CutFields(rest, card, 9))
        return;
    // The card list is not touched; the selected card becomes the centre's, whole: nothing
    // of the card selected before stays with it.
    m_selected.Select({.psId = card[8],
                       .subject = card[0],
                       .content = rest,
                       .price = card[2],
                       .psName = card[1],
                       .tradeway = card[6],
                       .classify = card[5],
                       .userSay = card[4],
                       .resetDate = card[3],
                       .street = card[7]});
    // The centre has turned to its conversation panel already and waits for this answer
    // to ask for the talk with the owner, whether the request went or not: it is answered
    // first, and a box here tells the member why a request did not go.
    m_session.Link().Send(kCodePlimbStartZubOk, port, address);
    StartBusinessTalk();
}

void PageCardCentre::OnSendFileRequest(const CString& payload, UINT port, const CString& address)
{
    CString rest = payload;
    CString owner[3];
    if (!CutFields(rest, owner, 3))
        return;
    // The file sender reads "]"-ended fields, and the ID names the member it sends to.
    if (!IsPlainMemberId(owner[0]) || owner[1].Find(kItemMark) >= 0 || owner[2].Find(kItemMark) >= 0)
        return;
    // The centre starts the file sender only once its hand-over is there.
    if (m_page.LaunchFileTransfer(owner[0], owner[1], owner[2], 0))
        m_session.Link().Send(kCodePlimbSendFileOk, port, address);
}

bool PageCardCentre::StartBusinessTalk()
{
    const carddetails::CardFields& selected = m_selected.Card();
    if (Member().balance < kBusinessTalkBalance) {
        MessageBoxOnce("business-talk balance", m_page.BoxOwner(), "你的不足10 K币，无法进行商务对话。\r\n\r\n请充值！", "提示信息",
                       MB_OKCANCEL | MB_ICONINFORMATION);
        return false;
    }
    CString ownerId, slot;
    SplitAtFirst(selected.psId, "-", ownerId, slot);
    const CString request = kCodeGetPsToOnlineUse + ownerId + kFieldMark + BuildBusinessTalkBody(selected.psId);
    // The send routine drops a text with a banned word without a word; the member asked
    // for this one and is told.
    if (HoldsBannedWord(request)) {
        MessageBoxOnce("business-talk banned word", m_page.BoxOwner(), "提示：该信息含有禁止发送的内容，无法进行商务对话。",
                       "提示信息", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (!m_session.Link().SendToServer(request, kServerPortQuery, kServerHost))
        return false;
    if (Member().soundOn == '1')
        m_page.PlaySendSound();
    return true;
}

CString PageCardCentre::BuildBusinessTalkBody(const CString& psId)
{
    const carddetails::CardFields& selected = m_selected.Card();
    BusinessTalkCard card;
    card.subject = selected.subject;
    card.psName = selected.psName;
    card.price = selected.price;
    card.body = selected.content;
    // The validity the centre's request named: the card it shows, not the last one listed.
    card.validity = selected.resetDate;
    card.classify = selected.classify;
    card.tradeway = selected.tradeway;
    card.street = selected.street;
    return BusinessTalkBody(Member(), card, psId);
}

void PageCardCentre::OnTransferRequest(const CString& payload, UINT port, const CString& address)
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
    const ChatSlots& chats = m_page.ChatWindows();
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

void PageCardCentre::OnTransferPaid(const CString& payload)
{
    ApplyTransferConfirmation(true, payload);
}

void PageCardCentre::OnTransferReceived(const CString& payload)
{
    ApplyTransferConfirmation(false, payload);
}

void PageCardCentre::ApplyTransferConfirmation(bool payer, const CString& payload)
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
    m_page.ShowStatus(shown);
    m_session.SetBalance(balance);
    m_page.ShowBalance(balance);

    if (payer) {
        // The window with the paid member gets the server's value for it and the new
        // balance; a "]]" inside that value must not move the balance field.
        CString value = TakeField(rest, kFieldMark);
        TellChatWindow(m_session, m_page.ChatWindows(), second,
                       kCodeSearchGoodTalkOk + DefuseRecordMarks(value) + kRecordMark + balanceText + kRecordMark);
    } else {
        TellChatWindow(m_session, m_page.ChatWindows(), first,
                       kCodeSearchGoodGetMem + first + kRecordMark + balanceText + kRecordMark);
    }
}
