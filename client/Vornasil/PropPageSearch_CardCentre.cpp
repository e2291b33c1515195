// The card centre's requests: the automatic talk with a card's owner over the table of
// chat windows, the start of the second chat program, the business talk for the card the
// centre shows, the file sender's hand-over and the message right. The hub took each from
// a program of this machine only (SenderRules); answers go back to the centre at the
// port and address it asked from.
#include "PropPageSearch.h"

#include "CardCentreRules.h"
#include "ChatText.h"
#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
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

} // namespace

void CPropPageSearch::OnAutoTalkRequest(const CString& payload, UINT port, const CString& address)
{
    const ChatSlots& chats = ChatWindows();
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
        if (m_pHost)
            m_pHost->ReleaseChatSlot(decision.slot);
        m_session.Link().Send(kCodePlimbWait2Second + Member().id, port, address);
        break;
    }
}

void CPropPageSearch::OnAutoTalkStart(const CString& payload)
{
    // The rest (the centre's position and port) is the second chat program's, passed on
    // unread; the launch tells its own refusals. An owner the automatic talk counts as
    // nobody gets no chat either.
    CString rest = payload;
    CString owner[3];
    if (!CutFields(rest, owner, 3) || NamesNoPeer(owner[0]) || !m_pHost)
        return;
    m_pHost->OpenBrenk(owner[0], owner[1], owner[2], "9]]" + rest);
}

void CPropPageSearch::OnBusinessTalkRequest(const CString& payload, UINT port, const CString& address)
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

void CPropPageSearch::OnSendFileRequest(const CString& payload, UINT port, const CString& address)
{
    CString rest = payload;
    CString owner[3];
    if (!CutFields(rest, owner, 3))
        return;
    // The file sender reads "]"-ended fields, and the ID names the member it sends to.
    if (!IsPlainMemberId(owner[0]) || owner[1].Find(kItemMark) >= 0 || owner[2].Find(kItemMark) >= 0)
        return;
    // The centre starts the file sender only once its hand-over is there.
    if (LaunchFileTransfer(owner[0], owner[1], owner[2], 0))
        m_session.Link().Send(kCodePlimbSendFileOk, port, address);
}

bool CPropPageSearch::StartBusinessTalk()
{
    const carddetails::CardFields& selected = m_selected.Card();
    if (Member().balance < kBusinessTalkBalance) {
        MessageBoxOnce("business-talk balance", m_hWnd, "你的不足10 K币，无法进行商务对话。\r\n\r\n请充值！", "提示信息",
                       MB_OKCANCEL | MB_ICONINFORMATION);
        return false;
    }
    CString ownerId, slot;
    SplitAtFirst(selected.psId, "-", ownerId, slot);
    const CString request = kCodeGetPsToOnlineUse + ownerId + kFieldMark + BuildBusinessTalkBody(selected.psId);
    // The send routine drops a text with a banned word without a word; the member asked
    // for this one and is told.
    if (HoldsBannedWord(request)) {
        MessageBoxOnce("business-talk banned word", m_hWnd, "提示：该信息含有禁止发送的内容，无法进行商务对话。",
                       "提示信息", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (!m_session.Link().SendToServer(request, kServerPortQuery, kServerHost))
        return false;
    if (Member().soundOn == '1')
        PlaySendSound();
    return true;
}

CString CPropPageSearch::BuildBusinessTalkBody(const CString& psId)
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
