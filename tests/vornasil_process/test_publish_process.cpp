// A card published through the main client against the stand-in service: a card publisher
// on the member's machine announces the card it wrote into ps_data.ini, the main client
// submits it, answers the first confirmation with the continuation and, on the second,
// offers the top list; another member's query then finds the card first of its category.
#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "afxstr.h"

namespace {

using harness::Utf8;

const char kMember[] = "100001";
const std::string kCategory = "二手市场100013";

class PublishProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine = h.NewMachineAddress();
        h.PrepareMemberMachine(machine, kMember);
        // The card a publisher wrote into slot 3.
        h.WriteMachineFile(machine, "ps_data.ini",
                           "]]720]]]]]]]]一部旧手机出让]]100001-3]]答疑]]50]]九成新]]]]]]]]]]" + kCategory + "]]答疑]]]]"
                               + kCategory + "]]]]]]\r\n");
        ASSERT_TRUE(h.StartStandin({machine + "=" + kMember}));
        pid = h.Start("Vornasil", machine);
        ASSERT_NE(pid, 0);
        ASSERT_TRUE(harness::WaitFor([&] { return Count("Ipadd_Login_Change__") >= 2; }, 10000));
    }
    // Datagrams of a code the server received from the member's machine.
    size_t Count(const std::string& code) { return h.ServerCount(code, machine); }

    harness::Harness h;
    std::string machine;
    int pid = 0;
};

TEST_F(PublishProcess, AnnouncedCardIsSubmittedConfirmedRankedAndFound)
{
    harness::Peer publisher(machine);
    ASSERT_TRUE(publisher.Ok());
    publisher.Send("publish_data_all____50~@100001-3~@720~@", machine, 80);
    // The first confirmation came from port 80, the continuation went to 83, and the
    // second confirmation completes: slot 3 lies within the member's top-list allowance.
    ASSERT_TRUE(h.AnswerBox("Vornasil", pid, Utf8("恭喜，提交成功！是否设为排行榜？")));
    ASSERT_TRUE(h.AnswerBox("Vornasil", pid, Utf8("恭喜，该信息已增加到排行榜。")));
    EXPECT_EQ(Count("psm_data_publish_all"), 2u);
    EXPECT_EQ(Count("user_record_manage__"), 1u);
    EXPECT_NE(h.ReadMachineFile(machine, "ps_databak.ini").find("100001-3"), std::string::npos);

    // Another member finds it, first of its category.
    harness::Peer other(h.NewMachineAddress());
    other.Send("PS_get_data_Tel_Ip__100002~@0~@18~@[psattrib1] = '/" + kCategory + "/' and [psstreet] = '" + kCategory
                   + "' and [tradeway] = '答疑'~@taxis~@",
               h.ServerAddress(), 83);
    std::optional<harness::Datagram> answer = other.Receive(3000);
    ASSERT_TRUE(answer);
    size_t first = answer->text.find("~@", answer->text.find("~@", 20) + 2);
    ASSERT_NE(first, std::string::npos);
    // The first record's seventh field is its card ID.
    std::string record = answer->text.substr(first + 2);
    size_t at = 0;
    for (int i = 0; i < 6; i++)
        at = record.find("~@", at) + 2;
    EXPECT_EQ(record.substr(at, record.find("~@", at) - at), "100001-3");
    EXPECT_NE(record.find("一部旧手机出让"), std::string::npos);
}

} // namespace
