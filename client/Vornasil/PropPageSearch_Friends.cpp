// The friend table on the page: loading it from the sign-in, saving it with the group
// list, the friend list with its filter and paging, presence, the unread messages' blinking
// and the own entry. The rules live in FriendTable; the list's mouse and menus are in
// PropPageSearch_FriendMenus.cpp.
#include "PropPageSearch.h"

#include "CardTables.h"
#include "ChatText.h"
#include "CommandDatagram.h"
#include "FriendTable.h"
#include "Globals.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxmsgbox.h"

using namespace friendtable;

namespace {

// Bytes of a card row's short name that the presence answer reads and writes back.
constexpr int kPresenceNameBytes = 19;
// The rows of one page of the friend list.
constexpr int kFriendPageRows = 18;

// What the member is told when the friend text cannot be read whole; the table he then
// works with is never saved over the server's copy.
constexpr const char* kNotSavedNote = "\r\n\r\n本次登录对好友名单的更改不会保存。";
// What he is told when a change of his lists could not be sent.
constexpr const char* kListsNotSavedText = "提示：保存失败，本次更改没有保存到服务器。";

// The administrator's entry, which every sign-in looks for, cannot be renamed.
constexpr const char* kSystemEntryUnchangeable = "提示：系统记录，无法更改！";

// What he is told when the sign-in had to put its built-in lists in place of his: then
// neither list is saved.
constexpr const char* kBuiltInListsText =
    "提示：好友名单和群组列表读取出错！\r\n\r\n本次登录对好友名单和群组的更改不会保存。";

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

void CPropPageSearch::LoadFriendList()
{
    LoadStatus status = m_friends.Load(Member().friendListText, Member().id, Member().builtInLists);
    if (m_friends.TableLoaded())
        return;
    const char* cause = status == LoadStatus::Malformed ? "好友名单']]'数据 error！" : "好友太多5000 error！";
    CString text = m_friends.ListsKept() ? CString(cause) + kNotSavedNote : CString(kBuiltInListsText);
    MessageBox(m_hWnd, text, "提示信息", MB_OK | MB_ICONINFORMATION);
}

void CPropPageSearch::ShowListsNotSaved()
{
    MessageBox(m_hWnd, m_friends.ListsKept() ? kListsNotSavedText : kBuiltInListsText, "提示信息",
               MB_OK | MB_ICONINFORMATION);
}

bool CPropPageSearch::SaveListsOrTell()
{
    if (SaveFriendList())
        return true;
    TellListsNotSent();
    return false;
}

void CPropPageSearch::TellListsNotSent()
{
    // Without a socket nothing goes, and the member heard so when it could not be made.
    if (m_friends.ListsKept() && m_session.Link().IsOpen())
        ShowListsNotSaved();
}

void CPropPageSearch::ShowNotSent(const CString& why)
{
    if (!why.IsEmpty())
        MessageBoxOnce("not sent", m_hWnd, why, "提示信息", MB_OK | MB_ICONINFORMATION);
}

bool CPropPageSearch::SaveFriendList()
{
    // The built-in lists of a failed sign-in would replace the member's own for good.
    if (!m_friends.ListsKept())
        return false;
    CString text;
    if (m_friends.TableLoaded())
        text = Member().groupList + "]]" + m_friends.RecordsText();
    else
        // The server keeps the friends it sent; the groups are saved all the same.
        text = Member().groupList + Member().friendListText;
    return m_session.Link().StoreOnServer(kCodeSaveMyFriends + JoinFields({Member().id, text}), kServerPortStore);
}

void CPropPageSearch::FillFriendList(const CString& filter, int start, int count)
{
    CWaitCursor wait;
    m_lstFriends.DeleteAllItems();
    bool more = false;
    int rows = 0;
    for (const FriendRow& row : m_friends.Rows(filter, start, count, more)) {
        int image = row.image;
        if (row.blinking && m_ticker.FriendBlinkPhase())
            image++;
        m_lstFriends.InsertItem(rows++, row.name, image);
    }
    // A refill keeps the blinking going, in its rhythm, while any message is unread.
    if (m_friends.AnyUnread())
        m_ticker.KeepFriendBlinking();
    else
        m_ticker.StopFriendBlink();

    int turn = m_friends.ShowPage(start, more);
    m_btnFriendPage.EnableWindow(TRUE);
    if (turn == 1) {
        m_btnFriendPage.SetIcon(IDI_FRIEND_PAGE_FORWARD, IDI_FRIEND_PAGE_FORWARD);
    } else {
        m_btnFriendPage.SetIcon(IDI_FRIEND_PAGE_BACK, IDI_FRIEND_PAGE_BACK);
        if (turn == 3)
            m_btnFriendPage.EnableWindow(FALSE);
    }
    UpdateData(FALSE);
}

void CPropPageSearch::OnButtonFriendPage()
{
    if (m_friends.PageTurn() != 1 && m_friends.PageTurn() != 2)
        m_btnFriendPage.EnableWindow(FALSE);
    int start = m_friends.TurnPage(kFriendPageRows);
    FillFriendList(m_friends.Filter(), start, kFriendPageRows);
    QueryFriendsOnline();
}

bool CPropPageSearch::AddOrUpdateFriend(const CString& id, const CString& name, const CString& homeServer,
                                        const CString& kind, const CString& marks)
{
    if (!IsPlainMemberId(id))
        return false;
    CString stem = StoredName(name, id);
    CString server = CleanField(homeServer, kServerBytes);
    CString kindText = CleanField(kind, kKindBytes);
    CString marksText = CleanField(marks, kMarksBytes);
    const bool stranger = kindText == "man";

    int index = m_friends.Find(id);
    if (index < 0) {
        // A full table gives up a stored friend only when the member agrees.
        if (int out = m_friends.FriendPushedOutBy(stranger); out >= 0) {
            const CString outId = m_friends.Entry(out).id;
            std::weak_ptr<void> alive = LifeToken();
            int answer = MessageBox(m_hWnd, "好友名单已满，\r\n\r\n是否删除[" + m_friends.Entry(out).name + "]，增加新好友？",
                                    "提示信息", MB_OKCANCEL | MB_ICONINFORMATION);
            if (alive.expired() || answer != IDOK)
                return false;
            // The box ran the event loop: the member meanwhile listed, or another friend
            // in line to go, is left as he is.
            if (m_friends.Find(id) >= 0)
                return false;
            if (int now = m_friends.FriendPushedOutBy(stranger); now >= 0 && m_friends.Entry(now).id != outId)
                return false;
        }
        index = m_friends.PlaceNewMember(id, stem, server, kindText, marksText, stranger);
        if (index < 0)
            return false;
    } else {
        // The update would leave the list without the administrator's entry, and the next
        // sign-in without the member's lists.
        if (m_friends.RenameLosesAdministrator(index, stem)) {
            MessageBox(m_hWnd, kSystemEntryUnchangeable, "提示信息", MB_OK | MB_ICONINFORMATION);
            return false;
        }
        if (!m_friends.UpdatesQuietly()) {
            std::weak_ptr<void> alive = LifeToken();
            int answer = MessageBox(m_hWnd, "好友已经存在，\r\n\r\n是否更新？", "提示信息", MB_OKCANCEL | MB_ICONINFORMATION);
            if (alive.expired() || answer != IDOK)
                return false;
            // The box ran the event loop: the entry may have gone meanwhile.
            index = m_friends.Find(id);
            if (index < 0)
                return false;
        }
        m_friends.Update(index, stem, server, kindText, marksText);
    }
    // Only a table read whole is saved as it stands now. A stranger is never stored: his
    // arrival is no change of the member's to tell him about.
    bool sent = SaveFriendList();
    bool saved = sent && m_friends.TableLoaded();

    if (stranger) {
        ShowUnreadFrom(index);
    } else {
        m_friends.SetFilter("3**");
        FillFriendList("3**", 0, kFriendPageRows);
        QueryFriendsOnline();
        if (!sent)
            TellListsNotSent();
    }
    return saved;
}

void CPropPageSearch::MarkUserOnline(const CString& id, const CString& how, int starLevel)
{
    if (MarkFriendOnline(id))
        FillFriendList(m_friends.Filter(), m_friends.PageStart(), kFriendPageRows);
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
    return m_friends.MarkOnline(id) ? TRUE : FALSE;
}

void CPropPageSearch::QueryFriendsOnline()
{
    // Everyone counts as offline until the server's answer says otherwise; an unread
    // message stays unread.
    for (const CString& id : m_friends.ListedIds())
        AskIfOnline(id);
    m_friends.MarkAllOffline();
}

BOOL CPropPageSearch::IsBlacklisted(const CString& id)
{
    return m_friends.IsBlacklisted(id) ? TRUE : FALSE;
}

void CPropPageSearch::NoteIncomingMessage(const CString& senderId)
{
    int i = m_friends.Find(senderId);
    if (i < 0) {
        CString name = m_pHost ? m_pHost->MessageSenderName() : CString();
        CString address = m_pHost ? m_pHost->MessageSenderAddress() : CString();
        AddOrUpdateFriend(senderId, name, address, "man", "flash");
        return;
    }
    ShowUnreadFrom(i);
}

void CPropPageSearch::ShowUnreadFrom(int index)
{
    m_friends.MarkUnread(index);
    m_friends.SetFilter("11");
    FillFriendList("11", 0, kFriendPageRows);
    m_ticker.StartFriendBlink();
}

void CPropPageSearch::StopFriendBlink(const CString& id)
{
    int i = m_friends.Find(id);
    if (i < 0)
        return;
    m_friends.MarkRead(i);
    m_friends.SetFilter("3**");
    FillFriendList("3**", 0, kFriendPageRows);
}

void CPropPageSearch::AddSelfAsFriend()
{
    int own = m_friends.Find(Member().id);
    // The entry holds the name as the table stores it: cut to its stem, and numbered when
    // another listed name held it. Only a changed name renames it.
    if (own >= 0 && IsListedAs(m_friends.Entry(own).name, StoredName(Member().name, Member().id)))
        return;
    // The administrator's own entry keeps the name every sign-in looks for.
    if (own >= 0 && IsAdministratorEntry(m_friends.Entry(own)))
        return;
    if (own >= 0)
        m_friends.UpdateWithoutAsking();
    // The own member card becomes the selected card, as a card the member adds from.
    m_selected.Select({.psId = Member().id + "-0",
                       .subject = "团队成员——我是" + Member().name,
                       .classify = m_groups.ChosenGroupKey(),
                       .userSay = Member().homeServer});
    AddOrUpdateFriend(Member().id, m_selected.Card().subject.Mid(16), Member().homeServer,
                      m_groups.ChosenGroupKey(), "好友");
}
