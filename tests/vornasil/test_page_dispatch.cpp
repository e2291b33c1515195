// The page's dispatcher: who may send each code, and codes that are almost right.
#include <gtest/gtest.h>

#include "page_fixture.h"

namespace {

using vtest::PageAloneTest;

// A page that records which handler family took a datagram.
class RoutedPage : public vtest::ProbePage {
public:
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
        routed = new RoutedPage;
        page.reset(routed);
        ASSERT_TRUE(page->Create(IDD_PAGE_SEARCH, nullptr));
        page->KillTimer(1);
        g_ownUser.ownIp = "127.0.0.9";
    }
    bool Taken(const char* code, const char* payload, const char* from)
    {
        size_t before = routed->taken.size();
        page->DispatchDatagram(code, payload, 4000, from);
        return routed->taken.size() > before;
    }
    RoutedPage* routed = nullptr;
};

TEST_F(DispatchTest, EachCodeHasItsSenderRule)
{
    struct Case {
        const char* code;
        const char* payload;
        const char* from;
        bool taken;
    } cases[] = {
        {"plimb_new_record____", "100001-1", "127.0.0.9", true},
        {"plimb_new_record____", "100001-1", "127.0.0.10", false},
        {"search_good_talk____", "000123~@100001~@b~@", "127.0.0.10", false},
        {"search_good_i_am_ok_", "000123~@100001~@90~@", "127.0.0.10", true},
        {"search_good_i_am_ok_", "0001234~@100001~@90~@", "127.0.0.10", false},
        {"search_good_get_mem_", "100001~@000123~@90~@", "127.0.0.10", true},
        {"search_good_get_mem_", "000123~@100001~@90~@", "127.0.0.10", false},
        {"pondreloLW_get_time_", "3", "127.0.0.10", true},
        {"find_use_member_____", "x]]y]]z]]", "127.0.0.10", true},
        {"vrm_card_edit_chg___", "a]b", "127.0.0.10", true},
        // A trailing underscore or a letter's case away from a code is no code.
        {"plimb_new_record___", "100001-1", "127.0.0.9", false},
        {"Plimb_new_record____", "100001-1", "127.0.0.9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Taken(c.code, c.payload, c.from), c.taken) << c.code << " " << c.payload << " from " << c.from;
}

TEST_F(DispatchTest, SearchAnswersCountOnlyFromTheServer)
{
    // A test that ran without the hosts entry may have left the hub's lookup empty for a
    // few seconds.
    ASSERT_TRUE(platform::RunUntil([&] { return IsServerAddress(serverAddress.c_str()) != FALSE; }, 7000));
    const CString server = serverAddress.c_str();
    std::string answer = vtest::SearchAnswer("00", {"100001-1"}).substr(20);
    page->DispatchDatagram("PS_had_get_data__ok_", CString(answer), 83, "127.0.0.9");
    EXPECT_EQ(page->m_lstCards.GetItemCount(), 0);
    page->DispatchDatagram("PS_had_get_data__ok_", CString(answer), 83, server);
    EXPECT_EQ(page->m_lstCards.GetItemCount(), 1);
    page->DispatchDatagram("DataBase_End_find___", "", 83, "127.0.0.9");
    EXPECT_EQ(page->m_lstCards.GetItemCount(), 1);
    page->DispatchDatagram("DataBase_End_find___", "", 83, server);
    EXPECT_EQ(page->m_lstCards.GetItemCount(), 0);
}

TEST_F(DispatchTest, CategoryDescriptionHandsTheNameToTheViewer)
{
    vtest::ScopedEnv scope("VORNASIL_SCOPE", "pagedispatch" + std::to_string(getpid()));
    for (UINT button : {(UINT)IDC_CAT_GAMES, (UINT)IDC_CAT_NAMECARDS}) {
        page->m_nMenuButtonId = (int)button;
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
