// The file offer's notice for the notifier and the record it hands to the file receiver:
// one form for the hub, one cut for the notifier and the receiver.
#include <gtest/gtest.h>

#include <string>

#include "FileOfferNotice.h"

namespace {

FileOfferRecord Record(const char* fileName = "报告.doc")
{
    return FileOfferRecord{"198.51.100.7", "4567",      fileName,    "1024",  "李四",
                           "192.0.2.5",    "127.0.0.3", "203.0.113.9", "000777"};
}

FileOfferNotice Notice(const FileOfferRecord& record, const char* prompt = "提示：是否接收？")
{
    return FileOfferNotice{"playjvx.exe", "127.0.0.3", record, prompt};
}

void ExpectSameRecord(const FileOfferRecord& a, const FileOfferRecord& b)
{
    EXPECT_EQ(a.senderAddress, b.senderAddress);
    EXPECT_EQ(a.senderPortText, b.senderPortText);
    EXPECT_EQ(a.fileName, b.fileName);
    EXPECT_EQ(a.sizeText, b.sizeText);
    EXPECT_EQ(a.senderName, b.senderName);
    EXPECT_EQ(a.senderLanAddress, b.senderLanAddress);
    EXPECT_EQ(a.hubAddress, b.hubAddress);
    EXPECT_EQ(a.publicAddress, b.publicAddress);
    EXPECT_EQ(a.senderId, b.senderId);
}

TEST(FileOfferNotice, WritesTheNotifiersLayoutAndReadsItBack)
{
    const FileOfferNotice notice = Notice(Record());
    const CString text = FormatFileOfferNotice(notice);
    EXPECT_EQ(text.str(), std::string("(sd:playjvx.exe)(fl:127.0.0.3]198.51.100.7]4567]报告.doc]1024]李四]192.0.2.5]")
                              + "127.0.0.3]203.0.113.9]000777]:fl)提示：是否接收？");
    EXPECT_TRUE(IsFileOfferNotice(text));
    EXPECT_FALSE(IsFileOfferNotice(FormatFileOfferRecord(notice.record)));
    EXPECT_FALSE(IsFileOfferNotice(""));

    // Fields that come back as they went: empty ones, a name whose second byte is that of
    // "]" ("乚"), and a prompt holding both marks (nothing follows it).
    FileOfferRecord empty;
    empty.senderAddress = "198.51.100.7";
    const FileOfferNotice cases[] = {
        notice,
        Notice(Record("乚.txt")),
        Notice(empty, ""),
        Notice(Record(), "a]b:fl)c"),
        FileOfferNotice{"", "", Record(), "x"},
    };
    for (const FileOfferNotice& c : cases) {
        const CString written = FormatFileOfferNotice(c);
        SCOPED_TRACE(written.str());
        EXPECT_TRUE(FileOfferNoticeFits(c));
        FileOfferNotice read;
        ASSERT_TRUE(ParseFileOfferNotice(written, read));
        EXPECT_EQ(read.sound, c.sound);
        EXPECT_EQ(read.hubAddress, c.hubAddress);
        EXPECT_EQ(read.prompt, c.prompt);
        ExpectSameRecord(read.record, c.record);
        ExpectSameRecord(ParseFileOfferRecord(FormatFileOfferRecord(c.record)), c.record);
    }
}

TEST(FileOfferNotice, ReadsANoticeCutShort)
{
    const struct {
        std::string text;
        bool read;
        const char* sound;
        const char* hub;
        const char* senderPort;
        const char* senderId;
        const char* prompt;
    } cases[] = {
        // No offer, or an empty one: nothing to ask about.
        {"", false, "", "", "", "", ""},
        {"(sd:playjvx.exe)提示", false, "", "", "", "", ""},
        {"(sd:playjvx.exe)(fl:127.0.0.3]198.51.100.7]4567]", false, "", "", "", "", ""},
        {"(sd:playjvx.exe)(fl::fl)提示", false, "", "", "", "", ""},
        {"(sd:playjvx.exe):fl)(fl:127.0.0.3]", false, "", "", "", "", ""},
        // An offer whose record stops early: the fields after the last "]" read empty.
        {"(sd:playjvx.exe)(fl:127.0.0.3]198.51.100.7]4567]:fl)提示", true, "playjvx.exe", "127.0.0.3", "4567", "",
         "提示"},
        {"(sd:playjvx.exe)(fl:127.0.0.3]198.51.100.7]4567:fl)", true, "playjvx.exe", "127.0.0.3", "", "", ""},
        {"(fl:127.0.0.3:fl)", true, "", "", "", "", ""},
        // Without a sound the offer still reads.
        {"(fl:127.0.0.3]a]1]f]1]n]l]o]p]9]:fl)ask", true, "", "127.0.0.3", "1", "9", "ask"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FileOfferNotice read;
        read.prompt = "untouched";
        ASSERT_EQ(ParseFileOfferNotice(CString(c.text.c_str()), read), c.read);
        if (!c.read) {
            EXPECT_EQ(read.prompt, "untouched");
            continue;
        }
        EXPECT_EQ(read.sound, c.sound);
        EXPECT_EQ(read.hubAddress, c.hub);
        EXPECT_EQ(read.record.senderPortText, c.senderPort);
        EXPECT_EQ(read.record.senderId, c.senderId);
        EXPECT_EQ(read.prompt, c.prompt);
    }
}

TEST(FileOfferNotice, FieldsHoldingTheMarksDoNotFit)
{
    // Each would shift the fields after it or end the offer early, so the hub sends no
    // such notice: what the notifier reads back differs from what went in.
    FileOfferNotice hub = Notice(Record());
    hub.hubAddress = "127.0.0.3]";
    FileOfferNotice name = Notice(Record("a]b.doc"));
    FileOfferNotice end = Notice(Record("a:fl)b.doc"));
    FileOfferNotice id = Notice(Record());
    id.record.senderId = "0007]77";
    FileOfferNotice lan = Notice(Record());
    lan.record.senderLanAddress = "x:fl)";
    for (const FileOfferNotice& c : {hub, name, end, id, lan}) {
        const CString written = FormatFileOfferNotice(c);
        SCOPED_TRACE(written.str());
        EXPECT_FALSE(FileOfferNoticeFits(c));
        FileOfferNotice read;
        ParseFileOfferNotice(written, read);
        EXPECT_NE(FormatFileOfferNotice(read), written);
    }
}

} // namespace
