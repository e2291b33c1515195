// The JSON value of the drive socket: escapes both ways, numbers, and texts refused.
#include <gtest/gtest.h>

#include "json.h"

namespace {

using platform::json::Value;

TEST(JsonTest, ParsesEscapesNumbersAndNesting)
{
    Value v;
    ASSERT_TRUE(Value::Parse(R"( {"s":"a\"b\\c\/\n\u00e9\ud83d\ude00","n":[-12,2.5,1e3,9007199254740993],
                                 "t":true,"f":false,"z":null,"o":{"k":[]}} )",
                             v));
    EXPECT_EQ(v["s"].AsString(), "a\"b\\c/\n\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(v["n"].at(0).AsInt(), -12);
    EXPECT_DOUBLE_EQ(v["n"].at(1).AsDouble(), 2.5);
    // 1e3 carries an exponent, yet AsInt still gives 1000, so a whole-valued number read as a
    // double converts to an integer.
    EXPECT_EQ(v["n"].at(2).AsInt(), 1000);
    // 9007199254740993 is 2^53 + 1, which no double holds exactly, so this passes only if integer
    // literals are kept as 64-bit integers.
    EXPECT_EQ(v["n"].at(3).AsInt(), 9007199254740993LL); // integers stay exact
    EXPECT_TRUE(v["t"].AsBool());
    // The argument is the fallback, and passing true shows the stored false wins over it.
    EXPECT_FALSE(v["f"].AsBool(true));
    EXPECT_TRUE(v["z"].IsNull());
    EXPECT_TRUE(v["o"]["k"].IsArray());
    // Missing keys and out-of-range indexes give a null value instead of failing, so lookups can
    // be chained.
    EXPECT_TRUE(v["missing"].IsNull());
    EXPECT_TRUE(v["n"].at(9).IsNull());
}

TEST(JsonTest, WritesOneLineThatReadsBack)
{
    Value v = Value::MakeObject();
    // The newline, tab, quotes and \x01 all have to be escaped for Dump to stay on one line.
    v.Set("text", "line\none\ttab \"q\" \x01 \xE4\xB8\xAD");
    v.Set("n", 42);
    // Set returns the stored member, so push_back adds to the array held inside the object.
    v.Set("list", Value::MakeArray()).push_back(Value());
    v.Set("n", 43); // replaces in place
    std::string line = v.Dump();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    Value back;
    ASSERT_TRUE(Value::Parse(line, back));
    // Dumping the parsed copy gives the same text, so member order and values survive a round
    // trip.
    EXPECT_EQ(back.Dump(), line);
    EXPECT_EQ(back["text"].AsString(), v["text"].AsString());
    ASSERT_EQ(back.members().size(), 3u);
    // Replacing n kept it at its first position, the second of three.
    EXPECT_EQ(back.members()[1].first, "n");
    EXPECT_EQ(back["n"].AsInt(), 43);
}

TEST(JsonTest, RefusesWhatIsNotOneJsonValue)
{
    // Covers a lone high surrogate, an unknown escape, a raw control character, a fraction without
    // digits, trailing text and a second value.
    const char* bad[] = {"", "tru", "{\"a\":1,}", "[1 2]", "{\"a\" 1}", "\"open", "\"\\ud800\"", "\"\\x\"",
                         "\"a\x01\"", "1.", "-", "01x", "{} {}", "{\"k\":}"};
    for (const char* text : bad) {
        Value v;
        std::string error;
        EXPECT_FALSE(Value::Parse(text, v, &error)) << text;
        // Each refusal must also fill in a message.
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
