// The stand-in server keeps the leave words and private cards of slot 17: the poll tells
// only the addressee of unread leave words, reading one marks it, a private card changes
// in two steps and only by its owner, and the short-comment answers are played on sign-in.
#include <gtest/gtest.h>

#include "Harness.h"

using harness::Datagram;
using harness::Harness;
using harness::Peer;

namespace {

const std::string kMembers = "[100001]\npassword=a\nname=张明\nbalance=500\n"
                             "[100002]\npassword=b\nname=李华\nbalance=120\n";

// The slot-17 card as the main client publishes it, addressed by its classify.
std::string SystemCard(const std::string& owner, const std::string& classify, const std::string& subject,
                       const std::string& body, const std::string& hours)
{
    return "psm_data_publish_all" + owner + "~@" + owner + "-17~@" + classify + "~@杭州~@咨询~@咨询~@" + classify
        + "~@n~@地址~@" + subject + "~@0~@" + body + "~@" + hours + "~@n~@0571~@公司~@n~@home~@3~@";
}

// The hub's leave-word poll of a member, and the same clause for his read messages.
std::string Poll(const std::string& id, const std::string& mail = "n")
{
    return "if_have_leave_word__[mail] = '" + mail + "' and  ([classify] = 'E卡通" + id + "' or [classify] = 'Viz" + id
        + "') and [tradeway] = '咨询' and [psattrib1] like '/%'";
}

class StandinLeaveWordsProcess : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& options = {})
    {
        h.WriteMembers(kMembers);
        h.WriteCards("#fields psID]]psattrib1\n");
        ASSERT_TRUE(h.StartStandin({}, true, options)) << "the stand-in did not start (ports below 1024 need root)";
    }
    void SignIn(Peer& hub, const std::string& id)
    {
        for (UINT port : {80u, 83u}) {
            hub.Send("Ipadd_Login_Change__" + id, h.ServerAddress(), port);
            ASSERT_TRUE(hub.Receive(3000)) << id << " was not acknowledged on " << port;
        }
    }
    // The answer to text, which must come from the port it was sent to.
    std::string Ask(Peer& peer, const std::string& text, UINT port)
    {
        peer.Send(text, h.ServerAddress(), port);
        std::optional<Datagram> d = peer.Receive(3000);
        if (!d) {
            ADD_FAILURE() << "no answer to " << CString(text);
            return {};
        }
        EXPECT_EQ(d->port, port) << CString(text);
        return d->text;
    }
    // Sends text, waits until the server has noted note once more, and expects no answer.
    void ExpectNote(Peer& from, const std::string& text, UINT port, const char* note)
    {
        size_t before = Notes(note);
        from.Send(text, h.ServerAddress(), port);
        EXPECT_TRUE(harness::WaitFor([&] { return Notes(note) == before + 1; }, 3000)) << note << ": " << CString(text);
        std::vector<Datagram> got = from.ReceiveAll(300);
        EXPECT_TRUE(got.empty()) << "answered " << CString(got.front().text) << " to " << CString(text);
    }
    size_t Notes(const std::string& note) const
    {
        size_t n = 0;
        for (const platform::json::Value& line : h.ServerLogLines())
            n += line["note"].AsString() == note;
        return n;
    }

    Harness h;
    Peer a{h.NewMachineAddress(), 80}, b{h.NewMachineAddress(), 80};
};

TEST_F(StandinLeaveWordsProcess, PollTellsOnlyTheAddresseeOfUnreadLeaveWords)
{
    Start();
    SignIn(a, "100001");
    SignIn(b, "100002");
    ExpectNote(b, Poll("100002"), 83, "poll");
    // 100001 leaves a word for 100002; the server keeps it as a000001.
    ASSERT_EQ(Ask(a, SystemCard("100001", "E卡通100002", "你好/三点见...(张明)", "留  言：三点见(lw:100001]张明]home]", "168"),
                  80)
                  .rfind("psm_data_publish_ok_100001-17~@", 0),
              0u);
    EXPECT_EQ(Ask(b, Poll("100002"), 83), "if_have_leave_wor_ok");
    // Asking after another member's messages, or one's own (none), or outside the query
    // vocabulary tells nothing.
    ExpectNote(a, Poll("100002"), 83, "poll");
    ExpectNote(a, Poll("100001"), 83, "poll");
    ExpectNote(b, "if_have_leave_word__[mail] = 'n'; delete from cards", 83, "poll refused");

    // Only the addressee marks it read; then the poll is quiet and the read clause finds it.
    ExpectNote(a, "leave_words_read_1__a000001", 83, "read refused");
    ExpectNote(b, "leave_words_read_1__a000009", 83, "read refused");
    EXPECT_EQ(Ask(b, Poll("100002"), 83), "if_have_leave_wor_ok");
    ExpectNote(b, "leave_words_read_1__a000001", 83, "read");
    ExpectNote(b, Poll("100002"), 83, "poll");
    EXPECT_EQ(Ask(b, Poll("100002", "m_read_"), 83), "if_have_leave_wor_ok");
}

TEST_F(StandinLeaveWordsProcess, PrivateCardChangesInTwoStepsByItsOwnerOnly)
{
    Start();
    SignIn(a, "100001");
    SignIn(b, "100002");
    Ask(a, SystemCard("100001", "E卡藏100001", "记事卡---交房租", "交房租", "7200"), 80); // a000001
    Ask(a, SystemCard("100001", "E卡通100002", "你好/...(张明)", "你好(lw:100001]张明]home]", "168"), 80); // a000002
    // Nobody keeps a private card for another member.
    ExpectNote(a, SystemCard("100001", "E卡藏100002", "记事卡---x", "x", "7200"), 80, "publish refused");

    // Not the owner; a leave word once sent; a second step without its first.
    ExpectNote(b, "vrm_edit_psID_nei___a000001~@记事卡---改/~@改~@", 80, "edit refused");
    ExpectNote(a, "vrm_edit_psID_nei___a000002~@改/~@改~@", 80, "edit refused");
    ExpectNote(a, "vrm_edit_psID_nei_c_a000001~@", 83, "edit refused");
    ExpectNote(a, "vrm_edit_psID_nei___a000001~@记事卡---改/~@", 80, "edit refused");

    EXPECT_EQ(Ask(a, "vrm_edit_psID_nei___a000001~@记事卡---交水费/~@交水费~@", 80), "vrm_edit_psID_neiok1a000001~@");
    // The second step comes from the owner's machine only.
    ExpectNote(b, "vrm_edit_psID_nei_c_a000001~@", 83, "edit refused");
    const std::string notes = "PS_get_data_Tel_Ip__100001~@0~@18~@[psattrib1] like '/%' and [tradeway] = '咨询' and "
                              "[classify] = 'E卡藏100001' and [psconfigure] not like '团队成员——我是%'~@taxis~@";
    EXPECT_NE(Ask(a, notes, 83).find("~@记事卡---交房租~@"), std::string::npos) << "changed before its second step";
    EXPECT_EQ(Ask(a, "vrm_edit_psID_nei_c_a000001~@", 83), "vrm_edit_psID_nei_c1");
    const std::string found = Ask(a, notes, 83);
    EXPECT_NE(found.find("~@记事卡---交水费/~@a000001~@"), std::string::npos) << CString(found);
    EXPECT_NE(found.find("~@交水费~@"), std::string::npos) << CString(found);
    EXPECT_NE(found.find("~@7200~@"), std::string::npos) << "its validity stays";
    ExpectNote(a, "vrm_edit_psID_nei_c_a000001~@", 83, "edit refused");
}

TEST_F(StandinLeaveWordsProcess, ShortCommentAnswersArePlayedOnSignIn)
{
    Start({"--comment", "100001:error", "--comment", "100002:ok"});
    for (auto [hub, id, answer] : {std::tuple{&a, "100001", "leave_words_da_error"},
                                   std::tuple{&b, "100002", "leave_words_data2_ok"}}) {
        SignIn(*hub, id);
        std::optional<Datagram> d = hub->Receive(3000);
        ASSERT_TRUE(d) << id;
        EXPECT_EQ(d->text, answer);
        EXPECT_EQ(d->port, 80u);
    }
    // Played once.
    SignIn(a, "100001");
    EXPECT_TRUE(a.Silent(300));
}

} // namespace
