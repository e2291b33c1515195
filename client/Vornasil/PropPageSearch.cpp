// The workspace page: construction, initialisation, layout and the small handlers that
// belong to no feature.
#include "PropPageSearch.h"

#include "Globals.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "afxmsgbox.h"

// Routes the card and friend list notifications, the button clicks, the command ranges, the timer,
// mouse moves and the menu commands to the page's handlers. The constructor binds the page to the
// member's session. OnInitDialog then sets up the page in a fixed order: buttons, then the
// category table, the highlight on group button 7, the groups, the card slots and friend table,
// the list columns, the first friend rows, the start-up card, the timer and the balance caption.
// The remaining small handlers toggle the query scope, store the pop-up point and write hand-over
// blocks, boxing any failure.
BEGIN_MESSAGE_MAP(CPropPageSearch, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_CARD_LIST, OnClickCardList)
    ON_NOTIFY(NM_DBLCLK, IDC_CARD_LIST, OnDblClickCardList)
    ON_NOTIFY(NM_RCLICK, IDC_CARD_LIST, OnRClickCardList)
    ON_NOTIFY(NM_CLICK, IDC_FRIEND_LIST, OnClickFriendList)
    ON_NOTIFY(NM_DBLCLK, IDC_FRIEND_LIST, OnDblClickFriendList)
    ON_NOTIFY(NM_RCLICK, IDC_FRIEND_LIST, OnRClickFriendList)
    ON_CBN_SELENDOK(IDC_GROUP_COMBO, OnSelectGroup)
    ON_BN_CLICKED(IDC_NEXT_PAGE, QueryNextPage)
    ON_BN_CLICKED(IDC_NEWS, OnButtonNews)
    ON_BN_CLICKED(IDC_HELP_GROUP, OnHelpGroup)
    ON_BN_CLICKED(IDC_SEARCH, OnSearchKeyword)
    ON_BN_CLICKED(IDC_TEMP_GROUP_SPARE, OnNothing)
    ON_BN_CLICKED(IDC_SYSTEM_MENU, OnButtonSystemMenu)
    ON_BN_CLICKED(IDC_ONLINE_ONLY, OnButtonOnlineOnly)
    ON_BN_CLICKED(IDC_FIND, OpenFind)
    ON_BN_CLICKED(IDC_FRIEND_PAGE, OnButtonFriendPage)
    ON_BN_CLICKED(IDC_BALANCE, OpenOsterbalk)
    ON_BN_CLICKED(IDC_BLACKLIST, OnNothing)
    ON_BN_CLICKED(IDC_SPARE_1172, OnNothing)
    ON_COMMAND(IDC_SPARE_1003, OnNothing)
    ON_COMMAND(IDC_SPARE_1005, OnNothing)
    ON_COMMAND(IDC_SPARE_1007, OnNothing)
    ON_BN_CLICKED(IDC_VIEW_FRIENDS, OnButtonFriendsInfo)
    ON_BN_CLICKED(IDC_VIEW_MINE, OnButtonMyInfo)
    ON_BN_CLICKED(IDC_VIEW_COLLECTED, OnButtonCollectedCards)
    ON_BN_CLICKED(IDC_VIEW_MESSAGES, OnButtonMessageCards)
    ON_BN_CLICKED(IDC_VIEW_NEWEST, OnButtonNewestCards)
    ON_BN_CLICKED(IDC_VIEW_MOST_CLICKED, OnButtonMostClickedCards)
    ON_BN_CLICKED(IDC_VIEW_TEMP_GROUP, OnTempGroup)
    // The ranges come after the single buttons that lie inside them (1292, 1295).
    ON_COMMAND_RANGE(IDC_GROUP_1, IDC_GROUP_7, OnGroupButton)
    ON_COMMAND_RANGE(IDC_CAT_COMPANY, IDC_CAT_SECOND_HAND, OnButtonCategory)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_COMMAND(ID_MENU_PUBLISH_QUICK, OnMenuPublishQuick)
    ON_COMMAND(ID_MENU_CATEGORY_INFO, OnMenuCategoryInfo)
    ON_COMMAND(ID_MENU_APPLY_CATEGORY_PUBLISHER, OnMenuApplyCategoryPublisher)
    ON_COMMAND(ID_MENU_WRITE_NOTE, OnMenuWriteNote)
    ON_COMMAND(ID_MENU_COLLECT_SITE, OnMenuCollectSite)
    ON_COMMAND_RANGE(ID_MENU_FRIENDS_NAMECARDS, ID_MENU_FRIENDS_SALES, OnMenuFriendsCards)
    ON_COMMAND(ID_MENU_PUBLISH_GUIDED, OnMenuPublishGuided)
    ON_COMMAND(ID_MENU_SET_RANKING, OnMenuSetRanking)
    ON_COMMAND(ID_MENU_CLEAR_RANKING, OnMenuClearRanking)
    ON_COMMAND(ID_MENU_DELETE_RECORD, OnMenuDeleteRecord)
    ON_COMMAND(ID_MENU_WITHDRAW_APPLICATION, OnMenuWithdrawApplication)
    ON_COMMAND(ID_MENU_SET_GROUP_MEMBER, OnMenuSetGroupMember)
    ON_COMMAND(ID_MENU_CHAT, OnMenuChat)
    ON_COMMAND(ID_MENU_BLACKLIST, OnMenuBlacklist)
    ON_COMMAND(ID_MENU_UNBLACKLIST, OnMenuUnblacklist)
    ON_COMMAND(ID_MENU_DELETE_FRIEND, OnMenuDeleteFriend)
    ON_COMMAND(ID_MENU_SEND_FILE, OnMenuSendFile)
    ON_COMMAND(ID_MENU_LEAVE_MESSAGE_TO_FRIEND, LeaveMessageToFriend)
    ON_COMMAND(ID_MENU_SHOW_ALL_FRIENDS, OnMenuShowAllFriends)
    ON_COMMAND(ID_MENU_SHOW_ONLINE_FRIENDS, OnMenuShowOnlineFriends)
    ON_COMMAND(ID_MENU_SHOW_BLACKLIST, OnMenuShowBlacklist)
    ON_COMMAND(ID_MENU_REFRESH_STATES, OnMenuRefreshStates)
    ON_COMMAND(ID_MENU_USER_CARDS, OnMenuUserCards)
    ON_COMMAND(ID_MENU_USER_MEMBER_CARD, OnMenuUserMemberCard)
    ON_COMMAND(ID_MENU_ADD_FRIEND, OnMenuAddFriend)
    ON_COMMAND(ID_MENU_ADD_SENDER_AS_FRIEND, OnMenuAddSenderAsFriend)
    // Groups, applications and the leader's decisions, and the card commands.
    ON_COMMAND(ID_MENU_DELETE_GROUP, OnMenuDeleteGroup)
    ON_COMMAND(ID_MENU_COLLECT_TEMP_GROUP, OnMenuCollectTempGroup)
    ON_COMMAND(ID_MENU_APPLY_GROUP_PUBLISHER, OnMenuApplyGroupPublisher)
    ON_COMMAND(ID_MENU_COLLECT_GROUP, OnMenuCollectGroup)
    ON_COMMAND(ID_MENU_APPLY_PUBLISHER, OnMenuApplyPublisher)
    ON_COMMAND(ID_MENU_APPROVE_APPLICATION, OnMenuApproveApplication)
    ON_COMMAND(ID_MENU_REFUSE_APPLICATION, OnMenuRefuseApplication)
    ON_COMMAND(ID_MENU_COLLECT_APPROVED, OnMenuCollectApproved)
    ON_COMMAND(ID_MENU_APPLY_PRIVATE_READER, OnMenuApplyPrivateReader)
    ON_COMMAND(ID_MENU_APPLY_PRIVATE_PUBLISHER, OnMenuApplyPrivatePublisher)
    ON_COMMAND(ID_MENU_GROUP_DESCRIPTION, OnMenuGroupDescription)
    ON_COMMAND(ID_MENU_OPEN_LINK, OnMenuOpenLink)
    ON_COMMAND(ID_MENU_CARD_DETAILS, OnMenuCardDetails)
    ON_COMMAND(ID_MENU_COLLECT_CARD, OnMenuCollectCard)
    ON_COMMAND(ID_MENU_LEAVE_MESSAGE, OnMenuLeaveMessage)
    ON_COMMAND(ID_MENU_POST_COMMENT, OnMenuPostComment)
    ON_COMMAND(ID_MENU_REPLY_LEAVE_WORD, OnMenuReplyLeaveWord)
    ON_COMMAND(ID_MENU_SAME_TOPIC_LEAVE_WORDS, OnMenuSameTopicLeaveWords)
    ON_COMMAND(ID_MENU_NEW_LEAVE_WORDS, OnMenuNewLeaveWords)
    ON_COMMAND(ID_MENU_READ_LEAVE_WORDS, OnMenuReadLeaveWords)
    ON_COMMAND(ID_MENU_MY_NOTES_CARDS, OnMenuMyNotesCards)
    ON_COMMAND(ID_MENU_MY_SITE_CARDS, OnMenuMySiteCards)
    // The system menu.
    ON_COMMAND(ID_MENU_NEWS, OnMenuNews)
    ON_COMMAND(ID_MENU_HELP_PAGE, OnMenuHelpPage)
    ON_COMMAND(ID_MENU_ACCOUNT, OnMenuAccount)
    ON_COMMAND(ID_MENU_SETTINGS, OnMenuSettings)
    ON_COMMAND(ID_MENU_EXIT, OnMenuExit)
END_MESSAGE_MAP()

namespace {
// Used as both the background and the text background of the friend list, so that rows blend into
// the list.
constexpr COLORREF kPaleBlue = RGB(214, 231, 255);
// Timer id 1 drives the tick machine, and the 70 ms ticks set every countdown's length: the
// 30-tick status clearing lasts 30 × 70 = 2100 ms, and the 4-tick menu delay lasts 280 ms.
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 70;
} // namespace

CPropPageSearch::CPropPageSearch(MemberSession& session, CWnd* pParent)
    : CDialog(IDD_PAGE_SEARCH, pParent), m_session(session)
{
    // Both edits start empty; the UpdateData(FALSE) in OnInitDialog pushes these values into the
    // controls.
    m_strStatus = "";
    m_strKeyword = "";
}

CPropPageSearch::~CPropPageSearch() = default;

// CDialog::Create runs WM_INITDIALOG, and so OnInitDialog, before it returns.
BOOL CPropPageSearch::Create(UINT, CWnd* pParentWnd)
{
    return CDialog::Create(IDD_PAGE_SEARCH, pParentWnd);
}

// DDX_Control subclasses only these seven controls; the other buttons are attached in
// SetUpButtons. DDX_Text copies the two strings in the direction that UpdateData chooses.
void CPropPageSearch::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KEYWORD, m_edtKeyword);
    DDX_Control(pDX, IDC_STATUS, m_edtStatus);
    DDX_Control(pDX, IDC_NEWS, m_btnNews);
    DDX_Control(pDX, IDC_FRIEND_LIST, m_lstFriends);
    DDX_Control(pDX, IDC_SYSTEM_MENU, m_btnSystem);
    DDX_Control(pDX, IDC_GROUP_COMBO, m_cboGroups);
    DDX_Control(pDX, IDC_CARD_LIST, m_lstCards);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
    DDX_Text(pDX, IDC_KEYWORD, m_strKeyword);
}

BOOL CPropPageSearch::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Armed before the buttons are set up, so the buttons follow the mouse from the first move.
    m_bButtonHoverArmed = true;

    // The delayed button menu starts disarmed; its delay comes from the star level.
    m_ticker.SetUpDelayedMenu(Member().starLevel <= 3 ? 0 : 16);

    SetUpButtons();
    // The table is emptied first because BuildCategoryTable adds to the panel's text rather than
    // replacing it.
    m_groups.ClearCategoryTable();
    BuildCategoryTable();

    // Group button 7 starts highlighted; the panel's navigation index and m_pNavButton are set to
    // match, because MoveNavHighlight later moves the highlight from them.
    SetNavButtonLook(&GroupButton(7), 1);
    m_groups.MoveNav(7);
    m_pNavButton = &GroupButton(7);
    m_groups.TakeCategoryRights(Member().categoryRights);

    SetUpSearchButton();
    LoadGroups();
    SetStatusText("");
    // The slots and friend table are loaded here, before FillFriendList and AddSelfAsFriend below
    // work on that table.
    ReadCardSlots();
    LoadFriendList();
    m_lstCards.SetFullRowSelect(TRUE);
    m_lstFriends.SetFullRowSelect(TRUE);
    UpdateData(FALSE);

    // Each image is a 16-pixel cell cut from the bitmap, and white is the mask colour, so white
    // pixels draw transparent.
    m_imgCards.Create(IDB_CARD_IMAGES, 16, 1, RGB(255, 255, 255));
    m_lstCards.SetImageList(&m_imgCards, LVSIL_SMALL);
    m_imgFriends.Create(IDB_FRIEND_IMAGES, 16, 1, RGB(255, 255, 255));
    m_lstFriends.SetImageList(&m_imgFriends, LVSIL_SMALL);
    m_lstFriends.SetBkColor(kPaleBlue);
    m_lstFriends.SetTextBkColor(kPaleBlue);

    m_lstFriends.InsertColumn(0, "friend", LVCFMT_LEFT, 85);
    // Only a screen of exactly 800 x 600 takes the narrow widths.
    bool narrow = GetSystemMetrics(SM_CXSCREEN) == 800 && GetSystemMetrics(SM_CYSCREEN) == 600;
    // Headings and widths are matched by index, and the loop reads exactly 10 of each. On 800 ×
    // 600 the second column narrows from 380 to 369 and the fourth from 270 to 146.
    const char* headings[10] = {"操作", "主题", "级别", "网页/备注", "价格", "地址", "公司", "类型", "编号", "分类"};
    const int widths[10] = {80, narrow ? 369 : 380, 60, narrow ? 146 : 270, 85, 160, 160, 41, 50, 80};
    for (int c = 0; c < 10; c++)
        m_lstCards.InsertColumn(c, headings[c], LVCFMT_LEFT, widths[c]);
    // Both lists report clicks and right clicks to the page through COwnerPage.
    m_lstCards.SetOwnerPage(this);
    m_lstFriends.SetOwnerPage(this);

    // The panel keeps the filter, and the list is filled with the entries that match it, starting
    // at entry 0 and showing up to 18 rows.
    m_friends.SetFilter("3**");
    FillFriendList("3**", 0, 18);
    PublishMemberCardAtStart();
    AddSelfAsFriend();
    // From here on OnTimer runs every 70 ms.
    SetTimer(kTickTimer, kTickMs);

    CString balance;
    // Same caption as ShowBalance builds; a balance of 120 shows "120 K币".
    balance.Format("%d K币", Member().balance);
    m_btnBalance.SetWindowText(balance);
    return TRUE;
}

// Enter in a dialog would otherwise end it. GetFocus may return a temporary CWnd, so the window
// handles are compared, not the pointers. Enter anywhere else does nothing.
void CPropPageSearch::OnOK()
{
    CWnd* focus = GetFocus();
    if (focus && focus->m_hWnd == m_edtKeyword.m_hWnd)
        OnSearchKeyword();
}

void CPropPageSearch::OnCancel() {}

LRESULT CPropPageSearch::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CDialog::DefWindowProc(message, wParam, lParam);
}

void CPropPageSearch::RefillResultList()
{
    FillCardList();
}

void CPropPageSearch::ShowBalance(int balance)
{
    CString caption;
    caption.Format("%d K币", balance);
    m_btnBalance.SetWindowText(caption);
}

// The static empty ChatSlots lets every caller get a reference, both without a host and when the
// host has none.
const ChatSlots& CPropPageSearch::ChatWindows() const
{
    static const ChatSlots none;
    const ChatSlots* chats = m_pHost ? m_pHost->ChatWindows() : nullptr;
    return chats ? *chats : none;
}

void CPropPageSearch::ApplyPagePlacement(const RECT& place)
{
    // SetWindowPos takes a width and height, so right and bottom carry those: {10, 20, 600, 400}
    // places the page at (10, 20), 600 wide and 400 high.
    SetWindowPos(nullptr, place.left, place.top, place.right, place.bottom, SWP_NOZORDER);
}

void CPropPageSearch::SetStatusText(const CString& text)
{
    // UpdateData(FALSE) writes every DDX field, so it also resets the keyword edit to m_strKeyword
    // as last read.
    m_strStatus = text;
    UpdateData(FALSE);
}

void CPropPageSearch::SetUpSearchButton()
{
    m_btnSearch.EnableWindow(TRUE);
    m_btnSearch.SetWindowText("搜 索");
}

void CPropPageSearch::OnButtonOnlineOnly()
{
    // Nothing is searched: the next query takes the new scope.
    if (m_bOnlineOnly == 1) {
        m_bOnlineOnly = 0;
        m_btnOnlineOnly.SetIcon(IDI_SEARCH_ALL, IDI_SEARCH_ALL);
    } else {
        m_bOnlineOnly = 1;
        m_btnOnlineOnly.SetIcon(IDI_SEARCH_ONLINE, IDI_SEARCH_ONLINE);
    }
}

// Shared empty handler for the spare and unbound ids in the map.
void CPropPageSearch::OnNothing() {}

void CPropPageSearch::SetPopupPoint(int x, int y)
{
    // Later pop-up menus open at this point.
    m_nPopupX = x;
    m_nPopupY = y;
}

bool CPropPageSearch::WriteHandOverMapping(const CString& name, const CString& text, char mode)
{
    // Pulls the edits into their strings before anything else, even when the mode is refused.
    UpdateData(TRUE);
    // Only mode 'w' writes; any other mode returns false with no box.
    if (mode != 'w')
        return false;
    HandOverResult result = m_handOver.Write(name, text);
    if (result != HandOverResult::Done) {
        // Datagrams write blocks too (a file offer, a new leave word, a notice): one such
        // box at a time, with the program's title, as the framework's own box has it.
        CWinApp* app = AfxGetApp();
        // Falls back to an empty caption when there is no application object or name.
        const char* caption = app && app->m_pszAppName ? app->m_pszAppName : "";
        MessageBoxOnce("hand-over block", m_hWnd, HandOverFailureText(result), caption, MB_OK);
        return false;
    }
    return true;
}
