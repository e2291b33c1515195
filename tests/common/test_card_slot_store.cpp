// The card-slot store: lines placed by their card ID, a file with text no slot can be
// given refused whole, the size limit, the exact bytes of a line, the attribute accessor,
// writers that change only their own slots under a hold on the file and never over a card
// put there since they read it, and what is kept of a damaged file when the member asks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "CardSlotStore.h"
#include "afxfile.h"
#include "tempfolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A line of the file for card ID id: subject, content and price given, other fields empty.
std::string Line(const std::string& id, const std::string& subject, const std::string& content = "",
    const std::string& price = "")
{
    return "]]]]]]]]]]" + subject + "]]" + id + "]]]]" + price + "]]" + content + "]]" + std::string(20, ']') + "\r\n";
}

class CardSlotStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = m_dir.Folder();
        m_file = m_dir.Path("ps_data.ini");
    }

    SlotFileStatus Read(CardSlotTable& table, const char* owner = "1234")
    {
        return ReadCardSlotFile(m_folder, owner, table);
    }

    testsupport::TempFolder m_dir;
    CString m_folder;
    fs::path m_file;
};

TEST_F(CardSlotStoreTest, EmptyOrMissingFileGivesEighteenEmptySlots)
{
    for (bool present : {false, true}) {
        if (present)
            WriteBytes(m_file, "");
        CardSlotTable table;
        EXPECT_EQ(Read(table, ""), present ? SlotFileStatus::Ok : SlotFileStatus::Missing);
        EXPECT_TRUE(table.loaded);
        EXPECT_EQ(table.ownerId, "");
        for (int n = 0; n < kCardSlotCount; ++n) {
            EXPECT_EQ(table.slots[n].psID, CString("-") + std::to_string(n).c_str());
            EXPECT_EQ(table.slots[n].attributes, kEmptySlotAttributes);
            EXPECT_EQ(table.slots[n].subject, "");
        }
        // Without an owner the cards would get IDs no reader places ("-1"): never written.
        table.slots[1].subject = "新";
        EXPECT_EQ(WriteCardSlotFile(m_folder, table, {1}), SlotFileStatus::Unreadable);
        EXPECT_EQ(fs::exists(m_file), present);
        if (present) {
            EXPECT_EQ(ReadBytes(m_file), "");
        }
    }
}

TEST_F(CardSlotStoreTest, SizeLimitIsTwentyThousandBytes)
{
    const size_t bare = Line("1234-0", "团队成员——我是张三").size();
    for (int size : {20000, 20001}) {
        // The size made up by the line's content, so that the file is whole.
        WriteBytes(m_file, Line("1234-0", "团队成员——我是张三", std::string(size - bare, 'x')));
        CardSlotTable table;
        SlotFileStatus status = Read(table);
        EXPECT_EQ(status, size == 20000 ? SlotFileStatus::Ok : SlotFileStatus::TooBig) << size;
        EXPECT_EQ(table.loaded, size == 20000) << size;
        EXPECT_EQ(table.slots[0].subject, size == 20000 ? "团队成员——我是张三" : "") << size;
    }
}

// What a file holds against what lands in which slot.
TEST_F(CardSlotStoreTest, LinesArePlacedByTheirCardId)
{
    struct Case {
        const char* what;
        std::string file;
        const char* owner;
        const char* wantOwner;
        std::vector<std::pair<int, const char*>> subjects; // slot, subject; every other slot empty
    };
    const Case cases[] = {
        {"order 5, 0, 3", Line("1234-5", "五") + Line("1234-0", "零") + Line("1234-3", "三"), "", "1234",
            {{5, "五"}, {0, "零"}, {3, "三"}}},
        {"another member's line", Line("9999-2", "外") + Line("1234-2", "二"), "1234", "1234", {{2, "二"}}},
        {"another member's line first, the owner given", Line("9999-2", "外") + Line("1234-1", "一"), "1234", "1234", {{1, "一"}}},
        {"duplicate ID: the first wins", Line("1234-4", "前") + Line("1234-4", "后"), "1234", "1234", {{4, "前"}}},
        {"content with CR LF, also right after an empty field", Line("1234-9", "九", "\r\n甲\r\n乙"), "1234", "1234", {{9, "九"}}},
    };
    for (const Case& c : cases) {
        WriteBytes(m_file, c.file);
        CardSlotTable table;
        ASSERT_EQ(Read(table, c.owner), SlotFileStatus::Ok) << c.what;
        EXPECT_EQ(table.ownerId, c.wantOwner) << c.what;
        for (int n = 0; n < kCardSlotCount; ++n) {
            const char* want = "";
            for (auto& [slot, subject] : c.subjects)
                if (slot == n)
                    want = subject;
            EXPECT_EQ(table.slots[n].subject, want) << c.what << " slot " << n;
            EXPECT_EQ(table.slots[n].psID, CString((std::string(c.wantOwner) + "-" + std::to_string(n)).c_str()));
        }
    }
    CardSlotTable table;
    WriteBytes(m_file, Line("1234-9", "九", "\r\n甲\r\n乙", "25"));
    ASSERT_EQ(Read(table), SlotFileStatus::Ok);
    EXPECT_EQ(table.slots[9].content, "\r\n甲\r\n乙");
    EXPECT_EQ(AccessSlotAttribute(table.slots[9], "price", SlotAccess::Read, "read"), "25");
}

// Any text the reader cannot give a slot (or leave to another member) fails the read with
// nothing stored, and no writer replaces such a file: the card of slot 3 stays in it.
TEST_F(CardSlotStoreTest, TextNoSlotCanBeGivenFailsTheReadAndIsNeverWrittenOver)
{
    const std::string keep = Line("1234-3", "KEEP");
    auto lfOnly = [](std::string text) {
        std::string out;
        for (char c : text)
            if (c != '\r')
                out += c;
        return out;
    };
    std::string nul = Line("1234-0", "零");
    nul[3] = '\0';
    std::string bracketSubject = Line("1234-3", "KEEP]");
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"LF-only line ends", lfOnly(Line("1234-0", "零") + keep)},
        {"a NUL in line 1", nul + keep},
        {"a subject ending in ]", Line("1234-0", "零") + bracketSubject},
        {"one extra ]] field", Line("1234-0", "零") + "x]]" + keep},
        {"a field too few", Line("1234-0", "零").substr(2) + keep},
        {"a partial last line", keep + Line("1234-2", "二").substr(0, 30)},
        {"a tail without a line", keep + "\r\n"},
        {"an own card ID outside 0-17", keep + Line("1234-18", "a")},
        {"an own card ID with a leading zero", keep + Line("1234-03", "b")},
        {"a card ID without a slot", keep + Line("1234-", "c")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A table loaded before the file went bad is not written over it either.
        WriteBytes(m_file, Line("1234-0", "零") + keep);
        CardSlotTable before;
        ASSERT_EQ(Read(before), SlotFileStatus::Ok);
        before.slots[0].subject = "新的会员卡";

        WriteBytes(m_file, c.file);
        for (const char* owner : {"1234", ""}) {
            CardSlotTable table;
            EXPECT_EQ(Read(table, owner), SlotFileStatus::Malformed) << "owner " << owner;
            EXPECT_FALSE(table.loaded);
            EXPECT_EQ(table.slots[3].subject, "");
            table.slots[0].subject = "新的会员卡";
            EXPECT_NE(WriteCardSlotFile(m_folder, table, {0}), SlotFileStatus::Ok);
        }
        EXPECT_EQ(WriteCardSlotFile(m_folder, before, {0}), SlotFileStatus::Malformed);
        EXPECT_EQ(ReadBytes(m_file), c.file);
    }
}

// No field ends with "]" or holds "]]": the reader would end it elsewhere. A publisher's
// or the page's text gets a blank after a final "]".
TEST_F(CardSlotStoreTest, LineRefusesAFieldTheReaderWouldEndElsewhere)
{
    WriteBytes(m_file, Line("1234-0", "零"));
    const std::string before = ReadBytes(m_file);
    for (const char* text : {"结尾]", "中间]]有", "]"}) {
        SCOPED_TRACE(text);
        for (int part = 0; part < 3; ++part) {
            CardSlotTable table;
            ASSERT_EQ(Read(table), SlotFileStatus::Ok);
            CardSlot& slot = table.slots[17];
            (part == 0 ? slot.subject : part == 1 ? slot.content : slot.psID) = text;
            EXPECT_EQ(FormatCardSlotLine(slot), "") << part;
            if (part < 2) {
                EXPECT_EQ(WriteCardSlotFile(m_folder, table, {17}), SlotFileStatus::Malformed) << part;
            }
        }
    }
    EXPECT_EQ(ReadBytes(m_file), before);

    EXPECT_EQ(CloseFieldText("(lw:000456]李四]home]"), "(lw:000456]李四]home] ");
    EXPECT_EQ(CloseFieldText("]正文"), "]正文");
    CardSlotTable table;
    ASSERT_EQ(Read(table), SlotFileStatus::Ok);
    table.slots[17].content = CloseFieldText("正文(lw:000456]李四]home]");
    ASSERT_EQ(WriteCardSlotFile(m_folder, table, {17}), SlotFileStatus::Ok);
    CardSlotTable again;
    ASSERT_EQ(Read(again), SlotFileStatus::Ok);
    EXPECT_EQ(again.slots[17].content, "正文(lw:000456]李四]home] ");
    EXPECT_EQ(AccessSlotAttribute(again.slots[17], "resetdate", SlotAccess::Read, "read"), "");
}

TEST_F(CardSlotStoreTest, WrittenFileHoldsEighteenLinesByteForByte)
{
    // Another member's line and a duplicate are not carried into the written file.
    WriteBytes(m_file, Line("1234-3", "三", "内容\r\n第二行", "5") + Line("9999-3", "外") + Line("1234-3", "重复"));
    CardSlotTable table;
    ASSERT_EQ(Read(table), SlotFileStatus::Ok);
    CardSlot& slot = table.slots[1];
    slot.subject = "新卡片";
    slot.content = "正文";
    AccessSlotAttribute(slot, "deletedate", SlotAccess::Write, "720");
    AccessSlotAttribute(slot, "classify", SlotAccess::Write, "企业100012");
    AccessSlotAttribute(slot, "psstreet", SlotAccess::Write, "企业100012");
    ASSERT_EQ(WriteCardSlotFile(m_folder, table, {1}), SlotFileStatus::Ok);

    std::string want;
    for (int n = 0; n < kCardSlotCount; ++n) {
        std::string id = "1234-" + std::to_string(n);
        if (n == 1)
            want += "]]720]]]]]]]]新卡片]]1234-1]]]]]]正文]]]]]]]]]]企业100012]]]]]]企业100012]]]]]]\r\n";
        else if (n == 3)
            want += Line(id, "三", "内容\r\n第二行", "5");
        else
            want += "]]]]]]]]]]]]" + id + "]]]]]]]]]]]]]]]]]]]]]]]]]]]]\r\n";
    }
    EXPECT_EQ(ReadBytes(m_file), want);
    EXPECT_EQ(FormatCardSlotLine(table.slots[3]), CString(Line("1234-3", "三", "内容\r\n第二行", "5").c_str()));
    EXPECT_FALSE(m_dir.Exists("ps_data.ini.new"));
}

TEST_F(CardSlotStoreTest, AttributeAccessReadsWritesAndRefusesUnknownNames)
{
    CardSlot slot;
    EXPECT_EQ(AccessSlotAttribute(slot, "price", SlotAccess::Read, "read"), "");
    EXPECT_EQ(slot.attributes, kEmptySlotAttributes);
    EXPECT_EQ(AccessSlotAttribute(slot, "price", SlotAccess::Write, "25"), "write ok");
    EXPECT_EQ(slot.attributes, CString(']', 12) + "25" + CString(']', 22));
    EXPECT_EQ(AccessSlotAttribute(slot, "price", SlotAccess::Read, "read"), "25");
    EXPECT_EQ(AccessSlotAttribute(slot, "psnamesay", SlotAccess::Write, "说明"), "write ok");
    EXPECT_EQ(AccessSlotAttribute(slot, "psusersay", SlotAccess::Read, "read"), "说明");

    const CString before = slot.attributes;
    for (const char* name : {"publish", "Price", ""}) {
        EXPECT_EQ(AccessSlotAttribute(slot, name, SlotAccess::Write, "已提交"), "error") << name;
        EXPECT_EQ(AccessSlotAttribute(slot, name, SlotAccess::Read, "read"), "error") << name;
    }
    EXPECT_EQ(AccessSlotAttribute(slot, "coname", static_cast<SlotAccess>(2), "x"), "error");
    EXPECT_EQ(slot.attributes, before);
}

TEST_F(CardSlotStoreTest, TableThatFailedToLoadIsNeverWritten)
{
    const std::string big = Line("1234-0", "零") + std::string(20001, 'x');
    WriteBytes(m_file, big);
    CardSlotTable table;
    ASSERT_EQ(Read(table), SlotFileStatus::TooBig);
    table.slots[1].subject = "新";
    EXPECT_NE(WriteCardSlotFile(m_folder, table, {1}), SlotFileStatus::Ok);
    EXPECT_EQ(ReadBytes(m_file), big);

    // Loaded, but the file grew too big before the write: refused as well.
    WriteBytes(m_file, Line("1234-0", "零"));
    ASSERT_EQ(Read(table), SlotFileStatus::Ok);
    WriteBytes(m_file, big);
    EXPECT_EQ(WriteCardSlotFile(m_folder, table, {1}), SlotFileStatus::TooBig);
    EXPECT_EQ(ReadBytes(m_file), big);
}

TEST_F(CardSlotStoreTest, WriteThatWouldPassTheLimitIsRefused)
{
    WriteBytes(m_file, Line("1234-0", "零"));
    CardSlotTable table;
    ASSERT_EQ(Read(table), SlotFileStatus::Ok);
    const std::string before = ReadBytes(m_file);
    table.slots[2].content = CString(std::string(20000, 'y'));
    EXPECT_EQ(WriteCardSlotFile(m_folder, table, {2}), SlotFileStatus::TooBig);
    EXPECT_EQ(ReadBytes(m_file), before);
}

TEST_F(CardSlotStoreTest, WriteKeepsOtherSlotsAsTheFileHoldsThemNow)
{
    WriteBytes(m_file, Line("1234-0", "零"));
    CardSlotTable mine, theirs;
    ASSERT_EQ(Read(mine), SlotFileStatus::Ok);
    ASSERT_EQ(Read(theirs), SlotFileStatus::Ok);
    theirs.slots[10].subject = "别人的";
    ASSERT_EQ(WriteCardSlotFile(m_folder, theirs, {10}), SlotFileStatus::Ok);
    mine.slots[1].subject = "我的";
    mine.slots[0].subject = "内存里改过，但不写";
    ASSERT_EQ(WriteCardSlotFile(m_folder, mine, {1}), SlotFileStatus::Ok);

    CardSlotTable now;
    ASSERT_EQ(Read(now), SlotFileStatus::Ok);
    EXPECT_EQ(now.slots[0].subject, "零");
    EXPECT_EQ(now.slots[1].subject, "我的");
    EXPECT_EQ(now.slots[10].subject, "别人的");
}

TEST_F(CardSlotStoreTest, ConcurrentWritersLoseNoChange)
{
    // A writer waits while another holds the file, then re-reads it.
    {
        CardSlotTable table;
        ASSERT_EQ(Read(table), SlotFileStatus::Missing);
        CFile holder;
        ASSERT_TRUE(holder.Open(m_folder + "ps_data.ini", CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
        std::string held = Line("1234-5", "持有者写的");
        holder.Write(held.data(), (UINT)held.size());
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            holder.Close();
        });
        table.slots[6].subject = "等待者";
        SlotFileStatus status = WriteCardSlotFile(m_folder, table, {6});
        release.join();
        ASSERT_EQ(status, SlotFileStatus::Ok);
        CardSlotTable now;
        ASSERT_EQ(Read(now), SlotFileStatus::Ok);
        EXPECT_EQ(now.slots[5].subject, "持有者写的");
        EXPECT_EQ(now.slots[6].subject, "等待者");
    }
    // Two writers on disjoint slots, many times over: every slot ends with its writer's last text.
    auto writer = [this](std::vector<int> slots, const char* tag) {
        for (int round = 0; round < 30; ++round) {
            CardSlotTable table;
            if (ReadCardSlotFile(m_folder, "1234", table) != SlotFileStatus::Ok)
                continue;
            for (int n : slots)
                table.slots[n].subject.Format("%s%d", tag, round);
            for (int n : slots)
                WriteCardSlotFile(m_folder, table, {n});
        }
    };
    std::thread a(writer, std::vector<int>{1, 2, 3}, "a");
    std::thread b(writer, std::vector<int>{10, 11, 12}, "b");
    a.join();
    b.join();
    CardSlotTable now;
    ASSERT_EQ(Read(now), SlotFileStatus::Ok);
    for (int n : {1, 2, 3})
        EXPECT_EQ(now.slots[n].subject, "a29") << n;
    for (int n : {10, 11, 12})
        EXPECT_EQ(now.slots[n].subject, "b29") << n;
    EXPECT_EQ(now.slots[5].subject, "持有者写的");
}

// Two programs handed the same slot: the one that writes second finds the other's card
// there and writes nothing; a slot still as read is written, and attributes written out
// in full count as the empty ones a slot without a line has.
TEST_F(CardSlotStoreTest, AWriterNeverReplacesACardPutInItsSlotSinceItRead)
{
    WriteBytes(m_file, Line("1234-0", "零") + Line("1234-2", "二"));
    CardSlotTable first, second;
    ASSERT_EQ(Read(first), SlotFileStatus::Ok);
    ASSERT_EQ(Read(second), SlotFileStatus::Ok);
    const CardSlotTable firstAtStart = first, secondAtStart = second;

    first.slots[1].subject = "先写的";
    ASSERT_EQ(WriteCardSlotFile(m_folder, first, {1}, &firstAtStart), SlotFileStatus::Ok);
    const std::string afterFirst = ReadBytes(m_file);
    second.slots[1].subject = "后写的";
    EXPECT_EQ(WriteCardSlotFile(m_folder, second, {1}, &secondAtStart), SlotFileStatus::Changed);
    // Several slots are written all or none.
    second.slots[3].subject = "三";
    EXPECT_EQ(WriteCardSlotFile(m_folder, second, {3, 1}, &secondAtStart), SlotFileStatus::Changed);
    EXPECT_EQ(ReadBytes(m_file), afterFirst);

    // An emptied slot and a changed one, each still as this writer read it.
    second.slots[2] = CardSlot();
    EXPECT_EQ(WriteCardSlotFile(m_folder, second, {2, 3}, &secondAtStart), SlotFileStatus::Ok);
    CardSlotTable now;
    ASSERT_EQ(Read(now), SlotFileStatus::Ok);
    EXPECT_EQ(now.slots[1].subject, "先写的");
    EXPECT_EQ(now.slots[2].subject, "");
    EXPECT_EQ(now.slots[3].subject, "三");
    // The file now holds slot 4 with 17 written-out empty fields; a copy that never read it
    // has an empty attribute string there, and still counts as holding what the file does.
    CardSlotTable blank = firstAtStart;
    blank.slots[4].attributes = "";
    first.slots[4].subject = "四";
    EXPECT_EQ(WriteCardSlotFile(m_folder, first, {4}, &blank), SlotFileStatus::Ok);
}

// Asked to, the store keeps the member's lines that still read whole, the old file copied
// aside byte for byte under a name no earlier copy has.
TEST_F(CardSlotStoreTest, SalvageKeepsTheWholeLinesAndTheOldFileAside)
{
    std::string nul = Line("1234-6", "六");
    nul[2] = '\0';
    const std::string damaged = Line("1234-3", "三", "第一行\r\n第二行") + "半行]]x]]\r\n" + Line("1234-3", "重复的三") +
                                Line("5678-4", "别人的") + nul + Line("1234-5", "五").substr(2) +
                                Line("1234-18", "没有的位置") + Line("1234-9", "九") + Line("1234-7", "七").substr(0, 40);
    WriteBytes(m_file, damaged);
    CardSlotTable table;
    ASSERT_EQ(Read(table), SlotFileStatus::Malformed);

    int kept = -1;
    CString copy;
    ASSERT_EQ(SalvageCardSlotFile(m_folder, "1234", kept, copy), SlotFileStatus::Ok);
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(copy, "ps_data.ini.bad");
    EXPECT_EQ(ReadBytes(m_dir.Path("ps_data.ini.bad")), damaged);
    ASSERT_EQ(Read(table), SlotFileStatus::Ok);
    EXPECT_EQ(table.slots[3].subject, "三");
    EXPECT_EQ(table.slots[3].content, "第一行\r\n第二行");
    EXPECT_EQ(table.slots[9].subject, "九");
    for (int n : {4, 5, 6, 7})
        EXPECT_EQ(table.slots[n].subject, "") << n;

    // A second damaged file: the first copy stays.
    const std::string tooBig = Line("1234-1", "一") + std::string(kCardSlotFileMax, 'x');
    WriteBytes(m_file, tooBig);
    ASSERT_EQ(SalvageCardSlotFile(m_folder, "1234", kept, copy), SlotFileStatus::Ok);
    EXPECT_EQ(copy, "ps_data.ini.bad2");
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(ReadBytes(m_dir.Path("ps_data.ini.bad")), damaged);
    EXPECT_EQ(ReadBytes(m_dir.Path("ps_data.ini.bad2")), tooBig);

    fs::remove(m_file);
    EXPECT_EQ(SalvageCardSlotFile(m_folder, "1234", kept, copy), SlotFileStatus::Missing);
    EXPECT_FALSE(fs::exists(m_file));
}

} // namespace
