// Publishing: the checks of the form, the slot written into ps_data.ini and the word to
// the hub.
#include <gtest/gtest.h>

#include "ServiceHost.h"
#include "quillomert_fixture.h"

namespace {

using qtest::EmptyLine;
using qtest::kMyId;
using qtest::kMyName;
using qtest::MemberCardLine;
using qtest::QuillomertTest;
using qtest::Utf8;

// What the member has in the form when he presses Publish.
struct Form {
    std::string keyword, subject, content, web, validity;
};

class QuillomertPublishTest : public QuillomertTest {
protected:
    // Opens the window for a card of key in slot 10, fills the form and presses Publish.
    void Publish(const Form& f, const std::string& key = "培训100007")
    {
        dlg.reset();
        hub.got.clear();
        desk.messageBoxes.clear();
        Open();
        HandOver(key);
        SetText(IDC_KEYWORD, f.keyword);
        SetText(IDC_SUBJECT, f.subject);
        SetText(IDC_CONTENT, f.content);
        SetText(IDC_WEB_PAGE, f.web);
        SetText(IDC_VALIDITY, f.validity);
        ASSERT_TRUE(Click(IDC_PUBLISH));
        platform::PumpEvents(20);
    }
    // True once the window has closed, after the word to the hub if it sent one.
    bool Closed() { return platform::RunUntil([&] { return dlg->Closed(); }, 2000); }
};

TEST_F(QuillomertPublishTest, WritesOnlyItsSlotAndTellsTheHub)
{
    Publish({"电脑", "周末班招生", "每周六上课", "", "720"});
    ASSERT_TRUE(Closed());
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.got[0].text, "publish_data_all____1~@" + kMyId + "-10~@720~@");
    EXPECT_EQ(hub.got.size(), 1u);

    std::string expected;
    for (int n = 0; n < kCardSlotCount; ++n) {
        if (n == 0)
            expected += MemberCardLine();
        else if (n == 10)
            expected += "]]720]]]]]]]]电脑--------周末班招生]]" + kMyId + "-10]]答疑]]1]]每周六上课（网页：" + kWebHost
                        + "）]]]]]]]]]]培训100007]]答疑]]]]培训100007]]]]]]\r\n";
        else
            expected += EmptyLine(n);
    }
    EXPECT_EQ(dir.Read("ps_data.ini"), expected);
}

TEST_F(QuillomertPublishTest, KeepsWhatAnotherProgramWroteMeanwhile)
{
    Open();
    HandOver("培训100007");
    // The main client writes slot 3 while the form is open.
    const std::string other = "]]72]]]]]]]]别的卡]]" + kMyId + "-3]]答疑]]1]]正文]]" + std::string(20, ']') + "\r\n";
    dir.Write("ps_data.ini", MemberCardLine() + other);
    SetText(IDC_SUBJECT, "招生");
    ASSERT_TRUE(Click(IDC_PUBLISH));
    ASSERT_TRUE(Closed());
    CardSlotTable table = ReadBack();
    EXPECT_EQ(table.slots[3].subject, "别的卡");
    EXPECT_EQ(table.slots[10].subject, (kMyName + "--------招生").c_str());
}

// Its slot handed to another writer too (the news wizard's fixed slots, a second
// publisher): whoever writes second finds a card there that was not at its start, writes
// nothing and announces nothing; the member keeps the form to copy from.
TEST_F(QuillomertPublishTest, ACardPutInItsSlotSinceItsStartIsNeverReplaced)
{
    Open();
    HandOver("培训100007", 1);
    const std::string news = "]]7200]]]]]]]]新闻]]" + kMyId + "-1]]答疑]]1]]无（网页：news.cn）]]" + std::string(20, ']') + "\r\n";
    dir.Write("ps_data.ini", MemberCardLine() + news);
    const std::string before = dir.Read("ps_data.ini");
    SetText(IDC_SUBJECT, "周末班招生");
    SetText(IDC_CONTENT, "每周六上课");
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(Click(IDC_PUBLISH));
    platform::PumpEvents(50);
    EXPECT_EQ(LastBox(), Utf8("提示：这个信息卡的位置刚被另一个程序写入，本卡没有保存。\r\n\r\n"
                              "请保留您输入的内容，关闭本窗口后重新发布。"));
    EXPECT_FALSE(dlg->Closed());
    EXPECT_EQ(dir.Read("ps_data.ini"), before);
    EXPECT_TRUE(hub.got.empty());
    EXPECT_EQ(Text(IDC_SUBJECT), "周末班招生");
    EXPECT_EQ(Text(IDC_CONTENT), "每周六上课");
}

TEST_F(QuillomertPublishTest, RefusedFormsWriteAndSendNothing)
{
    struct Case {
        const char* what;
        Form form;
        std::string box; // the message shown; empty: the window closes silently
    };
    const std::string marks = "提示：不能含有“]]”符号，请重新输入...";
    const Case cases[] = {
        {"an empty subject, before the keyword's bracket", {"a]", "   ", "x", "", "24"}, "提示：主题不能为空，请重新输入..."},
        {"a bracket in the keyword", {"a]b", "s", "x", "", "24"}, "提示：关键字不能含有“]”符号，请重新输入..."},
        {"a record mark in the subject", {"k", "s]]t", "x", "", "24"}, marks},
        {"a record mark in the content", {"k", "s", "x]]y", "", "24"}, marks},
        {"a record mark in the web page", {"k", "s", "x", "www.a]]b.com", "24"}, marks},
        {"a field mark in the keyword", {"a~@", "s", "x", "", "24"}, ""},
        {"a field mark in the subject", {"k", "s~@", "x", "", "24"}, ""},
        {"a field mark in the content", {"k", "s", "x~@y", "", "24"}, ""},
        {"a field mark in the web page", {"k", "s", "x", "http://a~@b.com", "24"}, ""},
        {"801 bytes of content", {"k", "s", std::string(801, 'c'), "", "24"}, "请输入不超过 800 个字符。"},
        {"a validity of 0", {"k", "s", "x", "", "0"}, "提示：有效期不能小于1，请重新输入..."},
        {"a validity over 7200", {"k", "s", "x", "", "7201"}, "请输入一个介于 0 和 7200 之间的整数。"},
        {"a validity that is no number", {"k", "s", "x", "", "abc"}, "请输入一个整数。"},
    };
    const std::string before = dir.Read("ps_data.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.box.empty())
            desk.QueueAnswer(IDOK);
        Publish(c.form);
        if (c.box.empty()) {
            EXPECT_TRUE(Closed());
        } else {
            EXPECT_EQ(desk.messageBoxes.size(), 1u);
            EXPECT_EQ(LastBox(), Utf8(c.box.c_str()));
            EXPECT_FALSE(dlg->Closed());
        }
        platform::PumpEvents(20);
        EXPECT_TRUE(hub.got.empty());
        EXPECT_EQ(dir.Read("ps_data.ini"), before);
    }
}

TEST_F(QuillomertPublishTest, TheCardTakesItsSubjectContentAndValidityByTheRules)
{
    const std::string own = "www.example.com/a.htm";
    const std::string c800(800, 'c'), s48(48, 's');
    struct Case {
        const char* what;
        Form form;
        const char* key;
        std::string subject, content, hours;
    };
    const std::string site = std::string("（网页：") + kWebHost + "）";
    const Case cases[] = {
        {"800 bytes of content", {"k", "s", c800, "", "24"}, "培训100007", "k-----------s", c800 + site, "24"},
        {"trimmed texts", {" k ", "  s ", " \r\nc \r\n", " ", "24"}, "培训100007", "k-----------s", "c" + site, "24"},
        {"an empty content", {"k", "s", "", "", "24"}, "培训100007", "k-----------s", "无" + site, "24"},
        {"an own web page marks the subject", {"k", "s", "c", own, "24"}, "培训100007", "k-----------s（链）",
         "c（网页：" + own + "）", "24"},
        {"a web page of 5 bytes is the service's", {"k", "s", "c", "abcde", "24"}, "培训100007", "k-----------s",
         "c" + site, "24"},
        {"no room for the link mark", {"0123456789", s48, "c", own, "24"}, "培训100007", "0123456789--" + s48,
         "c（网页：" + own + "）", "24"},
        {"the member's name for an empty keyword", {"", "s", "c", "", "24"}, "培训100007", kMyName + "--------s",
         "c" + site, "24"},
        {"the member's name for a group's introduction", {"群组介绍", "s", "c", "", "24"}, "培训100007",
         kMyName + "--------s", "c" + site, "24"},
        {"brackets at the ends", {"k", "s]", "]c]", "", "24"}, "培训100007", "k-----------s] ", " ]c] " + site, "24"},
        {"a message card lasts 7200 hours", {"k", "s", "c", "", "24"}, "E卡通000123", "k-----------s", "c" + site,
         "7200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each a new card: slot 10 empty again.
        dir.Write("ps_data.ini", MemberCardLine());
        Publish(c.form, c.key);
        ASSERT_TRUE(Closed());
        ASSERT_TRUE(hub.WaitFor(1));
        EXPECT_EQ(hub.got[0].text, "publish_data_all____1~@" + kMyId + "-10~@" + c.hours + "~@");
        CardSlotTable table = ReadBack();
        CardSlot& slot = table.slots[10];
        EXPECT_EQ(slot.subject, c.subject.c_str());
        EXPECT_EQ(slot.content, c.content.c_str());
        EXPECT_EQ(AccessSlotAttribute(slot, "deletedate", SlotAccess::Read, ""), c.hours.c_str());
        EXPECT_EQ(AccessSlotAttribute(slot, "classify", SlotAccess::Read, ""), c.key);
        EXPECT_EQ(AccessSlotAttribute(slot, "psstreet", SlotAccess::Read, ""), c.key);
    }
}

// The hub hands over its last text, which a card the member opened for editing since may
// have replaced: a new card never goes into a slot that held a card when the window read
// the file, nor into the member card's or the system cards'. An empty one takes it.
TEST_F(QuillomertPublishTest, AHandedSlotHoldingACardIsRefusedAndNothingPublished)
{
    const std::string held = "]]72]]]]]]]]老客户：二手车转让]]" + kMyId + "-5]]答疑]]1]]正文]]" + std::string(20, ']') + "\r\n";
    dir.Write("ps_data.ini", MemberCardLine() + held);
    const std::string before = dir.Read("ps_data.ini");
    for (int slot : {5, 0, 17}) {
        SCOPED_TRACE(slot);
        dlg.reset();
        hub.got.clear();
        desk.messageBoxes.clear();
        Open();
        desk.QueueAnswer(IDOK);
        HandOver("培训100007", slot);
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(LastBox(), Utf8("提示：主程序给出的信息卡位置已有信息卡，新信息卡不能放在那里。\r\n\r\n"
                                  "请关闭本窗口，在主程序中重新发布。"));
        EXPECT_FALSE(Enabled(IDC_PUBLISH));
        EXPECT_TRUE(dlg->CardId().IsEmpty());
        platform::PumpEvents(50);
        EXPECT_TRUE(hub.got.empty());
        EXPECT_EQ(dir.Read("ps_data.ini"), before);
    }

    Publish({"", "周末班招生", "每周六上课", "", "24"});
    ASSERT_TRUE(Closed());
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.got[0].text, "publish_data_all____1~@" + kMyId + "-10~@24~@");
    CardSlotTable table = ReadBack();
    EXPECT_EQ(table.slots[5].subject, "老客户：二手车转让");
    EXPECT_EQ(table.slots[10].subject, (kMyName + "--------周末班招生").c_str());
}

TEST_F(QuillomertPublishTest, AHandOverForASlotNotInTheFileIsRefused)
{
    Open();
    Deliver(hub, "wps_get_data_init_ok000999-10]培训100007]");
    SetText(IDC_SUBJECT, "s");
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(Click(IDC_PUBLISH));
    platform::PumpEvents(20);
    EXPECT_EQ(LastBox(), Utf8("卡片数量出错！"));
    EXPECT_TRUE(hub.got.empty());
    EXPECT_EQ(dir.Read("ps_data.ini"), MemberCardLine());
}

} // namespace

namespace {

// A file the publisher could not read, a missing one, or one without a line of the
// member's: its box at start, the empty ID the hub never answers, and nothing written.
TEST_F(QuillomertPublishTest, ACardFileThatFailedToLoadIsNeverWritten)
{
    enum Kind { TooBig, Unreadable, Missing, NoOwnLine };
    struct Case {
        const char* what;
        Kind kind;
        std::string box; // shown at start
    };
    const Case cases[] = {
        {"too big", TooBig, "ps_data.ini文件太大error！\r\n\r\n请重新启动主程序，按提示重建ps_data.ini。"},
        {"unreadable", Unreadable, "ps_data.ini文件初始化文件error！"},
        {"missing", Missing, "ps_data.ini文件初始化文件error！"},
        {"empty", NoOwnLine, "ps_data.ini文件初始化文件error！"},
    };
    const std::string big = MemberCardLine() + std::string(20001 - MemberCardLine().size(), 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.Path("ps_data.ini"));
        if (c.kind == TooBig)
            dir.Write("ps_data.ini", big);
        else if (c.kind == Unreadable)
            std::filesystem::create_directory(dir.Path("ps_data.ini"));
        else if (c.kind == NoOwnLine)
            dir.Write("ps_data.ini", "");
        dlg.reset();
        hub.got.clear();
        desk.messageBoxes.clear();
        desk.QueueAnswer(IDOK);
        Open();
        EXPECT_EQ(LastBox(), Utf8(c.box.c_str()));
        // No member ID to announce: the hub will not answer.
        EXPECT_EQ(first.text, "wps_get_data_init___");
        EXPECT_FALSE(Enabled(IDC_PUBLISH));
        // Even a hand-over that came anyway writes nothing.
        HandOver("培训100007");
        SetText(IDC_SUBJECT, "s");
        desk.QueueAnswer(IDOK);
        ASSERT_TRUE(Click(IDC_PUBLISH));
        platform::PumpEvents(20);
        EXPECT_EQ(desk.messageBoxes.size(), 2u);
        EXPECT_TRUE(hub.got.empty());
        if (c.kind == TooBig) {
            EXPECT_EQ(dir.Read("ps_data.ini"), big);
        } else if (c.kind == Unreadable) {
            EXPECT_TRUE(std::filesystem::is_directory(dir.Path("ps_data.ini")));
        } else if (c.kind == Missing) {
            EXPECT_FALSE(std::filesystem::exists(dir.Path("ps_data.ini")));
        } else {
            EXPECT_EQ(dir.Read("ps_data.ini"), "");
        }
    }
}

} // namespace
