// The presence question, from the asker through the server to the target's hub and back:
// each end writes what the next reads.
#include <gtest/gtest.h>

#include "Presence.h"

namespace {

TEST(Presence, AQuestionComesBackAsTheServerAskedIt)
{
    const PresenceQuestion asked{"000456", "000123"};
    const PresenceQuestion atServer = ParsePresenceQuestion(FormatPresenceQuestion(asked));
    EXPECT_EQ(atServer.targetId, "000456");
    EXPECT_EQ(atServer.askerId, "000123");

    const CString check = FormatOnlineCheck(atServer);
    EXPECT_EQ(check, "000456~@000123~@000123~@");
    const OnlineCheckView atTarget = PeekOnlineCheck(check.str());
    EXPECT_EQ(atTarget.targetId, "000456");
    EXPECT_EQ(atTarget.askerId, "000123");

    const CString answer = FormatOnlineAnswer("000456", atTarget, "3");
    EXPECT_EQ(answer, "000456~@000123~@~@3~@");
    OnlineAnswer back;
    ASSERT_TRUE(ParseOnlineAnswer(answer, back));
    EXPECT_EQ(back.targetId, "000456");
    EXPECT_EQ(back.askerId, "000123");
    EXPECT_EQ(back.star, "3");

    const OnlineNotice notice = ParseOnlineNotice(FormatOnlineNotice(back.targetId, back.star));
    EXPECT_EQ(notice.memberId, "000456");
    EXPECT_EQ(notice.star, 3);
}

TEST(Presence, ShortAndOddPayloads)
{
    struct CheckCase {
        const char* payload;
        const char* target;
        const char* asker;
        const char* tail;
    };
    // A check the hub answers carries its tail back as it came: the asker the server reads
    // from the answer is the one it put in the tail.
    const CheckCase checks[] = {
        {"000456~@000123~@999~@", "000456", "000123", "~@999~@"},
        {"000456~@000123", "000456", "000123", ""},
        {"000123", "", "000123", ""},
        {"", "", "", ""},
    };
    for (const CheckCase& c : checks) {
        SCOPED_TRACE(c.payload);
        const OnlineCheckView check = PeekOnlineCheck(c.payload);
        EXPECT_EQ(check.targetId, c.target);
        EXPECT_EQ(check.askerId, c.asker);
        EXPECT_EQ(check.tail, c.tail);
    }

    // A question without a mark is all target; an answer needs four fields.
    EXPECT_EQ(ParsePresenceQuestion("000456").targetId, "000456");
    EXPECT_EQ(ParsePresenceQuestion("000456").askerId, "");
    OnlineAnswer answer;
    ASSERT_TRUE(ParseOnlineAnswer("000456~@000123~@~@", answer));
    EXPECT_EQ(answer.star, "");
    EXPECT_FALSE(ParseOnlineAnswer("000456~@000123~@", answer));

    // A notice's level that is no number is 0, and one without a mark names nobody.
    EXPECT_EQ(ParseOnlineNotice("000456~@x~@").star, 0);
    EXPECT_EQ(ParseOnlineNotice("000456~@5").star, 5);
    EXPECT_EQ(ParseOnlineNotice("000456").memberId, "");
}

}  // namespace
