// The sender's hand-over record: its eight "]"-ended fields, and the level digit's limit
// the window takes from it.
#include <gtest/gtest.h>

#include "OutgoingFileRecord.h"

namespace {

TEST(KavrinotRecord, FieldsAreReadInOrderUpToTheLastMark)
{
    OutgoingFileRecord r;
    ASSERT_TRUE(ParseOutgoingFileRecord("张三]10001]20002]李四]server]127.0.0.1]127.203.0.9]7]", r));
    EXPECT_EQ(r.myName, "张三");
    EXPECT_EQ(r.myId, "10001");
    EXPECT_EQ(r.peerId, "20002");
    EXPECT_EQ(r.peerName, "李四");
    EXPECT_EQ(r.peerServer, "server");
    EXPECT_EQ(r.hubAddress, "127.0.0.1");
    EXPECT_EQ(r.publicAddress, "127.203.0.9");
    EXPECT_EQ(r.level, "7");

    // A record cut short.
    OutgoingFileRecord cut;
    ASSERT_TRUE(ParseOutgoingFileRecord("张三]10001]20002", cut));
    EXPECT_EQ(cut.myId, "10001");
    EXPECT_EQ(cut.peerId, "");  // no mark after it: it and every later field stay empty
    EXPECT_EQ(cut.level, "");

    // Without any mark nothing is read.
    OutgoingFileRecord none;
    none.myName = "kept";
    EXPECT_FALSE(ParseOutgoingFileRecord("张三10001", none));
    EXPECT_EQ(none.myName, "kept");
}

} // namespace
