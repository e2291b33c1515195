// The friend table as the card side of the page uses it: presence questions and
// answers, the online marks of listed cards, and the least of the friend list that the
// main window and the friends' card queries need. The friend list's filters, paging,
// menus and stranger handling come with the friends work; the seams below say where.
#include "PropPageSearch.h"

#include "CardTables.h"
#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "ServerLink.h"

namespace {

// Bytes of a card row's short name that the presence answer reads and writes back.
constexpr int kPresenceNameBytes = 19;

FriendEntry* FindFriend(const CString& id)
{
    for (FriendEntry& f : g_friends)
        if (!f.id.IsEmpty() && f.id == id)
            return &f;
    return nullptr;
}

FriendEntry& FreeFriendEntry()
{
    for (FriendEntry& f : g_friends)
        if (f.id.IsEmpty())
            return f;
    // A full table gives up its last entry.
    return g_friends[kFriendCount - 1];
}

bool IsBlacklistedEntry(const FriendEntry& f)
{
    return f.marks.Find("/22/") >= 0;
}

// The star text the presence answer writes into a card row.
CString PresenceStarText(int starLevel)
{
    switch (starLevel) {
    case 0:
    case 1:
        return "差";
    case 2:
        return "未知";
    case 3:
        return "★";
    case 4:
        return "★★";
    case 5:
        return "★★★";
    default:
        return "未确定!";
    }
}

} // namespace

void CPropPageSearch::MarkUserOnline(const CString& id, const CString& how, int starLevel)
{
    if (MarkFriendOnline(id))
        FillFriendList(m_strFriendFilter, m_nFriendPageStart, 18);
    if (how == "1" && starLevel == 0)
        return;
    for (int row = 0; row < m_nListRows && row < m_lstCards.GetItemCount(); row++) {
        if (OwnerIdOf(m_lstCards.GetItemText(row, 8)) != id)
            continue;
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        if (!m_lstCards.GetItem(&item) || (item.iImage != 0 && item.iImage != 2))
            continue;
        // The short name is read through a 20-byte buffer and looked at up to its first
        // '0'. Cards of ordinary owners carry "*" there; they show the owner online (with
        // comments: image 6), the others keep the marked image.
        CString psName = GbkLeft(m_lstCards.GetItemText(row, 0), kPresenceNameBytes);
        int zero = psName.Find('0');
        CString looked = zero < 0 ? psName : psName.Left(zero);
        if (looked.Find('*') >= 0)
            item.iImage = m_lstCards.GetItemText(row, 3).Find("(@@") >= 0 ? 6 : 1;
        else
            item.iImage = 2;
        m_lstCards.SetItem(&item);
        m_lstCards.SetItemText(row, 0, psName);
        m_lstCards.SetItemText(row, 2, PresenceStarText(starLevel));
    }
    UpdateData(FALSE);
}

BOOL CPropPageSearch::MarkFriendOnline(const CString& id)
{
    FriendEntry* f = FindFriend(id);
    if (!f)
        return FALSE;
    if (f->state == 0)
        f->state = 1;
    return TRUE;
}

void CPropPageSearch::QueryFriendsOnline()
{
    // Everyone counts as offline until the server's answer says otherwise.
    for (FriendEntry& f : g_friends) {
        if (f.id.IsEmpty())
            continue;
        AskIfOnline(f.id);
        f.state = 0;
    }
}

BOOL CPropPageSearch::IsBlacklisted(const CString& id)
{
    const FriendEntry* f = FindFriend(id);
    return f && f->marks == "/22/";
}

void CPropPageSearch::StopFriendBlink(const CString& id)
{
    FriendEntry* f = FindFriend(id);
    if (!f)
        return;
    f->blink = 0;
    f->state = 1;
    m_strFriendFilter = "3**";
    FillFriendList("3**", 0, 18);
    m_bFriendBlink = 0;
    for (const FriendEntry& e : g_friends)
        if (!e.id.IsEmpty() && e.blink == 1)
            m_bFriendBlink = 1;
    m_nFriendBlinkTicks = 0;
}

void CPropPageSearch::NoteIncomingMessage(const CString& senderId)
{
    FriendEntry* f = FindFriend(senderId);
    if (!f) {
        // Seam: the friends work adds the stranger under the naming rule and saves the
        // table; until then the sender takes a free entry as he introduced himself.
        f = &FreeFriendEntry();
        *f = FriendEntry();
        f->id = senderId;
        f->name = m_pHost ? m_pHost->MessageSenderName() : senderId;
        f->homeServer = m_pHost ? m_pHost->MessageSenderAddress() : CString();
        f->kind = "man";
        f->marks = "flash";
    }
    f->blink = 1;
    f->state = f->kind == "man" ? 4 : 2;
    m_strFriendFilter = "11";
    FillFriendList("11", 0, 18);
    m_nFriendBlinkTicks = 6;
    m_bFriendBlink = 1;
}

void CPropPageSearch::AddSelfAsFriend()
{
    FriendEntry* own = FindFriend(g_ownUser.id);
    if (own && own->name == g_ownUser.name)
        return;
    // Seam: the friends work adds the own member card's owner through the card-owner
    // path (naming rule, save to the server); the entry itself is what the friends'
    // card queries need.
    FriendEntry& f = own ? *own : FreeFriendEntry();
    f = FriendEntry();
    f.id = g_ownUser.id;
    f.name = g_ownUser.name;
    f.homeServer = g_ownUser.homeServer;
    f.kind = g_strCurrentGroupName;
    f.marks = "好友";
    f.state = 1;
    SaveFriendList();
    m_strFriendFilter = "3**";
    FillFriendList("3**", 0, 18);
}

void CPropPageSearch::LoadFriendList()
{
    // Seam: reads the friend list text of the sign-in reply into the friend table
    // (66 entries, "]]"-closed records), with its two error boxes.
}

void CPropPageSearch::FillFriendList(const CString&, int start, int count)
{
    // Seam: the friends work brings the filter language and the page button's icons and
    // modes. Until then every friend not blacklisted is listed from start.
    CWaitCursor wait;
    m_bFriendBlink = 0;
    m_nFriendBlinkTicks = 0;
    m_lstFriends.DeleteAllItems();
    int seen = 0, rows = 0;
    for (const FriendEntry& f : g_friends) {
        if (f.id.IsEmpty() || IsBlacklistedEntry(f))
            continue;
        if (seen++ < start)
            continue;
        if (rows > count)
            break;
        m_lstFriends.InsertItem(rows++, f.name, f.state);
    }
    m_nFriendPageStart = start;
    UpdateData(FALSE);
}

void CPropPageSearch::SaveFriendList()
{
    // Seam: sends "save_my_friends_____" with the group list and the stored friends to
    // the server.
}

void CPropPageSearch::ShowFriendMenu()
{
    // Seam: opens friend menu 289 at the last click point.
}

void CPropPageSearch::OnClickFriendList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Seam: the friends work takes the clicked friend first; the menu follows 4 ticks on.
    m_bFriendMenuPending = 1;
    m_nFriendMenuTicks = 0;
}

void CPropPageSearch::OnDblClickFriendList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    m_bFriendMenuPending = 0;
    m_nFriendMenuTicks = 0;
    // Seam: the double click opens a chat with the friend.
}

void CPropPageSearch::OnRClickFriendList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Seam: the friend list's own right-click menu.
}

void CPropPageSearch::OnButtonFriendPage()
{
    // Seam: the friend list's next or previous page, then the friends' presence.
}
