// The resident main window: life cycle, the 70 ms tick machine and the tray commands.
#include "VornasilDlg.h"

#include <algorithm>

#include "DialogProgram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxgdi.h"
#include "afxmenu.h"
#include "afxmsgbox.h"
#include "afxshell.h"

BEGIN_MESSAGE_MAP(CVornasilDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_COMMAND(ID_MENU_SHOW_WINDOW, OnMenuShowWindow)
    ON_COMMAND(ID_MENU_DO_NOT_DISTURB, OnMenuDoNotDisturb)
    ON_COMMAND(ID_MENU_BACK_IN_FIVE, OnMenuBackInFiveMinutes)
    ON_COMMAND(ID_MENU_RESUME_TALK, OnMenuResumeTalk)
    ON_COMMAND(ID_MENU_HIDE_WINDOW, OnMenuHideWindow)
    ON_MESSAGE(WM_TRAY_NOTIFY, OnTrayCallback)
    ON_WM_ENDSESSION()
END_MESSAGE_MAP()

CVornasilDlg::CVornasilDlg(MemberSession session, CWnd* pParent)
    : CDialog(IDD, pParent), m_session(std::move(session)), m_page(m_session)
{
    m_hIcon = ::LoadIcon(AfxGetInstanceHandle(), IDR_MAINFRAME);
    m_page.SetHost(this);
}

CVornasilDlg::~CVornasilDlg()
{
    // A window that ended without its exit still owns the hub socket.
    CDgramSocket* socket = m_session.Link().Socket();
    if (socket && socket->m_pMainDlg == this && socket->m_nOwnerKind == kSocketOwnerMain)
        m_session.Link().Close();
}

void CVornasilDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

int CVornasilDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_trayIcon.Create(this, IDR_TRAY_MENU, "ZUB_ONLINE", m_hIcon, WM_TRAY_NOTIFY)) {
        AfxMessageBox("Failure Creating Tray Icon", MB_ICONSTOP);
        return -1;
    }
    return 0;
}

BOOL CVornasilDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_session.SetDndUntil(DndOff());
    m_bExitNoPrompt = 0;

    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);

    m_bInitialised = 1;
    CreateSocket();
    m_bMoved = 0;
    m_bHidden = 0;
    m_session.Chats().Clear();
    m_nPollTicks = Member().pollMultiplier * 900 - 30;
    m_lastPoll = CTime::GetCurrentTime() - CTimeSpan(0, 0, 5, 0);
    LoadMyData();
    // Behind an address translation the server needs the keep-alive to keep its way in.
    m_session.SetKeepAlive(Member().ownIp != Member().publicAddress ? '1' : '0');
    AnnounceLogin();

    // Only moved: the template's client area holds the page, and the desktop's frame
    // comes around it however thick it is (a fixed outer size of 631 x 515 held the page
    // only under the thin frame it was measured with).
    SetWindowPos(nullptr, GetSystemMetrics(SM_CXSCREEN) / 2 - 309, GetSystemMetrics(SM_CYSCREEN) / 2 - 289, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CreatePage();
    ShowPage(1);
    m_bTrayBlink = 0;
    SetTimer(1, 70);
    PlacePageAndStartHidden();

    if (Member().memberAttributes[kAttrFlashAtStart] == '2')
        OpenMorvek(Member().id, Member().name, Member().homeServer, "start");
    if (Member().memberAttributes[kAttrStartPage] == '2')
        ShellExecute(nullptr, "open", ServicePage("/openwww1"), nullptr, nullptr, SW_SHOWNORMAL);
    UpdateTitle();
    return TRUE;
}

void CVornasilDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if (!ShowAboutBoxFor(nID, IDD_ABOUTBOX))
        CDialog::OnSysCommand(nID, lParam);
}

void CVornasilDlg::OnPaint()
{
    if (IsIconic()) {
        // The program icon, centred in the client area.
        const int kIconSize = 32;
        CPaintDC dc(this);
        CRect rect;
        GetClientRect(&rect);
        dc.DrawIcon((rect.Width() - kIconSize + 1) / 2, (rect.Height() - kIconSize + 1) / 2, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CVornasilDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

void CVornasilDlg::CreateSocket()
{
    CDgramSocket* socket = nullptr;
    CreateDgramSocket(m_hWnd, this, 80, kSocketOwnerMain, socket);
    m_session.Link().Attach(socket);
}

void CVornasilDlg::AnnounceLogin()
{
    m_session.SetOnlineText("离线");
    SetTrayIcon(IDI_OFFLINE);
    m_nLoginState = 1;
    m_session.Link().SendToServer(kCodeIpaddLoginChange + Member().id, kServerPortStore, kServerHost);
}

void CVornasilDlg::CreatePage()
{
    m_page.Create(m_page.m_nIDTemplate, this);
    if (m_page.GetSafeHwnd()) {
        // Placed for the moment; PlacePageAndStartHidden places it in the client area.
        m_page.MoveWindow(4, 88, std::max(0L, m_rcWindow.right - 100), std::max(0L, m_rcWindow.bottom - 400));
    }
}

void CVornasilDlg::ShowPage(int show)
{
    if (!m_page.GetSafeHwnd())
        return;
    if (m_bInitialised == 1)
        m_page.ShowWindow(SW_HIDE);
    if (show == 1) {
        m_page.ShowWindow(SW_SHOW);
        m_page.RefillResultList();
    }
}

void CVornasilDlg::PlacePageAndStartHidden()
{
    if (m_page.GetSafeHwnd())
        m_page.ApplyPagePlacement(m_rcPage);
    if (Member().startHidden != '1')
        return;
    if (m_nStartHiddenCalls < 4)
        m_nStartHiddenCalls++;
    if (m_nStartHiddenCalls < 3) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, MAKELPARAM(100, 100));
        ShowWindow(SW_HIDE);
        m_bHidden = 1;
    }
}

LRESULT CVornasilDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CDialog::DefWindowProc(message, wParam, lParam);
    if (::IsWindow(m_hWnd) && (message == WM_MOVE || message == WM_SIZE)) {
        CRect client;
        GetClientRect(&client);
        m_rcPage = client;
        if (client != m_rcLastClient) {
            GetWindowRect(&m_rcWindow);
            m_rcLastClient = client;
            m_bMoved = 1;
        }
    }
    return result;
}

void CVornasilDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (m_bMoved == 1) {
        m_bMoved = 0;
        Invalidate(TRUE);
        PlacePageAndStartHidden();
    }

    if (Member().trayBlinkOn == '1') {
        if (m_bTrayBlink == 1 || m_nBlinkTicks > 19)
            m_nBlinkTicks++;
        if (m_nBlinkTicks == 10) {
            SetTrayIcon(IDI_TRAY_BLINK);
            m_nBlinkTicks = 20;
        } else if (m_nBlinkTicks == 25) {
            SetTrayIcon(IDR_MAINFRAME);
            m_nBlinkTicks = 0;
        }
    }

    if (Member().keepAliveOn == '1') {
        m_nKeepAliveTicks++;
        if (m_nKeepAliveTicks == 300) {
            m_nKeepAliveTicks = 0;
            CString keepAlive = kCodeMyIpaddChange + Member().id;
            m_session.Link().SendToServer(keepAlive, kServerPortStore, kServerHost);
            m_session.Link().SendToServer(keepAlive, kServerPortQuery, kServerHost);
        }
    }

    m_nPollTicks++;
    if (m_nPollTicks >= Member().pollMultiplier * 900) {
        m_nPollTicks = 0;
        CTimeSpan elapsed = CTime::GetCurrentTime() - m_lastPoll;
        if (elapsed.GetTotalSeconds() > (LONGLONG)Member().pollMultiplier * 60) {
            CString poll = CString(kCodeIfHaveLeaveWord) + "[mail] = 'n' and  " + "([classify] = 'E卡通" + Member().id
                + "' or " + "[classify] = 'Viz" + Member().id + "') and " + "[tradeway] = '咨询' and "
                + "[psattrib1] like '/%'";
            m_session.Link().SendToServer(poll, kServerPortQuery, kServerHost);
        }
    }

    m_session.Chats().Tick();
    TickMorvekSlots();

    CDialog::OnTimer(nIDEvent);
}

void CVornasilDlg::OnSize(UINT nType, int cx, int cy)
{
    if (nType == SIZE_MINIMIZED || IsIconic())
        OnMenuHideWindow();
    CDialog::OnSize(nType, cx, cy);
}

void CVornasilDlg::OnMenuHideWindow()
{
    ShowWindow(SW_HIDE);
    m_bHidden = 1;
}

void CVornasilDlg::OnMenuShowWindow()
{
    if (m_bTrayBlink == 1 && Member().trayBlinkOn == '1' && Member().soundPlayed == 1) {
        // A waiting message takes precedence: open the chat with its sender.
        m_bTrayBlink = 0;
        m_page.StopFriendBlink(m_strMsgSenderId);
        if (!m_strMsgSenderName.IsEmpty() && m_strMsgSenderId != Member().id)
            OpenTalk(m_strMsgSenderId, m_strMsgSenderName, m_strMsgSenderAddr, "4");
    } else if (m_bHidden == 1) {
        m_bHidden = 0;
        ShowWindow(SW_SHOWMINIMIZED);
        ShowWindow(SW_SHOWNORMAL);
        ShowWindow(SW_SHOW);
        // A running business-talk alert ends once the member looks; the Scroll Lock
        // light is the member's own otherwise and stays as he set it.
        if (Member().soundPlayed == 0 && m_page.Ticker().IsLedAlertOn())
            m_page.SetLedAlert(FALSE);
    }
}

void CVornasilDlg::OnMenuDoNotDisturb()
{
    m_session.SetDndUntil(CTime::GetCurrentTime() + CTimeSpan(0, 4, 0, 0));
}

void CVornasilDlg::OnMenuBackInFiveMinutes()
{
    m_session.SetDndUntil(CTime::GetCurrentTime() + CTimeSpan(0, 0, 5, 0));
}

void CVornasilDlg::OnMenuResumeTalk()
{
    m_session.SetDndUntil(DndOff());
}

LRESULT CVornasilDlg::OnTrayCallback(WPARAM wParam, LPARAM lParam)
{
    return m_trayIcon.OnTrayNotification(wParam, lParam);
}

void CVornasilDlg::LoadMyData()
{
    m_session.LoadMyData(ProgramFolder(), m_hWnd);
}

void CVornasilDlg::PlayIncomingSound()
{
    if (Member().soundOn == '1')
        PlayNotifySound();
    m_session.NoteSoundPlayed();
}

void CVornasilDlg::PlayNotifySound()
{
    ShellExecute(nullptr, "open", ProgramFolder() + "playjvx.exe", nullptr, nullptr, SW_SHOWNORMAL);
}

void CVornasilDlg::UpdateTitle()
{
    CString group = Member().titleText.Left(Member().titleText.GetLength() - 6);
    SetWindowText("Plimb【" + group + "】互动平台〖" + Member().name + "〗");
}

void CVornasilDlg::ExitWithoutPrompt()
{
    m_bExitNoPrompt = 1;
    OnCancel();
}

void CVornasilDlg::SetTrayIcon(UINT nIconId)
{
    m_trayIcon.SetIcon(::LoadIcon(AfxGetInstanceHandle(), nIconId));
}
