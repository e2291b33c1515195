// Chat windows: the table of open chat windows, their launch through ip.ini, their
// registration and closing, and the envelopes of their messages to the server.
#include "VornasilDlg.h"

#include <cstring>
#include <random>
#include <string_view>

#include "ChatText.h"
#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxfile.h"
#include "afxshell.h"

namespace {

// A window that has not registered this long after its launch never will (it did not
// start, or it ended at once): 5 s of the 70 ms tick. Until then chat is held back, so
// the wait must not be longer than a member notices.
constexpr int kChatOpeningTicks = 72;

// The slot number of a window's datagram: one decimal digit 0 to 4, else -1.
int SlotNumber(const CString& text)
{
    if (text.GetLength() != 1 || text.GetAt(0) < '0' || text.GetAt(0) >= '0' + kChatSlotCount)
        return -1;
    return text.GetAt(0) - '0';
}

// Replaces ip.ini with the whole record, however long; FALSE when it could not be
// written whole, and then the file is as it was.
BOOL WriteLaunchRecord(const CString& record)
{
    return ReplaceFileBytes(ProgramFolder() + "ip.ini", record);
}

// A launch's number, which its window repeats when it registers: only the window of a
// slot's own launch takes the slot. Drawn at random, so that a window left from an earlier
// run of the main client does not repeat a number of this run's.
CString NewLaunchNumber(std::mt19937& draw)
{
    CString number;
    number.Format("%u", (unsigned)(100000000u + draw() % 900000000u));
    return number;
}

// Does the registration (peer and launch number) come from the window of this launch?
// Brenk is no program of ours and registers without the number.
bool IsLaunchOf(const ChatSlot& launch, const CString& launchNumber, const CString& peerId, const CString& number)
{
    if (launch.peerId.IsEmpty() || launch.peerId != peerId)
        return false;
    return number.IsEmpty() ? launch.brenkFlag == 1 : number == launchNumber;
}

void ShowChatRefusal(HWND hOwner, const char* text)
{
    // A launch may come from a datagram (the card centre's requests): one box at a time.
    MessageBoxOnce(text, hOwner, text, "提示信息", MB_ICONINFORMATION);
}

} // namespace

bool CVornasilDlg::OpenTalk(const CString& peerId, const CString& peerName, const CString& peerServer,
                            const CString& mode)
{
    return LaunchChat(peerId, peerName, peerServer, mode, false);
}

bool CVornasilDlg::OpenBrenk(const CString& peerId, const CString& peerName, const CString& peerServer,
                             const CString& mode)
{
    return LaunchChat(peerId, peerName, peerServer, mode, true);
}

bool CVornasilDlg::LaunchChat(const CString& peerId, const CString& peerName, const CString& peerServer,
                              const CString& mode, bool brenk)
{
    if (m_session.Chats().IsOpening())
        return false;
    if (peerId == Member().id)
        return false;
    // Only a member's ID may name a slot and, through the window, a transcript file.
    if (!IsPlainMemberId(peerId))
        return false;
    // A window that ended without a word (killed, or crashed) no longer holds its peer.
    for (int i = 0; i < kChatSlotCount; i++)
        ReleaseGoneChatWindow(i);
    ChatSlots& chats = m_session.Chats();
    if (chats.Find(peerId) >= 0) {
        if (!brenk)
            ShowChatRefusal(m_hWnd, "提示：双方已经处在对话状态，无法重复打开对话窗口。");
        return false;
    }
    int index = chats.Reserve(peerId, brenk);
    if (index < 0) {
        ShowChatRefusal(m_hWnd, "打开窗口太多,请关闭后再进入！");
        return false;
    }

    m_chatLaunches[index] = NewLaunchNumber(m_launchNumbers);
    ForgetGivenUpLaunch(index);
    chats.BeginOpening();
    m_nChatOpeningTicks = 0;

    // The peer's name and server came from a datagram: marks inside them must not shift
    // the fields the window reads.
    CString record;
    record.Format("%d", index);
    record += kRecordMark + Member().ownIp + kRecordMark + Member().name + kRecordMark + Member().id
        + kRecordMark + Member().homeServer + kRecordMark + peerId + kRecordMark + DefuseRecordMarks(peerName)
        + kRecordMark + DefuseRecordMarks(peerServer) + kRecordMark + mode + kRecordMark;
    // Brenk is no program of ours: its record stays as it reads it, without the number.
    if (!brenk)
        record += m_chatLaunches[index] + kRecordMark;
    if (!WriteLaunchRecord(record)) {
        // Given up before the box: datagrams and ticks run while it is open.
        AbandonLaunch(index);
        ShowChatRefusal(m_hWnd, "ip.ini文件初始化文件无法读取！");
        return false;
    }
    HINSTANCE started = ShellExecute(nullptr, "open", ProgramFolder() + (brenk ? "Brenk.exe" : "talk.exe"),
                                     nullptr, nullptr, SW_SHOWNORMAL);
    if ((INT_PTR)started <= 32) {
        AbandonLaunch(index);
        return false;
    }
    return true;
}

void CVornasilDlg::ForgetGivenUpLaunch(int slot)
{
    m_givenUpLaunches[slot] = ChatSlot{};
    m_givenUpLaunchNumbers[slot].Empty();
    m_nSlotWaitTicks[slot] = 0;
}

void CVornasilDlg::AbandonLaunch(int slot)
{
    m_session.Chats().Release(slot);
    m_nSlotWaitTicks[slot] = 0;
    m_session.Chats().EndOpening();
    m_nChatOpeningTicks = 0;
}

bool CVornasilDlg::ReleaseGoneChatWindow(int index)
{
    const ChatSlot& slot = m_session.Chats().At(index);
    if (slot.inUse != 1 || slot.port == 0 || LocalPortHeld(slot.port))
        return false;
    m_session.Chats().Release(index);
    m_nSlotWaitTicks[index] = 0;
    return true;
}

void CVornasilDlg::ReleaseChatSlot(int index)
{
    if (index < 0 || index >= kChatSlotCount)
        return;
    ChatSlots& chats = m_session.Chats();
    // A window that has not registered is the one being started (one starts at a time):
    // with its slot gone, the next launch need not wait for it.
    if (chats.At(index).inUse == 1 && chats.At(index).port == 0)
        chats.EndOpening();
    chats.Release(index);
    m_nSlotWaitTicks[index] = 0;
}

void CVornasilDlg::TickChatOpening()
{
    // A stuck flag would hold every chat back for the rest of the session.
    ChatSlots& chats = m_session.Chats();
    if (!chats.IsOpening()) {
        m_nChatOpeningTicks = 0;
    } else if (++m_nChatOpeningTicks >= kChatOpeningTicks) {
        chats.EndOpening();
        m_nChatOpeningTicks = 0;
    }
    // A slot whose window never registered would refuse its peer and take one of five.
    for (int i = 0; i < kChatSlotCount; i++) {
        const ChatSlot& slot = chats.At(i);
        if (slot.inUse != 1 || slot.port != 0) {
            m_nSlotWaitTicks[i] = 0;
        } else if (++m_nSlotWaitTicks[i] >= kChatOpeningTicks) {
            // Its window may still come (a slow start): what it was is kept for then.
            m_givenUpLaunches[i] = slot;
            m_givenUpLaunchNumbers[i] = m_chatLaunches[i];
            chats.Release(i);
            m_nSlotWaitTicks[i] = 0;
        }
    }
}

BOOL CVornasilDlg::HandleChatWindowDatagram(const CString& code, const CString& payload, UINT port,
                                            const CString& address)
{
    // The sender rules took these from this machine only.
    if (code == kCodeShortCentIniStart) {
        // slot "~@" peer ID "~@" launch number; Brenk leaves the number out.
        CString slotText, rest, peerId, number;
        SplitAtFirst(payload, kFieldMark, slotText, rest);
        if (!SplitAtFirst(rest, kFieldMark, peerId, number)) {
            peerId = rest;
            number.Empty();
        }
        int index = SlotNumber(slotText);
        if (index < 0 || !IsPlainMemberId(peerId))
            return TRUE;
        ChatSlots& chats = m_session.Chats();
        const ChatSlot& slot = chats.At(index);
        // The window of a slot that has missed the answer to its adoption repeats its old
        // number from the port the slot holds.
        bool sameWindow = slot.inUse == 1 && slot.port != 0 && slot.port == (int)port && slot.peerId == peerId
                          && !number.IsEmpty();
        if (slot.inUse == 1 && (sameWindow || IsLaunchOf(slot, m_chatLaunches[index], peerId, number))) {
            // A registered slot keeps its window's port: another program registering over
            // it could then close the slot while the window lives on, and a launch start
            // another.
            if (slot.port != 0 && slot.port != (int)port)
                return TRUE;
            // The window repeats its registration while it lives: only the first one
            // ends its launch.
            if (slot.port == 0)
                chats.EndOpening();
            chats.Register(index, (int)port);
        } else if (slot.inUse == 0 && IsLaunchOf(m_givenUpLaunches[index], m_givenUpLaunchNumbers[index], peerId, number)
                   && chats.Find(peerId) < 0) {
            // A window that came after its slot was given up (it started slowly, or its
            // registration was lost) would otherwise be deaf for good: its slot is taken
            // again while its peer has no other. The launch flag is left alone; it may
            // belong to a later launch by now.
            ChatSlot launch = m_givenUpLaunches[index];
            launch.port = (int)port;
            chats.Take(index, launch);
            m_chatLaunches[index] = m_givenUpLaunchNumbers[index];
            ForgetGivenUpLaunch(index);
        } else if (slot.inUse == 0 && !number.IsEmpty() && chats.Find(peerId) < 0) {
            // A chat window this run did not launch: one left from before the main client
            // started again, its member perhaps typing in it. Its slot is free and its peer
            // has no other window, so it is taken over under a number of this run, which
            // the answer hands it to repeat from now on.
            chats.Take(index, ChatSlot{1, (int)port, peerId, 0});
            m_chatLaunches[index] = NewLaunchNumber(m_launchNumbers);
            ForgetGivenUpLaunch(index);
        } else {
            // A window of an earlier launch (one given up and relaunched, or one left from
            // before the main client started again) whose slot or peer is taken would hold
            // the transcript while its peer's messages go elsewhere: it is ended without a
            // word to the peer.
            if (!number.IsEmpty())
                m_session.Link().Send(kCodePlimbChangeCancel, port, address);
            return TRUE;
        }
        NoteChatOpened(peerId);
        // A chat window is answered with its launch's number; Brenk, which knows none, with
        // the code alone.
        CString answer = kCodeShortCentIniStOk;
        if (!number.IsEmpty())
            answer += m_chatLaunches[index];
        m_session.Link().Send(answer, port, address);
        return TRUE;
    }

    if (code == kCodeShortCentCancel) {
        CString slotText, peerId;
        SplitAtFirst(payload, kFieldMark, slotText, peerId);
        int index = SlotNumber(slotText);
        ChatSlots& chats = m_session.Chats();
        if (index < 0 || chats.At(index).inUse != 1)
            return TRUE;
        // Only a registered window closes its own slot (from the port it registered from).
        if (chats.At(index).port != 0 && chats.At(index).port != (int)port)
            return TRUE;
        // A window closing holds launches and messages back until its slot is free;
        // one that names its slot but not its peer leaves the flag to the tick's watch.
        chats.BeginOpening();
        if (!IsPlainMemberId(peerId) || chats.At(index).peerId != peerId)
            return TRUE;
        chats.Release(index);
        m_nSlotWaitTicks[index] = 0;
        chats.EndOpening();
        return TRUE;
    }

    if (code == kCodeShortCentMsgKept) {
        // slot "~@" peer ID "~@" the message's tag and text, from the port the slot's
        // window registered.
        CString slotText, rest, peerId, message;
        SplitAtFirst(payload, kFieldMark, slotText, rest);
        SplitAtFirst(rest, kFieldMark, peerId, message);
        int index = SlotNumber(slotText);
        if (index < 0)
            return TRUE;
        const ChatSlot& slot = m_session.Chats().At(index);
        if (slot.inUse == 1 && slot.port != 0 && slot.port == (int)port && slot.peerId == peerId)
            OnMessageKept(peerId, message);
        return TRUE;
    }

    if (code == kCodeJxxDataOutTransmt) {
        // The member is busy in a chat: nothing waits unseen.
        if (RelayOwnMessage(payload))
            m_bTrayBlink = 0;
        return TRUE;
    }
    return FALSE;
}

bool CVornasilDlg::RelayOwnMessage(const CString& envelope)
{
    // The envelope is read where it lies; only the datagram that leaves is copied. The
    // peer's address before the first "]" is not used: the server routes by ID.
    std::string_view inner(envelope, (size_t)envelope.GetLength());
    size_t mark = inner.find(kItemMark);
    if (mark != std::string_view::npos)
        inner.remove_prefix(mark + std::strlen(kItemMark));
    // Only a message of this member leaves: the inner datagram is the chat window's
    // "jxx_data_out_to_ser_" with mode, peer ID and the own ID first.
    if (inner.substr(0, kCommandCodeLength) != kCodeJxxDataOutToSer)
        return false;
    std::string_view fields = inner.substr(kCommandCodeLength), ownId;
    for (int i = 0; i < 3; i++) {
        size_t at = fields.find(kFieldMark);
        if (at == std::string_view::npos)
            return false;
        ownId = fields.substr(0, at);
        fields.remove_prefix(at + std::strlen(kFieldMark));
    }
    if (Member().id.IsEmpty() || ownId != std::string_view(Member().id, (size_t)Member().id.GetLength()))
        return false;
    m_session.Link().SendToServer(inner.data(), (int)inner.size(), kServerPortQuery);
    return true;
}
