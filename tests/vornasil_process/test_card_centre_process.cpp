// The card centre between two members, each on a machine with his own program folder,
// through the stand-in: B double-clicks A's card and the centre opens with its details
// and comments; B opens A's web page through the desktop's opener; B asks for a business
// talk, A's list shows the pushed card blinking, and the second chat program docks under
// B's centre, from which B's first line opens a chat window on A's machine. A card that
// opens to talk at once keeps its card text in view with Brenk under the centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "member_pair.h"

namespace {

using namespace memberpair;

constexpr int IDC_CAT_NAMECARDS = 1318;
// The card centre.
constexpr int IDC_TALK_NOW = 1001;
constexpr int IDC_CARD_TEXT = 1002;
constexpr int IDC_OPEN_WEB_PAGE = 1008;
constexpr int IDC_SEND_FILE = 1004;
constexpr int IDC_SHOW_CHAT = 1011;
constexpr int IDC_CHAT_MODE = 1028;
// The second chat program's stand-in.
constexpr int IDC_BRENK_INPUT = 1003;
constexpr int IDC_BRENK_SEND = 1004;
// The tray menu's "显示窗口".
constexpr int kShowWindow = 32771;
// A's card with a web address and two comments in its body.
const char kCardOfA[] = "100001-1";

class CardCentreProcess : public MemberPairTest {
protected:
    void SetUp() override
    {
        PrepareMachines();
        // A's cards marked as an ordinary member's ("*" before the short name), whose
        // rows show their owner online.
        std::string cards = SampleCards({std::string(kA) + "-", std::string(kB) + "-0]]"});
        const std::string name = "]]明达电脑服务部]]";
        const std::string marked = "]]*明达电脑服务部]]";
        for (size_t at = 0; markOrdinary && (at = cards.find(name, at)) != std::string::npos; at += marked.size())
            cards.replace(at, name.size(), marked);
        h.WriteCards(cards);
        // A's tray blinks for a waiting message.
        h.WriteMachineFile(a, "hoskandel.ini", std::string("01").append(18, '0'));
        ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kB}));
        pidA = StartMember(a, false);
        pidB = StartMember(b, true);
        ASSERT_NE(pidA, 0);
        ASSERT_NE(pidB, 0);
    }

    // Whether A's cards carry the ordinary member's mark.
    bool markOrdinary = true;

    // The trace lines of an outside program's stand-in.
    std::vector<Value> StandinLines(const char* program)
    {
        std::vector<Value> lines;
        for (const Value& line : h.TraceLines())
            if (line["event"].AsString() == "standin_program" && line["program"].AsString() == program)
                lines.push_back(line);
        return lines;
    }
    // Whether a row of the card list has shown both images of a blinking pair.
    bool Blinked(int pid)
    {
        bool seen3 = false, seen4 = false;
        harness::WaitFor(
            [&] {
                const Value list = PageControl(pid, IDC_CARD_LIST);
                for (const Value& image : list["images"].elements()) {
                    seen3 = seen3 || image.AsInt() == 3;
                    seen4 = seen4 || image.AsInt() == 4;
                }
                return seen3 && seen4;
            },
            10000);
        return seen3 && seen4;
    }
    // Whether the card's row shows its owner online.
    bool OnlineRow(int pid, const std::string& psId, std::initializer_list<int> online = {1, 6})
    {
        const Value list = PageControl(pid, IDC_CARD_LIST);
        for (size_t row = 0; row < list["rows"].size(); row++)
            if (list["rows"].at(row).at(kPsIdColumn).AsString() == psId) {
                int image = list["images"].at(row).AsInt();
                return std::find(online.begin(), online.end(), image) != online.end();
            }
        return false;
    }
    // B lists the 个人名片 cards, clicks A's (which asks whether A is online: the row shows
    // one of the online images once the server has answered) and double-clicks it; centre
    // is the card centre that opened.
    void OpenCardOfA(std::initializer_list<int> online, int& centre)
    {
        PageClick(pidB, IDC_CAT_NAMECARDS);
        ASSERT_TRUE(WaitMenu(pidB).IsArray()) << "the category button opened no menu";
        CloseMenu(pidB);
        ASSERT_TRUE(SelectCard(pidB, kPsIdColumn, kCardOfA, "click"));
        EXPECT_TRUE(harness::WaitFor([&] { return OnlineRow(pidB, kCardOfA, online); }, 10000))
            << PageControl(pidB, IDC_CARD_LIST).Dump();
        if (WaitMenu(pidB).IsArray())
            CloseMenu(pidB);
        ASSERT_TRUE(SelectCard(pidB, kPsIdColumn, kCardOfA, "dblclick"));
        centre = WaitProgram("Plimb", b, 0);
        ASSERT_NE(centre, 0) << "the card centre did not open";
    }
    // The window of a dump made from the template, or null.
    static Value WindowOf(const Value& dump, int templateId)
    {
        for (const Value& w : dump["windows"].elements())
            if (w["template"].AsInt() == templateId)
                return w;
        return Value();
    }
    // The texts of a window's controls, joined.
    std::string Texts(const std::string& program, int pid)
    {
        std::string text;
        const Value dump = h.Dump(program, pid);
        for (const Value& w : dump["windows"].elements())
            for (const Value& c : w["controls"].elements())
                text += c["text"].AsString() + "\n";
        return text;
    }
};

TEST_F(CardCentreProcess, ACardOpensInTheCentreWithItsLinkItsBusinessTalkAndAChat)
{
    // B lists the 个人名片 cards and double-clicks A's: the centre opens with the card.
    int centre = 0;
    ASSERT_NO_FATAL_FAILURE(OpenCardOfA({1, 6}, centre));
    std::string card;
    EXPECT_TRUE(harness::WaitFor([&] {
        card = ControlOf(h.Dump("Plimb", centre), IDC_CARD_TEXT)["text"].AsString();
        return card.find(Utf8("组装电脑")) != std::string::npos
               && card.find(Utf8("上次装机又快又好")) != std::string::npos;
    })) << card;
    EXPECT_TRUE(harness::WaitFor([&] { return h.ServerCount("click_nums_add_1____", b) == 1; }))
        << "the click was not counted";

    // The card's web page goes to the desktop's opener as one http address.
    Click("Plimb", centre, IDC_OPEN_WEB_PAGE);
    ASSERT_TRUE(harness::WaitFor([&] { return !StandinLines("xdg-open").empty(); })) << "nothing was opened";
    std::vector<Value> opened = StandinLines("xdg-open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["count"].AsString(), "1");
    EXPECT_EQ(opened[0]["text"].AsString(), "http://www.example.com/100001");

    // B asks for a business talk: A's list shows the card pushed to him, blinking.
    Click("Plimb", centre, IDC_TALK_NOW);
    EXPECT_TRUE(harness::WaitFor([&] { return h.ServerCount("get_ps_to_online_use", b) == 1; }));
    EXPECT_TRUE(Blinked(pidA)) << PageControl(pidA, IDC_CARD_LIST).Dump();

    // The second chat program docks under the centre; B's first line opens A's chat window.
    int brenk = WaitProgram("Brenk", b, 0);
    ASSERT_NE(brenk, 0) << "the second chat program did not start";
    ASSERT_TRUE(harness::WaitFor([&] { return ControlOf(h.Dump("Brenk", brenk), IDC_BRENK_SEND)["enabled"].AsBool(); }));
    // Brenk stands against the centre's bottom-left corner once the centre has made room
    // (within the few pixels of the centre's frame).
    Value centreWindow, brenkWindow;
    EXPECT_TRUE(harness::WaitFor([&] {
        centreWindow = WindowOf(h.Dump("Plimb", centre), 102);
        brenkWindow = WindowOf(h.Dump("Brenk", brenk), 100);
        const long long left = centreWindow["x"].AsInt(), bottom = centreWindow["y"].AsInt() + centreWindow["height"].AsInt();
        return std::abs(brenkWindow["x"].AsInt() - left) <= 10 && std::abs(brenkWindow["y"].AsInt() - bottom) <= 10;
    })) << centreWindow.Dump() << brenkWindow.Dump();
    Type("Brenk", brenk, IDC_BRENK_INPUT, "你好，我想装一台电脑。");
    Click("Brenk", brenk, IDC_BRENK_SEND);
    // A's tray blinks; "显示窗口" opens the chat with the waiting sender.
    ASSERT_TRUE(harness::WaitFor([&] { return h.ServerCount("jxx_data_to_ser__ok_", a) == 1; }))
        << "A's hub did not take the line";
    Drive(pidA, Request({{"cmd", "command"}, {"id", kShowWindow}}));
    int talk = WaitProgram("talk", a, 0);
    ASSERT_NE(talk, 0) << "no chat window opened on A's machine";
    EXPECT_TRUE(harness::WaitFor([&] { return Texts("talk", talk).find(Utf8("你好，我想装一台电脑。")) != std::string::npos; }))
        << Texts("talk", talk);
}

// A card whose owner shows online without the ordinary member's mark opens to talk at once:
// the centre shows its card, offers the file transfer, and Brenk docks under it.
class CardCentreOpenedToTalk : public CardCentreProcess {
protected:
    CardCentreOpenedToTalk() { markOrdinary = false; }
};

TEST_F(CardCentreOpenedToTalk, TheCardStaysReadableWithBrenkUnderIt)
{
    int centre = 0;
    ASSERT_NO_FATAL_FAILURE(OpenCardOfA({2}, centre));
    int brenk = WaitProgram("Brenk", b, 0);
    ASSERT_NE(brenk, 0) << "the second chat program did not start";
    Value centreDump, centreWindow, brenkWindow;
    EXPECT_TRUE(harness::WaitFor([&] {
        centreDump = h.Dump("Plimb", centre);
        centreWindow = WindowOf(centreDump, 102);
        brenkWindow = WindowOf(h.Dump("Brenk", brenk), 100);
        const long long left = centreWindow["x"].AsInt(), bottom = centreWindow["y"].AsInt() + centreWindow["height"].AsInt();
        return ControlOf(centreDump, IDC_SHOW_CHAT)["enabled"].AsBool()
               && std::abs(brenkWindow["x"].AsInt() - left) <= 10 && std::abs(brenkWindow["y"].AsInt() - bottom) <= 10;
    })) << centreWindow.Dump() << brenkWindow.Dump();
    // Brenk has reported: the card text is still what the centre shows, the panel waits
    // for "对话模式", and a file may go to the owner.
    EXPECT_EQ(ControlOf(centreDump, IDC_CHAT_MODE)["text"].AsString(), Utf8("对话模式"));
    EXPECT_NE(ControlOf(centreDump, IDC_CARD_TEXT)["text"].AsString().find(Utf8("组装电脑")), std::string::npos);
    EXPECT_TRUE(ControlOf(centreDump, IDC_SEND_FILE)["enabled"].AsBool());
    EXPECT_FALSE(ControlOf(centreDump, IDC_TALK_NOW)["enabled"].AsBool());
}

} // namespace
