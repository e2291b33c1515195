// The window reads its hand-over file, saves the checked form to the hub, takes the
// hub's confirmation only from the hub, and finishes or leaves.
#include <gtest/gtest.h>

#include "afxctrl.h"
#include "selvonyra_fixture.h"

namespace {

using gtest_selvonyra::kMemberId;
using gtest_selvonyra::SelvonyraTest;
using gtest_selvonyra::Utf8;

// Both hub datagrams start with a 20-byte code, and the member ID follows the code directly in the
// confirmation.
const std::string kSaveHead = "Selvonyra_save_all__" + kMemberId + "~@";
const std::string kSaved = "Selvonyra_save_ok___" + kMemberId;
const std::string kSavedBox = "提示： 保存完毕，请点击[更新/退出]按钮更新注册资料！";

TEST_F(SelvonyraTest, StartsWithTheHandedOverProfileAndPasswordBoxesClosedAndMasked)
{
    // The hand-over puts the same profile as the rules test's good form into the boxes. The ID and
    // city are read-only, and "更新/退出" (IDOK) stays disabled until a save is confirmed.
    Open(Launch());
    const std::pair<int, std::string> boxes[] = {
        {IDC_MEMBER_ID, kMemberId}, {IDC_NAME, "张三丰"}, {IDC_COMPANY, "西湖龙井茶行"},
        {IDC_PHONE, "0571-8765432"}, {IDC_ADDRESS, "杭州西湖路1号"}, {IDC_MAIL, "zs@cha.example"},
        {IDC_WEB, "www.cha.example"}, {IDC_REMARK, "remark"}, {IDC_CITY, "杭州"}, {IDC_STATUS, ""},
    };
    for (const auto& [id, text] : boxes)
        EXPECT_EQ(Text(id), text) << id;
    for (int id : {IDC_MEMBER_ID, IDC_CITY, IDC_PASSWORD, IDC_PASSWORD_AGAIN, IDOK})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Masked(IDC_PASSWORD));
    EXPECT_TRUE(Masked(IDC_PASSWORD_AGAIN));
    // The private radio button starts checked, which is why an untouched save sends the private
    // value.
    EXPECT_EQ(dlg->IsDlgButtonChecked(IDC_PRIVATE), (UINT)BST_CHECKED);

    // The boxes follow the tick both ways and keep their text.
    TogglePasswordChange();
    // Unticking disables the boxes but keeps their text. The save still sends an empty password,
    // as the unticked case of PasswordTravelsOnlyTickedAndChecked shows.
    EXPECT_TRUE(Enabled(IDC_PASSWORD) && Enabled(IDC_PASSWORD_AGAIN));
    Type(IDC_PASSWORD, "abc123");
    TogglePasswordChange();
    EXPECT_FALSE(Enabled(IDC_PASSWORD) || Enabled(IDC_PASSWORD_AGAIN));
    EXPECT_EQ(Text(IDC_PASSWORD), "abc123");

    EXPECT_TRUE(Click(IDC_PUBLIC));
    EXPECT_EQ(Text(IDC_STATUS), "公开--希望公开注册资料(适用于服务、销售电话等)");
    EXPECT_TRUE(Click(IDC_PRIVATE));
    EXPECT_EQ(Text(IDC_STATUS), "私人--只公开姓名、电话(适用于朋友交流--默认值)");
}

TEST_F(SelvonyraTest, HandOverFilesThatCannotBeUsed)
{
    // No file: the box under the program's title, and an empty form that stays open.
    desk.QueueAnswer(IDOK);
    Open(nullptr);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(LastBox(), Utf8("文件初始化文件无法读取！"));
    EXPECT_EQ(desk.messageBoxes[0].caption, "Selvonyra");
    EXPECT_EQ(Text(IDC_NAME), "");
    EXPECT_FALSE(dlg->Closed());

    // 1001 bytes: the window closes at once and tells no one.
    std::string big = Launch();
    // The padding goes after the record's last "]]", where the parser drops it, so only the file's
    // size decides between 1001 bytes (closed at once) and 1000 bytes (read).
    big += std::string(1001 - big.size(), 'x');
    Open(big);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(desk.messageBoxes.empty());
    EXPECT_TRUE(NothingSent());

    // 1000 bytes are still read.
    std::string full = Launch();
    full += std::string(1000 - full.size(), 'x');
    Open(full);
    EXPECT_FALSE(dlg->Closed());
    EXPECT_EQ(Text(IDC_NAME), "张三丰");
}

TEST_F(SelvonyraTest, SaveConfirmationAndFinish)
{
    Open(Launch());
    Type(IDC_NAME, "张三");
    Type(IDC_PHONE, "13912345678");
    Type(IDC_REMARK, "周末休息");
    ASSERT_TRUE(Click(IDC_PUBLIC));
    // The name, phone, remark and privacy edits all appear in the datagram. The password field is
    // empty because the box was never ticked.
    Save();
    ASSERT_TRUE(AwaitHub());
    EXPECT_EQ(hub.got[0].text, kSaveHead + "张三~@13912345678~@杭州西湖路1号~@西湖龙井茶行~@zs@cha.example~@"
                                           "www.cha.example~@周末休息~@公开~@~@");
    EXPECT_EQ(Text(IDC_STATUS), "正在保存,请等待...");
    EXPECT_FALSE(Enabled(IDOK));

    // The box raised by the confirmation needs an answer queued before delivery.
    desk.QueueAnswer(IDOK);
    Deliver(hub, kSaved);
    EXPECT_EQ(Text(IDC_STATUS), "保存完成,请点击[更新/退出]按钮更新注册资料！");
    EXPECT_TRUE(Enabled(IDOK));
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(LastBox(), Utf8(kSavedBox.c_str()));

    // A second save keeps "更新/退出" open.
    Save();
    ASSERT_TRUE(hub.WaitFor(2));
    EXPECT_TRUE(Enabled(IDOK));

    ASSERT_TRUE(Click(IDOK));
    EXPECT_TRUE(Closed());
    // Finishing with IDOK sends a third datagram, the leave code with the member ID joined
    // directly, unlike Cancel and Escape, which send nothing.
    ASSERT_TRUE(hub.WaitFor(3));
    EXPECT_EQ(hub.got[2].text, "Selvonyra_and_cancel" + kMemberId);
}

TEST_F(SelvonyraTest, PasswordTravelsOnlyTickedAndChecked)
{
    struct Case {
        const char* what;
        bool tickedAtSave;
        std::string password, again;
        std::string box;          // empty: saved
        std::string sentPassword; // when saved
        // left and leftAgain are the box contents after a refusal: a mismatch or bad length
        // empties both, while a blank or mark empties only the password box.
        std::string left, leftAgain;
    };
    const Case cases[] = {
        {"ticked and repeated", true, "newpw123", "newpw123", "", "newpw123", "", ""},
        {"typed, then unticked: the hub keeps the old one", false, "newpw123", "other12", "", "", "", ""},
        {"ticked, differing", true, "newpw123", "newpw124", "提示： 前后密码不一致", "", "", ""},
        {"ticked, five letters", true, "abcde", "abcde", "提示： 密码必须6-8位", "", "", ""},
        {"ticked, a blank", true, "abc d12", "abc d12", "提示： 密码不能含有空格", "", "", "abc d12"},
        {"ticked, a field mark", true, "ab~@cd", "ab~@cd", "提示：系统符号出错！", "", "", "ab~@cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(Launch());
        TogglePasswordChange();
        Type(IDC_PASSWORD, c.password);
        Type(IDC_PASSWORD_AGAIN, c.again);
        if (!c.tickedAtSave)
            TogglePasswordChange();
        // An answer is queued only when a refusal box is expected, so a successful save must raise
        // no box.
        if (!c.box.empty())
            desk.QueueAnswer(IDOK);
        Save();
        if (c.box.empty()) {
            ASSERT_TRUE(hub.WaitFor(1));
            EXPECT_EQ(hub.got[0].text, kSaveHead + "张三丰~@0571-8765432~@杭州西湖路1号~@西湖龙井茶行~@zs@cha.example~@"
                                                   "www.cha.example~@remark~@私人~@" + c.sentPassword + "~@");
            EXPECT_TRUE(desk.messageBoxes.empty());
        } else {
            ASSERT_EQ(desk.messageBoxes.size(), 1u);
            EXPECT_EQ(LastBox(), Utf8(c.box.c_str()));
            EXPECT_EQ(Text(IDC_PASSWORD), c.left);
            EXPECT_EQ(Text(IDC_PASSWORD_AGAIN), c.leftAgain);
            EXPECT_TRUE(NothingSent());
        }
    }
}

TEST_F(SelvonyraTest, RefusedFormsEmptyTheBoxSendNothingAndStayOpen)
{
    struct Case {
        const char* what;
        int box;
        std::string typed, message;
    };
    const Case cases[] = {
        {"a field mark in the company", IDC_COMPANY, "茶~@行", "提示：系统符号出错！"},
        {"a bracket ending the address", IDC_ADDRESS, "西湖路1号]", "提示：不能含有“]”符号，请重新输入..."},
        {"a short name", IDC_NAME, "张", "姓名必须2-6个汉字/3-12个字母"},
        {"a letter in the phone", IDC_PHONE, "0571-876543a", "电话不能含有字母"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(Launch());
        Type(c.box, c.typed);
        desk.QueueAnswer(IDOK);
        Save();
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(desk.messageBoxes[0].caption, "Selvonyra");
        EXPECT_EQ(LastBox(), Utf8(c.message.c_str()));
        // Only the offending box is emptied; IDC_WEB shows that the others keep their text.
        EXPECT_EQ(Text(c.box), "");
        EXPECT_EQ(Text(IDC_WEB), "www.cha.example");
        EXPECT_FALSE(dlg->Closed());
        EXPECT_TRUE(NothingSent());
    }

    // A value handed over longer than its box takes is refused by the exchange itself.
    Open(Launch("", std::string(22, 'a')));
    EXPECT_EQ(Text(IDC_NAME), std::string(22, 'a'));
    desk.QueueAnswer(IDOK);
    Save();
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(LastBox(), Utf8("请输入不超过 20 个字符。"));
    EXPECT_TRUE(NothingSent());
}

TEST_F(SelvonyraTest, ConfirmationCountsOnlyFromTheHub)
{
    vtest::PeerSocket other, otherPort;
    ASSERT_TRUE(other.Open(foreign, 80));
    ASSERT_TRUE(otherPort.Open(own, 0));
    Open(Launch());
    Save();
    ASSERT_TRUE(AwaitHub());

    // None of these may count: the right text from another machine's port 80, the right text from
    // another port of this machine, the hub's text cut to 19 bytes (one short of the code), and
    // the hub's refusal code.
    Deliver(other, kSaved);
    Deliver(otherPort, kSaved);
    Deliver(hub, kSaved.substr(0, 19));
    Deliver(hub, "Selvonyra_save_no___" + kMemberId);
    EXPECT_FALSE(Enabled(IDOK));
    EXPECT_EQ(Text(IDC_STATUS), "正在保存,请等待...");
    EXPECT_TRUE(desk.messageBoxes.empty());

    desk.QueueAnswer(IDOK);
    Deliver(hub, kSaved);
    EXPECT_TRUE(Enabled(IDOK));
}

TEST_F(SelvonyraTest, NothingLeavesForAHubOffThisMachineOrWithoutSocket)
{
    vtest::PeerSocket far;
    ASSERT_TRUE(far.Open(foreign, 80));
    // Handed a hub address off this machine, the window refuses to save. far listens there to show
    // that finishing sends nothing either.
    Open(Launch(foreign));
    desk.QueueAnswer(IDOK);
    Save();
    EXPECT_EQ(LastBox(), Utf8("提示：没有主程序地址，无法保存资料！"));
    // Finishing sends nothing either.
    dlg->OnOK();
    EXPECT_TRUE(Closed());
    platform::PumpEvents(100);
    EXPECT_TRUE(far.got.empty());

    Open(Launch());
    // With the socket released, the save is refused before any datagram is built.
    dlg->ReleaseSocket();
    desk.QueueAnswer(IDOK);
    Save();
    EXPECT_EQ(LastBox(), Utf8("提示：通信端口没有打开，无法保存资料！"));
    EXPECT_TRUE(NothingSent());
}

TEST_F(SelvonyraTest, LeavingSendsNothing)
{
    Open(Launch());
    ASSERT_TRUE(Click(IDCANCEL));
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(NothingSent());

    Open(Launch());
    ASSERT_TRUE(platform::PressKey(dlg.get(), "escape"));
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(NothingSent());
}

} // namespace
