// Leave words and notes between two members, each on a machine with his own program
// folder, through the stand-in: A leaves a message on B's card; when B signs in his poll
// brings the new-message notifier with its sound; B reads the message in the message
// manager and answers it, and A finds the answer among his messages. B keeps a notes card
// through the outside editor (played here) and a site card through the favourites card
// editor, edits the notes card and finds the new text in his notes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "member_pair.h"

namespace {

using namespace memberpair;

constexpr int IDC_CAT_SECOND_HAND = 1325;
constexpr int IDC_VIEW_COLLECTED = 1328;
constexpr int IDC_VIEW_MESSAGES = 1329;
constexpr int ID_MENU_LEAVE_MESSAGE = 32859;
constexpr int ID_MENU_WRITE_NOTE = 32876;
constexpr int ID_MENU_COLLECT_SITE = 32877;
constexpr int ID_MENU_MY_SITE_CARDS = 32878;
constexpr int ID_MENU_MY_NOTES_CARDS = 32879;
// The leave-a-message window.
constexpr int IDC_GLEMWIK_MESSAGE = 1000;
constexpr int IDC_GLEMWIK_FINISH = 1002;
// The message manager.
constexpr int IDC_TRELLOWEN_VIEW = 1001;
constexpr int IDC_TRELLOWEN_REPLY = 1004;
// The favourites card editor.
constexpr int IDC_TARVOLTA_SAVE = 1000;
constexpr int IDC_TARVOLTA_DESCRIPTION = 1001;
constexpr int IDC_TARVOLTA_WEB_ADDRESS = 1003;

const char kSavedNotice[] = "提示：保存成功！";
// B is not one of the category accounts, whose cards take messages for the administrator.
const char kMemberB[] = "100021";

// Replaces every from in text by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

class LeaveWordsProcess : public MemberPairTest {
protected:
    void SetUp() override
    {
        PrepareMachines(kA, kMemberB);
        // The sample members and cards with B under his ID: the two member cards and B's
        // camera, the card A leaves his message on.
        h.WriteMembers(Replaced(Replaced(harness::ReadFile(h.MembersFile()), std::string("[") + kB + "]",
                                         std::string("[") + kMemberB + "]"),
                                std::string("]") + kB + "]", std::string("]") + kMemberB + "]"));
        std::string cards = SampleCards({std::string(kA) + "-0]]", std::string(kB) + "-0]]", std::string(kB) + "-6]]"});
        ASSERT_NE(cards.find(std::string(kB) + "-6]]"), std::string::npos) << "the sample store lost B's camera";
        h.WriteCards(Replaced(cards, std::string("\n") + kB + "-", std::string("\n") + kMemberB + "-"));
        // The notifier's sound program, stood in for by a program that only records its start.
        h.CopyProgramAs(b, "Sarnite", "playjvx");
        ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kMemberB}));
        pidA = StartMember(a, true);
        ASSERT_NE(pidA, 0);
    }

    // How often the trace recorded a program of that name started from a machine's folder.
    size_t Started(const std::string& machine, const char* name)
    {
        size_t n = 0;
        for (const Value& line : h.TraceLines())
            n += line["event"].AsString() == "program_started" && line["name"].AsString() == name
                 && line["folder"].AsString() == h.ProgramFolder(machine);
        return n;
    }
    // How often an outside program's stand-in was handed exactly this text (UTF-8).
    size_t Handed(const char* program, const std::string& text)
    {
        size_t n = 0;
        for (const Value& line : h.TraceLines())
            n += line["event"].AsString() == "standin_program" && line["program"].AsString() == program
                 && line["text"].AsString() == text;
        return n;
    }
    // The text the outside program was handed last that begins with head (UTF-8).
    std::string LastHanded(const char* program, const std::string& head)
    {
        std::string text;
        for (const Value& line : h.TraceLines())
            if (line["event"].AsString() == "standin_program" && line["program"].AsString() == program
                && line["text"].AsString().rfind(head, 0) == 0)
                text = line["text"].AsString();
        return text;
    }

    // Writes a message in the leave-a-message window that opens on the machine and sends it.
    void WriteMessage(const std::string& machine, const char* gbk)
    {
        int glemwik = WaitProgram("Glemwik", machine, 0);
        ASSERT_NE(glemwik, 0) << "the leave-a-message window did not open";
        Type("Glemwik", glemwik, IDC_GLEMWIK_MESSAGE, gbk);
        Click("Glemwik", glemwik, IDC_GLEMWIK_FINISH);
    }
    // Lists the member's kept cards with the button (closing the menu it opens after the
    // click), then narrows them with an item of a kept card's menu.
    void ListKept(int pid, const char* rowText, int item)
    {
        PageClick(pid, IDC_VIEW_COLLECTED);
        ASSERT_TRUE(WaitMenu(pid).IsArray()) << "the button opened no menu";
        CloseMenu(pid);
        OnCard(pid, kSubjectColumn, Utf8(rowText), item);
    }
};

TEST_F(LeaveWordsProcess, AMessageIsReadAndAnsweredAndANoteIsKeptAndEdited)
{
    // A leaves a message on B's camera card; the hub publishes it for B.
    PageClick(pidA, IDC_CAT_SECOND_HAND);
    ASSERT_TRUE(WaitMenu(pidA).IsArray()) << "the category button opened no menu";
    CloseMenu(pidA);
    OnCard(pidA, kPsIdColumn, std::string(kMemberB) + "-6", ID_MENU_LEAVE_MESSAGE);
    WriteMessage(a, "相机还在吗？周末能看货吗？");
    ASSERT_TRUE(harness::WaitFor([&] { return Handed("Pondrelo", Utf8("恭喜：留言成功！")) == 1; }, 10000))
        << "A was not told that his message was left";
    std::vector<std::string> published = h.ServerPayloads("psm_data_publish_all", a);
    ASSERT_FALSE(published.empty());
    EXPECT_NE(published.back().find(Utf8("E卡通") + kMemberB), std::string::npos) << published.back();

    // B signs in: his first poll finds the message, the notifier opens and plays its sound.
    pidB = StartMember(b, false);
    ASSERT_NE(pidB, 0);
    EXPECT_NE(WaitProgram("PondreloLW", b, 0, 15000), 0) << "no notifier on B's machine";
    EXPECT_TRUE(harness::WaitFor([&] { return Started(b, "playjvx.exe") == 1; })) << "the notifier played no sound";

    // B lists his messages and opens A's in the message manager: it is marked read.
    PageClick(pidB, IDC_VIEW_MESSAGES);
    ASSERT_TRUE(SelectCard(pidB, kSubjectColumn, Utf8("/相机还在吗"), "dblclick"));
    int trellowen = WaitProgram("Trellowen", b, 0);
    ASSERT_NE(trellowen, 0) << "the message manager did not open";
    EXPECT_NE(ControlOf(h.Dump("Trellowen", trellowen), IDC_TRELLOWEN_VIEW)["text"].AsString().find(
                  Utf8("相机还在吗？周末能看货吗？")),
              std::string::npos);
    EXPECT_TRUE(harness::WaitFor([&] { return h.ServerCount("leave_words_read_1__", b) == 1; }));

    // B answers; A finds the answer among his messages.
    Click("Trellowen", trellowen, IDC_TRELLOWEN_REPLY);
    WriteMessage(b, "在的，周六下午来吧。");
    ASSERT_TRUE(harness::WaitFor([&] { return Handed("Pondrelo", Utf8("恭喜：留言成功！")) == 2; }, 10000))
        << "B was not told that his answer was left";
    PageClick(pidA, IDC_VIEW_MESSAGES);
    std::string shown;
    EXPECT_TRUE(harness::WaitFor([&] { return FindCard(pidA, kSubjectColumn, Utf8("/在的，周六"), shown) >= 0; }, 10000))
        << "A has no answer among:\n" << shown;

    // B keeps a note through the outside editor, which the test plays from B's machine.
    PageClick(pidB, IDC_VIEW_COLLECTED, "rclick");
    Choose(pidB, ID_MENU_WRITE_NOTE);
    ASSERT_TRUE(harness::WaitFor([&] { return !LastHanded("Wenbrisko", b + "]").empty(); }))
        << "the notes editor was not started with B's hub";
    harness::Peer editor(b);
    ASSERT_TRUE(editor.Ok());
    editor.Send("vrm_card_data_pub___周六下午三点看相机", b, 80);
    ASSERT_TRUE(harness::WaitFor([&] { return Handed("Pondrelo", Utf8(kSavedNotice)) == 1; }, 10000))
        << "the note was not kept";

    // And a site card through the favourites card editor.
    PageClick(pidB, IDC_VIEW_COLLECTED, "rclick");
    Choose(pidB, ID_MENU_COLLECT_SITE);
    int tarvolta = WaitProgram("Tarvolta", b, 0);
    ASSERT_NE(tarvolta, 0) << "the favourites card editor did not open";
    Type("Tarvolta", tarvolta, IDC_TARVOLTA_DESCRIPTION, "摄影论坛");
    Type("Tarvolta", tarvolta, IDC_TARVOLTA_WEB_ADDRESS, "http://photo.example.com");
    Click("Tarvolta", tarvolta, IDC_TARVOLTA_SAVE);
    ASSERT_TRUE(harness::WaitFor([&] { return Handed("Pondrelo", Utf8(kSavedNotice)) == 2; }, 10000))
        << "the site card was not kept";

    // Each list of kept cards holds its own kind only.
    ListKept(pidB, "记事卡---", ID_MENU_MY_SITE_CARDS);
    EXPECT_TRUE(harness::WaitFor([&] {
        return FindCard(pidB, kSubjectColumn, Utf8("收藏卡---摄影论坛"), shown) >= 0
               && FindCard(pidB, kSubjectColumn, Utf8("记事卡---"), shown) < 0;
    })) << shown;

    // B opens his note in the editor and changes it; his notes show the new text.
    ListKept(pidB, "收藏卡---", ID_MENU_MY_NOTES_CARDS);
    ASSERT_TRUE(harness::WaitFor([&] { return FindCard(pidB, kSubjectColumn, Utf8("收藏卡---"), shown) < 0; })) << shown;
    ASSERT_TRUE(SelectCard(pidB, kSubjectColumn, Utf8("记事卡---周六下午三点看相机"), "dblclick"));
    std::string request;
    ASSERT_TRUE(harness::WaitFor([&] {
        request = LastHanded("Wenbrisko", b + "]a");
        return !request.empty();
    })) << "the notes editor was not handed the note";
    // The request: hub "]" psID "]" text.
    const size_t idEnd = request.find(']', b.size() + 1);
    ASSERT_NE(idEnd, std::string::npos) << request;
    const std::string psId = request.substr(b.size() + 1, idEnd - b.size() - 1);
    EXPECT_EQ(request.substr(idEnd + 1), Utf8("周六下午三点看相机"));
    editor.Send("vrm_card_edit_chg___" + psId + "]改到周日上午看相机", b, 80);
    ASSERT_TRUE(harness::WaitFor([&] { return Handed("Pondrelo", Utf8(kSavedNotice)) == 3; }, 10000))
        << "the change was not confirmed";
    ListKept(pidB, "记事卡---", ID_MENU_MY_NOTES_CARDS);
    EXPECT_TRUE(harness::WaitFor([&] {
        return FindCard(pidB, kSubjectColumn, Utf8("记事卡---改到周日上午看相机"), shown) >= 0
               && FindCard(pidB, kSubjectColumn, Utf8("三点"), shown) < 0;
    })) << shown;
}

} // namespace
