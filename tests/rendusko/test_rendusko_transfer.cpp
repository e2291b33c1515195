// The receiver against a sender played by the test: the file arrives byte for byte over
// every transport, only the peer it talks to can feed or end it, blocks and sizes are
// checked, the chosen name takes the file only when it is whole, repeats stop when the
// peer has gone, and closing asks only mid-transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "rendusko_fixture.h"

namespace {

using gtest_rendusko::Block;
using gtest_rendusko::FileBytes;
using gtest_rendusko::kPeerId;
using gtest_rendusko::Record;
using gtest_rendusko::RenduskoTest;
using gtest_rendusko::Utf8;

const std::string kDone = "please_ok_receive___";
const std::string kRefused = "please_no_receive___";
const std::string kBreak = "file_Send_break_____";
const std::string kCallBack = "please_set_street_ok";
const std::string kOverwrite = "已存在。";

TEST_F(RenduskoTest, EveryTransportCarriesTheFileByteForByte)
{
    const std::string content = FileBytes(2500);
    enum Kind { Direct, Lan, CallBack, Relay };
    struct Case {
        const char* what;
        Kind kind;
    };
    const Case cases[] = {{"direct", Direct}, {"LAN", Lan}, {"call back", CallBack}, {"relay", Relay}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        desk.messageBoxes.clear();
        ownHub.got.clear();
        server.got.clear();
        sender.got.clear();
        forger.got.clear();

        Record r = DirectRecord(content);
        std::optional<vtest::ScopedEnv> network;
        if (c.kind == Lan) {
            // Both behind translation on one LAN: the sender's LAN address, port 90.
            r.peerAddress = "127.203.0.7";
            r.peerPort = "4000";
            r.publicAddress = "127.198.51.1";
        } else if (c.kind == CallBack) {
            r.senderLan = "127.10.0.5";
        } else if (c.kind == Relay) {
            r.senderLan = "127.10.0.5";
            network.emplace("VORNASIL_SERVER_NETWORK", own);
        }
        const std::string path = SavePath(std::string("saved-") + std::to_string(c.kind));
        Open(r, path);

        if (c.kind == CallBack) {
            ASSERT_TRUE(server.WaitFor(1));
            EXPECT_EQ(server.got[0].text, "please_set_street___" + kPeerId + "~@");
            EXPECT_EQ(server.got[0].port, (UINT)kFileReceiverPort);
            platform::PumpEvents(100);
            EXPECT_TRUE(sender.got.empty()) << "nothing is asked before the call back";
            // A call back from anyone but the offer's sender is no call back.
            Deliver(forger, kCallBack + kPeerId);
            platform::PumpEvents(50);
            EXPECT_TRUE(forger.got.empty());
            Deliver(sender, kCallBack + kPeerId);
        }
        gtest_rendusko::ServingPeer& peer = c.kind == Relay ? ownHub : sender;
        ASSERT_TRUE(peer.WaitFor(1));
        if (c.kind == Relay) {
            EXPECT_EQ(peer.got[0].text, "receive_file_comm___" + kPeerId + "~@Give_me_file_data_ok0");
            EXPECT_EQ(peer.got[0].from.str(), own);
            EXPECT_EQ(peer.got[0].port, (UINT)kFileReceiverPort);
        } else {
            EXPECT_EQ(peer.got[0].text, "Give_me_file_data_ok0");
        }
        desk.QueueAnswer(IDOK);
        Serve(peer, content);
        ASSERT_TRUE(Closed());
        EXPECT_EQ(ReadFile(path), content);
        EXPECT_EQ(LastBox(), Utf8("报价单.bin文件接收完成！"));
        std::string last = peer.got.back().text;
        EXPECT_EQ(last, c.kind == Relay ? "receive_file_comm___" + kPeerId + "~@" + kDone : kDone);
        std::vector<int> asked = Requests(peer);
        EXPECT_EQ(asked.back(), 2);
        if (c.kind == Relay)
            EXPECT_TRUE(sender.got.empty());
        else
            EXPECT_TRUE(ownHub.got.empty());
        EXPECT_TRUE(forger.got.empty());
    }
}

TEST_F(RenduskoTest, ForgedDatagramsFromAThirdAddressAreRefused)
{
    const std::string content = FileBytes(2500);
    const std::string path = SavePath();
    Open(DirectRecord(content), path);
    ASSERT_TRUE(sender.WaitFor(1));

    // A forger, the hub and the sender's address from another port: none may write,
    // call back or break off.
    vtest::PeerSocket otherPort;
    ASSERT_TRUE(otherPort.Open(senderAddress, 4090));
    for (vtest::PeerSocket* from : {(vtest::PeerSocket*)&forger, (vtest::PeerSocket*)&ownHub, &otherPort}) {
        Deliver(*from, Block(0, std::string(1000, 'X')));
        Deliver(*from, kBreak);
        Deliver(*from, kCallBack + kPeerId);
    }
    EXPECT_EQ(dlg->ExpectedBlock(), 0);
    EXPECT_FALSE(dlg->Closed());
    EXPECT_TRUE(desk.messageBoxes.empty());

    desk.QueueAnswer(IDOK);
    Serve(sender, content);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(ReadFile(path), content);
    EXPECT_EQ(LastBox(), Utf8("报价单.bin文件接收完成！"));
    EXPECT_TRUE(forger.got.empty());
    EXPECT_TRUE(otherPort.got.empty());
}

TEST_F(RenduskoTest, FilesAtBlockBordersArriveWholeOverAnOlderFile)
{
    for (size_t size : {0u, 999u, 1000u, 1001u}) {
        SCOPED_TRACE(size);
        dlg.reset();
        sender.got.clear();
        const std::string content = FileBytes(size);
        const std::string path = SavePath("border-" + std::to_string(size));
        // A file of the chosen name the member agrees to replace.
        WriteFile(path, std::string(7000, 'O'));
        desk.QueueAnswer(IDYES);
        Open(DirectRecord(content), path);
        desk.QueueAnswer(IDOK);
        Serve(sender, content);
        ASSERT_TRUE(Closed());
        EXPECT_NE(desk.messageBoxes.at(0).text.find(Utf8(kOverwrite.c_str())), std::string::npos);
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(ReadFile(path), content);
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
        EXPECT_EQ(sender.got.back().text, kDone);
        EXPECT_EQ(Requests(sender).back(), (int)size / 1000);
    }
}

TEST_F(RenduskoTest, TheSecondWindowStartsAtBlock10000AndLateCopiesAreDropped)
{
    // 10,000,000 bytes: blocks 0-9999 in the first window, the empty last block 10000 is
    // the second window's 000000. The block count is a multiple of 10,000 and the
    // finished transfer still closes without a question.
    const std::string content = FileBytes(10000000);
    const std::string path = SavePath();
    Open(DirectRecord(content), path);
    bool lateCopySent = false;
    desk.QueueAnswer(IDOK);
    Serve(sender, content, 30000, [&](int n) {
        if (n == 10000 && !lateCopySent) {
            // A late answer to a repeated request for 9999, with the window index 9999.
            lateCopySent = true;
            sender.Send(Block(9999, content.substr(9999000, 1000)), own, kFileReceiverPort);
        }
    });
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(lateCopySent);
    EXPECT_EQ(LastBox(), Utf8("报价单.bin文件接收完成！"));
    EXPECT_EQ(std::filesystem::file_size(path), content.size());
    EXPECT_TRUE(ReadFile(path) == content);
    EXPECT_EQ(Requests(sender).back(), 10000);
    EXPECT_EQ(sender.got.back().text, kDone);
}

TEST_F(RenduskoTest, BlocksWithAMalformedHeadAreDropped)
{
    const std::string content = FileBytes(1500);
    const std::string path = SavePath();
    Open(DirectRecord(content), path);
    ASSERT_TRUE(sender.WaitFor(1));

    Deliver(sender, std::string("file_data_blocks_num00000"));
    Deliver(sender, std::string("file_data_blocks_numABCDEF") + std::string(10, 'Z'));
    EXPECT_EQ(dlg->ExpectedBlock(), 0);
    EXPECT_EQ(dlg->BytesWritten(), 0);
    EXPECT_TRUE(desk.messageBoxes.empty());

    desk.QueueAnswer(IDOK);
    Serve(sender, content);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(ReadFile(path), content);
    EXPECT_EQ(sender.got.back().text, kDone);
}

TEST_F(RenduskoTest, ABlockOfAnotherLengthThanItsPlaceEndsTheTransferAndKeepsTheChosenName)
{
    // Each case sends the blocks in turn, whatever was asked; the offer's size fixes what
    // each block must carry. The total may even be right.
    struct Case {
        const char* what;
        size_t size;
        std::vector<size_t> blocks;
        bool olderFile;
    };
    const Case cases[] = {
        {"the size's bytes, cut 500 + 1000", 1500, {500, 1000}, true},
        {"a first block over 1000 bytes", 1500, {1001}, false},
        {"a short last block", 1500, {1000, 400}, true},
        {"a long last block", 1500, {1000, 501}, false},
        {"data in the empty last block", 1000, {1000, 5}, true},
    };
    const std::string older = std::string(7000, 'O');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        desk.messageBoxes.clear();
        sender.got.clear();
        const std::string path = SavePath(std::string("wrong-") + std::to_string(&c - cases));
        if (c.olderFile) {
            WriteFile(path, older);
            desk.QueueAnswer(IDYES);
        }
        const std::string content = FileBytes(c.size);
        Open(DirectRecord(content), path);
        ASSERT_TRUE(sender.WaitFor(1));
        desk.QueueAnswer(IDOK);
        size_t from = 0;
        for (size_t n = 0; n < c.blocks.size() && !dlg->Closed(); ++n) {
            std::string data = FileBytes(from + c.blocks[n]).substr(from);
            from += c.blocks[n];
            sender.Send(Block((int)n, data), own, kFileReceiverPort);
            platform::RunUntil([&] { return dlg->Closed() || dlg->ExpectedBlock() != (int)n; }, 3000);
        }
        ASSERT_TRUE(Closed());
        EXPECT_EQ(LastBox(), Utf8("报价单.bin文件大小与对方所发不符，接收失败！"));
        EXPECT_TRUE(sender.TextsWithCode(kDone).empty());
        EXPECT_EQ(sender.got.back().text, kBreak);
        if (c.olderFile)
            EXPECT_TRUE(ReadFile(path) == older) << "the older file is kept";
        else
            EXPECT_FALSE(std::filesystem::exists(path)) << "no wrong file under the chosen name";
    }
}

TEST_F(RenduskoTest, AFullDiskEndsTheTransferAsAFailure)
{
    // Room for two and a half blocks: the third block's write fails.
    const std::string content = FileBytes(5500);
    const std::string path = SavePath();
    Open(DirectRecord(content), path);
    ASSERT_TRUE(sender.WaitFor(1));
    platform::TestDiskRoom room(2500);
    desk.QueueAnswer(IDOK);
    Serve(sender, content);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(LastBox(), Utf8("报价单.bin传送失败，终止传送！"));
    EXPECT_TRUE(sender.TextsWithCode(kDone).empty());
    EXPECT_EQ(sender.got.back().text, kBreak);
    EXPECT_EQ(Requests(sender).back(), 2) << "nothing is asked after the failed write";
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RenduskoTest, AWholeFileThatCannotTakeTheChosenNameStaysInThePartFile)
{
    const std::string content = FileBytes(2500);
    const std::string path = SavePath();
    WriteFile(path, "older");
    desk.QueueAnswer(IDYES);
    Open(DirectRecord(content), path);
    ASSERT_TRUE(sender.WaitFor(1));
    // Another program holds the chosen file for itself until the end.
    CFile held;
    ASSERT_TRUE(held.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
    desk.QueueAnswer(IDOK);
    Serve(sender, content);
    ASSERT_TRUE(Closed());
    held.Close();
    EXPECT_EQ(LastBox(), Utf8("报价单.bin传送失败，终止传送！"));
    EXPECT_TRUE(sender.TextsWithCode(kDone).empty());
    EXPECT_EQ(sender.got.back().text, kBreak);
    EXPECT_EQ(ReadFile(path), "older");
    EXPECT_TRUE(ReadFile(path + ".part") == content);
}

TEST_F(RenduskoTest, RepeatsEveryTwoHundredMillisecondsAndStopsWhenThePeerHasGone)
{
    Open(DirectRecord(FileBytes(5000)), SavePath(), 120);
    ASSERT_TRUE(sender.WaitFor(1));
    // The sender answers block 0 only: the request for 1 is repeated, then given up.
    Deliver(sender, Block(0, FileBytes(1000)));
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(Closed(testsupport::TicksMs(120, kTickMs)));
    EXPECT_EQ(LastBox(), Utf8("报价单.bin对方长时间没有响应，终止传送！"));
    std::vector<int> asked = Requests(sender);
    // 1.2 s of silence: the first request for 1 and five repeats, give or take the timer.
    int repeats = (int)std::count(asked.begin(), asked.end(), 1);
    EXPECT_GE(repeats, 4);
    EXPECT_LE(repeats, 8);
    EXPECT_EQ(sender.got.back().text, kBreak);
    size_t seen = sender.got.size();
    platform::PumpEvents(500);
    EXPECT_EQ(sender.got.size(), seen) << "nothing after the end";
}

TEST_F(RenduskoTest, ClosingAsksOnlyMidTransfer)
{
    const std::string content = FileBytes(5000);
    Open(DirectRecord(content), SavePath());
    ASSERT_TRUE(sender.WaitFor(1));
    Deliver(sender, Block(0, content.substr(0, 1000)));
    Deliver(sender, Block(1, content.substr(1000, 1000)));
    ASSERT_GT(dlg->Progress(), 0);
    EXPECT_EQ(Text(IDC_PROGRESS), ">");

    // Cancel keeps the window and sends nothing; OK breaks off.
    desk.QueueAnswer(IDCANCEL);
    ASSERT_TRUE(Click(IDCANCEL));
    platform::PumpEvents(100);
    EXPECT_EQ(LastBox(), Utf8("提示：是否确定中断？"));
    EXPECT_FALSE(dlg->Closed());
    EXPECT_TRUE(sender.TextsWithCode(kBreak).empty());
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(Click(IDCANCEL));
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(sender.WaitFor(sender.got.size()));
    platform::PumpEvents(50);
    EXPECT_EQ(sender.got.back().text, kBreak);
}

TEST_F(RenduskoTest, TheQuestionOpenWhenTheFileCompletesSendsNothing)
{
    const std::string content = FileBytes(2500);
    Open(DirectRecord(content), SavePath());
    ASSERT_TRUE(sender.WaitFor(1));
    Deliver(sender, Block(0, content.substr(0, 1000)));
    Deliver(sender, Block(1, content.substr(1000, 1000)));
    // While the member reads the question the last block comes and the file completes.
    desk.onMessageBox = [&](const platform::MessageBoxRecord& box) {
        if (box.text == Utf8("提示：是否确定中断？"))
            sender.Send(Block(2, content.substr(2000)), own, kFileReceiverPort);
        return 0;
    };
    desk.QueueAnswer(IDOK); // the question
    desk.QueueAnswer(IDOK); // the completion
    ASSERT_TRUE(Click(IDCANCEL));
    ASSERT_TRUE(Closed());
    platform::PumpEvents(300);
    EXPECT_EQ(sender.got.back().text, kDone);
    EXPECT_TRUE(sender.TextsWithCode(kBreak).empty());
}

TEST_F(RenduskoTest, TheSendersBreakEndsWithoutAQuestionAndKeepsTheOlderFile)
{
    const std::string content = FileBytes(5000);
    const std::string path = SavePath();
    // The member agreed to replace a file of 7,000 bytes with the one offered.
    const std::string older = FileBytes(7000).substr(0, 6999) + "!";
    WriteFile(path, older);
    desk.QueueAnswer(IDYES);
    Open(DirectRecord(content), path);
    ASSERT_TRUE(sender.WaitFor(1));
    Deliver(sender, Block(0, content.substr(0, 1000)));
    Deliver(sender, Block(1, content.substr(1000, 1000)));
    desk.QueueAnswer(IDOK);
    sender.Send(kBreak, own, kFileReceiverPort);
    ASSERT_TRUE(Closed());
    ASSERT_EQ(desk.messageBoxes.size(), 2u) << "the overwrite question and the break";
    EXPECT_EQ(LastBox(), Utf8("发送方中断，文件没有传送完成！"));
    EXPECT_TRUE(ReadFile(path) == older) << "the older file is whole";
    EXPECT_EQ(ReadFile(path + ".part"), content.substr(0, 2000)) << "what was written stays beside it";
    EXPECT_TRUE(sender.TextsWithCode(kBreak).empty());
}

TEST_F(RenduskoTest, ABreakWhileTheMemberChoosesWhereToSaveEndsAfterTheDialog)
{
    const std::string path = SavePath();
    desk.memberBoxMs = 300;
    // The sender breaks off once the save dialog is open; the window stays under the
    // dialog, then ends without creating the file or asking for anything.
    bool sent = false, openWhenHandled = false;
    std::function<void()> breakWhenOpen = [&] {
        if (desk.fileDialogs.size() == 1 && desk.fileDialogs[0].path.empty()) {
            sender.Send(kBreak, own, kFileReceiverPort);
            sent = true;
            platform::PumpUntil([&] { return dlg->received > 0; }, 250);
            openWhenHandled = dlg->received > 0 && !dlg->Closed();
        } else if (!dlg || !dlg->Closed()) {
            platform::PostCall(breakWhenOpen);
        }
    };
    platform::PostCall(breakWhenOpen);
    desk.QueueAnswer(IDOK);
    Open(DirectRecord(FileBytes(5000)), path);
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(sent);
    EXPECT_TRUE(openWhenHandled);
    EXPECT_EQ(LastBox(), Utf8("发送方中断，文件没有传送完成！"));
    EXPECT_FALSE(std::filesystem::exists(path));
    platform::PumpEvents(100);
    EXPECT_TRUE(sender.got.empty());
}

TEST_F(RenduskoTest, ACancelledSaveRefusesTheOffer)
{
    Record r = DirectRecord(FileBytes(100));
    r.fileName = "..\\..\\系统\\报价单.bin";
    desk.QueueAnswer(IDOK);
    Open(r, "");
    ASSERT_TRUE(Closed());
    ASSERT_EQ(desk.fileDialogs.size(), 1u);
    EXPECT_EQ(desk.fileDialogs[0].mode, "save");
    EXPECT_EQ(desk.fileDialogs[0].name, Utf8("报价单.bin"));
    EXPECT_EQ(LastBox(), Utf8("..\\..\\系统\\报价单.bin传送失败，终止传送！"));
    ASSERT_TRUE(sender.WaitFor(1));
    EXPECT_EQ(sender.got[0].text, kRefused);
}

} // namespace

namespace {

// Another program holds UDP 91 (a second offer while a file comes in, or a program that is
// no receiver at all): the window closes without asking where to save, and the sender,
// which waits for an answer to its offer, hears the refusal along the transport the
// offer chose.
TEST_F(RenduskoTest, AHeldPortClosesWithoutAskingAndRefusesTheOffer)
{
    vtest::PeerSocket holder;
    ASSERT_TRUE(holder.Open(own, kFileReceiverPort));
    enum Kind { Direct, CallBack, Relay };
    struct Case {
        const char* what;
        Kind kind;
    };
    const Case cases[] = {{"direct", Direct}, {"call back", CallBack}, {"relay", Relay}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        desk.messageBoxes.clear();
        desk.fileDialogs.clear();
        ownHub.got.clear();
        server.got.clear();
        sender.got.clear();
        Record r = DirectRecord(FileBytes(10));
        std::optional<vtest::ScopedEnv> network;
        if (c.kind != Direct)
            r.senderLan = "127.10.0.5";
        if (c.kind == Relay)
            network.emplace("VORNASIL_SERVER_NETWORK", own);
        desk.QueueAnswer(IDOK);
        ASSERT_EQ(writer.Write(gtest_rendusko::kNotifierBlock, r.Text().c_str()), HandOverResult::Done);
        ASSERT_TRUE(MakeWindow());
        Show();
        ASSERT_TRUE(Closed());
        EXPECT_EQ(LastBox(), Utf8("套接字创建失败"));
        EXPECT_TRUE(desk.fileDialogs.empty());
        gtest_rendusko::ServingPeer& peer = c.kind == Relay ? ownHub : sender;
        ASSERT_TRUE(peer.WaitFor(1));
        EXPECT_EQ(peer.got[0].text, c.kind == Relay ? "receive_file_comm___" + kPeerId + "~@" + kRefused : kRefused);
        EXPECT_NE(peer.got[0].port, (UINT)kFileReceiverPort);
        platform::PumpEvents(50);
        EXPECT_EQ(peer.got.size(), 1u);
        EXPECT_TRUE(server.got.empty());
        EXPECT_TRUE((c.kind == Relay ? sender : ownHub).got.empty());
    }
}

} // namespace

namespace {

using gtest_rendusko::kNotifierBlock;

// The notifier's block as it is now.
std::string BlockText()
{
    CString text;
    HANDLE keep = nullptr;
    EXPECT_EQ(ReadHandOverMapping(kNotifierBlock, text, keep), HandOverResult::Done);
    CloseHandle(keep);
    return text.str();
}

TEST_F(RenduskoTest, TheRecordComesFromTheNotifiersBlockWhichIsEmptiedOnceTaken)
{
    Record r = DirectRecord(FileBytes(2500));
    Open(r, SavePath());
    EXPECT_EQ(dlg->PeerAddress(), senderAddress.c_str());
    EXPECT_EQ(dlg->FileName(), "报价单.bin");
    EXPECT_EQ(dlg->FileSize(), 2500u);
    EXPECT_EQ(dlg->PeerId(), kPeerId.c_str());
    // Emptied, so the main client may hand the next offer over in it.
    EXPECT_EQ(BlockText(), "");
    ASSERT_TRUE(sender.WaitFor(1));
    EXPECT_EQ(sender.got[0].text, "Give_me_file_data_ok0");
    desk.QueueAnswer(IDOK);
    Serve(sender, FileBytes(2500));
    ASSERT_TRUE(Closed());
    EXPECT_EQ(LastBox(), Utf8("报价单.bin文件接收完成！"));
}

TEST_F(RenduskoTest, AnOfferForTheNotifierInTheBlockIsNoRecordAndStays)
{
    const std::string notice = "(sd:playjvx.exe)(fl:" + own + "]" + senderAddress + "]90]a.doc]10]张三]" + senderAddress
        + "]" + own + "]" + own + "]000777]:fl)提示";
    ASSERT_EQ(writer.Write(kNotifierBlock, notice.c_str()), HandOverResult::Done);
    desk.QueueFileCancel();
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(MakeWindow());
    Show();
    ASSERT_TRUE(Closed());
    EXPECT_EQ(dlg->PeerId(), "");
    EXPECT_EQ(dlg->FileName(), "");
    EXPECT_EQ(BlockText(), notice) << "the notifier about to read it finds it whole";
}

TEST_F(RenduskoTest, ACallBackFromAnotherPortOfTheOffersAddressStartsTheTransfer)
{
    // The sender's router sends the call back from another port than the offer's.
    const std::string content = FileBytes(2500);
    Record r = DirectRecord(content);
    r.senderLan = "127.10.0.5";
    const std::string path = SavePath();
    Open(r, path);
    ASSERT_TRUE(server.WaitFor(1));
    gtest_rendusko::ServingPeer translated;
    ASSERT_TRUE(translated.Open(senderAddress, 4090));
    Deliver(translated, kCallBack + kPeerId);
    ASSERT_TRUE(translated.WaitFor(1));
    EXPECT_EQ(translated.got[0].text, "Give_me_file_data_ok0");
    desk.QueueAnswer(IDOK);
    Serve(translated, content);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(ReadFile(path), content);
    EXPECT_EQ(translated.got.back().text, kDone);
    EXPECT_TRUE(sender.got.empty());
}

TEST_F(RenduskoTest, ACallBackThatNeverComesEndsTheWait)
{
    Record r = DirectRecord(FileBytes(2500));
    r.senderLan = "127.10.0.5";
    const std::string path = SavePath();
    Open(r, path, 100);
    ASSERT_TRUE(server.WaitFor(1));
    desk.QueueAnswer(IDOK);
    // A machine several times slower still gets there: 100 ticks of 10 ms.
    ASSERT_TRUE(Closed(20000));
    EXPECT_EQ(LastBox(), Utf8("报价单.bin对方长时间没有响应，终止传送！"));
    ASSERT_TRUE(sender.WaitFor(1));
    EXPECT_EQ(sender.got.back().text, kBreak);
    EXPECT_TRUE(Requests(sender).empty()) << "nothing was asked for";
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace

namespace {

namespace fs = std::filesystem;

TEST_F(RenduskoTest, TheSaveDialogOpensInTheMembersDownloadFolder)
{
    // Folders as the file system names them (UTF-8), as the desktop's settings give them.
    testsupport::TempFolder homeFolder;
    const std::string home = homeFolder.Folder().str();
    const std::string downloads = home + reinterpret_cast<const char*>(u8"下载");
    fs::create_directories(downloads);
    vtest::ScopedEnv homeEnv{"HOME", home};
    vtest::ScopedEnv configEnv{"XDG_CONFIG_HOME", std::nullopt};
    const std::string homeShown = home.substr(0, home.size() - 1);
    const struct {
        const char* what;
        std::optional<std::string> setting; // XDG_DOWNLOAD_DIR
        std::string folder;                 // where the dialog opens
    } cases[] = {
        {"the desktop's download folder", downloads, downloads},
        {"none set: his home", std::nullopt, homeShown},
        {"one that does not exist: his home", home + "gone", homeShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        desk.fileDialogs.clear();
        vtest::ScopedEnv downloadsEnv{"XDG_DOWNLOAD_DIR", c.setting};
        desk.QueueAnswer(IDOK);
        Open(DirectRecord(FileBytes(100)), "");
        ASSERT_TRUE(Closed());
        ASSERT_EQ(desk.fileDialogs.size(), 1u);
        EXPECT_EQ(desk.fileDialogs[0].folder, c.folder);
    }
}

TEST_F(RenduskoTest, AReceivedFileNeverCarriesExecutePermissions)
{
    // The member agrees to put it over a program of his own outside the program folder.
    testsupport::TempFolder elsewhere;
    const std::string path = elsewhere / "tool";
    WriteFile(path, "#!/bin/sh\n");
    fs::permissions(path, fs::perms(06755));
    const std::string content = FileBytes(1500);
    desk.QueueAnswer(IDYES);
    Open(DirectRecord(content), path);
    desk.QueueAnswer(IDOK);
    Serve(sender, content);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(ReadFile(path), content);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all & ~fs::perms(0666), fs::perms::none);
    EXPECT_EQ(fs::status(path).permissions() & (fs::perms::set_uid | fs::perms::set_gid), fs::perms::none);
}

TEST_F(RenduskoTest, WhatStandsAtThePartFilesNameIsNeverWrittenThrough)
{
    // In a folder others write to, someone has put "report.txt.part" where the member will
    // save "report.txt": a link to a file the member keeps elsewhere, or to one that does
    // not exist yet. A plain part file of the member's own is a leftover of his own
    // earlier attempt.
    testsupport::TempFolder profile;
    const std::string kept = profile / "my_data.ini";
    const std::string unmade = profile / "autostart.desktop";
    const struct {
        const char* what;
        std::function<void(const std::string&)> plant;
        bool taken; // else refused with a box, and the member chooses again
    } cases[] = {
        {"a link to a kept file", [&](const std::string& part) { fs::create_symlink(kept, part); }, false},
        {"a link leading nowhere yet", [&](const std::string& part) { fs::create_symlink(unmade, part); }, false},
        {"his own leftover", [&](const std::string& part) { WriteFile(part, std::string(5000, 'L')); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        desk.messageBoxes.clear();
        desk.fileDialogs.clear();
        sender.got.clear();
        WriteFile(kept, "the member's profile");
        const std::string path = SavePath(std::string("report-") + std::to_string(&c - cases) + ".txt");
        c.plant(path + ".part");
        const std::string content = FileBytes(2500);
        if (!c.taken) {
            desk.QueueFilePath(path);
            desk.QueueAnswer(IDOK);
        }
        Open(DirectRecord(content), c.taken ? path : SavePath("elsewhere.txt"));
        desk.QueueAnswer(IDOK);
        Serve(sender, content);
        ASSERT_TRUE(Closed());
        EXPECT_EQ(ReadFile(kept), "the member's profile");
        EXPECT_FALSE(fs::exists(unmade));
        EXPECT_EQ(sender.got.back().text, kDone);
        if (c.taken) {
            EXPECT_EQ(ReadFile(path), content);
            EXPECT_FALSE(fs::exists(path + ".part"));
            continue;
        }
        ASSERT_EQ(desk.fileDialogs.size(), 2u);
        ASSERT_EQ(desk.messageBoxes.size(), 2u);
        EXPECT_EQ(desk.messageBoxes[0].text.rfind(path + ".part", 0), 0u) << desk.messageBoxes[0].text;
        EXPECT_TRUE(fs::is_symlink(path + ".part"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
        EXPECT_EQ(ReadFile(SavePath("elsewhere.txt")), content);
        fs::remove(SavePath("elsewhere.txt"));
    }
}

TEST_F(RenduskoTest, NothingIsSavedIntoTheProgramFolderAndTheMemberChoosesAgain)
{
    // The toolkit reads qt.conf in the program folder at every program's start, and the
    // main client runs playjvx there for every message. The folder holds a subfolder, and
    // the member's own folder links to both.
    const std::string program = dir / "playjvx";
    WriteFile(program, "#!/bin/sh\nplay\n");
    fs::permissions(program, fs::perms(0755));
    fs::create_directories(dir / "sub");
    fs::create_directory_symlink(dir.Root(), SavePath("programs"));
    fs::create_directory_symlink(dir / "sub", SavePath("inner"));
    const struct {
        const char* what;
        std::string path;
        bool exists; // the dialog asks whether to replace it first
    } refused[] = {
        {"the folder itself", dir / "qt.conf", false},
        {"a program there, the member agreeing to replace it", program, true},
        {"through a link to the folder", SavePath("programs") + "/qt.conf", false},
        {"through \"..\" from its subfolder", dir / "sub/../qt.conf", false},
        {"through a link to its subfolder and \"..\"", SavePath("inner") + "/../qt.conf", false},
        {"a folder below it", SavePath("inner") + "/qt.conf", false},
    };
    for (const auto& c : refused) {
        desk.QueueFilePath(c.path);
        if (c.exists)
            desk.QueueAnswer(IDYES);
        desk.QueueAnswer(IDOK);
    }
    const std::string content = FileBytes(1200);
    Record r = DirectRecord(content);
    r.fileName = "qt.conf";
    Open(r, SavePath("qt.conf"));
    desk.QueueAnswer(IDOK);
    Serve(sender, content);
    ASSERT_TRUE(Closed());
    // Each refusal has its box, and the dialog opens again after it.
    ASSERT_EQ(desk.fileDialogs.size(), std::size(refused) + 1);
    std::vector<std::string> boxes;
    for (const auto& box : desk.messageBoxes)
        if (box.text.find(Utf8("程序文件夹")) != std::string::npos)
            boxes.push_back(box.text);
    ASSERT_EQ(boxes.size(), std::size(refused));
    for (size_t i = 0; i < std::size(refused); i++)
        EXPECT_EQ(boxes[i].rfind(refused[i].path, 0), 0u) << refused[i].what;
    // Nothing came into the folder or below it; elsewhere the file is taken as always.
    for (const auto& entry : fs::recursive_directory_iterator(dir.Root()))
        EXPECT_EQ(entry.path().filename().string().rfind("qt.conf", 0), std::string::npos) << entry.path();
    EXPECT_EQ(ReadFile(program), "#!/bin/sh\nplay\n");
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_EQ(ReadFile(SavePath("qt.conf")), content);
    EXPECT_EQ(sender.got.back().text, kDone);
}

} // namespace
