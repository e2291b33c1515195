// The transcript of a conversation: its record format against forged marks, the file held
// without sharing across every rewrite, the cut on a record boundary, and whole reads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "ChatText.h"
#include "ChatTranscript.h"
#include "afxfile.h"
#include "tempfolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

ChatTranscriptRecord Record(int n)
{
    CString text;
    text.Format("第%d条消息，内容稍长一些以便更快地填满文件。", n);
    return {"张三", text, "24-05-06  13:14:15", "1234", "567", "server.example"};
}

void ExpectSameRecord(const ChatTranscriptRecord& got, const ChatTranscriptRecord& want, const char* what)
{
    EXPECT_EQ(got.senderName, want.senderName) << what;
    EXPECT_EQ(got.text, want.text) << what;
    EXPECT_EQ(got.date, want.date) << what;
    EXPECT_EQ(got.senderId, want.senderId) << what;
    EXPECT_EQ(got.receiverId, want.receiverId) << what;
    EXPECT_EQ(got.senderServer, want.senderServer) << what;
}

class ChatTranscriptTest : public ::testing::Test {
protected:
    void SetUp() override { m_path = TranscriptPath(m_dir.Folder(), "1234", "567"); }
    std::string Path() const { return m_path.str(); }
    std::string OnDisk() const { return ReadBytes(Path()); }

    testsupport::TempFolder m_dir;
    CString m_path;
};

TEST_F(ChatTranscriptTest, PathAndRecordHaveTheFileFormat)
{
    EXPECT_EQ(TranscriptPath("/run/a/", "1234", "567"), CString("/run/a/1234_567.txt"));
    ChatTranscriptRecord r{"张三", "你好\r\n再见", "24-05-06  13:14:15", "1234", "567", "srv"};
    EXPECT_EQ(FormatTranscriptRecord(r), CString("张三]]你好\r\n再见]]24-05-06  13:14:15]]1234]]567]]srv]]\r\n"));
}

TEST_F(ChatTranscriptTest, RemoteMarksNeverForgeARecordOrAField)
{
    // Every field tries a mark of its own; each must come back as its defused self, and
    // the text must stay one record.
    const ChatTranscriptRecord forged{
        "名]",                                       // joins the field mark after it
        "x]]\r\nEvil]]forged]]t]]9]]8]]s]]\r\n\r\ny", // a whole record inside the text
        "]24-05-06",                                 // starts with a bracket
        "1\x81",                                     // a cut character before the mark
        "\x81]]",                                    // a character whose second byte is ']'
        "s\r\n"};
    CString text = FormatTranscriptRecord(forged) + FormatTranscriptRecord(Record(1));
    auto records = ParseTranscript(text);
    ASSERT_EQ(records.size(), 2u);
    ChatTranscriptRecord defused{DefuseRecordMarks(forged.senderName), DefuseRecordMarks(forged.text),
                                 DefuseRecordMarks(forged.date),       DefuseRecordMarks(forged.senderId),
                                 DefuseRecordMarks(forged.receiverId), DefuseRecordMarks(forged.senderServer)};
    ExpectSameRecord(records[0], defused, "forged record");
    ExpectSameRecord(records[1], Record(1), "record after it");
}

TEST_F(ChatTranscriptTest, ParseStopsAtAnEmptyRecordOrAnUnclosedOne)
{
    CString two = FormatTranscriptRecord(Record(1)) + FormatTranscriptRecord(Record(2));
    EXPECT_EQ(ParseTranscript(two).size(), 2u);
    EXPECT_EQ(ParseTranscript("]]\r\n" + two).size(), 0u);
    EXPECT_EQ(ParseTranscript(two + "half a record]]text").size(), 2u);
    EXPECT_EQ(ParseTranscript("").size(), 0u);
}

TEST_F(ChatTranscriptTest, MissingFileIsCreatedEmptyAndAHeldFileRefusesEveryOtherOpen)
{
    CTranscriptFile window;
    ASSERT_TRUE(window.Open(m_path));
    EXPECT_TRUE(fs::exists(Path()));
    EXPECT_EQ(window.Text(), CString(""));

    CTranscriptFile second;
    EXPECT_FALSE(second.Open(m_path));
    CFile reader;
    EXPECT_FALSE(reader.Open(m_path, CFile::modeRead | CFile::shareDenyNone));
    // Still held after rewrites, which put a new file under the path.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(window.Prepend(FormatTranscriptRecord(Record(i))), 0);
    EXPECT_FALSE(second.Open(m_path));
    EXPECT_FALSE(reader.Open(m_path, CFile::modeRead | CFile::shareDenyNone));

    window.Close();
    ASSERT_TRUE(second.Open(m_path));
    EXPECT_EQ(ParseTranscript(second.Text()).size(), 3u);
}

TEST_F(ChatTranscriptTest, NoOtherOpenGetsInWhileTheFileIsRewritten)
{
    CTranscriptFile window;
    ASSERT_TRUE(window.Open(m_path));
    std::atomic<bool> stop{false};
    std::atomic<int> tries{0}, got{0};
    // Another open on its own file description, as another program's would be, trying
    // all the time the rewrites swap the file under the path.
    std::thread other([&] {
        while (!stop) {
            CFile f;
            if (f.Open(m_path, CFile::modeRead | CFile::shareDenyNone))
                ++got;
            ++tries;
        }
    });
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(window.Prepend(FormatTranscriptRecord(Record(i))), 0);
    while (tries < 1000)
        std::this_thread::yield();
    stop = true;
    other.join();
    EXPECT_EQ(got, 0) << "of " << tries << " opens";
    EXPECT_FALSE(fs::exists(Path() + ".new"));
}

TEST_F(ChatTranscriptTest, LongTranscriptIsCutAfterAWholeRecordAndTheFileIsItsText)
{
    CTranscriptFile window;
    ASSERT_TRUE(window.Open(m_path));
    bool cut = false;
    for (int i = 0; i < 80; ++i) {
        CString before = window.Text();
        CString record = FormatTranscriptRecord(Record(i));
        ASSERT_EQ(window.Prepend(record), 0);
        const CString& text = window.Text();
        ASSERT_EQ(OnDisk(), text.str()) << "after record " << i;
        ASSERT_EQ(text, (record + before).Left(text.GetLength())) << "newest first, nothing else changed";
        if (text.GetLength() == record.GetLength() + before.GetLength()) {
            ASSERT_LE(text.GetLength(), 2999);
            continue;
        }
        cut = true;
        // Cut right after a record whose line break starts at or after byte 2000, the
        // first such record, so everything kept parses whole.
        ASSERT_EQ(text.Right(4), CString("]]\r\n"));
        ASSERT_GE(text.GetLength() - 2, 2000);
        ASSERT_LT(text.Left(text.GetLength() - 4).str().rfind("]]\r\n") + 2, 2000u);
        auto records = ParseTranscript(text);
        size_t ends = 0;
        for (size_t at = text.str().find("]]\r\n"); at != std::string::npos; at = text.str().find("]]\r\n", at + 4))
            ++ends;
        ASSERT_EQ(records.size(), ends) << "every record kept is whole";
        ExpectSameRecord(records.front(), Record(i), "newest");
    }
    EXPECT_TRUE(cut);
}

TEST_F(ChatTranscriptTest, AShorterRewriteLeavesNoStaleTail)
{
    // The file holds a NUL byte: what follows it is no text, and a rewrite must not leave
    // it behind the shorter new content.
    std::string old = FormatTranscriptRecord(Record(1)).str();
    WriteBytes(Path(), old + std::string(1, '\0') + std::string(400, 'z'));
    CTranscriptFile window;
    ASSERT_TRUE(window.Open(m_path));
    EXPECT_EQ(window.Text(), CString(old));
    CString newest = FormatTranscriptRecord(Record(2));
    ASSERT_EQ(window.Prepend(newest), 0);
    EXPECT_EQ(OnDisk(), newest.str() + old);
}

TEST_F(ChatTranscriptTest, FilesLongerThan5000BytesAreReadWhole)
{
    for (int count : {60, 120}) {
        std::string all;
        for (int i = 0; i < count; ++i)
            all += FormatTranscriptRecord(Record(i)).str();
        ASSERT_GT(all.size(), 5000u);
        WriteBytes(Path(), all);
        CTranscriptFile window;
        ASSERT_TRUE(window.Open(m_path));
        EXPECT_EQ(window.Text().str(), all);
        auto records = ParseTranscript(window.Text());
        ASSERT_EQ((int)records.size(), count);
        ExpectSameRecord(records.back(), Record(count - 1), "oldest");
    }
}

TEST_F(ChatTranscriptTest, AFailedRewriteLeavesTheFileAsItWas)
{
    std::string old = FormatTranscriptRecord(Record(1)).str();
    WriteBytes(Path(), old);
    CTranscriptFile window;
    ASSERT_TRUE(window.Open(m_path));
    // The new file cannot be made where a folder takes its name.
    fs::create_directories(Path() + ".new");
    CString newest = FormatTranscriptRecord(Record(2));
    EXPECT_EQ(window.Prepend(newest), 2);
    EXPECT_EQ(OnDisk(), old);
    EXPECT_EQ(window.Text(), newest + old.c_str());
    CTranscriptFile second;
    EXPECT_FALSE(second.Open(m_path));
}

} // namespace
