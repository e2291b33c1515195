// The page's dispatcher: the handler each code goes to, and codes that are almost right.
#include <gtest/gtest.h>

#include "page_fixture.h"
#include "afxprocscan.h"

namespace {

using vtest::PageAloneTest;

// A page that records which of its handlers took a datagram.
class RoutedPage : public vtest::ProbePage {
public:
    using ProbePage::ProbePage;
    std::vector<std::string> taken;
    void HandleAddFriendRequest(const CString& c, const CString&, UINT, const CString&) override
    {
        taken.push_back("friend " + c.str());
    }
    void HandleMemberSearch(const CString& c, const CString&, UINT, const CString&) override
    {
        taken.push_back("search " + c.str());
    }
};

class DispatchTest : public PageAloneTest {
protected:
    void SetUp() override
    {
        PageAloneTest::SetUp();
        page.reset();
        routed = new RoutedPage(session);
        page.reset(routed);
        ASSERT_TRUE(page->Create(IDD_PAGE_SEARCH, nullptr));
        page->KillTimer(1);
        EditMember([&](OwnUserRecord& u) { u.ownIp = "127.0.0.9"; });
    }
    RoutedPage* routed = nullptr;
};

TEST_F(DispatchTest, CodesGoToTheirHandlerComparedWhole)
{
    // Who sent them the hub has checked; the row of each code names the handler.
    struct Case {
        const char* code;
        const char* taken; // what the page recorded, "" for nothing
        bool routed;       // whether a route of the page's takes the code
    } cases[] = {
        {"find_use_member_____", "search find_use_member_____", true},
        {"talk_add_friends____", "friend talk_add_friends____", true},
        // A trailing underscore or a letter's case away from a code is no code.
        {"find_use_member____", "", false},
        {"Find_use_member_____", "", false},
        // The main window's code is not the page's.
        {"short_cent_Cancel___", "", false},
    };
    for (const Case& c : cases) {
        routed->taken.clear();
        EXPECT_EQ(vtest::DeliverToPage(*page, c.code, "", 4000, "127.0.0.9"), c.routed) << c.code;
        EXPECT_EQ(routed->taken.empty() ? std::string() : routed->taken.back(), c.taken) << c.code;
    }
}

TEST_F(DispatchTest, CategoryDescriptionHandsTheNameToTheViewer)
{
    vtest::ScopedEnv scope("VORNASIL_SCOPE", "pagedispatch" + std::to_string(platform::CurrentProcessId()));
    for (UINT button : {(UINT)IDC_CAT_GAMES, (UINT)IDC_CAT_NAMECARDS}) {
        page->AimMenuAt((int)button, page->MenuKey());
        page->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_CATEGORY_INFO, 0), 0);
    }
    CString text;
    HANDLE keep = nullptr;
    ASSERT_EQ(ReadHandOverMapping("belmuthe", text, keep), HandOverResult::Done);
    CloseHandle(keep);
    EXPECT_EQ(text, CString("个人名片"));
    ASSERT_EQ(desk.launches.size(), 2u);
    EXPECT_EQ(desk.launches[1].program.substr(desk.launches[1].program.size() - 12), "Belmuthe.exe");
}

} // namespace
