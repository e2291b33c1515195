// The page's context menus: the buttons' menus (publish into a category or group, its
// description or publish right, notes, friends' cards, the temporary group) and the card
// list's menus, chosen by the kind of the selected card. The page owns every menu it
// opens, so the chosen command reaches the page's message map.
#include "PropPageSearch.h"

#include "CardMenus.h"
#include "CategoryTable.h"
#include "Globals.h"
#include "GroupList.h"
#include "OwnUser.h"
#include "afxmenu.h"

namespace {

// Opens sub-menu 0 of menuId at (x, y) with owner as its owner; false when there is none.
bool TrackMenu(UINT menuId, int x, int y, CWnd* owner)
{
    CMenu menu;
    if (!menuId || !menu.LoadMenu(menuId))
        return false;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return false;
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, owner);
    return true;
}

} // namespace

void CPropPageSearch::AimMenuAt(int buttonId, const CString& key)
{
    m_nMenuButtonId = buttonId;
    m_strMenuKey = key;
}

void CPropPageSearch::OnButtonRightClick(CFlatButton* button)
{
    if (!button || !button->m_hWnd)
        return;
    const UINT id = (UINT)button->GetDlgCtrlID();
    CString caption;
    button->GetWindowText(caption);
    UINT menuId = 0;
    bool groupButton = false;
    if (int index = CategoryIndexOfButton(id)) {
        bool right = Member().categoryRights[index - kFirstCategoryNavIndex] == '1';
        menuId = right ? IDR_MENU_CATEGORY : IDR_MENU_CATEGORY_APPLY;
    } else if (id == IDC_VIEW_COLLECTED) {
        menuId = IDR_MENU_NOTES;
    } else if (id == IDC_VIEW_FRIENDS) {
        menuId = IDR_MENU_FRIENDS_CARDS;
    } else if (id == IDC_VIEW_TEMP_GROUP) {
        menuId = IDR_MENU_TEMP_GROUP;
    } else {
        for (int k = 1; k <= kGroupButtonCount; k++)
            groupButton = groupButton || GroupButton(k).m_hWnd == button->m_hWnd;
        if (!groupButton)
            return;
        // The member publishes into a group whose entry, found by its whole name, gives
        // him the publisher's level.
        std::vector<GroupEntry> groups = ParseGroupList(Member().groupList);
        int i = FindGroupByName(groups, caption);
        menuId = i >= 0 && groups[(size_t)i].level == '2' ? IDR_MENU_GROUP_PUBLISHER : IDR_MENU_GROUP_READER;
    }
    CRect rc;
    button->GetWindowRect(rc);
    AimMenuAt((int)id, caption);
    // The button loses its hover look before the menu covers it: a move with the left
    // button held to a point outside it, which keeps its capture.
    CPoint outside(-1, -1);
    button->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(outside.x, outside.y));
    if (groupButton)
        m_bButtonHoverArmed = false;
    TrackMenu(menuId, rc.left, rc.bottom + 1, this);
}

void CPropPageSearch::OnListRightClick(CLbCtrl* list)
{
    // The list selected the row under the mouse (and the page its card) before it
    // reported the click. Only the card list, whose first column is headed "操作", has
    // these menus; the friend list's are its own.
    if (!list || list->GetItemCount() == 0 || list->GetSelectedCount() == 0)
        return;
    char header[30] = {};
    LVCOLUMN column;
    column.mask = LVCF_TEXT;
    column.pszText = header;
    column.cchTextMax = (int)sizeof(header);
    if (!list->GetColumn(0, &column) || CString(header) != "操作")
        return;
    POSITION pos = list->GetFirstSelectedItemPosition();
    int row = pos ? list->GetNextSelectedItem(pos) : -1;
    if (row < 0)
        return;
    CardMenuFacts card;
    card.subject = list->GetItemText(row, 1);
    card.body = list->GetItemText(row, 3);
    card.psId = list->GetItemText(row, 8);
    card.classify = list->GetItemText(row, 9);
    card.ownId = Member().id;
    card.topListHigh = Member().memberAttributes[kAttrTopListHigh];
    TrackMenu(ListMenuFor(card), m_nPopupX, m_nPopupY, this);
}

void CPropPageSearch::ShowCardMenu()
{
    const carddetails::CardFields& selected = m_selected.Card();
    CardMenuFacts card;
    card.subject = selected.subject;
    card.body = selected.content;
    card.psId = selected.psId;
    card.classify = selected.classify;
    card.ownId = Member().id;
    card.topListHigh = Member().memberAttributes[kAttrTopListHigh];
    TrackMenu(CardMenuFor(card), m_nPopupX, m_nPopupY, this);
}

// The card-menu commands.

void CPropPageSearch::OnMenuOpenLink()
{
    OpenCardLink();
}

void CPropPageSearch::OnMenuCardDetails()
{
    ShowCardDetails("0");
}

void CPropPageSearch::OnMenuCollectCard()
{
    CollectSelectedCard();
}

void CPropPageSearch::OnMenuLeaveMessage()
{
    m_leaveWords.LeaveMessageOnCard();
}

void CPropPageSearch::OnMenuPostComment()
{
    m_leaveWords.PostShortComment();
}

void CPropPageSearch::OnMenuReplyLeaveWord()
{
    m_leaveWords.ReplyToLeaveWord();
}

void CPropPageSearch::OnMenuSameTopicLeaveWords()
{
    QuerySameTopicLeaveWords();
}

void CPropPageSearch::OnMenuNewLeaveWords()
{
    QueryNewLeaveWords();
}

void CPropPageSearch::OnMenuReadLeaveWords()
{
    QueryReadLeaveWords();
}

void CPropPageSearch::OnMenuMyNotesCards()
{
    QueryMyNotesCards();
}

void CPropPageSearch::OnMenuMySiteCards()
{
    QueryMySiteCards();
}
