// The page's bitmap buttons: which control gets which look, icon and tooltip, and the
// looks that move with the navigation highlight.
#include "PropPageSearch.h"

#include "CategoryTable.h"
#include "OwnUser.h"

namespace {

constexpr COLORREF kPaleBlue = RGB(214, 231, 255);
constexpr COLORREF kMidBlue = RGB(49, 113, 198);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kCyan = RGB(0, 231, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Idle background, idle caption, hover background, hover caption.
struct Look {
    COLORREF normalBack, normalText, hoverBack, hoverText;
};
const Look kToolLook{kPaleBlue, kBlack, kPaleBlue, kBlue};          // 3
const Look kGroupLook{kPaleBlue, kMidBlue, kWhite, kBlue};          // 4, and 5
const Look kPublishCategoryLook{kPaleBlue, kBlue, kWhite, kBlue};   // 6
const Look kViewLook{kWhite, kBlack, kWhite, kBlue};                // 7
const Look kMarkedLook{kPaleBlue, kBlue, kWhite, kRed};             // plain look with a mark, and mode 2
const Look kHighlightLook{kWhite, kMagenta, kWhite, kRed};          // mode 1
const Look kChannelLook{kPaleBlue, kMagenta, kCyan, kBlue};         // 1134 and 1179

// Apply sets all four colours, so a later call fully replaces an earlier one; SetUpButton and
// SetNavButtonLook rely on this when they layer looks.
void Apply(CFlatButton& b, const Look& look)
{
    b.SetNormalBackColor(look.normalBack, 0);
    b.SetNormalTextColor(look.normalText, 0);
    b.SetHoverBackColor(look.hoverBack, 0);
    b.SetHoverTextColor(look.hoverText, 0);
}

const UINT kGroupButtonIds[kGroupButtonCount] = {IDC_GROUP_1, IDC_GROUP_2, IDC_GROUP_3, IDC_GROUP_4,
                                                 IDC_GROUP_5, IDC_GROUP_6, IDC_GROUP_7};

} // namespace

// SetUpButton subclasses the dialog control into the CFlatButton, so it must run once the dialog's
// controls exist. Every button points at the same m_bButtonHoverArmed flag. The tool look is
// applied first, then overridden: 4 or 5 give the group look, 6 the publish-category look and 7
// the view look. Any other value, such as 3, keeps the tool look.
void CPropPageSearch::SetUpButton(CFlatButton& button, UINT nId, int look)
{
    button.SubclassDlgItem(nId, this);
    button.SetOwnerPage(this);
    button.SetHoverSwitch(&m_bButtonHoverArmed);
    Apply(button, kToolLook);
    if (look == 4 || look == 5)
        Apply(button, kGroupLook);
    else if (look == 6)
        Apply(button, kPublishCategoryLook);
    else if (look == 7)
        Apply(button, kViewLook);
}

void CPropPageSearch::SetUpButtons()
{
    auto tip = [](CFlatButton& b, const char* text) {
        CString t = text;
        b.SetTooltipText(&t, TRUE);
    };
    SetUpButton(m_btnOnlineOnly, IDC_ONLINE_ONLY, 3);
    m_btnOnlineOnly.SetIcon(IDI_SEARCH_ALL, IDI_SEARCH_ALL);
    tip(m_btnOnlineOnly, "搜索范围[全部]或[在线]");
    SetUpButton(m_btnBlacklist, IDC_BLACKLIST, 3);
    tip(m_btnBlacklist, "显示[黑]名单");
    SetUpButton(m_btnFind, IDC_FIND, 3);
    m_btnFind.SetIcon(IDI_FIND, IDI_FIND);
    tip(m_btnFind, "查找[在线用户]");
    SetUpButton(m_btnFriendPage, IDC_FRIEND_PAGE, 3);
    m_btnFriendPage.SetIcon(IDI_FRIEND_PAGE_FORWARD, IDI_FRIEND_PAGE_FORWARD);
    tip(m_btnFriendPage, "好友名单翻页");
    SetUpButton(m_btnBalance, IDC_BALANCE, 3);
    tip(m_btnBalance, "显示当天收支情况");

    // Group buttons are numbered from 1, so button k takes the control id at kGroupButtonIds[k -
    // 1]; all of them get look 4.
    for (int k = 1; k <= kGroupButtonCount; k++)
        SetUpButton(GroupButton(k), kGroupButtonIds[k - 1], 4);
    // The category right is read once, here; a right granted later shows through the
    // navigation looks.
    for (const CategoryRow& row : kCategoryTable) {
        // categoryRights is read as one character per category, indexed by the row's navigation
        // index minus kFirstCategoryNavIndex; the row at kFirstCategoryNavIndex reads character 0.
        // Only '1' counts as a right and gives look 6; any other character gives look 5, which
        // shares the group look.
        bool right = Member().categoryRights[row.index - kFirstCategoryNavIndex] == '1';
        SetUpButton(m_btnCategories[row.index - kFirstCategoryNavIndex], CategoryButtonOfIndex(row.index),
                    right ? 6 : 5);
    }

    SetUpButton(m_btnFriendsInfo, IDC_VIEW_FRIENDS, 7);
    tip(m_btnFriendsInfo, "好友发布的信息");
    SetUpButton(m_btnMyInfo, IDC_VIEW_MINE, 7);
    tip(m_btnMyInfo, "您发布的信息");
    SetUpButton(m_btnCollected, IDC_VIEW_COLLECTED, 7);
    tip(m_btnCollected, "您收藏的信息卡");
    SetUpButton(m_btnMessages, IDC_VIEW_MESSAGES, 7);
    tip(m_btnMessages, "您收到的所有留言卡");
    SetUpButton(m_btnNewest, IDC_VIEW_NEWEST, 7);
    m_btnNewest.SetIcon(IDI_NEWEST, IDI_NEWEST);
    tip(m_btnNewest, "最新发布的信息卡");
    SetUpButton(m_btnTempGroup, IDC_VIEW_TEMP_GROUP, 7);
    tip(m_btnTempGroup, "推荐、临时的群组，可直接收藏");
    // The temporary-group button's caption is the display name of the member's temp group key as
    // read at set-up.
    m_btnTempGroup.SetWindowText(CategoryDisplayName(Member().tempGroupKey));
    SetUpButton(m_btnMostClicked, IDC_VIEW_MOST_CLICKED, 7);
    m_btnMostClicked.SetIcon(IDI_MOST_CLICKED, IDI_MOST_CLICKED);
    tip(m_btnMostClicked, "点击率最高的信息卡");
    SetUpButton(m_btnTempGroupSpare, IDC_TEMP_GROUP_SPARE, 7);
    m_btnTempGroupSpare.SetIcon(IDI_TEMP_GROUP, IDI_TEMP_GROUP);
    SetUpButton(m_btnHelpGroup, IDC_HELP_GROUP, 3);
    tip(m_btnHelpGroup, "搜索信息");
    SetUpButton(m_btnSearch, IDC_SEARCH, 3);
    tip(m_btnSearch, "搜索信息");
    SetUpButton(m_btnSpare1172, IDC_SPARE_1172, 3);
    SetUpButton(m_btnNextPage, IDC_NEXT_PAGE, 3);
    m_btnNextPage.SetIcon(IDI_NEXT_PAGE, IDI_NEXT_PAGE);
    // This tooltip comes from a string resource instead of a literal passed through the tip
    // helper.
    m_btnNextPage.SetTooltipText(IDS_NEXT_PAGE_TIP, TRUE);

    // The two buttons the data exchange attached.
    Apply(m_btnNews, kChannelLook);
    m_btnNews.SetIcon(IDI_NEWS, IDI_NEWS);
    tip(m_btnNews, "新闻娱乐频道");
    // These two controls are not subclassed or given the tool look here. They get the channel look
    // directly, and the owner page and shared hover flag are set by hand.
    m_btnNews.SetOwnerPage(this);
    m_btnNews.SetHoverSwitch(&m_bButtonHoverArmed);
    Apply(m_btnSystem, kChannelLook);
    m_btnSystem.SetIcon(IDI_SYSTEM_MENU, IDI_SYSTEM_MENU);
    tip(m_btnSystem, "系统菜单");
    m_btnSystem.SetOwnerPage(this);
    m_btnSystem.SetHoverSwitch(&m_bButtonHoverArmed);
}

// Mode 0 restores a plain look, 1 highlights and 2 marks. A null button or a mode outside 0 to 2
// changes nothing.
void CPropPageSearch::SetNavButtonLook(CFlatButton* button, int mode)
{
    if (!button || mode < 0 || mode > 2)
        return;
    if (mode == 1) {
        Apply(*button, kHighlightLook);
    } else if (mode == 2) {
        Apply(*button, kMarkedLook);
    } else {
        // The plain look follows the index the highlight leaves, not the button.
        GroupPanel::PlainLook look = m_groups.PlainLookHere();
        if (look == GroupPanel::PlainLook::View)
            Apply(*button, kViewLook);
        else if (look == GroupPanel::PlainLook::Group)
            Apply(*button, kGroupLook);
        else
            Apply(*button, kMarkedLook);
    }
    // Colours reach the screen only for a created window. The caption is written back unchanged
    // and the button invalidated with erase, so it repaints in the new look.
    if (button->m_hWnd) {
        CString caption;
        button->GetWindowText(caption);
        button->SetWindowText(caption);
        button->Invalidate(TRUE);
    }
}

// MoveNavHighlight needs its steps in this order. The old button is returned to its plain look
// before MoveNav, because mode 0 reads the look at the index being left. The new button is then
// highlighted and remembered. If m_pNavButton is still null, the first call is ignored.
void CPropPageSearch::MoveNavHighlight(CFlatButton* button, int index)
{
    SetNavButtonLook(m_pNavButton, 0);
    m_groups.MoveNav(index);
    SetNavButtonLook(button, 1);
    m_pNavButton = button;
}

// ButtonOf tries the group ids first, then the category buttons, then the other controls.
// CategoryIndexOfButton returning 0 is taken as "not a category". An id matching none of them
// yields nullptr, so callers must check the result.
CFlatButton* CPropPageSearch::ButtonOf(UINT nId)
{
    for (int k = 1; k <= kGroupButtonCount; k++)
        if (kGroupButtonIds[k - 1] == nId)
            return &GroupButton(k);
    // A nonzero index is mapped to its button by subtracting kFirstCategoryNavIndex, the same
    // offset SetUpButtons uses.
    if (int index = CategoryIndexOfButton(nId))
        return &m_btnCategories[index - kFirstCategoryNavIndex];
    struct Entry {
        UINT id;
        CFlatButton* button;
    };
    const Entry others[] = {
        {IDC_ONLINE_ONLY, &m_btnOnlineOnly}, {IDC_BLACKLIST, &m_btnBlacklist},     {IDC_FIND, &m_btnFind},
        {IDC_FRIEND_PAGE, &m_btnFriendPage}, {IDC_BALANCE, &m_btnBalance},         {IDC_VIEW_FRIENDS, &m_btnFriendsInfo},
        {IDC_VIEW_MINE, &m_btnMyInfo},       {IDC_VIEW_COLLECTED, &m_btnCollected}, {IDC_VIEW_MESSAGES, &m_btnMessages},
        {IDC_VIEW_NEWEST, &m_btnNewest},     {IDC_VIEW_TEMP_GROUP, &m_btnTempGroup}, {IDC_VIEW_MOST_CLICKED, &m_btnMostClicked},
        {IDC_TEMP_GROUP_SPARE, &m_btnTempGroupSpare}, {IDC_HELP_GROUP, &m_btnHelpGroup}, {IDC_SEARCH, &m_btnSearch},
        {IDC_SPARE_1172, &m_btnSpare1172},   {IDC_NEXT_PAGE, &m_btnNextPage},      {IDC_NEWS, &m_btnNews},
        {IDC_SYSTEM_MENU, &m_btnSystem},
    };
    for (const Entry& e : others)
        if (e.id == nId)
            return e.button;
    return nullptr;
}
