// The hub's count of the records the member has not seen, per peer: its file's text read
// whole or not at all.
#include <gtest/gtest.h>

#include "UnreadTranscripts.h"

namespace {

TEST(UnreadTranscripts, TheFileIsReadWholeOrRefused)
{
    UnreadRecords unread{{"000777", 3}, {"900001", 12}};
    UnreadRecords read;
    ASSERT_TRUE(ParseUnreadRecords(FormatUnreadRecords(unread), read));
    EXPECT_EQ(read, unread);
    EXPECT_TRUE(ParseUnreadRecords("", read));
    EXPECT_TRUE(read.empty());

    read = unread;
    for (const char* bad : {"000777=3", "000777=0\r\n", "000777=-2\r\n", "000777=x\r\n", "=3\r\n",
                            "../x=3\r\n", "000777 3\r\n", "000777=3\r\n900001=\r\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseUnreadRecords(bad, read));
        EXPECT_EQ(read, unread) << "what was read stays untouched";
    }
}

} // namespace
