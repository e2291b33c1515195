// Pictures of the card centre for people to review, rendered offscreen and kept in the
// test output (test-output/, or the folder named by VORNASIL_TEST_OUTPUT): a card with its
// comments and the owner's contact, a centre opened to talk as Brenk has reported, and the
// conversation panel fed by Brenk.
#include <gtest/gtest.h>

#include "plimb_fixture.h"
#include "screenshot.h"

namespace {

using gtest_plimb::Card;
using gtest_plimb::PlimbTest;

Card TeaCard()
{
    Card card;
    card.title = "新到明前龙井，产地直供，欢迎品尝订购（每斤三百元，五斤以上包邮）";
    card.body = "今年头采明前龙井已到店，条索扁平，色泽嫩绿，香气清高。\r\n可到店品尝，也可送货上门。"
                "（网页：www.tea.example）(@@张三]茶很好，回购第三次了。@@)(@@李四]送货很快，包装结实。@@)"
                "(@@王五]价格公道。@@)";
    return card;
}

TEST_F(PlimbTest, PictureOfACardWithCommentsIsKept)
{
    Open(TeaCard());
    ASSERT_TRUE(Click(IDC_DETAILS));
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "plimb_card.png");
}

TEST_F(PlimbTest, PictureOfACentreOpenedToTalkIsKept)
{
    // A double click on an online owner's card: the centre asks for the talk, Brenk
    // reports and sends the conversation so far, and the card stays readable.
    Card card = TeaCard();
    card.autoTalk = "1";
    Open(card);
    ASSERT_TRUE(hub.WaitFor(1));
    OpenBrenk();
    Deliver(brenk, "auto_talk_good_ok___0");
    Deliver(brenk, "Brenk_send_data_to__我]");
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "plimb_opened_to_talk.png");
}

TEST_F(PlimbTest, PictureOfTheConversationPanelIsKept)
{
    Open(TeaCard());
    OpenBrenk();
    Deliver(brenk, "auto_talk_good_ok___1");
    ASSERT_TRUE(Click(IDC_CHAT_MODE));
    Deliver(brenk, "Brenk_send_data_to__我]1]我 10:00:01\r\n您好，龙井还有货吗？\r\n\r\n"
                   "2]王五 10:00:20\r\n有的，今天刚到一批，要几斤？\r\n\r\n3]我 10:01:02\r\n两斤，周末能送到吗？\r\n\r\n");
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "plimb_conversation.png", "conversation");
}

} // namespace
