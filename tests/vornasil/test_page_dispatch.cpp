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
    void HandleCardCentreRequest(const CString& c, const CString&, UINT, const CString&) override { taken.push_back(c.str()); }
    void HandleTransferRelay(const CString& c, const CString&, UINT, const CString&) override { taken.push_back(c.str()); }
    void HandleLeaveWordCode(const CString& c, const CString&, UINT, const CString&) override { taken.push_back(c.str()); }
    void HandleMemberSearch(const CString& c, const CString&, UINT, const CString&) override { taken.push_back(c.str()); }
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
    bool Taken(const char* code, const char* payload, const char* from)
    {
        size_t before = routed->taken.size();
        page->DispatchDatagram(code, payload, 4000, from);
        return routed->taken.size() > before;
    }
    RoutedPage* routed = nullptr;
};

TEST_F(DispatchTest, CodesGoToTheirHandlerComparedWhole)
{
    // Who sent them the hub has checked; the page only routes.
    struct Case {
        const char* code;
        bool taken;
    } cases[] = {
        {"plimb_new_record____", true},
        {"search_good_i_am_ok_", true},
        {"pondreloLW_get_time_", true},
        {"find_use_member_____", true},
        {"vrm_card_edit_chg___", true},
        // A trailing underscore or a letter's case away from a code is no code.
        {"plimb_new_record___", false},
        {"Plimb_new_record____", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Taken(c.code, "000123~@100001~@90~@", "127.0.0.10"), c.taken) << c.code;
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
