// The viewer picks the description by the exact name it was handed, shows nothing for a
// name it has no text for, and closes on its button and on Escape.
#include <gtest/gtest.h>

#include <set>

#include "GroupInfoTexts.h"
#include "afxres.h"
#include "belmuthe_fixture.h"
#include "screenshot.h"

namespace {

using gtest_belmuthe::BelmutheTest;

const std::string kLongRule = std::string(59, '-') + "\r\n";

std::string Heading(const std::string& word)
{
    return "\r\n“" + word + "”群组介绍" + kLongRule;
}

TEST_F(BelmutheTest, ShowsTheTextOfTheExactNameHandedOver)
{
    struct Case {
        const char* name;
        std::string text; // the whole text, or its start when whole is false
        bool whole;
    };
    const Case cases[] = {
        {"咨询", Heading("咨询") + "提供免费、收费的咨询服务\r\n" + kLongRule, true},
        {"游戏", Heading("游戏") + "1、提供游戏物品的交流信息\r\n\r\n2、提供游戏技巧的交流信息\r\n\r\n" + kLongRule, true},
        // The one name whose heading is not the name itself.
        {"服务", Heading("便民服务"), false},
        {"相约Lanport", Heading("相约Lanport"), false},
        // The workspace page's personal-card category has no description.
        {"个人名片", "", true},
        {"服务 ", "", true},
        {" 服务", "", true},
        {"服", "", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("name \"") + c.name + "\"");
        Open(c.name);
        if (c.whole)
            EXPECT_EQ(Shown(), c.text);
        else
            EXPECT_EQ(Shown().substr(0, c.text.size()), c.text);
        EXPECT_EQ(dlg->InfoText().str(), Shown());
        EXPECT_TRUE(desk.messageBoxes.empty());
        dlg.reset();
    }
}

TEST_F(BelmutheTest, BlockNeverWrittenShowsAnEmptyWindowWithoutAMessage)
{
    Open(nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(BelmutheTest, WindowIsTopmostAndClosesOnItsButtonAndOnEscape)
{
    Open("餐饮");
    CString caption;
    dlg->GetWindowText(caption);
    EXPECT_EQ(caption.str(), "群组介绍");
    EXPECT_TRUE(dlg->GetExStyle() & WS_EX_TOPMOST);
    ASSERT_TRUE(Click(IDOK));
    EXPECT_TRUE(platform::RunUntil([&] { return !dlg->IsWindowVisible(); }, 2000));

    dlg.reset();
    Open("餐饮");
    ASSERT_TRUE(platform::PressKey(dlg.get(), "escape"));
    EXPECT_TRUE(platform::RunUntil([&] { return !dlg->IsWindowVisible(); }, 2000));
}

// Every description keeps the common layout: the heading with the long rule, body lines
// each ended by CR LF, only rules of 59, 39 or 31 dashes, and the long rule at the end.
TEST(GroupInfoTexts, AllSixteenFollowTheLayout)
{
    int count = 0;
    const char* const* names = GroupInfoNames(count);
    ASSERT_EQ(count, 16);
    std::set<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string name = names[i];
        SCOPED_TRACE(name);
        std::string text = GroupInfoText(name.c_str());
        std::string heading = Heading(name == "服务" ? "便民服务" : name);
        ASSERT_EQ(text.substr(0, heading.size()), heading);
        ASSERT_GT(text.size(), heading.size() + kLongRule.size());
        EXPECT_EQ(text.substr(text.size() - kLongRule.size()), kLongRule);
        std::string body = text.substr(heading.size());
        for (size_t at = 0; at < body.size();) {
            size_t end = body.find("\r\n", at);
            ASSERT_NE(end, std::string::npos) << "a line without CR LF at " << at;
            std::string line = body.substr(at, end - at);
            EXPECT_EQ(line.find('\n'), std::string::npos);
            EXPECT_EQ(line.find('\r'), std::string::npos);
            if (!line.empty() && line.find_first_not_of('-') == std::string::npos) {
                EXPECT_TRUE(line.size() == 59 || line.size() == 39 || line.size() == 31) << line.size();
            }
            at = end + 2;
        }
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 16u);
}

TEST_F(BelmutheTest, PictureOfTheWindowIsKept)
{
    Open("服务");
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "belmuthe_window.png");
}

} // namespace
