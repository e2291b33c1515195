// Incoming chat traffic: the peers' messages (to an open window, or into the transcript
// with a notice), their acknowledgements with the automatic replies of a busy or absent
// member, the acknowledgements of the member's own messages, and the file offers.
#include "VornasilDlg.h"

#include <algorithm>

#include "BlockTransfer.h"
#include "ChatMessage.h"
#include "ChatText.h"
#include "ChatTranscript.h"
#include "CommandDatagram.h"
#include "FileOfferNotice.h"
#include "Globals.h"
#include "LocalAddress.h"
#include "OwnUser.h"
#include "ServerLink.h"
#include "UnreadTranscripts.h"
#include "WireCodes.h"
#include "afxshell.h"

namespace {

// How many message keys are remembered; the oldest goes first. About as many as a
// message's repeats take to come while others arrive between them.
constexpr size_t kRecentKeysMax = 32;

// How long a file-offer notifier counts as open when it does not refuse: it stays until
// the member answers, about as long as the message notifier's notice.
constexpr LONGLONG kOfferNotifierLifeSeconds = 60;

bool KnownKey(const std::deque<CString>& keys, const CString& key)
{
    for (const CString& known : keys)
        if (known == key)
            return true;
    return false;
}

void RememberKey(std::deque<CString>& keys, const CString& key)
{
    if (keys.size() >= kRecentKeysMax)
        keys.pop_front();
    keys.push_back(key);
}

// Sends the whole datagram on to the registered chat window of a slot.
void ForwardToWindow(const MemberSession& session, int slot, const CString& datagram)
{
    if (slot >= 0 && session.Chats().At(slot).port != 0)
        session.Link().Send(datagram, (UINT)session.Chats().At(slot).port, session.User().ownIp);
}

// "%d小时%d分钟后联系", or the minutes alone under an hour, for the whole minutes left.
CString WaitText(const CTimeSpan& left)
{
    LONGLONG minutes = left.GetTotalMinutes();
    CString text;
    if (minutes / 60 > 0)
        text.Format("%d小时%d分钟后联系", (int)(minutes / 60), (int)(minutes % 60));
    else
        text.Format("%d分钟后联系", (int)(minutes % 60));
    return text;
}

// The hub's acknowledgement of a peer's message: its tag, then the text or an automatic
// reply.
CString Acknowledgement(const ChatMessage& m, const CString& text)
{
    return kCodeJxxDataToSerOk
           + FormatChatAcknowledgement(ChatAcknowledgement{m.senderId, m.receiverId, false, m.tag, text});
}

// The notice in the block "PondreloFile" the notifier reads: its sound, the offer's record
// and the question put to the member.
FileOfferNotice OfferNotice(const DeliveredFileOffer& offer, const OwnUserRecord& member)
{
    FileOfferNotice notice;
    notice.sound = "playjvx.exe";
    notice.hubAddress = member.ownIp;
    notice.record = FileOfferRecord{.senderAddress = offer.senderAddress,
                                    .senderPortText = offer.senderPortText,
                                    .fileName = offer.fileName,
                                    .sizeText = offer.sizeText,
                                    .senderName = offer.senderName,
                                    .senderLanAddress = offer.senderLanAddress,
                                    .hubAddress = member.ownIp,
                                    .publicAddress = member.publicAddress,
                                    .senderId = offer.senderId};
    notice.prompt = "提示：〖" + offer.senderName + "〗发送来文件（" + offer.fileName + "），是否接收？";
    return notice;
}

// An offer's field that holds a field's or the record's end would shift what the notifier
// and the file receiver read. Only the offer's fields come from a peer: the member's own
// addresses are left out.
bool OfferFitsNotice(const DeliveredFileOffer& offer)
{
    return FileOfferNoticeFits(OfferNotice(offer, OwnUserRecord()));
}

// Whether an accepted offer's notifier has written the file receiver's record into the
// block and the receiver has not yet emptied it.
bool ReceiverRecordWaiting()
{
    CString held;
    HANDLE heldBlock = nullptr;
    bool waiting = ReadHandOverMapping("PondreloFile", held, heldBlock) == HandOverResult::Done && !held.IsEmpty()
                   && !IsFileOfferNotice(held);
    if (heldBlock)
        CloseHandle(heldBlock);
    return waiting;
}

} // namespace

bool CVornasilDlg::IsFriend(const CString& id) const
{
    // A stranger who wrote is listed too, under the kind "man".
    int i = m_page.Friends().Find(id);
    return i >= 0 && m_page.Friends().Entry(i).kind != "man";
}

bool CVornasilDlg::KeepUnseenMessage(const ChatMessage& m, const CTime& now)
{
    if (m_bDeletingPrivateFiles)
        return false;
    const CString folder = ProgramFolder();
    const CString& ownId = Member().id;
    UnreadRecords unread;
    if (!ReadUnreadRecords(folder, ownId, unread))
        return false;
    auto isFriend = [this](const CString& id) { return IsFriend(id); };
    const bool stranger = !IsFriend(m.senderId);
    const auto waiting = unread.find(m.senderId);
    const int unseen = waiting == unread.end() ? 0 : waiting->second;
    // Anyone can write from as many made-up IDs as he likes: past the bound a stranger
    // who has nothing waiting is refused, as an unseen transcript is never deleted.
    if (stranger && unseen == 0 && UnreadStrangers(unread, isFriend) >= kStrangerTranscriptsKept)
        return false;
    {
        CTranscriptFile file;
        if (!file.Open(TranscriptPath(folder, ownId, m.senderId)))
            return false;
        ChatTranscriptRecord record{m.senderName, m.text, now.Format("%y-%m-%d  %H:%M:%S"),
                                    m.senderId,   ownId,  m.senderServer};
        const int kept = std::min(unseen, (int)ParseTranscript(file.Text()).size());
        CString text;
        if (!PrependTranscriptKeeping(FormatTranscriptRecord(record), file.Text(), kept, text))
            return false;
        // Counted before it is written: a count one too high only keeps a record longer.
        unread[m.senderId] = kept + 1;
        if (!WriteUnreadRecords(folder, ownId, unread) || file.Replace(text) != 0)
            return false;
    }
    if (stranger)
        PruneStrangerTranscripts(folder, ownId, m.senderId, isFriend,
                                 [&unread](const CString& id) { return unread.count(id) > 0; });
    return true;
}

void CVornasilDlg::NoteChatOpened(const CString& peerId)
{
    // Once the exit deletes the files, none is written again.
    UnreadRecords unread;
    if (m_bDeletingPrivateFiles || !ReadUnreadRecords(ProgramFolder(), Member().id, unread)
        || unread.erase(peerId) == 0)
        return;
    // Not written: the records stay counted, kept longer than need be.
    WriteUnreadRecords(ProgramFolder(), Member().id, unread);
}

void CVornasilDlg::ForgetOldestOfferNotifier()
{
    if (m_nOfferNotifiers <= 0)
        return;
    for (int i = 1; i < m_nOfferNotifiers; i++)
        m_offerNotifierStarted[i - 1] = m_offerNotifierStarted[i];
    m_nOfferNotifiers--;
}

void CVornasilDlg::OnPeerMessageDatagram(const CString& code, const CString& payload, UINT, const CString&)
{
    // A message cut short is read as the chat window reads it. The sender's ID names a
    // slot, a friend entry and a transcript file; his tag names the message.
    ChatMessage message;
    ParseChatMessage(payload, message);
    if (IsPlainMemberId(message.senderId) && IsMessageTag(message.tag))
        OnPeerMessage(message, code + payload);
}

void CVornasilDlg::OnChatAcknowledgementDatagram(const CString& code, const CString& payload, UINT,
                                                 const CString& address)
{
    ChatAcknowledgement ack;
    ParseChatAcknowledgement(payload, ack);
    OnChatAcknowledgement(ack, code + payload, address);
}

void CVornasilDlg::OnFileOfferDatagram(const CString& payload)
{
    DeliveredFileOffer offer;
    if (ParseDeliveredFileOffer(payload, offer) && OfferFitsNotice(offer))
        OnFileOffer(offer);
}

void CVornasilDlg::OnOfferRefused(const CString& payload)
{
    // A notifier refused and ends: the next offer may start one.
    ForgetOldestOfferNotifier();
    CString senderAddress, senderPort;
    if (SplitAtFirst(payload, kItemMark, senderAddress, senderPort) && m_session.Link().IsOpen())
        m_session.Link().Send(kCodePleaseNoReceive, (UINT)AfxAtoi(senderPort), senderAddress);
}

void CVornasilDlg::OnSetStreet(const CString& code, const CString& payload, UINT, const CString&)
{
    CString ownId, rest;
    SplitAtFirst(payload, kFieldMark, ownId, rest);
    m_session.Link().Send(code + rest, 90, Member().ownIp);
}

void CVornasilDlg::OnPeerMessage(const ChatMessage& m, const CString& datagram)
{
    if (m_session.Chats().IsOpening())
        return;
    // Known by the key the chat window knows it by.
    CString key = ChatMessageKey(m);
    if (KnownKey(m_recentMsgKeys, key)) {
        // Its acknowledgement was lost: the sender's window sent it again. It was
        // shown or recorded the first time.
        if (!m.senderServer.IsEmpty())
            m_session.Link().SendToServer(Acknowledgement(m, m.text), kServerPortQuery, kServerHost);
        return;
    }
    // A window still starting has no port yet, and one that ended without closing its
    // slot reads its port no more: the message is kept in the transcript as for a peer
    // without a window, rather than sent nowhere.
    int slot = m_session.Chats().Find(m.senderId);
    bool starting = slot >= 0 && m_session.Chats().At(slot).port == 0;
    if (slot >= 0 && !starting && PassToChatWindow(slot, m, datagram, key))
        return;
    CTime now = CTime::GetCurrentTime();
    // Not taken until it is kept: unrecorded, its repeat must count as new, and the
    // message that waits stays the one the tray opens.
    if (!KeepUnseenMessage(m, now))
        return;
    m_strMsgSenderId = m.senderId;
    m_strMsgSenderName = m.senderName;
    m_strMsgSenderAddr = m.senderServer;
    RememberKey(m_recentMsgKeys, key);

    if (!starting && m_session.Chats().AllInUse()) {
        m_session.Link().SendToServer(Acknowledgement(m, "@@~  暂时太忙，请稍后再联系！"), kServerPortQuery, kServerHost);
        return;
    }
    if (!AcknowledgePeerMessage(m, datagram, now))
        return;
    if (m.mode != "1")
        m_page.NoteIncomingMessage(m.senderId);
    PlayIncomingSound();
    m_bTrayBlink = 1;
}

bool CVornasilDlg::AcknowledgePeerMessage(const ChatMessage& m, const CString& datagram, const CTime& now)
{
    if (now > Member().dndUntil && !m.senderServer.IsEmpty())
        m_session.Link().SendToServer(Acknowledgement(m, m.text), kServerPortQuery, kServerHost);
    // The peer's window closing: nothing for the member to see or hear.
    if (datagram.Find("》对方已经退出！") >= 0)
        return false;
    if (now < Member().dndUntil) {
        if (!m.senderServer.IsEmpty())
            m_session.Link().SendToServer(Acknowledgement(m, "@@~  暂时不在，请" + WaitText(Member().dndUntil - now)),
                         kServerPortQuery, kServerHost);
        return false;
    }
    return true;
}

bool CVornasilDlg::PassToChatWindow(int slot, const ChatMessage& m, const CString& datagram, const CString& key)
{
    // Sent before the look at the window's port, which then costs the message nothing on
    // its way: where the window turns out to be gone, it went to a port nobody reads.
    ForwardToWindow(m_session, slot, datagram);
    if (ReleaseGoneChatWindow(slot))
        return false;
    m_strMsgSenderId = m.senderId;
    m_strMsgSenderName = m.senderName;
    m_strMsgSenderAddr = m.senderServer;
    // The window may miss it (it is closing and reads no more) or fail to keep it (its
    // transcript is not open): the message is acknowledged only once the window says it
    // kept it, and until then a repeat is passed on again. A window that closed without
    // keeping it leaves it to the repeat, which then finds no window and is recorded here.
    for (const ForwardedMessage& f : m_forwardedMessages)
        if (f.key == key)
            return true;
    if (m_forwardedMessages.size() >= kRecentKeysMax)
        m_forwardedMessages.pop_front();
    m_forwardedMessages.push_back(ForwardedMessage{key, m, datagram});
    return true;
}

void CVornasilDlg::OnMessageKept(const CString& peerId, const CString& tagAndText)
{
    CString key = KeptChatMessageKey(peerId, tagAndText);
    if (key.IsEmpty())
        return;
    for (auto it = m_forwardedMessages.begin(); it != m_forwardedMessages.end(); ++it) {
        if (it->key != key)
            continue;
        ForwardedMessage kept = *it;
        m_forwardedMessages.erase(it);
        RememberKey(m_recentMsgKeys, key);
        if (AcknowledgePeerMessage(kept.message, kept.datagram, CTime::GetCurrentTime()))
            PlayIncomingSound();
        return;
    }
}

void CVornasilDlg::OnChatAcknowledgement(const ChatAcknowledgement& ack, const CString& datagram,
                                         const CString& address)
{
    // A chat window's notice that the member typed comes from his own program; the
    // acknowledgement of a message he sent, from the server. The sender rule let only
    // those two through, and has looked the program up already.
    if (ack.typed == (IsServerAddress(address) != FALSE))
        return;
    // Any chat of his own ends do-not-disturb.
    m_session.SetDndUntil(DndOff());
    if (ack.typed || m_session.Chats().IsOpening() || !IsPlainMemberId(ack.receiverId))
        return;
    ForwardToWindow(m_session, m_session.Chats().Find(ack.receiverId), datagram);
}

void CVornasilDlg::OnFileOffer(const DeliveredFileOffer& offer)
{
    // A few notifiers at a time: each stays open until the member answers, so a burst
    // of offers would otherwise start a window apiece. One that has not refused counts
    // as open for a minute (an accepted offer tells the hub nothing).
    CTime now = CTime::GetCurrentTime();
    while (m_nOfferNotifiers > 0
           && (now - m_offerNotifierStarted[0]).GetTotalSeconds() >= kOfferNotifierLifeSeconds)
        ForgetOldestOfferNotifier();
    if (m_nOfferNotifiers >= kOfferNotifiersMax)
        return;
    // An accepted offer's notifier writes the file receiver's record over its offer in
    // the same block, and the receiver empties the block once it has taken the record.
    // Until then, while that notifier still counts as open, a new offer would replace
    // the record the receiver is about to read: it is dropped, as one beyond the few
    // notifiers is.
    if (m_nOfferNotifiers > 0 && ReceiverRecordWaiting())
        return;
    std::weak_ptr<void> alive = LifeToken();
    m_page.WriteHandOverMapping("PondreloFile", FormatFileOfferNotice(OfferNotice(offer, Member())), 'w');
    // A failed write's box ran the event loop: offers that came meanwhile may have
    // taken every place.
    if (alive.expired() || m_nOfferNotifiers >= kOfferNotifiersMax)
        return;
    if ((INT_PTR)ShellExecute(nullptr, "open", ProgramFolder() + "PondreloFile.exe", nullptr, nullptr,
                              SW_SHOWNORMAL)
        > 32)
        m_offerNotifierStarted[m_nOfferNotifiers++] = now;
}
