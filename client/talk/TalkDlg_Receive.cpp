// The chat window: the receive dispatch, incoming messages, the display lines, the
// history box and the title flashing.
#include "TalkDlg.h"

#include "ChatMessage.h"
#include "ChatText.h"
#include "CommandDatagram.h"
#include "TalkText.h"
#include "WireCodes.h"

namespace {

// Colours of the display lines: the member's own and the peer's.
const COLORREF kOwnLineColor = RGB(0, 0, 122);
const COLORREF kPeerLineColor = RGB(122, 0, 0);

// A launch number as the hub hands it over: decimal digits only.
bool IsDecimalNumber(const CString& text)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); i++)
        if (text.GetAt(i) < '0' || text.GetAt(i) > '9')
            return false;
    return true;
}

// Where the history box stands in view and out of it, from the window's anchor.
constexpr int kHistoryTop = 407;
constexpr int kOutOfViewX = 450;
constexpr int kHistoryHiddenTop = 507;

} // namespace

void CTalkDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    if (!ReceiveCommandDatagram(m_pSocket, got))
        return;
    if (m_bLeaving || m_bClosed)
        return;
    // Everything the window takes comes through its hub.
    if (got.address != m_strHubAddress || got.port != kHubPort)
        return;
    DispatchDatagram(got.code, got.payload);
}

void CTalkDlg::DispatchDatagram(const CString& code, const CString& payload)
{
    if (code == kCodeShortCentIniStOk) {
        // The hub has the window's port: the registration goes only now and then. The
        // answer carries the number the window is to repeat: a main client started again
        // since the window's launch took the window over under a number of its own.
        m_bRegistered = 1;
        m_nRegisterTicks = 0;
        if (!m_strLaunch.IsEmpty() && IsDecimalNumber(payload))
            m_strLaunch = payload;
    } else if (code == kCodeSearchGoodTalkOk) {
        HandleTransferDone(payload);
    } else if (code == kCodeSearchGoodGetMem) {
        HandleCoinsReceived(payload);
    } else if (code == kCodeJxxDataOutAllOk) {
        ChatAcknowledgement ack;
        ParseChatAcknowledgement(payload, ack);
        HandleAcknowledgement(ack);
    } else if (code == kCodeJxxDataOutAll) {
        // The hub passes on only well-formed messages; one cut short is shown as it reads.
        ChatMessage message;
        ParseChatMessage(payload, message);
        HandleIncomingMessage(message);
    } else if (code == kCodeTalkAddFrieReady || code == kCodeTalkAddFrNoPower || code == kCodeTalkAddFriendOk) {
        HandleFriendAnswer(code);
    } else if (code == kCodeSearchNotWirement) {
        HandleNoTransferRight();
    } else if (code == kCodeShortMainCancel) {
        // The main client is leaving: only for the member this window was started for.
        if (payload == m_strMyId)
            OnCancel();
    } else if (code == kCodePlimbChangeCancel) {
        // The card centre takes the conversation over, or the hub knows the window no more:
        // the window goes without a word.
        EndedByHub();
    }
}

void CTalkDlg::HandleIncomingMessage(const ChatMessage& message)
{
    const CString& mode = message.mode;
    CString senderName = DefuseRecordMarks(message.senderName);
    const CString& messageId = message.tag;
    CString text = DefuseRecordMarks(message.text);

    // A message sent again after its acknowledgement was lost is shown and kept once, known
    // by the key the hub knows it by.
    CString key = ChatMessageKey(message);
    if (!messageId.IsEmpty()) {
        auto seen = m_seenMessages.find(key);
        if (seen != m_seenMessages.end()) {
            // The hub passes a message on again until it hears the window kept it.
            if (seen->second)
                TellHubKept(message.tag + message.text);
            return;
        }
    }

    if (text.Find(kPeerLeftNotice) < 0) {
        m_timeLastIncoming = CTime::GetCurrentTime();
        m_bFlashArmed = 1;
    }

    // The peer's role seen from this side.
    if (mode == "1")
        m_strMode = "2";
    else if (mode == "2")
        m_strMode = "1";
    else if (mode == "3")
        m_strMode = "4";
    else if (mode == "4")
        m_strMode = "3";
    else if (mode == "5")
        m_strMode = "6";
    else if (mode == "6")
        m_strMode = "5";

    std::weak_ptr<void> alive = LifeToken();
    HandleTradeText(text);
    if (alive.expired())
        return;
    // What the trade text set goes into the controls with the history entry below.

    CString date = CTime::GetCurrentTime().Format("%y-%m-%d  %H:%M:%S");
    ChatEntry entry;
    entry.messageId = messageId;
    entry.header = senderName + " （" + date + "）";
    entry.text = text;
    entry.own = false;
    m_display.push_front(entry);
    ShowChatLines();
    AddHistoryEntry(m_strPeerName, date, text);

    if (!messageId.IsEmpty() && m_seenMessages.emplace(key, 0).second) {
        m_seenOrder.push_back(key);
        if (m_seenOrder.size() > kSeenMessagesKept) {
            m_seenMessages.erase(m_seenOrder.front());
            m_seenOrder.pop_front();
        }
    }
    // The line is drawn before the record is written: the file is rewritten and synced
    // to the disk, which may take longer than everything else here, so it waits for the
    // next turn of the event loop. A resend that comes meanwhile is already counted. The
    // hub acknowledges the message once the window tells it the record is written.
    KeepTranscriptAfterDrawing(
        UnkeptRecord{ChatTranscriptRecord{m_strPeerName, text, date, m_strPeerId, m_strMyId, m_strPeerServer},
                     messageId.IsEmpty() ? CString() : message.tag + message.text, key});
}

void CTalkDlg::AddHistoryEntry(const CString& name, const CString& date, const CString& text)
{
    CString entry = name + " （" + date + "）\r\n" + text + "\r\n\r\n";
    CString grown = entry + m_strHistory;
    bool cut = grown.GetLength() > kHistoryBytes;
    m_strHistory = cut ? GbkLeft(grown, kHistoryBytes) : grown;
    m_unshownHistory.emplace_back(entry, cut ? m_strHistory.GetLength() : -1);
    // Editing the box takes longer than drawing the line: the entry waits for the next
    // turn of the event loop, as its record does, and the exchange leaves the box alone
    // meanwhile. An exchange that reads the controls puts it in first. The member's own
    // entry waits too: the hub that passes his message on is often woken on this
    // window's processor, and runs only once the window has done its part and yielded.
    if (!m_bHistoryArmed && m_hWnd && SetTimer(kShowHistoryTimer, kKeepTranscriptMs))
        m_bHistoryArmed = 1;
    if (!m_bHistoryArmed)
        PutWaitingHistoryInBox();
    UpdateData(FALSE);
}

void CTalkDlg::PutWaitingHistoryInBox()
{
    if (m_bHistoryArmed) {
        KillTimer(kShowHistoryTimer);
        m_bHistoryArmed = 0;
    }
    if (m_unshownHistory.empty())
        return;
    std::vector<std::pair<CString, int>> entries;
    entries.swap(m_unshownHistory);
    // The box takes each entry in front and loses its tail, rather than its whole text
    // again, which would lay every line out anew. The box's exchange then finds it
    // holding the history already (and puts the whole text in should it not).
    CEdit* box = static_cast<CEdit*>(GetDlgItem(IDC_HISTORY));
    if (!box)
        return;
    for (const auto& [entry, cutTo] : entries) {
        box->SetSel(0, 0);
        box->ReplaceSel(entry);
        if (cutTo >= 0) {
            box->SetSel(cutTo, -1);
            box->ReplaceSel("");
        }
    }
    CDataExchange dx(this, FALSE);
    DDX_Text(&dx, IDC_HISTORY, m_strHistory);
}

void CTalkDlg::ShowChatLines()
{
    // Only the newest entries are ever drawn; of the older ones only an own message still
    // waiting for its acknowledgement stays (the acknowledgement still counts it), or a
    // long chat would make the window grow without end.
    for (size_t i = m_display.size(); i-- > (size_t)kDrawnEntries;)
        if (!m_display[i].sending)
            m_display.erase(m_display.begin() + (long)i);
    std::vector<DisplayLine> lines = LayoutChatLines(m_display, kDisplayLineCount);
    int count = std::min<int>((int)lines.size(), kDisplayLineCount);
    for (int i = 0; i < count; ++i) {
        CColorStatic& line = m_lines[kDisplayLineCount - 1 - i];
        if (!line.GetSafeHwnd())
            continue;
        // A line keeps its colour more often than not: setting it again would only paint
        // the line once more as it is.
        COLORREF color = lines[i].own ? kOwnLineColor : kPeerLineColor;
        if (line.GetTextColor() != color)
            line.SetTextColor(color);
        CString shown;
        line.GetWindowText(shown);
        if (shown != lines[i].text)
            line.SetWindowText(lines[i].text);
    }
}

void CTalkDlg::OnHistory()
{
    StopTitleFlashing();
    if (m_bHistoryHidden == 1) {
        m_bHistoryHidden = 0;
        PlaceTradeControls(1);
        PlaceHistoryBox(0);
        ResizeWindow(kWindowWidth, kWindowHeightHistory);
    } else {
        m_bHistoryHidden = 1;
        ResizeWindow(kWindowWidth, kWindowHeight);
    }
}

void CTalkDlg::PlaceHistoryBox(int hide)
{
    CWnd* box = GetDlgItem(IDC_HISTORY);
    if (!box)
        return;
    CRect rc;
    box->GetWindowRect(&rc);
    int x = m_rcStart.left, y = m_rcStart.top;
    if (hide)
        box->MoveWindow(x + kOutOfViewX, y + kHistoryHiddenTop, rc.Width(), rc.Height());
    else
        box->MoveWindow(x, y + kHistoryTop, rc.Width(), rc.Height());
}

void CTalkDlg::StopTitleFlashing()
{
    if (m_bFlashing == 1 || m_bFlashArmed == 1) {
        m_bFlashing = 0;
        m_bFlashArmed = 0;
        m_nFlashTicks = 0;
        SetIcon(m_hIcon, FALSE);
    }
}

void CTalkDlg::OnPaint()
{
    if (!IsIconic())
        StopTitleFlashing();
    Default();
}

void CTalkDlg::OnSize(UINT nType, int cx, int cy)
{
    if (!IsIconic())
        StopTitleFlashing();
    CDialog::OnSize(nType, cx, cy);
}

void CTalkDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    StopTitleFlashing();
    CDialog::OnLButtonDown(nFlags, point);
}

void CTalkDlg::OnInputFocus()
{
    StopTitleFlashing();
}
