// The page's start and its navigation: button looks and the highlight, the group
// selector and buttons, the online-only switch, Enter and Escape.
#include <gtest/gtest.h>

#include <algorithm>

#include "page_fixture.h"

namespace {

using vtest::PageAloneTest;

// Looks the tests compare against: magenta for the highlighted button, blue for a group or
// category the member may publish in, mid blue for the others, red on hover over a marked one, and
// black for a view button not highlighted.
constexpr COLORREF kMidBlue = RGB(49, 113, 198);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class NavigationTest : public PageAloneTest {
protected:
    CString Text(UINT id)
    {
        CString s;
        page->GetDlgItem((int)id)->GetWindowText(s);
        return s;
    }
    CFlatButton& Button(UINT id) { return *page->ButtonOf(id); }
    // The selector's entries, in byte order (the selector sorts them its own way).
    std::vector<CString> Selector()
    {
        std::vector<CString> entries;
        for (int i = 0; i < page->GroupSelector().GetCount(); i++) {
            CString e;
            page->GroupSelector().GetLBText(i, e);
            entries.push_back(e);
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    static std::vector<CString> Sorted(std::vector<CString> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }
    // Returns an empty string when nothing is selected, because GetCurSel is then negative.
    CString Selected()
    {
        CString e;
        int i = page->GroupSelector().GetCurSel();
        if (i >= 0)
            page->GroupSelector().GetLBText(i, e);
        return e;
    }
};

// Checks the dialog template's 56 items and its 485 by 327 size, the empty status, the captions,
// and that the blacklist and spare buttons start disabled.
TEST_F(NavigationTest, StartShowsEmptyStatusCaptionsAndRightsInTheLooks)
{
    const platform::DialogResource* t = platform::FindDialogResource(IDD_PAGE_SEARCH);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->items.size(), 56u);
    EXPECT_EQ(t->cx, 485);
    EXPECT_EQ(t->cy, 327);
    EXPECT_EQ(Status(), CString());
    EXPECT_EQ(Text(IDC_SEARCH), CString("搜 索"));
    EXPECT_EQ(Text(IDC_BALANCE), CString("250 K币"));
    EXPECT_EQ(Text(IDC_VIEW_TEMP_GROUP), CString("PlImb群组"));
    EXPECT_FALSE(page->GetDlgItem(IDC_BLACKLIST)->IsWindowEnabled());
    EXPECT_FALSE(page->GetDlgItem(IDC_SPARE_1172)->IsWindowEnabled());
    // The member may publish in 餐饮 but not in 旅游.
    EXPECT_EQ(Button(IDC_CAT_DINING).GetNormalTextColor(), kBlue);
    EXPECT_EQ(Button(IDC_CAT_TRAVEL).GetNormalTextColor(), kMidBlue);
    // After loading the groups no button shows the highlight, though group 7 holds it.
    EXPECT_EQ(page->Groups().NavIndex(), 7);
    // NavIndex 7 and NavButton point at group 7, yet its look is mid blue: loading the groups
    // leaves no highlight drawn.
    EXPECT_EQ(page->NavButton(), &Button(IDC_GROUP_7));
    EXPECT_EQ(Button(IDC_GROUP_7).GetNormalTextColor(), kMidBlue);
    // Group 1 is the member's publishing group, group 2 a read-only one, 3-7 are blank.
    EXPECT_EQ(Text(IDC_GROUP_1), CString("学习"));
    EXPECT_EQ(Button(IDC_GROUP_1).GetNormalTextColor(), kBlue);
    EXPECT_EQ(Button(IDC_GROUP_1).GetHoverTextColor(), kRed);
    EXPECT_EQ(Text(IDC_GROUP_2), CString("科技"));
    EXPECT_EQ(Button(IDC_GROUP_2).GetNormalTextColor(), kMidBlue);
    EXPECT_EQ(Text(IDC_GROUP_3), CString(""));
    EXPECT_FALSE(page->GetDlgItem(IDC_GROUP_3)->IsWindowEnabled());
    EXPECT_EQ(Selector(), Sorted({"--全部--", "学习", "科技"}));
    EXPECT_EQ(Selected(), CString("--全部--"));
    EXPECT_EQ(page->Groups().CategoryTable().Left(13), CString("企业100012]8]"));
}

// A list that a datagram brings, of no group: the leave words after the notifier's
// answer, the member cards the find program asked for. The highlighted button and the
// selector name that list, not the view shown before.
TEST_F(NavigationTest, AListOfNoGroupIsNamedByTheHighlightAndTheSelector)
{
    EditMember([&](OwnUserRecord& u) { u.ownIp = "127.0.0.9"; });
    struct Case {
        const char* what;
        const char* code;
        const char* payload;
        UINT highlighted; // 0: none
    } cases[] = {
        {"the notifier's interval lists the new leave words", "pondreloLW_get_time_", "30", IDC_VIEW_MESSAGES},
        {"the find program's member search", "find_use_member_____", "]]000123]]]]", 0},
    };
    // Each case first highlights "我的信息", then delivers the datagram and expects exactly one new
    // query. It also expects "我的信息" back in black, only the case's view button in magenta (none
    // for the member search), and the selector back on "--全部--".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(IDC_VIEW_MINE);
        ASSERT_EQ(Selected(), CString("我的信息"));
        ASSERT_EQ(Button(IDC_VIEW_MINE).GetNormalTextColor(), kMagenta);
        const int queries = page->QueriesStarted();
        vtest::DeliverToPage(*page, c.code, c.payload, 4000, "127.0.0.9");
        EXPECT_EQ(page->QueriesStarted(), queries + 1);
        EXPECT_EQ(Button(IDC_VIEW_MINE).GetNormalTextColor(), kBlack);
        for (UINT view : {IDC_VIEW_FRIENDS, IDC_VIEW_COLLECTED, IDC_VIEW_MESSAGES, IDC_VIEW_NEWEST}) {
            EXPECT_EQ(Button(view).GetNormalTextColor(), view == c.highlighted ? kMagenta : kBlack) << view;
        }
        EXPECT_EQ(Selected(), CString("--全部--"));
    }
}

TEST_F(NavigationTest, HighlightMovesBetweenCategoryAndViewButtons)
{
    // A category click highlights the button, makes its key "餐饮100003" the selector's extra entry,
    // and selects it by name.
    Click(IDC_CAT_DINING);
    EXPECT_EQ(Button(IDC_CAT_DINING).GetNormalTextColor(), kMagenta);
    EXPECT_EQ(page->Groups().ExtraEntryKey(), CString("餐饮100003"));
    EXPECT_EQ(Selected(), CString("餐饮"));

    Click(IDC_CAT_TRAVEL);
    // The marked category loses the highlight to its marked look, red on hover.
    EXPECT_EQ(Button(IDC_CAT_DINING).GetNormalTextColor(), kBlue);
    EXPECT_EQ(Button(IDC_CAT_DINING).GetHoverTextColor(), kRed);
    Click(IDC_VIEW_NEWEST);
    EXPECT_EQ(Button(IDC_CAT_TRAVEL).GetNormalTextColor(), kMidBlue);
    EXPECT_EQ(Button(IDC_VIEW_NEWEST).GetNormalTextColor(), kMagenta);
    Click(IDC_VIEW_MESSAGES);
    EXPECT_EQ(Button(IDC_VIEW_NEWEST).GetNormalTextColor(), kBlack);
    // The message view sets NavIndex to kNavMessageCards.
    EXPECT_EQ(page->Groups().NavIndex(), kNavMessageCards);

    // Mode 3 changes nothing.
    page->SetNavButtonLook(&Button(IDC_VIEW_MESSAGES), 3);
    // Mode 3 leaves the current magenta look as it was.
    EXPECT_EQ(Button(IDC_VIEW_MESSAGES).GetNormalTextColor(), kMagenta);
}

TEST_F(NavigationTest, SelectorHoldsOneExtraEntryForCategoriesAndPseudoGroups)
{
    // Clicking the same button twice adds no second entry. The extra entry is replaced, not added
    // to, so 影视 gives way to "好友信息" and only one extra entry remains. Here the friend filter lists
    // only 000123.
    Click(IDC_CAT_FILMS);
    Click(IDC_CAT_FILMS);
    Click(IDC_VIEW_FRIENDS);
    Click(IDC_VIEW_FRIENDS);
    EXPECT_EQ(Selector(), Sorted({"--全部--", "好友信息", "学习", "科技"}));
    EXPECT_EQ(Selected(), CString("好友信息"));
    EXPECT_EQ(page->SelectorGroupKey(), CString("好友信息"));
    EXPECT_EQ(page->QueryWhere(), CString("([psID] like '000123-%' ) and [psattrib1] like '/%' and "
                                             "[psconfigure] not like '团队成员——我是%' "));

    // A group button selects its group by name and highlights itself.
    Click(IDC_GROUP_2);
    // The selector shows the group's name, while SelectorGroupKey carries the name plus its key
    // digits. The WHERE clause is built from that key.
    EXPECT_EQ(Selected(), CString("科技"));
    EXPECT_EQ(page->SelectorGroupKey(), CString("科技000789"));
    EXPECT_EQ(Button(IDC_GROUP_2).GetNormalTextColor(), kMagenta);
    EXPECT_EQ(page->QueryWhere(),
              CString("[psattrib1] = '/科技000789/' and [psstreet] = '科技000789' and [tradeway] = '答疑'"));
}

TEST_F(NavigationTest, HelpAndTemporaryGroupsBecomeTheExtraEntry)
{
    // The help group becomes the extra entry, keyed "PlImb群组000003", and the temporary-group view
    // keeps it selected.
    Click(IDC_HELP_GROUP);
    EXPECT_EQ(Selected(), CString("PlImb群组"));
    EXPECT_EQ(page->SelectorGroupKey(), CString("PlImb群组000003"));
    Click(IDC_VIEW_TEMP_GROUP);
    EXPECT_EQ(page->Groups().NavIndex(), kNavTempGroup);
    EXPECT_EQ(Selected(), CString("PlImb群组"));

    // Collecting the temporary group makes it a read-only group of the list.
    page->CollectTempGroup();
    // Collecting appends the entry with the same trailing 3 as the read-only 科技 entry and shows it
    // on group button 3. Collecting again leaves the list unchanged, with no duplicate.
    EXPECT_EQ(Member().groupList, CString("]]学习0004562]科技0007893]PlImb群组0000033]]"));
    EXPECT_EQ(Text(IDC_GROUP_3), CString("PlImb群组"));
    page->CollectTempGroup();
    EXPECT_EQ(Member().groupList, CString("]]学习0004562]科技0007893]PlImb群组0000033]]"));
}

TEST_F(NavigationTest, DeletingAGroupAsksAndKeepsTheOthersInOrder)
{
    // The menu is aimed at 学习. IDCANCEL keeps the list; IDOK removes 学习, and 科技 moves up to button
    // 1. The second box's text names the group being deleted.
    page->AimMenuAt(page->MenuButtonId(), "学习");
    desk.QueueAnswer(IDCANCEL);
    page->DeleteGroup();
    EXPECT_EQ(Member().groupList, CString("]]学习0004562]科技0007893]]"));
    desk.QueueAnswer(IDOK);
    page->AimMenuAt(page->MenuButtonId(), "学习");
    page->DeleteGroup();
    EXPECT_EQ(Member().groupList, CString("]]科技0007893]]"));
    EXPECT_EQ(Text(IDC_GROUP_1), CString("科技"));
    ASSERT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_EQ(desk.messageBoxes[1].text, vtest::Utf8("提示：真的确定要删除[学习]群组？"));
}

TEST_F(NavigationTest, RepeatedGroupNameIsReportedAndLeftOut)
{
    // The second 学习 entry is reported in one box and left out, so the selector has one 学习 and
    // button 2 stays empty.
    EditMember([&](OwnUserRecord& u) { u.groupList = "]]学习0004562]学习0009993]]"; });
    desk.QueueAnswer(IDOK);
    page->LoadGroups();
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, vtest::Utf8("提示：学习群组重复错误！"));
    EXPECT_EQ(Selector(), Sorted({"--全部--", "学习"}));
    EXPECT_EQ(Text(IDC_GROUP_2), CString(""));
}

TEST_F(NavigationTest, OnlineSwitchTogglesTheScopeOfTheNextQueryOnly)
{
    // The switch affects only queries started after it. The shown list's WHERE keeps its
    // "[online]" prefix until the next category click builds a new one.
    Click(IDC_ONLINE_ONLY);
    EXPECT_TRUE(page->IsOnlineOnly());
    Click(IDC_CAT_GAMES);
    const CString online = "[online] = '是' and ";
    EXPECT_EQ(page->QueryWhere().Left(online.GetLength()), online);
    Click(IDC_ONLINE_ONLY);
    EXPECT_FALSE(page->IsOnlineOnly());
    EXPECT_EQ(page->QueryWhere().Left(online.GetLength()), online); // the shown list keeps its scope
    Click(IDC_CAT_GAMES);
    EXPECT_NE(page->QueryWhere().Left(online.GetLength()), online);
}

TEST_F(NavigationTest, EnterSearchesOnlyFromTheKeywordEditAndEscapeDoesNothing)
{
    // Key presses need the page to be the active window, hence the wait of up to 2000 ms.
    page->ShowWindow(SW_SHOW);
    page->SetForegroundWindow();
    ASSERT_TRUE(platform::RunUntil([&] { return CWnd::GetActiveWindow() == page.get(); }, 2000));
    ASSERT_TRUE(platform::SetControlText(&page->KeywordEdit(), "手机"));
    // Enter in the keyword edit starts a query whose WHERE begins with the keyword piece.
    ASSERT_TRUE(platform::PressKey(&page->KeywordEdit(), "enter"));
    platform::PumpEvents(20);
    const CString piece = "[psconfigure] like '%手机%' and ";
    EXPECT_EQ(page->QueryWhere().Left(piece.GetLength()), piece);

    const int queries = page->QueriesStarted();
    // Enter in the group selector and Escape in the keyword edit start no query, and Escape leaves
    // the page visible.
    ASSERT_TRUE(platform::PressKey(&page->GroupSelector(), "enter"));
    ASSERT_TRUE(platform::PressKey(&page->KeywordEdit(), "escape"));
    platform::PumpEvents(20);
    EXPECT_EQ(page->QueriesStarted(), queries);
    EXPECT_TRUE(page->IsWindowVisible());
}

TEST_F(NavigationTest, KeywordWithFieldMarksIsRefusedSilently)
{
    // A refused keyword starts no query.
    const int queries = page->QueriesStarted();
    // "~@" and "]]" are the payload's field marks; a keyword holding either starts no query and
    // shows no box.
    for (const char* word : {"a~@b", "x]]"}) {
        page->KeywordEdit().SetWindowText(word);
        Click(IDC_SEARCH);
        EXPECT_EQ(page->QueriesStarted(), queries) << word;
    }
    EXPECT_TRUE(desk.messageBoxes.empty());
}

} // namespace
