// The card centre and Brenk, the second chat program that carries the conversation with
// the card's owner: Brenk docks its window against the centre's bottom-left corner, which
// the centre sends whenever it changes, and feeds the centre's sixteen-line conversation
// panel, which takes the place of the card text in conversation mode.
#include <algorithm>

#include "ChatText.h"
#include "CommandDatagram.h"
#include "LocalAddress.h"
#include "PlimbDlg.h"
#include "WireCodes.h"

namespace {

constexpr COLORREF kPanelBack = RGB(255, 255, 255);
// Where the card text and the panel go when they are out of view.
constexpr int kOutOfView = 800;

} // namespace

bool CPlimbDlg::FromBrenk(const ReceivedDatagram& got) const
{
    // Brenk runs on this machine as the member's own user; once it has reported, only its
    // own port counts.
    if (!IsOwnUserProgram(got.address, got.port))
        return false;
    return m_nBrenkPort == 0 || got.port == (UINT)m_nBrenkPort;
}

void CPlimbDlg::SendToChatPeer(const CString& text)
{
    // Until Brenk has reported nobody listens; the send would fail and is not made.
    if (m_pSocket && m_nBrenkPort != 0)
        SendText(*m_pSocket, text, (UINT)m_nBrenkPort, m_card.hubAddress);
}

void CPlimbDlg::UpdateLeftDown()
{
    CRect client;
    GetClientRect(&client);
    CPoint corner(client.left, client.bottom);
    ClientToScreen(&corner);
    m_nLeftDownX = corner.x;
    m_nLeftDownY = corner.y;
}

void CPlimbDlg::SendPosition()
{
    UpdateLeftDown();
    CString position;
    position.Format("%d]]%d]]", m_nLeftDownX, m_nLeftDownY);
    SendToChatPeer(kCodePlimbLeftDownXYChg + position);
}

void CPlimbDlg::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    if (m_nBrenkPort == 0 || m_bClosed || m_bLifting)
        return;
    // Only a corner Brenk does not know yet is news to it.
    int lastX = m_nLeftDownX, lastY = m_nLeftDownY;
    UpdateLeftDown();
    if (m_nLeftDownX != lastX || m_nLeftDownY != lastY)
        SendPosition();
}

void CPlimbDlg::OnBrenkReport(const ReceivedDatagram& got)
{
    // The centre keeps what the member sees: a card opened to talk shows its card text,
    // with Brenk under it carrying the conversation, and "对话模式" brings the panel. Only
    // a member who asked for the panel ("立即对话") keeps it.
    m_nBrenkPort = (int)got.port;
    if (CWnd* show = GetDlgItem(IDC_SHOW_CHAT))
        show->EnableWindow(TRUE);
    if (CWnd* mode = GetDlgItem(IDC_CHAT_MODE))
        mode->EnableWindow(TRUE);

    // On a report of "0" the centre makes room for Brenk by moving up by the lift. Either
    // way Brenk then gets the corner where the centre stands: the one it opened at was
    // taken before the desktop had placed the centre, and the lift moves it again.
    int lift = got.payload == "0" ? DockingLift(GetSystemMetrics(SM_CXSCREEN)) : 0;
    if (lift != 0) {
        m_bLifting = 1;
        MoveUp(lift);
        m_bLifting = 0;
    }
    SendPosition();
    BringWindowToTop();
}

void CPlimbDlg::MoveUp(int lift)
{
    // What must move by the lift is the client area. A desktop may place a window's
    // frame by margins of its own, so a move that missed is corrected once by its error.
    CPoint before(0, 0);
    ClientToScreen(&before);
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, window.left, window.top - lift, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CPoint after(0, 0);
    ClientToScreen(&after);
    int errorX = after.x - before.x, errorY = after.y - (before.y - lift);
    if (errorX != 0 || errorY != 0)
        SetWindowPos(nullptr, window.left - errorX, window.top - lift - errorY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CPlimbDlg::OnBrenkData(const CString& payload)
{
    CString name, text;
    if (SplitAtFirst(payload, kItemMark, name, text)) {
        m_strPanelName = name;
        m_strPanelText = text;
    } else {
        m_strPanelName.Empty();
        m_strPanelText = payload;
    }
    ShowConversation();
}

void CPlimbDlg::SetUpConversationLines()
{
    for (int i = 0; i < kPanelLines; ++i) {
        m_panel[i].SubclassDlgItem(IDC_PANEL_FIRST + i, this);
        m_panel[i].SetBackColor(kPanelBack);
    }
}

void CPlimbDlg::PlaceConversationLines(int x, int y)
{
    for (int i = 0; i < kPanelLines; ++i) {
        int top = i == 0 ? y + 36 : i == kPanelLines - 1 ? y + 259 : y + 50 + 15 * (i - 1);
        if (m_panel[i].GetSafeHwnd())
            m_panel[i].SetWindowPos(nullptr, x, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CPlimbDlg::PlaceCardText(int x, int y)
{
    if (CWnd* text = GetDlgItem(IDC_CARD_TEXT))
        text->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPlimbDlg::OnButtonChatMode()
{
    if (m_bChatMode == 1) {
        m_bChatMode = 0;
        PlaceCardText(0, 35);
        PlaceConversationLines(kOutOfView, 0);
        SetDlgItemText(IDC_CHAT_MODE, "对话模式");
        SendToChatPeer(CString(kCodePlimbListHistory) + "big");
    } else {
        m_bChatMode = 1;
        PlaceCardText(0, kOutOfView);
        PlaceConversationLines(0, -1);
        SetDlgItemText(IDC_CHAT_MODE, "信息模式");
        SendToChatPeer(CString(kCodePlimbListHistory) + "small");
    }
    SendPosition();
}

void CPlimbDlg::OnButtonShowChat()
{
    SetDlgItemText(IDC_SHOW_CHAT, "显示对话");
    SendToChatPeer(kCodePlimbShowBrenk);
    SendPosition();
    m_bChatMode = 0;
    OnButtonChatMode();
}

void CPlimbDlg::ShowConversation()
{
    std::vector<PanelLine> lines = ConversationLines(m_strPanelText, m_strPanelName);
    int shown = std::min((int)lines.size(), kPanelLines);
    for (int k = 0; k < shown; ++k) {
        CColorStatic& line = m_panel[kPanelLines - 1 - k];
        const PanelLine& source = lines[lines.size() - 1 - k];
        if (!line.GetSafeHwnd())
            continue;
        line.SetTextColor(source.color);
        CString now;
        line.GetWindowText(now);
        if (now != source.text)
            line.SetWindowText(source.text);
    }
}
