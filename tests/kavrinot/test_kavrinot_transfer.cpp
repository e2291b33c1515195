// The sender offers the chosen file, serves each requested block from its window of
// blocks, directly or through its hub, takes its peer only from the transfer it offered,
// and closes on completion, refusal or a break, asking first only in mid-transfer.
#include <gtest/gtest.h>

#include <filesystem>

#include "afxdlgs.h"
#include "kavrinot_fixture.h"
#include "screenshot.h"

namespace {

using gtest_kavrinot::ExpectedBlock;
using gtest_kavrinot::FileBytes;
using gtest_kavrinot::kFileName;
using gtest_kavrinot::kMyId;
using gtest_kavrinot::kPeerId;
using gtest_kavrinot::KavrinotTest;
using gtest_kavrinot::Request;
using gtest_kavrinot::Utf8;

TEST_F(KavrinotTest, OffersTheChosenFileAndServesEveryBlockDirectly)
{
    const struct {
        size_t size;
        const char* row;  // the progress row once every block was served
    } cases[] = {
        {0, ""},        // one block without data
        {999, ""},      // one block: the progress stays at 0
        {1000, ">"},    // a full block and an empty last one
        {1001, ">"},
        {5500, ">>>>>"},  // blocks 1-5 raise it to 7, 14, 21, 28 and 36
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        dlg.reset();
        desk.fileDialogs.clear();
        ASSERT_TRUE(Start(FileBytes(c.size)));
        // The open form, with nothing filled in.
        ASSERT_EQ(desk.fileDialogs.size(), 1u);
        EXPECT_EQ(desk.fileDialogs[0].mode, "open");
        EXPECT_EQ(desk.fileDialogs[0].name, "");
        EXPECT_EQ(desk.fileDialogs[0].flags, (DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
        EXPECT_EQ(server.got[0].text, "please_receive_file_" + kPeerId + "~@" + kMyId + "~@" + kFileName + "~@"
                                          + std::to_string(c.size) + "~@张三~@" + own + "~@");
        EXPECT_EQ(server.got[0].port, 90u);

        int last = (int)(c.size / 1000);
        for (int k = 0; k <= last; ++k)
            Ask(k);
        ASSERT_TRUE(receiver.WaitFor(last + 1));
        for (int k = 0; k <= last; ++k)
            EXPECT_EQ(receiver.got[k].text, ExpectedBlock(file, k)) << k;
        EXPECT_EQ(Row(), c.row);
        // A repeat is answered again; a request past the last block is not.
        Ask(last);
        Ask(last + 1);
        Settle();
        EXPECT_EQ(receiver.got.size(), (size_t)last + 2);

        desk.QueueAnswer(IDOK);
        Deliver(receiver, "please_ok_receive___");
        EXPECT_TRUE(Closed());
        EXPECT_EQ(LastBox(), Utf8("传送完成！"));
        EXPECT_TRUE(hub.got.empty());
    }
}

TEST_F(KavrinotTest, LoadsTheNextWindowOfBlocksOnItsFirstRequest)
{
    // 10,000,000 bytes: window 0 holds blocks 0-9999, window 1 only the empty last block.
    ASSERT_TRUE(Start(FileBytes(10000000)));
    Ask(0);
    Ask(9999);
    ASSERT_TRUE(receiver.WaitFor(2));
    EXPECT_EQ(receiver.got[1].text, ExpectedBlock(file, 9999));
    EXPECT_EQ(receiver.got[1].text.substr(20, 6), "009999");
    EXPECT_EQ(Row(), ">");  // one character, however large the rise

    Ask(10000);
    ASSERT_TRUE(receiver.WaitFor(3));
    EXPECT_EQ(receiver.got[2].text, "file_data_blocks_num000000");
    EXPECT_EQ(Row(), ">>");
    EXPECT_EQ(dlg->Progress(), 36);
    // A late repeat from window 0 is answered from window 1 under that window's index;
    // the receiver drops it by its number.
    Ask(1);
    ASSERT_TRUE(receiver.WaitFor(4));
    EXPECT_EQ(receiver.got[3].text.substr(0, 26), "file_data_blocks_num000001");
    EXPECT_EQ(dlg->LoadedWindow(), 1);

    // Served to the end: closing asks nothing and sends nothing.
    dlg->OnCancel();
    EXPECT_TRUE(Closed());
    Settle();
    EXPECT_EQ(receiver.got.size(), 4u);
}

TEST_F(KavrinotTest, ServesALaterWindowWholeAndBreaksOffWhenItsFileWasCutShort)
{
    // 10,002,500 bytes: window 1 holds two full blocks and a last one of 500 bytes, each
    // in its own record, whichever is asked first.
    ASSERT_TRUE(Start(FileBytes(10002500)));
    Ask(0);
    Ask(10002);
    Ask(10000);
    Ask(10001);
    ASSERT_TRUE(receiver.WaitFor(4));
    EXPECT_EQ(receiver.got[0].text, ExpectedBlock(file, 0));
    EXPECT_EQ(receiver.got[1].text, ExpectedBlock(file, 10002));
    EXPECT_EQ(receiver.got[1].text.size(), 526u);
    EXPECT_EQ(receiver.got[2].text, ExpectedBlock(file, 10000));
    EXPECT_EQ(receiver.got[3].text, ExpectedBlock(file, 10001));

    // Cut short after the offer, by less than a block: window 1 cannot be read whole, so
    // the receiver hears of a break instead of getting what was not offered.
    dlg.reset();
    ASSERT_TRUE(Start(FileBytes(10002500)));
    std::filesystem::resize_file(dir.OnDisk(kFileName), 10002100);
    Ask(0);
    desk.QueueAnswer(IDOK);
    Ask(10000);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(LastBox(), Utf8((path + "文件无法读取！").c_str()));
    ASSERT_TRUE(receiver.WaitFor(2));
    EXPECT_EQ(receiver.got[1].text, "file_Send_break_____");
}

TEST_F(KavrinotTest, DatagramsFromOutsideTheTransferAreRefused)
{
    const std::string bytes = FileBytes(3000);
    // Before its offer is out the window takes nobody as its peer.
    ASSERT_TRUE(Prepare(bytes));
    Deliver(forger, Request(0));
    Show();
    ASSERT_TRUE(server.WaitFor(1, 4000));
    EXPECT_TRUE(forger.got.empty());
    // A call back that does not come from the own hub is not taken, and does not make
    // the forger the peer.
    Deliver(forger, "please_set_street___" + vtest::Loopback(2) + "~@91~@");
    Ask(0);
    ASSERT_TRUE(receiver.WaitFor(1));
    // The receiver is the peer now: requests, completion, refusal, breaks and call backs
    // from anyone else go unanswered and change nothing.
    Deliver(forger, Request(1));
    Deliver(forger, "please_ok_receive___");
    Deliver(forger, "please_no_receive___");
    Deliver(forger, "file_Send_break_____");
    Deliver(hub, Request(2));                              // not relay mode: the hub is no peer
    Deliver(hub, "please_set_street___" + vtest::Loopback(2) + "~@91~@");  // too late
    Settle();
    EXPECT_TRUE(forger.got.empty());
    EXPECT_FALSE(dlg->Closed());
    EXPECT_TRUE(desk.messageBoxes.empty());
    // The same requests from another port of the receiver's address are not the peer's.
    vtest::PeerSocket otherPort;
    ASSERT_TRUE(otherPort.Open(vtest::Loopback(3), 4091));
    Deliver(otherPort, Request(1));
    Settle();
    EXPECT_TRUE(otherPort.got.empty());
    EXPECT_EQ(receiver.got.size(), 1u);
    Ask(1);
    ASSERT_TRUE(receiver.WaitFor(2));
    EXPECT_EQ(receiver.got[1].text, ExpectedBlock(bytes, 1));
    // A request's number is its text's leading digits: a NUL ends the text.
    Deliver(receiver, Request(2) + std::string("\0" "1", 2));
    ASSERT_TRUE(receiver.WaitFor(3));
    EXPECT_EQ(receiver.got[2].text, ExpectedBlock(bytes, 2));
}

TEST_F(KavrinotTest, OnlyARequestForBlockZeroFromTheReceiversPortOpensTheTransfer)
{
    const std::string bytes = FileBytes(3000);
    ASSERT_TRUE(Start(bytes));
    // Whoever speaks first after the offer is not the receiver for that alone: a request
    // for a later block, block 0 from another port than the receiver's, a completion or a
    // break are left unanswered and take nobody as the peer.
    vtest::PeerSocket stranger;
    ASSERT_TRUE(stranger.Open(foreign, 4090));
    Deliver(forger, Request(1));
    Deliver(stranger, Request(0));
    Deliver(forger, "please_ok_receive___");
    Deliver(forger, "file_Send_break_____");
    Settle();
    EXPECT_TRUE(forger.got.empty());
    EXPECT_TRUE(stranger.got.empty());
    EXPECT_FALSE(dlg->Closed());
    EXPECT_TRUE(desk.messageBoxes.empty());
    // The real receiver's first request still opens the transfer, and it goes on with him.
    Ask(0);
    Ask(1);
    ASSERT_TRUE(receiver.WaitFor(2));
    EXPECT_EQ(receiver.got[0].text, ExpectedBlock(bytes, 0));
    EXPECT_EQ(receiver.got[1].text, ExpectedBlock(bytes, 1));
    Deliver(forger, Request(2));
    Settle();
    EXPECT_TRUE(forger.got.empty());
}

TEST_F(KavrinotTest, CallBackTakesThePeerFromTheHub)
{
    const std::string bytes = FileBytes(2500);
    ASSERT_TRUE(Start(bytes));
    // The hub passes the receiver's address and port on, without the member ID.
    Deliver(hub, "please_set_street___" + vtest::Loopback(3) + "~@91~@more~@");
    ASSERT_TRUE(receiver.WaitFor(1));
    EXPECT_EQ(receiver.got[0].text, "please_set_street_ok" + kPeerId);
    EXPECT_FALSE(dlg->Relayed());
    Deliver(forger, Request(0));
    Ask(0);
    ASSERT_TRUE(receiver.WaitFor(2));
    EXPECT_EQ(receiver.got[1].text, ExpectedBlock(bytes, 0));
    Settle();
    EXPECT_TRUE(forger.got.empty());
    EXPECT_TRUE(hub.got.empty());
}

TEST_F(KavrinotTest, RelayModeGoesThroughTheHubWithinTheLevelsLimit)
{
    const struct {
        const char* what;
        std::string level;
        size_t size;
        bool served;
    } cases[] = {
        {"exactly the limit", "1", 100000, true},
        {"one byte over", "1", 100001, false},
        {"level 0, the empty file", "0", 0, true},
        {"level 0, one byte", "0", 1, false},
        {"level 8", "8", 1000001, false},
        {"no level digit keeps ten million", "", 1000001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        desk.messageBoxes.clear();
        ASSERT_TRUE(Start(FileBytes(c.size), c.level));
        if (!c.served)
            desk.QueueAnswer(IDOK);
        AskViaHub(0);
        ASSERT_TRUE(hub.WaitFor(1));
        std::vector<std::string> relayed = Relayed();
        if (c.served) {
            EXPECT_TRUE(dlg->Relayed());
            EXPECT_EQ(relayed[0], ExpectedBlock(file, 0));
            // The receiver's own address is no peer in relay mode.
            Deliver(receiver, Request(0));
            Settle();
            EXPECT_EQ(hub.got.size(), 1u);
            EXPECT_TRUE(receiver.got.empty());
            EXPECT_TRUE(desk.messageBoxes.empty());
        } else {
            EXPECT_EQ(relayed[0], "file_Send_break_____" + kPeerId);
            EXPECT_TRUE(Closed());
            char text[128];
            std::snprintf(text, sizeof text, "提示：发送中断，您的权限只能发送大小为%d字节的文件！", dlg->SizeLimit());
            EXPECT_EQ(LastBox(), Utf8(text));
        }
    }
    // Directly, level 0 sends any size.
    dlg.reset();
    ASSERT_TRUE(Start(FileBytes(1500), "0"));
    Ask(0);
    Ask(1);
    ASSERT_TRUE(receiver.WaitFor(2));
    EXPECT_EQ(receiver.got[1].text, ExpectedBlock(file, 1));
}

TEST_F(KavrinotTest, ClosingAsksOnlyInMidTransfer)
{
    const std::string bytes = FileBytes(10500);  // blocks 0-10
    // Before any request nothing is asked and nothing sent.
    ASSERT_TRUE(Start(bytes));
    dlg->OnCancel();
    EXPECT_TRUE(Closed());

    // Mid-transfer: Cancel keeps the window, with requests answered while the question is
    // open; OK sends the break to the peer.
    dlg.reset();
    ASSERT_TRUE(Start(bytes));
    Ask(0);
    Ask(3);
    ASSERT_TRUE(receiver.WaitFor(2));
    desk.onMessageBox = [&](const platform::MessageBoxRecord&) {
        receiver.Send(Request(4), own, 90);
        platform::PumpUntil([&] { return receiver.got.size() >= 3; }, 2000);
        return IDCANCEL;
    };
    dlg->OnCancel();
    desk.onMessageBox = nullptr;
    EXPECT_EQ(LastBox(), Utf8("提示：是否确定中断？"));
    EXPECT_FALSE(dlg->Closed());
    ASSERT_EQ(receiver.got.size(), 3u);
    EXPECT_EQ(receiver.got[2].text, ExpectedBlock(bytes, 4));
    desk.QueueAnswer(IDOK);
    dlg->OnCancel();
    EXPECT_TRUE(Closed());
    ASSERT_TRUE(receiver.WaitFor(4));
    EXPECT_EQ(receiver.got[3].text, "file_Send_break_____");

    // The transfer ends while the question is open: the answer sends nothing.
    dlg.reset();
    ASSERT_TRUE(Start(bytes));
    Ask(0);
    Ask(3);
    desk.onMessageBox = [&](const platform::MessageBoxRecord& box) {
        if (box.text == Utf8("提示：是否确定中断？")) {
            receiver.Send("please_ok_receive___", own, 90);
            platform::PumpUntil([&] { return dlg->Closed(); }, 2000);
        }
        return IDOK;
    };
    dlg->OnCancel();
    desk.onMessageBox = nullptr;
    EXPECT_TRUE(Closed());
    EXPECT_EQ(LastBox(), Utf8("传送完成！"));
    Settle();
    EXPECT_EQ(receiver.got.size(), 2u);

    // The receiver broke off: the box, and the window closes without asking.
    dlg.reset();
    desk.messageBoxes.clear();
    ASSERT_TRUE(Start(bytes));
    Ask(0);
    Ask(3);
    desk.QueueAnswer(IDOK);
    Deliver(receiver, "file_Send_break_____");
    EXPECT_TRUE(Closed());
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(LastBox(), Utf8("对方中断，文件没有传送完成！"));

    // In relay mode the break goes through the hub.
    dlg.reset();
    ASSERT_TRUE(Start(bytes));
    AskViaHub(0);
    AskViaHub(3);
    desk.QueueAnswer(IDOK);
    dlg->OnCancel();
    EXPECT_TRUE(Closed());
    ASSERT_TRUE(hub.WaitFor(3));
    EXPECT_EQ(Relayed()[2], "file_Send_break_____");
}

TEST_F(KavrinotTest, RefusalAndFailuresCloseTheWindow)
{
    // The receiver's hub declines for its member: the first datagram, from its UDP 80.
    vtest::PeerSocket receiverHub;
    ASSERT_TRUE(receiverHub.Open(vtest::Loopback(3), 80));
    ASSERT_TRUE(Start(FileBytes(100)));
    desk.QueueAnswer(IDOK);
    Deliver(receiverHub, "please_no_receive___");
    EXPECT_TRUE(Closed());
    EXPECT_EQ(LastBox(), Utf8("对方拒绝接收，终止传送！"));

    // The member cancels the file dialog: nothing is offered.
    dlg.reset();
    server.got.clear();
    desk.QueueFileCancel();
    ASSERT_TRUE(MakeWindow());
    Show();
    EXPECT_TRUE(Closed());
    Settle();
    EXPECT_TRUE(server.got.empty());

    // A path that cannot be read.
    dlg.reset();
    desk.QueueFilePath(dir.Folder().str() + "missing.bin");
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(MakeWindow());
    Show();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(LastBox(), Utf8((dir.Folder().str() + "missing.bin文件无法读取！").c_str()));
    EXPECT_TRUE(server.got.empty());

    // Sizes past the largest a sender offers, one of them 10 bytes above 4 GiB, which a
    // 32-bit length would take for 10 bytes (sparse files: nothing is written).
    const unsigned long long sizes[] = {1000000000ull, 1000000001ull, (1ull << 32) + 10};
    for (unsigned long long size : sizes) {
        SCOPED_TRACE(size);
        dlg.reset();
        server.got.clear();
        desk.messageBoxes.clear();
        dir.Write("big.bin", "");
        std::filesystem::resize_file(dir.Path("big.bin"), size);
        desk.QueueFilePath(dir.Folder().str() + "big.bin");
        if (size > 1000000000ull)
            desk.QueueAnswer(IDOK);
        ASSERT_TRUE(MakeWindow());
        Show();
        if (size > 1000000000ull) {
            EXPECT_TRUE(Closed());
            EXPECT_EQ(LastBox(), Utf8("文件大于1000M无法发送!"));
            EXPECT_TRUE(server.got.empty());
        } else {
            ASSERT_TRUE(server.WaitFor(1, 4000));
            EXPECT_NE(server.got[0].text.find("~@1000000000~@"), std::string::npos);
        }
    }

    // Another sender holds UDP 90 on this machine.
    dlg.reset();
    size_t dialogs = desk.fileDialogs.size();
    vtest::PeerSocket otherSender;
    ASSERT_TRUE(otherSender.Open(own, 90));
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(MakeWindow());
    EXPECT_TRUE(Closed());
    ASSERT_FALSE(desk.messageBoxes.empty());
    EXPECT_EQ(desk.messageBoxes.back().caption, Utf8("警告"));
    EXPECT_EQ(LastBox(), Utf8("系统正忙,请稍后再试！"));
    Settle();
    EXPECT_EQ(desk.fileDialogs.size(), dialogs);  // no file is chosen
}

TEST_F(KavrinotTest, PictureOfTheWindowDuringATransferIsKept)
{
    ASSERT_TRUE(Start(FileBytes(36000)));
    for (int k = 0; k <= 17; ++k)
        Ask(k);
    ASSERT_EQ(Row(), std::string(17, '>'));
    testsupport::KeepScreenshot(dlg.get(), "kavrinot_window.png");
}

} // namespace
