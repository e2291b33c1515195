// A file from one member to another, each on a machine with his own program folder,
// through the stand-in: A sends B a file from his friend list, B's file-offer notifier
// (stood in for) accepts it, and B's receiver writes a file identical to A's, zero bytes
// and GBK text included, over each transport the receiver may choose; a broken transfer
// leaves B's older file of the chosen name whole, and what else B keeps (his card file,
// his friends and groups) survives damage and breaks alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "member_pair.h"

namespace {

using namespace memberpair;

constexpr int IDC_FRIEND_LIST = 1286;
constexpr int ID_MENU_SEND_FILE = 32839;

// Bytes of every value, zero bytes and GBK text among them.
std::string TestFileBytes(size_t size)
{
    std::string bytes;
    bytes.reserve(size);
    const std::string text = "文件传送测试：中文与零字节。";
    for (size_t i = 0; bytes.size() < size; i++) {
        bytes.append(1, (char)(i % 256)).append(i % 7, '\0');
        if (i % 100 == 0)
            bytes += text;
    }
    bytes.resize(size);
    return bytes;
}

// How B's receiver is made to choose a transport: the service network's addresses it
// knows (A's and B's machines by name) and whether B's public address is his own.
struct TransportCase {
    const char* transport;
    bool networkHasA, networkHasB, publicIsOwn;
    size_t size; // A's level allows 300,000 bytes through the relay
};

class FileTransferBase : public MemberPairTest {
protected:
    // Both members signed in, B's machine made to choose the case's transport and his
    // file-offer notifier to answer offerAnswer ("accept" or "refuse") without asking;
    // arrange changes the machines' files or the service's data before anyone starts.
    void Prepare(const TransportCase& c, const char* offerAnswer, const std::function<void()>& arrange = {},
                 const std::map<std::string, std::string>& envOfB = {})
    {
        PrepareMachines();
        if (!c.publicIsOwn) {
            // Seen by the server at another address than his own: a machine behind a router.
            std::string data = h.ReadMachineFile(b, "my_data.ini");
            size_t at = data.find("]]" + b + "]]");
            ASSERT_NE(at, std::string::npos) << data;
            data.replace(at + 2, b.size(), "127.0.0.250");
            h.WriteMachineFile(b, "my_data.ini", data);
        }
        std::string network;
        if (c.networkHasA)
            network += a;
        if (c.networkHasB)
            network += (network.empty() ? "" : ",") + b;
        h.WriteCards(SampleCards({std::string(kA) + "-", std::string(kB) + "-"}));
        if (arrange)
            arrange();
        ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kB}));
        // B first, so that A finds him online; B's file-offer notifier accepts without asking.
        std::map<std::string, std::string> env = {{"VORNASIL_STANDIN_OFFER", offerAnswer},
                                                  {"VORNASIL_SERVER_NETWORK", network}};
        env.insert(envOfB.begin(), envOfB.end());
        pidB = h.Start("Vornasil", b, {}, env);
        ASSERT_TRUE(harness::WaitFor([&] { return h.ServerCount("Ipadd_Login_Change__", b) >= 2; }, 15000));
        pidA = StartMember(a, false);
        ASSERT_NE(pidA, 0);
    }

    // The open file dialog of a program, once one is open (null otherwise).
    Value WaitFileDialog(const std::string& program, int pid)
    {
        Value dialog;
        harness::WaitFor([&] { return (dialog = h.Dump(program, pid)["filedialog"]).IsObject(); }, 10000);
        return dialog;
    }
    // Waits for a program's message box whose text holds part (UTF-8) and answers it.
    ::testing::AssertionResult AnswerBoxHolding(const std::string& program, int pid, const std::string& part,
                                                int timeoutMs = 30000, const char* button = "ok")
    {
        std::string text;
        harness::WaitFor(
            [&] {
                text = harness::BoxText(h.Dump(program, pid));
                return text.find(part) != std::string::npos;
            },
            timeoutMs);
        if (text.find(part) == std::string::npos)
            return ::testing::AssertionFailure() << program << " shows no box with " << part << " (box: " << text << ")";
        Value r = h.Drive(program, pid, Request({{"cmd", "answer"}, {"button", button}}));
        if (!r["ok"].AsBool())
            return ::testing::AssertionFailure() << r.Dump();
        return ::testing::AssertionSuccess();
    }

    // A chooses "文件传送" on B in his friend list and picks the file of his folder; the
    // sender's process id.
    int SendFromFriendList(const std::string& fileName)
    {
        int rowB = -1;
        harness::WaitFor([&] {
            const Value list = PageControl(pidA, IDC_FRIEND_LIST);
            int i = 0;
            for (const Value& row : list["rows"].elements()) {
                if (row.at(0).AsString() == Utf8("李华"))
                    rowB = i;
                i++;
            }
            return rowB >= 0;
        });
        EXPECT_GE(rowB, 0) << PageControl(pidA, IDC_FRIEND_LIST).Dump();
        if (rowB < 0)
            return 0;
        // A click opens his menu, which offers "文件传送" once A has heard that B is online.
        bool offered = harness::WaitFor(
            [&] {
                SelectRow(pidA, IDC_FRIEND_LIST, rowB, "click");
                if (Offers(WaitMenu(pidA), ID_MENU_SEND_FILE))
                    return true;
                CloseMenu(pidA);
                return false;
            },
            10000);
        EXPECT_TRUE(offered);
        if (!offered)
            return 0;
        Choose(pidA, ID_MENU_SEND_FILE);
        int sender = WaitProgram("Kavrinot", a, 0);
        EXPECT_NE(sender, 0) << "the file sender did not start";
        if (!sender)
            return 0;
        EXPECT_TRUE(WaitFileDialog("Kavrinot", sender).IsObject()) << "the sender asked for no file";
        Drive("Kavrinot", sender, Request({{"cmd", "file"}, {"path", h.ProgramFolder(a) + fileName}}));
        return sender;
    }
    // Where B keeps what he receives: a folder of his own, never his program folder.
    std::string Received(const std::string& name) const
    {
        const std::string folder = h.Root() + "received-b/";
        std::filesystem::create_directories(folder);
        return folder + name;
    }
    // B's receiver, once it asks where to keep the file, told to keep it as fileName.
    int ReceiveAs(const std::string& fileName, const std::string& offeredName)
    {
        int receiver = WaitProgram("Rendusko", b, 0, 15000);
        EXPECT_NE(receiver, 0) << "the file receiver did not start";
        if (!receiver)
            return 0;
        Value save = WaitFileDialog("Rendusko", receiver);
        EXPECT_TRUE(save.IsObject()) << "the receiver asked for no place";
        EXPECT_EQ(save["name"].AsString(), offeredName);
        Drive("Rendusko", receiver, Request({{"cmd", "file"}, {"path", Received(fileName)}}));
        return receiver;
    }
    // A sends B a file of fifty million bytes, B agrees to put it over his own kept.bin, and
    // once a tenth has arrived (the sender's progress has moved) A closes his window and
    // confirms the question: B's receiver reports the break. The file is large enough that
    // the rest cannot arrive before the close even on a fast machine, and the part file is
    // watched by its size, which costs the test nothing as it grows.
    void BreakOffOverKeptFile()
    {
        h.WriteMachineFile(a, "offer.bin", TestFileBytes(kBrokenOfferSize));
        int sender = SendFromFriendList("offer.bin");
        ASSERT_NE(sender, 0);
        int receiver = ReceiveAs("kept.bin", "offer.bin");
        ASSERT_NE(receiver, 0);
        EXPECT_TRUE(AnswerBoxHolding("Rendusko", receiver, Utf8("已存在。"), 10000, "yes"));
        ASSERT_TRUE(harness::WaitFor([&] { return PartFileSize() >= kBrokenOfferSize / 10; }, 15000));
        Drive("Kavrinot", sender, Request({{"cmd", "close"}}));
        EXPECT_TRUE(AnswerBoxHolding("Kavrinot", sender, Utf8("提示：是否确定中断？"), 10000));
        EXPECT_TRUE(AnswerBoxHolding("Rendusko", receiver, Utf8("发送方中断，文件没有传送完成！")));
    }
    // The size of B's part file of kept.bin (0 while there is none).
    size_t PartFileSize() const
    {
        std::error_code error;
        auto size = std::filesystem::file_size(Received("kept.bin.part"), error);
        return error ? 0 : (size_t)size;
    }
    static constexpr size_t kBrokenOfferSize = 50 * 1000 * 1000;
};

class FileTransferProcess : public FileTransferBase, public ::testing::WithParamInterface<TransportCase> {
protected:
    void SetUp() override { Prepare(GetParam(), "accept"); }
};

TEST_P(FileTransferProcess, AFileArrivesIdenticalThroughTheStandin)
{
    const std::string bytes = TestFileBytes(GetParam().size);
    h.WriteMachineFile(a, "offer.bin", bytes);

    int sender = SendFromFriendList("offer.bin");
    ASSERT_NE(sender, 0);
    int receiver = ReceiveAs("kept.bin", "offer.bin");
    ASSERT_NE(receiver, 0);

    // Both say it is done, and B's file is A's.
    EXPECT_TRUE(AnswerBoxHolding("Rendusko", receiver, Utf8("文件接收完成！")));
    EXPECT_TRUE(AnswerBoxHolding("Kavrinot", sender, Utf8("传送完成！")));
    const std::string kept = harness::ReadFile(Received("kept.bin"));
    EXPECT_EQ(kept.size(), bytes.size());
    EXPECT_TRUE(kept == bytes) << "the kept file differs";
    EXPECT_FALSE(std::filesystem::exists(Received("kept.bin.part")));
    // The receiver traced the transport it chose.
    std::string chosen;
    for (const Value& line : h.TraceLines())
        if (line["event"].AsString() == "file_transport")
            chosen += line["transport"].AsString();
    EXPECT_EQ(chosen, GetParam().transport);
}

INSTANTIATE_TEST_SUITE_P(Transports, FileTransferProcess,
                         ::testing::Values(TransportCase{"direct", false, false, true, 2 * 1000 * 1000 + 345},
                                           TransportCase{"lan", true, true, true, 1000 * 1000 + 1},
                                           TransportCase{"callback", true, false, true, 1000 * 1000 + 999},
                                           TransportCase{"relay", true, false, false, 299 * 1000 + 7}),
                         [](const ::testing::TestParamInfo<TransportCase>& info) {
                             return std::string(info.param.transport);
                         });

} // namespace

class FileTransferEnds : public FileTransferBase {};

TEST_F(FileTransferEnds, ARefusedOfferEndsTheSender)
{
    Prepare(TransportCase{"direct", false, false, true, 0}, "refuse");
    h.WriteMachineFile(a, "offer.bin", TestFileBytes(5000));
    int sender = SendFromFriendList("offer.bin");
    ASSERT_NE(sender, 0);
    EXPECT_TRUE(AnswerBoxHolding("Kavrinot", sender, Utf8("对方拒绝接收，终止传送！")));
    EXPECT_TRUE(h.DrivePids("Rendusko", b).empty());
}

TEST_F(FileTransferEnds, AFileUnderAProgramsNameLandsInTheDownloadFolderWithoutExecutePermissions)
{
    // B's home and his desktop's download folder are the test's own.
    const std::string home = h.Root() + "home-b";
    const std::string downloads = home + "/Downloads";
    std::filesystem::create_directories(downloads);
    Prepare(TransportCase{"direct", false, false, true, 0}, "accept", {},
            {{"HOME", home}, {"XDG_DOWNLOAD_DIR", downloads}});
    // A offers a script under the name of the sound program B's main client runs for
    // every message; it is runnable on A's machine.
    const std::string script = "#!/bin/sh\necho taken\n";
    std::filesystem::create_directories(h.ProgramFolder(a) + "offer");
    h.WriteMachineFile(a, "offer/playjvx", script);
    std::filesystem::permissions(h.ProgramFolder(a) + "offer/playjvx", std::filesystem::perms(0755));
    const std::string program = h.ReadMachineFile(b, "playjvx");
    ASSERT_FALSE(program.empty());
    const auto programMode = std::filesystem::status(h.ProgramFolder(b) + "playjvx").permissions();

    int sender = SendFromFriendList("offer/playjvx");
    ASSERT_NE(sender, 0);
    int receiver = WaitProgram("Rendusko", b, 0, 15000);
    ASSERT_NE(receiver, 0) << "the file receiver did not start";
    // The save dialog proposes the offered name in B's download folder, and B keeps it.
    Value save = WaitFileDialog("Rendusko", receiver);
    ASSERT_TRUE(save.IsObject()) << "the receiver asked for no place";
    EXPECT_EQ(save["name"].AsString(), "playjvx");
    EXPECT_EQ(save["folder"].AsString(), downloads);
    Drive("Rendusko", receiver, Request({{"cmd", "file"}, {"path", "playjvx"}}));

    EXPECT_TRUE(AnswerBoxHolding("Rendusko", receiver, Utf8("文件接收完成！")));
    EXPECT_TRUE(AnswerBoxHolding("Kavrinot", sender, Utf8("传送完成！")));
    EXPECT_EQ(harness::ReadFile(downloads + "/playjvx"), script);
    const auto kept = std::filesystem::status(downloads + "/playjvx").permissions();
    EXPECT_EQ(kept & (std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec
                      | std::filesystem::perms::others_exec),
              std::filesystem::perms::none);
    // B's own program is as it was.
    EXPECT_TRUE(h.ReadMachineFile(b, "playjvx") == program) << "B's playjvx was changed";
    EXPECT_EQ(std::filesystem::status(h.ProgramFolder(b) + "playjvx").permissions(), programMode);
}

TEST_F(FileTransferEnds, ABreakMidTransferReachesTheReceiverAndKeepsBsOlderFile)
{
    Prepare(TransportCase{"direct", false, false, true, 0}, "accept");
    // B keeps a file of 7,000 bytes under the name he will choose.
    const std::string older = std::string(7000, 'B');
    std::ofstream(Received("kept.bin"), std::ios::binary) << older;
    BreakOffOverKeptFile();
    EXPECT_TRUE(harness::ReadFile(Received("kept.bin")) == older) << "B's older file is whole";
    EXPECT_LT(PartFileSize(), kBrokenOfferSize);
}

namespace {

using namespace memberpair;

constexpr int IDC_FRIEND_LIST_OF_B = 1286;

// A literal of the sources as the GBK bytes the programs keep.
std::string Gbk(const char* text)
{
    return text;
}

// B's friend list as his page shows it, one name (UTF-8) a row.
std::string FriendRows(const Value& list)
{
    std::string rows;
    for (const Value& row : list["rows"].elements())
        rows += "[" + row.at(0).AsString() + "]";
    return rows;
}

TEST_F(FileTransferEnds, WhatBKeepsSurvivesADamagedCardFileAnEmptiedGroupListAndABrokenTransfer)
{
    // B's card file has lines ended by LF alone, a card of his in slot 3 among them; his
    // group list on the server is empty; he keeps a file of 7,000 bytes.
    auto line = [](const std::string& subject, const std::string& id) {
        return std::string(10, ']') + subject + "]]" + id + "]]" + std::string(4, ']') + Gbk("内容") + "]]" +
               std::string(20, ']') + "\n";
    };
    const std::string damaged = line(Gbk("名片"), std::string(kB) + "-0") + line("KEEP", std::string(kB) + "-3");
    const std::string older = std::string(7000, 'B');
    Prepare(TransportCase{"direct", false, false, true, 0}, "accept", [&] {
        h.WriteMachineFile(b, "ps_data.ini", damaged);
        std::ofstream(Received("kept.bin"), std::ios::binary) << older;
        std::string members = harness::ReadFile(h.MembersFile());
        size_t groups = members.find("groups=", members.find(std::string("[") + kB + "]"));
        ASSERT_NE(groups, std::string::npos);
        members.replace(groups, members.find('\n', groups) - groups, "groups=]]]");
        h.WriteMembers(members);
    });

    // B is told at once that his card file cannot be read, and it is left as it was.
    EXPECT_TRUE(AnswerBoxHolding("Vornasil", pidB, Utf8("ReadMyData数据 error！"), 15000, "no"));
    // His friends load although he has no group.
    std::string rows;
    EXPECT_TRUE(harness::WaitFor([&] {
        rows = FriendRows(PageControl(pidB, IDC_FRIEND_LIST_OF_B));
        return rows.find(Utf8("张明")) != std::string::npos;
    })) << rows;

    BreakOffOverKeptFile();
    ASSERT_FALSE(HasFatalFailure());

    // After a restart B still has all of it: his file, his cards, his friends.
    h.Terminate(pidB);
    ASSERT_TRUE(h.WaitExit(pidB, 15000));
    pidB = h.Start("Vornasil", b);
    ASSERT_NE(pidB, 0);
    EXPECT_TRUE(AnswerBoxHolding("Vornasil", pidB, Utf8("ReadMyData数据 error！"), 15000, "no"));
    EXPECT_TRUE(harness::WaitFor([&] {
        rows = FriendRows(PageControl(pidB, IDC_FRIEND_LIST_OF_B));
        return rows.find(Utf8("张明")) != std::string::npos;
    })) << rows;
    EXPECT_TRUE(harness::ReadFile(Received("kept.bin")) == older) << "B's older file is whole";
    EXPECT_EQ(h.ReadMachineFile(b, "ps_data.ini"), damaged);
    // Whatever B's page saved kept A among his friends.
    for (const std::string& saved : h.ServerPayloads("save_my_friends_____", b))
        EXPECT_NE(saved.find(Utf8("]100001]张明]")), std::string::npos) << saved;
}

} // namespace
