// The card search as a member does it: the main client signed in against the stand-in
// service, a category button, the keyword search and the next-page button driven through
// the drive socket, and the card list read back from the drive's dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Harness.h"
#include "afxstr.h"

namespace {

using harness::Request;
using harness::Utf8;
using platform::json::Value;

const char kMember[] = "100001";
constexpr int kPage = 103;

class PageSearchProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine = h.NewMachineAddress();
        h.PrepareMemberMachine(machine, kMember);
        ASSERT_TRUE(h.StartStandin({machine + "=" + kMember}));
        pid = h.Start("Vornasil", machine);
        ASSERT_NE(pid, 0);
        ASSERT_TRUE(harness::WaitFor([&] { return !Control(IDC_STATUS).IsNull(); }, 10000)) << Dump().Dump();
        ASSERT_TRUE(harness::WaitFor([&] { return Count("Ipadd_Login_Change__") >= 2; }, 10000));
        // The page starts by listing the member's own cards; the queries counted here are
        // the ones after it.
        ASSERT_TRUE(harness::WaitFor([&] { return Count("PS_get_data_Tel_Ip__") >= 1; }, 10000));
        startQueries = 1;
    }

    static constexpr int IDC_STATUS = 1021;
    static constexpr int IDC_CARD_LIST = 1001;

    void Write(const std::string& name, const std::string& bytes) { h.WriteProgramFile(name, bytes); }
    Value Dump() { return h.Dump("Vornasil", pid); }
    // A control of the page as the dump shows it (null when there is none).
    Value Control(int id) { return harness::ControlOf(Dump(), id, kPage); }
    Value Rows() { return Control(IDC_CARD_LIST)["rows"]; }
    std::string Status() { return Control(IDC_STATUS)["text"].AsString(); }
    void Act(Value request)
    {
        request.Set("window", kPage);
        Value r = h.Drive("Vornasil", pid, request);
        ASSERT_TRUE(r["ok"].AsBool()) << r.Dump();
    }
    void Click(int id) { Act(Request({{"cmd", "click"}, {"control", id}})); }
    // The card queries the server received, payloads in UTF-8.
    std::vector<std::string> Queries()
    {
        std::vector<std::string> q = h.ServerPayloads("PS_get_data_Tel_Ip__", machine);
        q.erase(q.begin(), q.begin() + (long)std::min(startQueries, q.size()));
        return q;
    }
    // Datagrams of a code the server received from the member's machine.
    size_t Count(const std::string& code) { return h.ServerCount(code, machine); }
    bool WaitRows(size_t n, const std::string& status)
    {
        return harness::WaitFor([&] { return Rows().size() == n && Status() == status; }, 5000);
    }

    harness::Harness h;
    std::string machine;
    int pid = 0;
    size_t startQueries = 0;
};

TEST_F(PageSearchProcess, CategoryThenKeywordThenPagesToTheEnd)
{
    // 个人名片: 41 cards of the sample store.
    Click(1318);
    ASSERT_TRUE(WaitRows(18, Utf8("找到：18个，请继续查找！"))) << Dump().Dump();
    ASSERT_EQ(Queries().size(), 1u);
    EXPECT_EQ(Queries()[0], std::string(kMember) + Utf8("~@0~@18~@[psattrib1] = '/个人名片100001/' and [psstreet] = "
                                                       "'个人名片100001' and [tradeway] = '答疑'~@taxis~@"));
    Value rows = Rows();
    EXPECT_EQ(rows.at(0).at(8).AsString(), "100003-1");
    EXPECT_EQ(rows.at(0).at(1).AsString(), Utf8("王芳的名片：电脑维修"));
    // The owners of the listed cards were asked after.
    EXPECT_TRUE(harness::WaitFor([&] { return Count("If_Onl_Get_his_Ipadd") >= 18; }));

    // The keyword search inside the category, the member searching promotion texts too.
    Act(Request({{"cmd", "settext"}, {"control", 1188}, {"text", Utf8("名片")}}));
    Click(1168);
    ASSERT_TRUE(harness::WaitFor([&] { return Queries().size() == 2; }));
    EXPECT_NE(Queries()[1].find(Utf8("([pspromotion] like '%名片%' or [psconfigure] like '%名片%') and ")),
              std::string::npos)
        << Queries()[1];
    ASSERT_TRUE(WaitRows(18, Utf8("找到：18个，请继续查找！"))) << Dump().Dump();

    Click(12);
    ASSERT_TRUE(harness::WaitFor([&] { return Queries().size() == 3; }));
    EXPECT_NE(Queries()[2].find("~@18~@18~@"), std::string::npos);
    ASSERT_TRUE(WaitRows(18, Utf8("找到：36个，请继续查找！"))) << Dump().Dump();
    std::string firstOfSecondPage = Rows().at(0).at(8).AsString();
    EXPECT_NE(firstOfSecondPage, "100003-1");

    // 37 of the sample cards hold the word in their subject or promotion text.
    Click(12);
    ASSERT_TRUE(WaitRows(1, Utf8("共：37个记录，查找完成！"))) << Dump().Dump();
    EXPECT_NE(Queries()[3].find("~@36~@18~@"), std::string::npos);

    // The last page came short: the button says so and asks nothing.
    Click(12);
    EXPECT_TRUE(h.AnswerBox("Vornasil", pid, Utf8("没有新记录！")));
    EXPECT_EQ(Queries().size(), 4u);
}

} // namespace
