// The stand-in's content and update servers: a folder cut into the blocks of one
// download, the answers to the version query and to block requests, the losses and the
// silence tests ask for, and both servers on their ports as processes (root: UDP 84, 85).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "BlockTransfer.h"
#include "Download.h"
#include "DownloadServer.h"
#include "Harness.h"
#include "StandinOptions.h"

using namespace standin;

namespace {

// A fresh folder of files to serve, removed with its content.
class ServedFolder {
public:
    // Names the folder served- plus a number from std::random_device, so the two folders a fixture
    // keeps under one root get different paths whenever the numbers differ. create_directories
    // also makes any missing parents of root.
    explicit ServedFolder(const std::string& root = std::filesystem::temp_directory_path().string())
    {
        m_path = std::filesystem::path(root) / ("served-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_path);
    }
    ~ServedFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor; the
        // error is ignored.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string Path() const { return m_path.string(); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the next line of a test loads the folder. Binary mode keeps zero bytes
        // unchanged, and trunc lets a second Write replace the content.
        std::ofstream(m_path / name, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    std::filesystem::path m_path;
};

// n bytes of every value, zero bytes included, different for each seed.
std::string Bytes(size_t n, int seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = (char)((i * 31 + (size_t)seed * 7 + i / 256) & 0xff);
    return s;
}

std::string Head(int block)
{
    char head[kBlockHeadLength];
    // The head is the code file_data_blocks_num and the block number in six digits, 26 bytes in
    // all (compare the 10026-byte datagram below).
    WriteBlockHead(head, block);
    return std::string(head, kBlockHeadLength);
}

TEST(DownloadCatalogue, CutsTheFolderIntoTheBlocksOfOneDownload)
{
    ServedFolder dir;
    const std::string a = Bytes(2500, 1), c = Bytes(1000, 3);
    dir.Write("b.swf", "");     // an empty file still takes a block
    dir.Write("a.swf", a);      // three blocks, the last one short
    dir.Write("c.swf", c);      // exactly one block: no empty block after it
    std::filesystem::create_directory(dir.Path() + "/sub");
    DownloadCatalogue cat;
    std::string error;
    ASSERT_TRUE(cat.Load(dir.Path(), 1000, {}, error)) << error;

    const CString announcement = cat.Announcement("2.100", "");
    // Files are listed in name order, and sub is left out. At 1000 bytes a block, a.swf takes
    // blocks 0-2 (1000, 1000, 500), the empty b.swf takes block 3 and c.swf takes block 4. The
    // numbers are the total 5 followed by the block count reached at the end of each file: 3, 4,
    // 5.
    EXPECT_EQ(announcement, CString("NewVerKavrinot_start2.100__~__a.swf]b.swf]c.swf]__~__5]3]4]5]__~__"));
    // The clients' own reading agrees.
    FileListAnnouncement read;
    // Mid(20) skips the 20-character code so the parser sees the version onward.
    ASSERT_EQ(ParseFileListAnnouncement(announcement.Mid(20), read), AnnouncementFault::None);
    EXPECT_EQ(read.totalBlocks, 5);

    const struct {
        int block;
        std::string datagram; // empty: none
    } cases[] = {
        {0, Head(0) + a.substr(0, 1000)},
        {2, Head(2) + a.substr(2000)},
        {3, Head(3)},
        {4, Head(4) + c},
        {5, ""},
        {-1, ""},
    };
    for (const auto& k : cases) {
        CString got;
        const bool served = cat.BlockDatagramOf(k.block, got);
        EXPECT_EQ(served, !k.datagram.empty()) << k.block;
        // The bytes are compared only when a block was served; an unserved block needs only served
        // to be false.
        EXPECT_TRUE(!served || got.str() == k.datagram) << "block " << k.block << ": " << got.GetLength() << " bytes";
    }
}

TEST(DownloadCatalogue, BlockNumbersCountTheWholeDownloadWithoutWindows)
{
    ServedFolder dir;
    dir.Write("big.bin", Bytes(10001, 5));
    DownloadCatalogue cat;
    std::string error;
    ASSERT_TRUE(cat.Load(dir.Path(), 1, {}, error)) << error;
    CString got;
    // At one byte a block, 10001 bytes make blocks 0 to 10000, and block 10000 is written
    // zero-padded as 010000.
    ASSERT_TRUE(cat.BlockDatagramOf(10000, got));
    EXPECT_EQ(got.Left(26), CString("file_data_blocks_num010000"));
    // The largest block the update shell reads, and a hostile name announced as given.
    ASSERT_TRUE(cat.Load(dir.Path(), 10000, {{"big.bin", "..\\..\\Login"}}, error)) << error;
    EXPECT_EQ(cat.Announcement("3.000", "").Mid(20), CString("3.000__~__..\\..\\Login]__~__2]2]__~__"));
    ASSERT_TRUE(cat.BlockDatagramOf(0, got));
    EXPECT_EQ(got.GetLength(), 10026);
}

TEST(DownloadCatalogue, RefusesWhatItCannotServe)
{
    ServedFolder dir, empty;
    dir.Write("a.bin", Bytes(1000001, 2));
    DownloadCatalogue cat;
    std::string error;
    EXPECT_FALSE(cat.Load(empty.Path(), 1000, {}, error)) << "nothing to announce";
    EXPECT_FALSE(cat.Load(empty.Path() + "/missing", 1000, {}, error));
    EXPECT_FALSE(cat.Load(dir.Path(), 1000, {{"b.bin", "x"}}, error)) << "renaming a file it does not have";
    // At one byte a block, 1000001 bytes would need block numbers up to 1000000, seven digits. At
    // two bytes a block the last number is 500000, which fits.
    EXPECT_FALSE(cat.Load(dir.Path(), 1, {}, error)) << "block numbers past six digits";
    EXPECT_TRUE(cat.Load(dir.Path(), 2, {}, error)) << error;
}

class DownloadServerAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The announcement below counts two blocks for the 1500-byte file and one for the 10-byte
        // file, three in all.
        dir.Write("001.swf", Bytes(1500, 1));
        dir.Write("002.swf", Bytes(10, 2));
        options.enabled = true;
        options.version = "2.100";
        options.folder = dir.Path();
    }
    // The answer to each datagram in turn ("lost:" in front of a lost one).
    std::vector<std::string> Answers(const std::vector<std::string>& datagrams)
    {
        // Each call builds and loads a new server from the current options, so options a test
        // changes between calls apply to the next call.
        DownloadServer server("content", 84, options, log);
        std::string error;
        EXPECT_TRUE(server.Load(error)) << error;
        std::vector<std::string> answers;
        for (const std::string& d : datagrams) {
            bool lost = false;
            std::string a = server.AnswerTo(CString(d), lost).str();
            // Only the first 26 characters are kept: the 20-character code plus the block number
            // or the start of the version. An empty answer stays empty.
            answers.push_back((lost ? "lost:" : "") + a.substr(0, 26));
        }
        return answers;
    }

    ServedFolder dir;
    DownloadServerOptions options;
    DatagramLog log;
    const std::string kAnnouncement = "NewVerKavrinot_start2.100__~__001.swf]002.swf]__~__3]2]3]__~__";
};

TEST_F(DownloadServerAnswers, VersionQueryAndBlockRequests)
{
    options.notice = "新版本";
    const std::string announced = kAnnouncement + AfxUtf8ToGbk("新版本");
    const struct {
        std::string datagram, answer;
    } cases[] = {
        {"MyVerversion number=2.100", "not_New_Version_ok__"},
        {"MyVerversion number=2.000", announced.substr(0, 26)},
        {"MyVerversion number=2.1", announced.substr(0, 26)},   // a short setup file
        {"MyVerversion number=", announced.substr(0, 26)},      // no hand-over file
        {"MyVerversion number=2.1000", announced.substr(0, 26)},
        {"Give_me_file_data_ok2", "file_data_blocks_num000002"},
        {"Give_me_file_data_ok", "file_data_blocks_num000000"},
        {"Give_me_file_data_ok3", ""},                          // past the last block
        {"Give_me_file_data_ok99999999999", ""},
        {"Give_me_file_data_o", ""},
        {"not_New_Version_ok__", ""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Answers({k.datagram})[0], k.answer) << k.datagram;
    DownloadServer server("update", 85, options, log);
    std::string error;
    ASSERT_TRUE(server.Load(error));
    bool lost = false;
    // The full answer is the list with the notice appended in GBK.
    EXPECT_EQ(server.AnswerTo("MyVerversion number=1.999", lost), CString(announced));
    // The content server announces its list to a current player as well.
    options.announceToCurrent = true;
    EXPECT_EQ(Answers({"MyVerversion number=2.100"})[0], announced.substr(0, 26));
}

TEST_F(DownloadServerAnswers, LosesEachChosenBlockOnceAndFallsSilent)
{
    options.dropBlocks = {1, 2};
    // Each chosen block is lost only on its first request: the first requests for 1 and for 2 are
    // lost, and every later request for them is served.
    EXPECT_EQ(Answers({"Give_me_file_data_ok0", "Give_me_file_data_ok1", "Give_me_file_data_ok1",
                       "Give_me_file_data_ok2", "Give_me_file_data_ok1", "Give_me_file_data_ok2"}),
              (std::vector<std::string>{"file_data_blocks_num000000", "lost:file_data_blocks_num000001",
                                        "file_data_blocks_num000001", "lost:file_data_blocks_num000002",
                                        "file_data_blocks_num000001", "file_data_blocks_num000002"}));
    options.dropBlocks.clear();
    // Silent after two answers; datagrams it ignores anyway do not count.
    options.silentAfter = 2;
    // The block 9 request has no block to serve and does not count toward the two answers. Block 0
    // is the second answer, and everything after it goes unanswered.
    EXPECT_EQ(Answers({"MyVerversion number=2.100", "Give_me_file_data_ok9", "Give_me_file_data_ok0",
                       "Give_me_file_data_ok1", "MyVerversion number=2.100"}),
              (std::vector<std::string>{"not_New_Version_ok__", "", "file_data_blocks_num000000", "", ""}));
    options.silentAfter = 0;
    // A limit of 0 means no answer at all, which is what a bare --silent update gives (see
    // StandinOptions).
    EXPECT_EQ(Answers({"MyVerversion number=2.000"}), (std::vector<std::string>{""}));
}

TEST(StandinOptions, DownloadServers)
{
    StandinOptions o;
    std::string error;
    // Only the text up to the first colon is the version, so the folder /tmp/a:b and the notice 新:
    // 版 keep their later colons.
    ASSERT_TRUE(ParseStandinOptions({"--address", "127.0.0.2", "--content", "2.100:/tmp/movies", "--update",
                                     "3.000:/tmp/a:b", "--block-size", "content:9974", "--block-size",
                                     "update:10000", "--drop-block", "content:0", "--drop-block", "content:7",
                                     "--silent", "update", "--silent", "content:3", "--notice", "update:新: 版",
                                     "--announce-as", "update:Login=../Login"},
                                    o, error))
        << error;
    EXPECT_EQ(o.content.version, "2.100");
    // Set here without any option: the content server announces to a current player unless told
    // otherwise, and the update server does not.
    EXPECT_TRUE(o.content.announceToCurrent);
    EXPECT_FALSE(o.update.announceToCurrent);
    EXPECT_EQ(o.content.folder, "/tmp/movies");
    EXPECT_EQ(o.update.folder, "/tmp/a:b");
    EXPECT_EQ(o.content.blockSize, 9974);
    EXPECT_EQ(o.update.blockSize, 10000);
    EXPECT_EQ(o.content.dropBlocks, (std::vector<int>{0, 7}));
    EXPECT_EQ(o.update.silentAfter, 0);
    EXPECT_EQ(o.content.silentAfter, 3);
    EXPECT_EQ(o.update.notice, "新: 版");
    EXPECT_EQ(o.update.announceAs, (std::map<std::string, std::string>{{"Login", "../Login"}}));

    // The block size caps are 9974 for content and 10000 for update, drop-block numbers run from 0
    // to 999999, and a silence count must be digits.
    const std::vector<std::vector<std::string>> refused = {
        {"--content", "2.10:/tmp/m"},
        {"--content", "2.100"},
        {"--content", "2.100:"},
        {"--content", "2 100:/tmp/m"},
        {"--update", "2.~00:/tmp/m"},
        {"--block-size", "content:9975"},
        {"--block-size", "update:10001"},
        {"--block-size", "update:0"},
        {"--block-size", "directory:100"},
        {"--drop-block", "content:-1"},
        {"--drop-block", "content:1000000"},
        {"--drop-block", "content"},
        {"--silent", "content:"},
        {"--silent", "content:x"},
        {"--silent", "both"},
        {"--notice", "update"},
        {"--announce-as", "update:Login"},
        {"--announce-as", "update:=x"},
        {"--announce-as", "update:Login="},
    };
    for (auto args : refused) {
        // The six valid arguments go in front, so args[6] and args[7] are the pair under test.
        args.insert(args.begin(), {"--address", "127.0.0.2", "--content", "2.100:/m", "--update", "3.000:/u"});
        EXPECT_FALSE(ParseStandinOptions(args, o, error)) << args[6] << " " << args[7];
    }
    // Controls want their server, and the servers the server's address.
    EXPECT_FALSE(ParseStandinOptions({"--address", "127.0.0.2", "--silent", "update"}, o, error));
    EXPECT_FALSE(ParseStandinOptions({"--address", "127.0.0.2", "--content", "2.100:/m", "--drop-block", "update:1"},
                                     o, error));
    EXPECT_FALSE(ParseStandinOptions({"--signon", "127.0.0.3=100001", "--update", "3.000:/u"}, o, error));
}

// Both servers as the stand-in runs them, each on its port of the server's address,
// answering where the datagram came from.
class StandinDownloads : public ::testing::Test {
protected:
    // Asks for every block of the announcement in turn, asking again after a silence, as
    // the clients do; the files as they arrived.
    std::vector<std::string> Download(harness::Peer& client, UINT port, const std::string& announcement,
                                      int& repeats)
    {
        FileListAnnouncement list;
        EXPECT_EQ(ParseFileListAnnouncement(CString(announcement.substr(20)), list), AnnouncementFault::None)
            << announcement;
        std::vector<std::string> files(list.files.size());
        repeats = 0;
        // A timeout undoes the block increment, so the same block is asked again. repeats counts
        // timeouts over the whole download, not per block, and five of them end the loop with the
        // files incomplete.
        for (int block = 0; block < list.totalBlocks && repeats < 5; ++block) {
            client.Send(BlockRequest(block).str(), h.ServerAddress(), port);
            std::optional<harness::Datagram> d = client.Receive(300);
            if (!d) {
                ++repeats;
                --block;
                continue;
            }
            // The clients take blocks only from the server's own address and port.
            EXPECT_EQ(d->address, h.ServerAddress());
            EXPECT_EQ(d->port, port);
            EXPECT_EQ(d->text.substr(0, 26), Head(block));
            // FileOfBlock uses the announcement's cumulative counts to choose which file the data
            // belongs to.
            files[FileOfBlock(list, block)] += d->text.substr(26);
        }
        return files;
    }

    harness::Harness h;
    ServedFolder movies{h.Root()}, programs{h.Root()};
};

TEST_F(StandinDownloads, ServeTheirFoldersOnTheirPortsAndLoseABlockOnce)
{
    // At 9974 bytes a block, m2's 9975 bytes take two blocks, so the dropped block 1 is m2's
    // first. At 10000 bytes a block, p1 takes three blocks and p2 one, matching 4]3]4].
    const std::string m1 = Bytes(2000, 1), m2 = Bytes(9974 + 1, 2), p1 = Bytes(30000, 3), p2 = "[ini]";
    movies.Write("001.swf", m1);
    movies.Write("002.swf", m2);
    programs.Write("Vornasil", p1);
    programs.Write("setup.txt", p2);
    ASSERT_TRUE(h.StartStandin({}, true,
                               {"--content", "2.100:" + movies.Path(), "--update", "3.000:" + programs.Path(),
                                "--block-size", "content:9974", "--block-size", "update:10000", "--drop-block",
                                "content:1"}))
        << "the stand-in did not start (ports below 1024 need root)";
    harness::Peer client(h.NewMachineAddress());
    ASSERT_TRUE(client.Ok());

    // A current player hears the list as a new one does.
    client.Send("MyVerversion number=2.100", h.ServerAddress(), 84);
    std::optional<harness::Datagram> d = client.Receive();
    ASSERT_TRUE(d);
    const std::string current = d->text;
    // A current version (2.100) and an old one (00000) get the same text, because the content
    // server announces to current players.
    client.Send("MyVerversion number=00000", h.ServerAddress(), 84);
    ASSERT_TRUE(d = client.Receive());
    EXPECT_EQ(d->port, 84u);
    EXPECT_EQ(d->text, current);
    int repeats = 0;
    EXPECT_EQ(Download(client, 84, d->text, repeats), (std::vector<std::string>{m1, m2}));
    EXPECT_EQ(repeats, 1) << "block 1 is lost once, and only once";
    bool dropLogged = false;
    for (const platform::json::Value& line : h.ServerLogLines())
        dropLogged = dropLogged
            || (line["dir"].AsString() == "drop" && line["service"].AsString() == "content"
                && line["payload"].AsString() == "000001");
    EXPECT_TRUE(dropLogged);

    client.Send("MyVerversion number=3.000", h.ServerAddress(), 85);
    ASSERT_TRUE(d = client.Receive());
    EXPECT_EQ(d->text, "not_New_Version_ok__");
    client.Send("MyVerversion number=2.100", h.ServerAddress(), 85);
    ASSERT_TRUE(d = client.Receive());
    EXPECT_EQ(d->port, 85u);
    EXPECT_EQ(d->text, "NewVerKavrinot_start3.000__~__Vornasil]setup.txt]__~__4]3]4]__~__");
    EXPECT_EQ(Download(client, 85, d->text, repeats), (std::vector<std::string>{p1, p2}));
    EXPECT_EQ(repeats, 0);
}

TEST_F(StandinDownloads, ASilentServerAnswersNothing)
{
    movies.Write("001.swf", "FWS");
    ASSERT_TRUE(h.StartStandin({}, true,
                               {"--content", "2.100:" + movies.Path(), "--update", "3.000:" + movies.Path(),
                                "--silent", "update", "--silent", "content:1"}));
    harness::Peer client(h.NewMachineAddress());
    client.Send("MyVerversion number=2.000", h.ServerAddress(), 85);
    client.Send("MyVerversion number=2.000", h.ServerAddress(), 84);
    client.Send("Give_me_file_data_ok0", h.ServerAddress(), 84);
    std::vector<harness::Datagram> got = client.ReceiveAll(500);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].port, 84u);
    EXPECT_EQ(got[0].text.substr(0, 20), "NewVerKavrinot_start");
}

TEST_F(StandinDownloads, AFolderWithNothingToServeStopsTheStart)
{
    EXPECT_FALSE(h.StartStandin({}, true, {"--update", "3.000:" + programs.Path()}));
}

} // namespace
