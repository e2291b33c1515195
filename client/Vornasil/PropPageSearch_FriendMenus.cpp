// The friend list's mouse: a click chats with a friend whose message waits, asks after an
// offline friend or opens the friend menu (a few ticks later, so that a double click can
// open the chat instead); a double click on the empty list switches the window between
// its full and its compact form; a right click opens the list menu. Below them the menus'
// commands: chat, file, message, blacklist, restore, delete and the list's views.
#include "PropPageSearch.h"

#include "FriendTable.h"
#include "Globals.h"
#include "OwnUser.h"
#include "ServerLink.h"
#include "afxmenu.h"
#include "afxmsgbox.h"
#include "afxshell.h"

using namespace friendtable;

namespace {

constexpr int kFriendPageRows = 18;

// The friend area: the friend list, its buttons and the decoration around them. The
// compact form keeps these and moves them to the page's left edge.
constexpr int kFriendAreaIds[] = {IDC_FRIEND_LIST, IDC_FRIEND_PAGE, IDC_BLACKLIST, IDC_SPARE_1172, IDC_SYSTEM_MENU,
                                  IDC_NEWS,        IDC_FIND,        1306,          1307};

// Every other control of the page's template: the compact form hides them.
constexpr int kListAreaIds[] = {
    IDC_CARD_LIST,     IDC_GROUP_COMBO,      IDC_KEYWORD,      IDC_STATUS,          IDC_SEARCH,       IDC_HELP_GROUP,
    IDC_CAT_COMPANY,   IDC_CAT_OFFERS,       IDC_CAT_LEISURE,  IDC_CAT_DINING,      IDC_CAT_TRAVEL,   IDC_CAT_TRAINING,
    IDC_CAT_SERVICES,  IDC_CAT_NEW_PRODUCTS, IDC_CAT_NAMECARDS, IDC_CAT_JOBS,       IDC_CAT_CONSULTING, IDC_CAT_GAMES,
    IDC_CAT_FILMS,     IDC_CAT_HOUSING,      IDC_CAT_JOKES,    IDC_CAT_SECOND_HAND, IDC_GROUP_1,      IDC_GROUP_2,
    IDC_GROUP_3,       IDC_GROUP_4,          IDC_GROUP_5,      IDC_GROUP_6,         IDC_GROUP_7,      IDC_VIEW_FRIENDS,
    IDC_VIEW_MINE,     IDC_VIEW_COLLECTED,   IDC_VIEW_MESSAGES, IDC_VIEW_NEWEST,    IDC_VIEW_MOST_CLICKED,
    IDC_VIEW_TEMP_GROUP, IDC_NEXT_PAGE,      IDC_ONLINE_ONLY,  IDC_BALANCE,         IDC_TEMP_GROUP_SPARE,
    1305,              1308,                 1309,             1310,                1311,             1312,
    1313};

// The gap the compact form leaves left of the friend list, in pixels.
constexpr int kCompactMargin = 2;

int SelectedFriendRow(CListCtrl& list)
{
    POSITION pos = list.GetFirstSelectedItemPosition();
    return pos ? list.GetNextSelectedItem(pos) : -1;
}

int FriendRowImage(CListCtrl& list, int row)
{
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return list.GetItem(&item) ? item.iImage : -1;
}

void TrackFriendMenu(UINT menuId, int x, int y, CWnd* owner)
{
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, owner);
}

} // namespace

void CPropPageSearch::OnClickFriendList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    int row = SelectedFriendRow(m_lstFriends);
    if (row < 0)
        return;
    m_friends.SetClickedImage(FriendRowImage(m_lstFriends, row));
    int i = m_friends.FindName(m_lstFriends.GetItemText(row, 0));
    if (i < 0) {
        MessageBox(m_hWnd, "friend record error!66", "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const FriendEntry f = m_friends.Entry(i);
    m_friends.Select(f);
    if (f.id == Member().id) {
        OnMenuUserCards();
        return;
    }
    // A message waits: the click opens the chat, whatever the list shows at the moment.
    if (f.blink == 1) {
        if (m_pHost && m_pHost->OpenTalk(f.id, f.name, f.homeServer, "4")) {
            StopFriendBlink(f.id);
            if (m_pHost->MessageSenderId() == f.id)
                m_pHost->StopTrayBlink();
        }
        return;
    }
    if (m_friends.ClickedImage() == 1) {
        m_ticker.ArmFriendMenu();
        return;
    }
    AskIfOnline(f.id);
    ShowFriendMenu();
}

void CPropPageSearch::OnDblClickFriendList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    int row = SelectedFriendRow(m_lstFriends);
    if (row >= 0) {
        int image = FriendRowImage(m_lstFriends, row);
        m_friends.SetClickedImage(image == 6 ? 1 : image);
        m_ticker.CancelFriendMenu();
        if (m_friends.ClickedImage() == 1) {
            if (m_pHost &&
                m_pHost->OpenTalk(m_friends.SelectedId(), m_friends.SelectedName(), m_friends.SelectedServer(), "4") &&
                m_pHost->MessageSenderId() == m_friends.SelectedId())
                m_pHost->StopTrayBlink();
        } else if (m_friends.ClickedImage() == 0) {
            ShowFriendMenu();
        }
        return;
    }

    CRect page;
    GetWindowRect(page);
    if (m_bFullLayout == 1) {
        LayoutListArea(FALSE);
        LayoutFriendArea(TRUE);
        if (m_pHost)
            m_pHost->SetCompactWidth(1, page.right - 115, page.top - 22);
        m_bFullLayout = 0;
    } else {
        m_bFullLayout = 1;
        LayoutFriendArea(FALSE);
        LayoutListArea(TRUE);
        if (m_pHost)
            m_pHost->SetCompactWidth(0, page.right - 628, page.top - 22);
    }
}

void CPropPageSearch::OnRClickFriendList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    int row = SelectedFriendRow(m_lstFriends);
    if (row >= 0) {
        int i = m_friends.FindName(m_lstFriends.GetItemText(row, 0));
        if (i < 0) {
            MessageBox(m_hWnd, "friend record error66", "提示信息", MB_OK | MB_ICONINFORMATION);
            return;
        }
        m_friends.Select(m_friends.Entry(i));
    }
    UINT menuId = m_friends.SelectedId() == Member().id ? IDR_MENU_FRIEND_LIST_SELF : IDR_MENU_FRIEND_LIST;
    TrackFriendMenu(menuId, m_nPopupX, m_nPopupY, this);
}

void CPropPageSearch::ShowFriendMenu()
{
    TrackFriendMenu(m_friends.ClickedImage() == 1 ? IDR_MENU_FRIEND_ONLINE : IDR_MENU_FRIEND, m_nPopupX, m_nPopupY,
                    this);
}

void CPropPageSearch::OnMenuChat()
{
    int row = SelectedFriendRow(m_lstFriends);
    if (row < 0 || FriendRowImage(m_lstFriends, row) != 1 || !m_pHost)
        return;
    if (m_pHost->OpenTalk(m_friends.SelectedId(), m_friends.SelectedName(), m_friends.SelectedServer(), "4") &&
        m_pHost->MessageSenderId() == m_friends.SelectedId())
        m_pHost->StopTrayBlink();
}

void CPropPageSearch::OnMenuBlacklist()
{
    int i = m_friends.Find(m_friends.SelectedId());
    if (i < 0) {
        MessageBox(m_hWnd, "friend record error!66", "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!m_friends.Blacklist(i))
        return;
    FillFriendList(m_friends.Filter(), 0, kFriendPageRows);
    SaveListsOrTell();
}

void CPropPageSearch::OnMenuUnblacklist()
{
    int i = m_friends.Find(m_friends.SelectedId());
    if (i < 0) {
        MessageBox(m_hWnd, "friend record error!66", "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!m_friends.Unblacklist(i))
        return;
    FillFriendList(m_friends.Filter(), 0, kFriendPageRows);
    SaveListsOrTell();
}

void CPropPageSearch::OnMenuDeleteFriend()
{
    int listed = m_friends.Find(m_friends.SelectedId());
    if (listed < 0) {
        MessageBox(m_hWnd, "friend record error!66", "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Every sign-in looks for the administrator's entry: without it the member's lists
    // would give way to the built-in ones.
    if (IsAdministratorEntry(m_friends.Entry(listed))) {
        MessageBox(m_hWnd, "提示：系统记录，无法删除！", "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The friend the member agreed to delete is the one the box asked about, whatever
    // was clicked while it was open.
    const CString id = m_friends.SelectedId();
    std::weak_ptr<void> alive = LifeToken();
    int answer = MessageBox(m_hWnd, "确认要删除该好友？", "提示信息", MB_OKCANCEL | MB_ICONINFORMATION);
    if (alive.expired() || answer != IDOK)
        return;
    // The box ran the event loop: the entry is looked up again.
    int i = m_friends.Find(id);
    if (i < 0)
        return;
    m_friends.Remove(i);
    FillFriendList(m_friends.Filter(), 0, kFriendPageRows);
    SaveListsOrTell();
}

void CPropPageSearch::OnMenuSendFile()
{
    LaunchFileTransfer(m_friends.SelectedId(), m_friends.SelectedName(), m_friends.SelectedServer(), 1);
}

void CPropPageSearch::LeaveMessageToFriend()
{
    CString request = "]" + m_friends.SelectedId() + "]" + Member().ownIp + "]" + m_friends.SelectedName() + "]";
    WriteHandOverMapping("glemwik", request, 'w');
    ShellExecute(m_hWnd, "open", ProgramFolder() + "Glemwik.exe", nullptr, nullptr, SW_SHOWNORMAL);
}

bool CPropPageSearch::LaunchFileTransfer(const CString& id, const CString& name, const CString& server, int start)
{
    CString sizeLevel(Member().memberAttributes[kAttrFileSizeLevel] ? Member().memberAttributes[kAttrFileSizeLevel]
                                                                      : '0',
                      1);
    CString record = Member().name + "]" + Member().id + "]" + id + "]" + name + "]" + server + "]" +
                     Member().ownIp + "]" + Member().publicAddress + "]" + sizeLevel + "]";
    // The sender's own block: an offer arriving meanwhile goes to "PondreloFile" and never
    // replaces the record the sender is about to read.
    if (!WriteHandOverMapping("kavrinot", record, 'w'))
        return false;
    if (start == 1)
        ShellExecute(m_hWnd, "open", ProgramFolder() + "Kavrinot.exe", nullptr, nullptr, SW_SHOWNORMAL);
    return true;
}

void CPropPageSearch::OnMenuShowAllFriends()
{
    m_friends.SetFilter("3**");
    FillFriendList("3**", 0, kFriendPageRows);
    QueryFriendsOnline();
}

void CPropPageSearch::OnMenuShowOnlineFriends()
{
    m_friends.SetFilter("83**");
    FillFriendList("83**", 0, kFriendPageRows);
    QueryFriendsOnline();
}

void CPropPageSearch::OnMenuShowBlacklist()
{
    m_friends.SetFilter("2/22/");
    FillFriendList("2/22/", 0, kFriendPageRows);
    QueryFriendsOnline();
}

void CPropPageSearch::OnMenuRefreshStates()
{
    QueryFriendsOnline();
    if (m_pHost)
        m_pHost->AnnounceLogin();
}

void CPropPageSearch::LayoutListArea(BOOL on)
{
    if (on) {
        for (int id : m_compactHidden)
            if (CWnd* w = GetDlgItem(id))
                w->ShowWindow(SW_SHOW);
        m_compactHidden.clear();
        return;
    }
    // Only what is shown now is hidden, so that the full form comes back as it was.
    m_compactHidden.clear();
    for (int id : kListAreaIds) {
        CWnd* w = GetDlgItem(id);
        if (w && w->IsWindowVisible()) {
            w->ShowWindow(SW_HIDE);
            m_compactHidden.push_back(id);
        }
    }
}

void CPropPageSearch::LayoutFriendArea(BOOL on)
{
    int shift = 0;
    if (on) {
        if (m_nCompactShift != 0)
            return;
        CRect list;
        m_lstFriends.GetWindowRect(list);
        ScreenToClient(list);
        shift = list.left - kCompactMargin;
        m_nCompactShift = shift;
    } else {
        shift = -m_nCompactShift;
        m_nCompactShift = 0;
    }
    if (shift == 0)
        return;
    for (int id : kFriendAreaIds) {
        CWnd* w = GetDlgItem(id);
        if (!w)
            continue;
        CRect r;
        w->GetWindowRect(r);
        ScreenToClient(r);
        w->MoveWindow(r.left - shift, r.top, r.Width(), r.Height());
    }
}
