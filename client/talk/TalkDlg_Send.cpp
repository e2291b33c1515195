// The chat window: the input, sending, the acknowledgement, resends and the status line.
#include "TalkDlg.h"

#include <cstring>

#include "ChatMessage.h"
#include "ChatText.h"
#include "CommandDatagram.h"
#include "TalkText.h"
#include "WireCodes.h"
#include "afxkbd.h"

namespace {

// The marker an own message's header carries until its acknowledgement, and the one it
// gets when the hub ended the window before the acknowledgement came.
inline constexpr const char* kSendingMarker = "  正在发送...";
inline constexpr const char* kUndeliveredMarker = "  未送达";
// The status line of a window the hub ended, when the member tries to send.
inline constexpr const char* kStatusEnded = "对话已结束，请关闭后重新打开对话窗口";
// Where the acknowledgement of a message that met a do-not-disturb state or the like
// carries the peer's automatic reply.
inline constexpr const char* kAutoReplyMark = "@@~";

// Resend ticks and the tick at which a message is given up.
constexpr int kResendTicks[] = {150, 250, 350};
constexpr int kDropTicks = 400;
// Ticks a status text stays.
constexpr int kStatusTicks = 100;

bool HoldsIllegalMarks(const CString& text)
{
    return text.Find(kFieldMark) >= 0 || text.Find("\r\n\r\n") >= 0;
}

// The id of a message sent at t: "[", the time to the second and "]". At most two
// messages leave within one second: the second's id carries a 1 in front, and a third
// gets none (false). lastStamp and sameSecond carry the count from one message to the next.
bool StampMessageId(const CTime& t, CString& lastStamp, int& sameSecond, CString& messageId)
{
    CString stamp = t.Format("%y%m%d%H%M%S]");
    CString id;
    if (stamp == lastStamp) {
        sameSecond++;
        if (sameSecond >= 2)
            return false;
        id.Format("%d", sameSecond);
        id += stamp;
    } else {
        lastStamp = stamp;
        sameSecond = 0;
        id = stamp;
    }
    messageId = "[" + id;
    return true;
}

void ClearSlot(PendingSendSlot& slot)
{
    slot.waiting = 0;
    slot.active = 0;
    slot.datagram.Empty();
    slot.messageId.Empty();
    slot.ticks = 0;
}

} // namespace

void CTalkDlg::ShowStatus(const char* text)
{
    SetDlgItemText(IDC_STATUS, text);
    m_bStatusShown = 1;
    m_strInput.Empty();
    UpdateData(FALSE);
}

void CTalkDlg::OnChangeInput()
{
    StopTitleFlashing();
    CString saved = m_strPrevTyped;
    m_strPrevTyped = m_strTyped;
    UpdateData(TRUE);
    m_strTyped = m_strInput;
    int n = m_strTyped.GetLength();

    bool ctrl = GetAsyncKeyState(VK_CONTROL) < 0;
    bool enter = GetAsyncKeyState(VK_RETURN) < 0;
    bool ctrlEnter = m_bCtrlEnter == 1 && ctrl && enter;

    if (n > kInputMaxBytes && !ctrlEnter) {
        // The change is taken back.
        m_strTyped = m_strPrevTyped;
        m_strInput = m_strTyped;
        m_strPrevTyped = saved;
        UpdateData(FALSE);
        Box("提示：系统一次只能发送50个汉字。", MB_ICONINFORMATION, "提示信息");
        return;
    }
    if (n > 0 && n % kBlankAfterBytes == 0)
        m_bInsertBlank = 1;
    if (ctrlEnter || (m_bCtrlEnter == 0 && enter && !ctrl))
        SendTypedText();
}

void CTalkDlg::SendTypedText()
{
    if (CWnd* input = GetDlgItem(IDC_INPUT))
        input->SetFocus();
    // In Enter mode only an Enter at the end of the text sends; one inside it makes a line.
    if (m_bCtrlEnter == 0 && m_strTyped.Right(2) != "\r\n")
        return;
    m_strTyped = StripMessageEnd(m_strTyped);
    if (m_strTyped.IsEmpty()) {
        ShowStatus(kStatusNothingToSend);
        return;
    }
    // The message is the text as it stood before the key stroke.
    SendInputText(m_strPrevTyped, m_bInsertBlank == 1);
}

void CTalkDlg::OnSend()
{
    StopTitleFlashing();
    UpdateData(TRUE);
    SendInputText(m_strInput, false);
}

void CTalkDlg::SendInputText(const CString& input, bool insertBlank)
{
    m_strTyped = StripMessageEnd(input);
    if (m_strTyped.IsEmpty()) {
        ShowStatus(kStatusNothingToSend);
        return;
    }
    if (HoldsIllegalMarks(m_strTyped)) {
        ShowStatus(kStatusIllegal);
        return;
    }
    if (insertBlank)
        m_strTyped = InsertBlankAfter(m_strTyped, kBlankAfterBytes);
    SendChatText(m_strTyped);
}

void CTalkDlg::SendChatText(CString text)
{
    if (m_bClosed)
        return;
    // The hub ended the window: nothing it sends would be acknowledged to it.
    if (m_bLeaving) {
        SetDlgItemText(IDC_STATUS, kStatusEnded);
        m_bStatusShown = 1;
        return;
    }
    if (text.Find(kRecordMark) >= 0) {
        UpdateData(FALSE);
        Box("提示：不能含有“]]”符号，请重新输入...", MB_ICONSTOP, "失败");
        return;
    }
    if (text.Find(kFieldMark) >= 0) {
        UpdateData(FALSE);
        Box("提示：系统符号出错！", MB_ICONSTOP, "系统出错！");
        OnCancel();
        return;
    }
    text = PadEdgeBrackets(text);
    StopTitleFlashing();
    m_bInsertBlank = 0;

    PendingSendSlot* slot = nullptr;
    for (PendingSendSlot& s : m_pending) {
        if (s.waiting == 0) {
            slot = &s;
            break;
        }
    }
    if (!slot) {
        SetDlgItemText(IDC_STATUS, kStatusWait);
        m_bStatusShown = 1;
        return;
    }

    CTime t = CTime::GetCurrentTime();
    CString messageId;
    if (!StampMessageId(t, m_strLastStamp, m_nSameSecond, messageId)) {
        SetDlgItemText(IDC_STATUS, kStatusWait);
        m_bStatusShown = 1;
        return;
    }

    // The typing notice goes first and the message right behind it, in one call: the hub
    // the notice wakes then mostly finds the message waiting too and reads both in one
    // turn, where woken again for a second call it would wait for this window to yield.
    CString typed = kCodeJxxDataOutAllOk
                    + FormatChatAcknowledgement(ChatAcknowledgement{m_strMyId, m_strPeerId, true, messageId, text});
    CString inner = kCodeJxxDataOutToSer
                    + FormatChatMessage(ChatMessage{m_strMode, m_strPeerId, m_strMyId, m_strMyName, m_strMyServer,
                                                    messageId, text});
    CString envelope = kCodeJxxDataOutTransmt + m_strPeerServer + kItemMark + inner;
    SendBothToHub(typed, envelope);

    slot->datagram = envelope;
    slot->messageId = messageId;
    slot->ticks = 0;
    slot->waiting = 1;
    slot->active = 1;

    CString date = t.Format("%y-%m-%d  %H:%M:%S");
    ChatEntry entry;
    entry.messageId = messageId;
    entry.header = m_strMyName + " （" + date + "）";
    entry.marker = kSendingMarker;
    entry.text = text;
    entry.own = true;
    entry.sending = true;
    entry.date = date;
    m_display.push_front(entry);
    ShowChatLines();

    m_strInput.Empty();
    AddHistoryEntry(m_strMyName, date, text);
    // The transcript records the message as said only once it is acknowledged.
}

void CTalkDlg::HandleAcknowledgement(const ChatAcknowledgement& ack)
{
    // Only a message's own tag names one of the window's messages; a window's "typed"
    // notice never comes back to it.
    if (ack.tag.IsEmpty() || ack.typed)
        return;
    const CString& messageId = ack.tag;
    const CString& after = ack.text;

    for (PendingSendSlot& slot : m_pending) {
        if (slot.waiting == 1 && slot.messageId == messageId) {
            ClearSlot(slot);
            break;
        }
    }

    // The marker is looked for on the header of this message's own entry only.
    for (ChatEntry& entry : m_display) {
        if (!entry.own || entry.messageId != messageId)
            continue;
        if (!entry.sending)
            return;
        entry.sending = false;
        int at = after.Find(kAutoReplyMark);
        entry.marker = at < 0 ? CString() : DefuseRecordMarks(after.Mid(at + (int)strlen(kAutoReplyMark)));
        // Drawing may drop the entry.
        UnkeptRecord said{ChatTranscriptRecord{m_strMyName, entry.text, entry.date, m_strMyId, m_strPeerId, m_strMyServer},
                          {}, {}};
        ShowChatLines();
        // Written once the line is drawn: the file is rewritten and synced to the disk,
        // which would hold the window up longer than everything else here.
        KeepTranscriptAfterDrawing(said);
        if (m_strMode == "1")
            CountForBilling();
        return;
    }
}

void CTalkDlg::EndedByHub()
{
    m_bLeaving = 1;
    // The member's messages still waiting for their acknowledgement, oldest first.
    std::vector<ChatEntry*> undelivered;
    for (auto it = m_display.rbegin(); it != m_display.rend(); ++it)
        if (it->own && it->sending)
            undelivered.push_back(&*it);
    if (undelivered.empty()) {
        OnCancel();
        return;
    }
    // No resend goes out, and the peer's records are kept before the transcript is let
    // go: a new window with the peer can then open it.
    for (PendingSendSlot& slot : m_pending)
        ClearSlot(slot);
    KeepWaitingRecords();
    m_transcriptFile.Close();

    CString listed, input;
    for (ChatEntry* entry : undelivered) {
        entry->sending = false;
        entry->marker = kUndeliveredMarker;
        listed += "\r\n" + entry->text;
    }
    // As many of them as the input holds, the newest kept when not all fit.
    for (auto it = undelivered.rbegin(); it != undelivered.rend(); ++it) {
        CString more = input.IsEmpty() ? (*it)->text : (*it)->text + "\r\n" + input;
        if (more.GetLength() > kInputMaxBytes)
            break;
        input = more;
    }
    ShowChatLines();
    m_strInput = input;
    UpdateData(FALSE);
    Box("提示：对话窗口已被主程序结束，以下消息对方没有收到，已放回输入框：\r\n" + listed, MB_ICONINFORMATION,
        "提示信息");
}

void CTalkDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kKeepTranscriptTimer) {
        KeepWaitingRecords();
        return;
    }
    if (nIDEvent == kShowHistoryTimer) {
        PutWaitingHistoryInBox();
        return;
    }
    TickRegistration();
    for (PendingSendSlot& slot : m_pending) {
        if (slot.active != 1)
            continue;
        slot.ticks++;
        if (slot.waiting == 1) {
            for (int resend : kResendTicks)
                if (slot.ticks == resend)
                    SendToHub(slot.datagram);
        }
        if (slot.ticks >= kDropTicks || slot.waiting != 1)
            ClearSlot(slot);
    }

    if (m_bStatusShown == 1) {
        m_nStatusTicks++;
        if (m_nStatusTicks >= kStatusTicks) {
            m_bStatusShown = 0;
            m_nStatusTicks = 0;
            SetDlgItemText(IDC_STATUS, "");
        }
    }

    // The title flashes once a message has waited two whole seconds unseen.
    if (m_bFlashArmed == 1) {
        m_timeNow = CTime::GetCurrentTime();
        m_spanSinceIncoming = m_timeNow - m_timeLastIncoming;
        if (m_spanSinceIncoming.GetTotalSeconds() >= 2) {
            m_bFlashing = 1;
            m_bFlashArmed = 0;
        }
    }
    if (m_bFlashing == 1) {
        m_nFlashTicks++;
        if (m_nFlashTicks == 10) {
            SetIcon(::LoadIcon(AfxGetInstanceHandle(), IDI_FLASH), FALSE);
            m_nFlashTicks = 20;
        } else if (m_nFlashTicks == 25) {
            SetIcon(m_hIcon, FALSE);
            m_nFlashTicks = 0;
        }
    }
    CDialog::OnTimer(nIDEvent);
}
