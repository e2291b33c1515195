// The stand-in server keeps the members' own cards: a published card is found by the card
// query at once, the continuation confirms it, the top list comes first in "taxis" order,
// a deletion takes its two steps, and a card's validity in hours ends it.
#include <gtest/gtest.h>

#include "CardQuery.h"
#include "CardStore.h"
#include "Harness.h"

using harness::Datagram;
using harness::Harness;
using harness::Peer;

namespace {

using standin::Card;
using standin::CardQuery;
using standin::CardSort;
using standin::CardStore;

// The IDs of the published cards in "taxis" order.
std::vector<std::string> Listed(const CardStore& store)
{
    CardQuery query;
    std::string error;
    EXPECT_TRUE(CardQuery::Parse("[psattrib1] like '/%'", query, error)) << error;
    std::vector<std::string> ids;
    for (const Card* c : store.Select(query, CardSort::Taxis, [](const CString&) { return false; }))
        ids.push_back(c->Get("psID").str());
    return ids;
}

Card Published(const char* psId, const char* hours)
{
    Card c;
    c.fields["psID"] = psId;
    c.fields["psattrib1"] = "/x/";
    c.fields["deletedate"] = hours;
    return c;
}

TEST(CardStorePublished, TopListFirstAndValidityInHours)
{
    CardStore store;
    std::string error;
    ASSERT_TRUE(store.LoadText("#fields psID]]psattrib1\n100009-1]]/x/\n", error)) << error;
    store.Publish(Published("100002-3", "2"), 1000);
    store.Publish(Published("100002-4", "0"), 1000);
    EXPECT_EQ(Listed(store), (std::vector<std::string>{"100009-1", "100002-3", "100002-4"}));
    store.Find("100002-4")->top = true;
    EXPECT_EQ(Listed(store), (std::vector<std::string>{"100002-4", "100009-1", "100002-3"}));
    // Published again, a card keeps its place and its top-list mark.
    store.Publish(Published("100002-4", "0"), 2000);
    EXPECT_EQ(Listed(store), (std::vector<std::string>{"100002-4", "100009-1", "100002-3"}));

    store.Expire(1000 + 2 * 3600 - 1);
    EXPECT_EQ(Listed(store).size(), 3u);
    // Two hours on, the card of two hours has gone; cards without a validity stay.
    store.Expire(1000 + 2 * 3600);
    EXPECT_EQ(Listed(store), (std::vector<std::string>{"100002-4", "100009-1"}));
    EXPECT_TRUE(store.Remove("100009-1"));
    EXPECT_FALSE(store.Remove("100009-1"));
}

const std::string kMembers = "[100001]\npassword=a\nname=张明\nbalance=500\n"
                             "[100002]\npassword=b\nname=李华\nbalance=120\n";
const std::string kCategory = "二手市场100013";

class StandinPublishProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.WriteMembers(kMembers);
        h.WriteCards("#fields psID]]psattrib1\n");
        ASSERT_TRUE(h.StartStandin({}, true)) << "the stand-in did not start (ports below 1024 need root)";
        ASSERT_TRUE(hub.Ok());
        for (UINT port : {80u, 83u}) {
            hub.Send("Ipadd_Login_Change__100001", h.ServerAddress(), port);
            ASSERT_TRUE(hub.Receive(3000));
        }
    }
    // The card of slot n as the main client publishes it (key: its ID, or the
    // continuation's date~@ID).
    std::string Card(const std::string& key)
    {
        return "psm_data_publish_all100001~@" + key + "~@" + kCategory + "~@杭州~@答疑~@答疑~@" + kCategory
            + "~@http://x.invalid~@地址~@卖手机~@-50~@九成新~@720~@张明~@0571~@公司~@m@x.invalid~@home~@3~@";
    }
    std::string Ask(const std::string& text, UINT port)
    {
        hub.Send(text, h.ServerAddress(), port);
        std::optional<Datagram> d = hub.Receive(3000);
        if (!d) {
            ADD_FAILURE() << "no answer to " << CString(text);
            return {};
        }
        EXPECT_EQ(d->port, port);
        return d->text;
    }
    // The IDs of the category's cards the query finds, in order.
    std::vector<std::string> Found()
    {
        std::string answer = Ask("PS_get_data_Tel_Ip__100002~@0~@18~@[psattrib1] = '/" + kCategory + "/' and [psstreet] = '"
                                     + kCategory + "' and [tradeway] = '答疑'~@taxis~@",
                                 83);
        std::vector<std::string> ids;
        for (size_t at = answer.find("~@100001-"); at != std::string::npos; at = answer.find("~@100001-", at + 2))
            ids.push_back(answer.substr(at + 2, answer.find("~@", at + 2) - at - 2));
        return ids;
    }
    size_t Notes(const std::string& note)
    {
        size_t n = 0;
        for (const platform::json::Value& line : h.ServerLogLines())
            n += line["note"].AsString() == note;
        return n;
    }

    Harness h;
    Peer hub{h.NewMachineAddress()};
};

TEST_F(StandinPublishProcess, FoundAtOnceRankedAndDeletedInTwoSteps)
{
    std::string ok = Ask(Card("100001-3"), 80);
    ASSERT_EQ(ok.rfind("psm_data_publish_ok_100001-3~@", 0), 0u) << ok;
    std::string date = ok.substr(30, ok.size() - 32);
    EXPECT_EQ(Found(), std::vector<std::string>{"100001-3"});
    EXPECT_EQ(Ask(Card(date + "~@100001-3"), 83), ok);
    // A continuation of a publication that never began is refused.
    hub.Send(Card("1999~@100001-5"), h.ServerAddress(), 83);
    EXPECT_TRUE(harness::WaitFor([&] { return Notes("publish refused") == 1; }, 3000));

    Ask(Card("100001-4"), 80);
    EXPECT_EQ(Found(), (std::vector<std::string>{"100001-3", "100001-4"}));
    EXPECT_EQ(Ask("user_record_manage__100001-4~@0~@", 83), "user_record_man_ok__0100001-4");
    EXPECT_EQ(Found(), (std::vector<std::string>{"100001-4", "100001-3"}));

    // The second step of a deletion alone does nothing.
    hub.Send("user_record_manage__100001-4~@2~@", h.ServerAddress(), 83);
    EXPECT_TRUE(harness::WaitFor([&] { return Notes("publish refused") == 2; }, 3000));
    EXPECT_EQ(Ask("user_record_manage__100001-4~@2~@", 80), "user_record_man_ok__2100001-4");
    EXPECT_EQ(Found().size(), 2u);
    EXPECT_EQ(Ask("user_record_manage__100001-4~@2~@", 83), "user_record_man_ok__2100001-4");
    EXPECT_EQ(Found(), std::vector<std::string>{"100001-3"});

    // Nobody publishes or deletes another member's cards.
    Peer other(h.NewMachineAddress());
    other.Send("user_record_manage__100001-3~@2~@", h.ServerAddress(), 80);
    other.Send(Card("100001-6"), h.ServerAddress(), 80);
    EXPECT_TRUE(harness::WaitFor([&] { return Notes("publish refused") == 4; }, 3000));
}

} // namespace
