// The window checks the member's two boxes and sends the one request to the hub of this
// machine, or says why not; a wrong byte in the ID box is undone as it is typed.
#include <gtest/gtest.h>

#include <vector>

#include "afxsock.h"
#include "find_fixture.h"

namespace {

using gtest_find::FindTest;
using gtest_find::kCode;
using gtest_find::kOnline;
using gtest_find::Utf8;

TEST_F(FindTest, OpensEmptyWithAllMembersChosen)
{
    // Open destroys any earlier window and clears the hub's log and the boxes, so each case sees
    // only its own traffic.
    Open();
    EXPECT_EQ(Text(IDC_MEMBER_ID), "");
    EXPECT_EQ(Text(IDC_NAME), "");
    EXPECT_TRUE(Checked(IDC_RADIO_ALL));
    EXPECT_FALSE(Checked(IDC_RADIO_ONLINE));
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(FindTest, SendsOneRequestToTheHubAndCloses)
{
    struct Case {
        const char* what;
        std::string id, name;
        // Only the last radio clicked counts: online then all sends no filter.
        std::vector<int> radios; // clicked in this order before the search
        std::string sent;
    };
    const Case cases[] = {
        {"ID one-two among all members", "12", "", {}, kCode + "]]000012]]]]"},
        {"a name among the online members", "", "张三", {IDC_RADIO_ONLINE}, kCode + kOnline + "]]]]张三]]"},
        {"back to all after online", "100002", "", {IDC_RADIO_ONLINE, IDC_RADIO_ALL}, kCode + "]]100002]]]]"},
        {"a trimmed name keeps its inner blank", "", " \r\n张 三  ", {}, kCode + "]]]]张 三]]"},
        {"a single zero", "0", "李四", {IDC_RADIO_ONLINE}, kCode + kOnline + "]]000000]]李四]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        for (int radio : c.radios)
            ASSERT_TRUE(Click(radio));
        Search(c.id, c.name);
        // Closed polls for up to two seconds, since the window closes after handling the click.
        EXPECT_TRUE(Closed());
        ASSERT_TRUE(hub.WaitFor(1));
        EXPECT_EQ(hub.got[0].text, c.sent);
        EXPECT_TRUE(desk.messageBoxes.empty());
        // After sending, the window holds no socket.
        EXPECT_EQ(dlg->Socket(), nullptr);
        // The extra wait makes sure one search sends exactly one datagram.
        platform::PumpEvents(50);
        EXPECT_EQ(hub.got.size(), 1u);
    }
}

TEST_F(FindTest, EnterSearchesAndEscapeClosesUnsent)
{
    Open();
    Type(IDC_MEMBER_ID, "7");
    // Enter in the ID box acts as the 查找 button and sends the padded ID.
    ASSERT_TRUE(platform::PressKey(Item(IDC_MEMBER_ID), "enter"));
    EXPECT_TRUE(Closed());
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.got[0].text, kCode + "]]000007]]]]");

    Open();
    Type(IDC_NAME, "张三");
    // Escape closes the window without checking the boxes or sending.
    ASSERT_TRUE(platform::PressKey(Item(IDC_NAME), "escape"));
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(NothingSent());
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(FindTest, RefusalsSayWhyShowTheCheckedBoxesAndSendNothing)
{
    struct Case {
        const char* what;
        std::string id, name;
        std::string box, caption;
        bool closes;
        std::string idShown, nameShown;
    };
    const std::string bracket = "提示：不能含有“]”符号，请重新输入...";
    // Empty and bracket refusals keep the window open; a field mark gets a system error caption
    // and closes it.
    const Case cases[] = {
        {"both empty", "", "", "提示：查找内容不能为空，请重新输入...", "失败", false, "", ""},
        {"a name of blanks only", "", "  \r\n ", "提示：查找内容不能为空，请重新输入...", "失败", false, "", ""},
        {"a lone bracket, the ID shown padded", "5", " a] ", bracket, "失败", false, "000005", "a]"},
        {"a record mark", "", "]]", bracket, "失败", false, "", "]]"},
        {"a field mark closes the window", "", "a~@b", "提示：系统符号出错！", "系统出错！", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        // The refusal box is modal, so its answer is queued before the search.
        desk.QueueAnswer(IDOK);
        Search(c.id, c.name);
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(LastBox(), Utf8(c.box.c_str()));
        EXPECT_EQ(desk.messageBoxes[0].caption, Utf8(c.caption.c_str()));
        // Masking the style leaves only the icon bits, which must be the stop icon for every
        // refusal.
        EXPECT_EQ(desk.messageBoxes[0].style & MB_ICONMASK, (UINT)MB_ICONSTOP);
        if (c.closes) {
            EXPECT_TRUE(Closed());
        } else {
            EXPECT_FALSE(dlg->Closed());
            EXPECT_EQ(Text(IDC_MEMBER_ID), c.idShown);
            EXPECT_EQ(Text(IDC_NAME), c.nameShown);
        }
        EXPECT_TRUE(NothingSent());
    }
}

TEST_F(FindTest, ANonDigitInTheIdBoxIsUndoneWithAWord)
{
    struct Case {
        const char* what;
        std::string typed;
    };
    const Case cases[] = {
        {"a letter after digits", "12a"},
        {"a pasted text with a letter inside", "1x3"},
        {"a Chinese character", "12张"},
        {"a blank", "12 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        // Valid digits raise no box, so the single box counted later comes from the bad character
        // alone.
        Type(IDC_MEMBER_ID, "12");
        EXPECT_TRUE(desk.messageBoxes.empty());
        desk.QueueAnswer(IDOK);
        Type(IDC_MEMBER_ID, c.typed);
        platform::PumpEvents(20);
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(LastBox(), Utf8("提示： 账号必须为0-9的数字"));
        EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("提示信息"));
        // The undo puts back the box's last good text, "12".
        EXPECT_EQ(Text(IDC_MEMBER_ID), "12");
        // What the box holds after the undo is what is sent.
        ASSERT_TRUE(Click(IDOK));
        EXPECT_TRUE(Closed());
        ASSERT_TRUE(hub.WaitFor(1));
        // The undone text is padded as usual: "12" is sent as 000012.
        EXPECT_EQ(hub.got[0].text, kCode + "]]000012]]]]");
    }
}

TEST_F(FindTest, TheBoxesKeepToTheirLengths)
{
    Open();
    Type(IDC_MEMBER_ID, "12345678");
    Type(IDC_NAME, "张三李四王五赵六");
    // The ID box keeps six characters and the name box five Chinese characters; anything typed
    // past that is dropped.
    EXPECT_EQ(Text(IDC_MEMBER_ID), "123456");
    EXPECT_EQ(Text(IDC_NAME), "张三李四王");
}

TEST_F(FindTest, WithoutSocketSupportTheWindowStaysAndSendsNothing)
{
    // Socket start-up is made to fail only while the window is made, and is restored at once so
    // later tests get working sockets.
    platform::SetSocketInitFails(true);
    desk.QueueAnswer(IDOK);
    Open();
    platform::SetSocketInitFails(false);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(LastBox(), "Port Socket initial failed!1");
    EXPECT_EQ(desk.messageBoxes[0].caption, "Receive");
    EXPECT_FALSE(dlg->Closed());

    desk.messageBoxes.clear();
    desk.QueueAnswer(IDOK);
    // With no port open, a valid search is refused with a box instead of being sent.
    Search("12", "");
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(LastBox(), Utf8("提示：通信端口没有打开，无法查找！"));
    EXPECT_FALSE(dlg->Closed());
    EXPECT_TRUE(NothingSent());
}

} // namespace
