// The friend list on the page's ticks: the deferred friend menu and the unread messages'
// blinking, which refills of every kind keep going.
#include <gtest/gtest.h>

#include "friend_page.h"

namespace {

using vtest::Friend;
using vtest::FriendPageTest;
using RowList = std::vector<std::string>;

TEST_F(FriendPageTest, FriendMenuOpensAtTheFourthTickUnlessADoubleClickCameBetween)
{
    List({Friend("000002", "小明", 1)});
    FriendNotify(0, NM_CLICK);
    Tick(3);
    EXPECT_EQ(page->friendMenus, 0);
    Tick(1);
    EXPECT_EQ(page->friendMenus, 1);
    Tick(10);
    EXPECT_EQ(page->friendMenus, 1);

    FriendNotify(0, NM_CLICK);
    Tick(2);
    FriendNotify(0, NM_DBLCLK);
    Tick(10);
    EXPECT_EQ(page->friendMenus, 1);
    EXPECT_EQ(friendHost.talks, (std::vector<std::string>{"talk 000002 4"}));
}

TEST_F(FriendPageTest, AnUnreadMessageBlinksEvery8TicksThroughRefreshesPagesAndNewFriends)
{
    List({Friend("000002", "小明", 0), Friend("000003", "小红", 1)});
    page->NoteIncomingMessage("000002");
    EXPECT_EQ(Rows(), RowList{"小明:2"});
    Tick(1);
    EXPECT_EQ(Rows(), RowList{"小明:2"});
    Tick(1); // two ticks after the message
    EXPECT_EQ(Rows(), RowList{"小明:3"});

    // A presence refresh, an answer, a page change and an added friend refill the list;
    // the row keeps its phase and the rhythm goes on.
    page->QueryFriendsOnline();
    page->MarkUserOnline("000003", "Online", 4);
    Tick(3);
    EXPECT_EQ(Rows(), RowList{"小明:3"});
    Click(IDC_FRIEND_PAGE);
    page->AddOrUpdateFriend("000004", "小刚", "home.host", "朋友", "好友");
    EXPECT_EQ(page->Friends().Filter(), CString("3**"));
    EXPECT_EQ(Rows(), (RowList{"小明:3", "小红:0", "小刚:0"}));
    Tick(4);
    EXPECT_EQ(Rows(), (RowList{"小明:3", "小红:0", "小刚:0"}));
    Tick(1); // eight ticks after the last step
    EXPECT_EQ(Rows(), (RowList{"小明:2", "小红:0", "小刚:0"}));
    Tick(8);
    EXPECT_EQ(Rows()[0], "小明:3");
    EXPECT_EQ(Entry("000002").blink, 1);

    // Read: the blinking stops.
    page->StopFriendBlink("000002");
    EXPECT_FALSE(page->Ticker().IsFriendBlinking());
    Tick(8);
    EXPECT_EQ(Rows()[0], "小明:1");
}

} // namespace
