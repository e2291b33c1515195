// The chat message and its acknowledgement: one cut for every reader, one form for every
// writer.
#include <gtest/gtest.h>

#include <string>

#include "ChatMessage.h"

namespace {

TEST(ChatMessage, ReadsEveryFieldAndWritesTheSamePayloadBack)
{
    struct Case {
        std::string payload;
        bool whole;
        const char* mode;
        const char* receiver;
        const char* sender;
        std::string name;
        const char* server;
        const char* tag;
        const char* text;
    };
    const Case cases[] = {
        {"4~@000123~@000456~@李四~@home.b~@[260305102030]你好", true, "4", "000123", "000456", "李四", "home.b",
         "[260305102030]", "你好"},
        // The text may hold any mark after the tag; only the first "]" closes the tag.
        {"1~@000123~@000456~@李四~@home.b~@[1260305102030]a]]b~@c", true, "1", "000123", "000456", "李四", "home.b",
         "[1260305102030]", "a]]b~@c"},
        // A name whose character ends in "~" before an "@" holds no mark.
        {"4~@000123~@000456~@\xB0\x7E@~@home.b~@[7]x", true, "4", "000123", "000456", "\xB0\x7E@", "home.b", "[7]",
         "x"},
        // The server's own messages come without a sender server; the text may be empty.
        {"1~@000123~@000456~@李四~@~@[8]", true, "1", "000123", "000456", "李四", "", "[8]", ""},
        {"4~@000123~@000456~@李四~@home.b~@没有标记", true, "4", "000123", "000456", "李四", "home.b", "", "没有标记"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        ChatMessage m;
        EXPECT_EQ(ParseChatMessage(c.payload.c_str(), m), c.whole);
        EXPECT_EQ(m.mode, c.mode);
        EXPECT_EQ(m.receiverId, c.receiver);
        EXPECT_EQ(m.senderId, c.sender);
        EXPECT_EQ(m.senderName, c.name.c_str());
        EXPECT_EQ(m.senderServer, c.server);
        EXPECT_EQ(m.tag, c.tag);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(FormatChatMessage(m), c.payload.c_str());
    }
}

TEST(ChatMessage, AMessageCutShortKeepsWhatItHas)
{
    // The fields after the first missing mark read empty, and what is left is the tag and
    // the text: the hub and the chat window take such a message by its sender and tag,
    // the server and the second chat program refuse it.
    ChatMessage m;
    EXPECT_FALSE(ParseChatMessage("4~@000123~@000456~@[260305102030]x", m));
    EXPECT_EQ(m.senderId, "000456");
    EXPECT_EQ(m.senderName, "");
    EXPECT_EQ(m.senderServer, "");
    EXPECT_EQ(m.tag, "[260305102030]");
    EXPECT_EQ(m.text, "x");

    EXPECT_FALSE(ParseChatMessage("", m));
    EXPECT_EQ(m.mode, "");
    EXPECT_EQ(m.senderId, "");
    EXPECT_EQ(m.tag, "");
    EXPECT_EQ(m.text, "");

    // A message read before leaves nothing behind.
    ChatMessage reused;
    ParseChatMessage("4~@000123~@000456~@李四~@home.b~@[1]x", reused);
    EXPECT_FALSE(ParseChatMessage("4~@000123~@纯文本", reused));
    EXPECT_EQ(reused.receiverId, "000123");
    EXPECT_EQ(reused.senderId, "");
    EXPECT_EQ(reused.senderName, "");
    EXPECT_EQ(reused.tag, "");
    EXPECT_EQ(reused.text, "纯文本");
}

TEST(ChatMessage, PeekedIdsAreTheParsedOnes)
{
    // The hub and the server pass messages on by the IDs they peek at: what they read must
    // be what the chat window and the second chat program parse from the same bytes.
    struct Case {
        const char* what;
        std::string payload;
        int messageFields;  // closed before the tag, read as a message
        int ackFields;      // read as an acknowledgement
    };
    const Case cases[] = {
        {"whole", "4~@000123~@000456~@李四~@home.b~@[1]x", 5, 2},
        {"cut after the sender", "4~@000123~@000456~@[1]x", 3, 2},
        {"cut inside the sender", "4~@000123~@000456", 2, 2},
        {"no mark", "000123", 0, 0},
        {"empty", "", 0, 0},
        {"empty IDs", "~@~@~@~@~@", 5, 2},
        // A two-byte character whose second byte is "~" hides the "~@" a byte search sees.
        {"two-byte character over a mark", "4~@\x81~@000123~@000456~@n~@s~@[1]x", 5, 2},
        {"lead byte before the end", "4~@0001\x81", 1, 1},
        // A text's search ends at its zero byte.
        {"zero byte in a field", std::string("4~@0001\0" "23~@000456~@n~@s~@[1]x", 30), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChatMessage m;
        ChatIdsView ids;
        EXPECT_EQ(PeekChatIds(c.payload, ids), c.messageFields);
        EXPECT_EQ(ParseChatMessage(CString(c.payload), m), c.messageFields == 5);
        EXPECT_EQ(ids.receiverId, m.receiverId.str());
        EXPECT_EQ(ids.senderId, m.senderId.str());

        ChatAcknowledgement ack;
        EXPECT_EQ(PeekChatAcknowledgementIds(c.payload, ids), c.ackFields);
        EXPECT_EQ(ParseChatAcknowledgement(CString(c.payload), ack), c.ackFields == 2);
        EXPECT_EQ(ids.senderId, ack.senderId.str());
        EXPECT_EQ(ids.receiverId, ack.receiverId.str());
    }
}

TEST(ChatMessage, AcknowledgementsReadTheirTagTypedMarkAndReply)
{
    struct Case {
        const char* payload;
        bool whole;
        const char* sender;
        const char* receiver;
        bool typed;
        const char* tag;
        const char* text;
    };
    const Case cases[] = {
        {"000123~@000456~@[260305102030]你好", true, "000123", "000456", false, "[260305102030]", "你好"},
        {"000123~@000456~@m[260305102030]你好", true, "000123", "000456", true, "[260305102030]", "你好"},
        {"000123~@000777~@[5]@@~  暂时不在，请9分钟后联系", true, "000123", "000777", false, "[5]",
         "@@~  暂时不在，请9分钟后联系"},
        {"000123~@000456~@没有标记", true, "000123", "000456", false, "", "没有标记"},
        {"000123~@000456~@m", true, "000123", "000456", true, "", ""},
        // Without its fields the whole payload is tag and text.
        {"000123[1]x", false, "", "", false, "000123[1]", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        ChatAcknowledgement ack;
        EXPECT_EQ(ParseChatAcknowledgement(c.payload, ack), c.whole);
        EXPECT_EQ(ack.senderId, c.sender);
        EXPECT_EQ(ack.receiverId, c.receiver);
        EXPECT_EQ(ack.typed, c.typed);
        EXPECT_EQ(ack.tag, c.tag);
        EXPECT_EQ(ack.text, c.text);
        if (c.whole) {
            EXPECT_EQ(FormatChatAcknowledgement(ack), c.payload);
        }
    }
}

TEST(ChatMessage, OnlyDigitsInBracketsAreAMessageTag)
{
    for (const char* tag : {"[1]", "[260305102030]", "[1260305102030]"})
        EXPECT_TRUE(IsMessageTag(tag)) << tag;
    for (const char* tag : {"", "[]", "[1a]", "m[1]", "1]", "[1", "[１]"})
        EXPECT_FALSE(IsMessageTag(tag)) << tag;
}

// The hub finds the message a chat window says it kept by the key of the message it passed
// on; a repeat has that key, another message never.
TEST(ChatMessage, AKeptNoticeNamesTheKeyOfItsMessageAndNoOther)
{
    ChatMessage message;
    ASSERT_TRUE(ParseChatMessage("4~@000123~@000456~@乙方~@home.b~@[260305102030]a]]b", message));
    const CString key = ChatMessageKey(message);
    EXPECT_EQ(KeptChatMessageKey("000456", "[260305102030]a]]b"), key);
    struct Other {
        const char* sender;
        const char* tagAndText;
    } others[] = {
        {"000457", "[260305102030]a]]b"}, // another sender
        {"000456", "[260305102031]a]]b"}, // another second
        {"000456", "[260305102030]a] ]b"}, // a text that reads alike once shown
        {"00045", "6[260305102030]a]]b"}, // the sender's end moved into the tag
        {"000456", "[2603051020]30a]]b"}, // the tag's end moved into the text
    };
    for (const Other& o : others)
        EXPECT_NE(KeptChatMessageKey(o.sender, o.tagAndText), key) << o.sender << " " << o.tagAndText;
    // A notice without a tag names no message.
    EXPECT_EQ(KeptChatMessageKey("000456", "a b"), "");
}

} // namespace
