// Chat windows: their launch through ip.ini, the answers to their registrations and
// closings as the chat slots (ChatSlots) decide them, and the envelopes of their messages
// to the server.
#include "VornasilDlg.h"

#include <cstring>
#include <string_view>

#include "ChatMessage.h"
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

// Replaces ip.ini with the whole record, however long; FALSE when it could not be
// written whole, and then the file is as it was.
BOOL WriteLaunchRecord(const CString& record)
{
    return ReplaceFileBytes(ProgramFolder() + "ip.ini", record);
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
    ChatSlots& chats = m_session.Chats();
    if (chats.IsOpening())
        return false;
    if (peerId == Member().id)
        return false;
    // Only a member's ID may name a slot and, through the window, a transcript file.
    if (!IsPlainMemberId(peerId))
        return false;
    // A window that ended without a word (killed, or crashed) no longer holds its peer.
    for (int i = 0; i < kChatSlotCount; i++)
        ReleaseGoneChatWindow(i);
    ChatLaunchRefusal refusal = ChatLaunchRefusal::None;
    const int index = chats.Launch(peerId, brenk, refusal);
    if (refusal == ChatLaunchRefusal::SamePeer && !brenk)
        ShowChatRefusal(m_hWnd, "提示：双方已经处在对话状态，无法重复打开对话窗口。");
    else if (refusal == ChatLaunchRefusal::Full)
        ShowChatRefusal(m_hWnd, "打开窗口太多,请关闭后再进入！");
    if (index < 0)
        return false;

    // The peer's name and server came from a datagram: marks inside them must not shift
    // the fields the window reads.
    CString record;
    record.Format("%d", index);
    record += kRecordMark + Member().ownIp + kRecordMark + Member().name + kRecordMark + Member().id
        + kRecordMark + Member().homeServer + kRecordMark + peerId + kRecordMark + DefuseRecordMarks(peerName)
        + kRecordMark + DefuseRecordMarks(peerServer) + kRecordMark + mode + kRecordMark;
    // Brenk is no program of ours: its record stays as it reads it, without the number.
    if (!brenk)
        record += chats.LaunchNumber(index) + kRecordMark;
    if (!WriteLaunchRecord(record)) {
        // Given up before the box: datagrams and ticks run while it is open.
        chats.AbandonLaunch(index);
        ShowChatRefusal(m_hWnd, "ip.ini文件初始化文件无法读取！");
        return false;
    }
    HINSTANCE started = ShellExecute(nullptr, "open", ProgramFolder() + (brenk ? "Brenk.exe" : "talk.exe"),
                                     nullptr, nullptr, SW_SHOWNORMAL);
    if ((INT_PTR)started <= 32) {
        chats.AbandonLaunch(index);
        return false;
    }
    return true;
}

bool CVornasilDlg::ReleaseGoneChatWindow(int index)
{
    const ChatSlot& slot = m_session.Chats().At(index);
    if (slot.inUse != 1 || slot.port == 0 || LocalPortHeld(slot.port))
        return false;
    m_session.Chats().Release(index);
    return true;
}

void CVornasilDlg::ReleaseChatSlot(int index)
{
    m_session.Chats().GiveUpWindow(index);
}

void CVornasilDlg::OnChatWindowOpened(const CString& payload, UINT port, const CString& address)
{
    // slot "~@" peer ID "~@" launch number; Brenk leaves the number out.
    CString slotText, rest, peerId, number;
    SplitAtFirst(payload, kFieldMark, slotText, rest);
    if (!SplitAtFirst(rest, kFieldMark, peerId, number)) {
        peerId = rest;
        number.Empty();
    }
    ChatRegistration registration = m_session.Chats().Register(ChatSlotNumber(slotText), peerId, number, (int)port);
    if (registration.answer == ChatRegistration::Answer::Ended)
        m_session.Link().Send(kCodePlimbChangeCancel, port, address);
    if (registration.answer != ChatRegistration::Answer::Taken)
        return;
    NoteChatOpened(peerId);
    m_session.Link().Send(kCodeShortCentIniStOk + registration.number, port, address);
}

void CVornasilDlg::OnChatWindowClosed(const CString& payload, UINT port)
{
    CString slotText, peerId;
    SplitAtFirst(payload, kFieldMark, slotText, peerId);
    m_session.Chats().Close(ChatSlotNumber(slotText), peerId, (int)port);
}

void CVornasilDlg::OnChatWindowMessageKept(const CString& payload, UINT port)
{
    // slot "~@" peer ID "~@" the message's tag and text, from the port the slot's window
    // registered.
    CString slotText, rest, peerId, message;
    SplitAtFirst(payload, kFieldMark, slotText, rest);
    SplitAtFirst(rest, kFieldMark, peerId, message);
    if (m_session.Chats().IsRegisteredWindow(ChatSlotNumber(slotText), peerId, (int)port))
        OnMessageKept(peerId, message);
}

void CVornasilDlg::OnChatWindowOwnMessage(const CString& payload)
{
    // The member is busy in a chat: nothing waits unseen.
    if (RelayOwnMessage(payload))
        m_bTrayBlink = 0;
}

bool CVornasilDlg::RelayOwnMessage(const CString& envelope)
{
    // The envelope is read where it lies; only the datagram that leaves is copied. The
    // peer's address before the first "]" is not used: the server routes by ID.
    std::string_view inner(envelope, (size_t)envelope.GetLength());
    const int mark = FindMark(inner, kItemMark);
    if (mark >= 0)
        inner.remove_prefix((size_t)mark + std::strlen(kItemMark));
    // Only a message of this member leaves: the inner datagram is the chat window's
    // "jxx_data_out_to_ser_" with mode, peer ID and the own ID first.
    if (inner.substr(0, kCommandCodeLength) != kCodeJxxDataOutToSer)
        return false;
    ChatIdsView ids;
    if (PeekChatIds(inner.substr(kCommandCodeLength), ids) < 3 || Member().id.IsEmpty()
        || ids.senderId != std::string_view(Member().id, (size_t)Member().id.GetLength()))
        return false;
    m_session.Link().SendToServer(inner.data(), (int)inner.size(), kServerPortQuery);
    return true;
}
