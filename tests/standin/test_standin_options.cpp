// The stand-in's command line (it serves loopback addresses only) and its text cutting.
#include <gtest/gtest.h>

#include "StandinOptions.h"
#include "StandinText.h"

using namespace standin;

namespace {

// The options object and error string are reused by every parse in this test; refused cases check
// only the return value, never what o holds afterwards.
TEST(StandinOptions, ServesLoopbackAddressesOnly)
{
    StandinOptions o;
    std::string error;
    // A --signon value is address=member with an optional ":no-admin" suffix, which selects
    // SignOnVariant::NoAdmin; without a suffix the variant is Normal.
    ASSERT_TRUE(ParseStandinOptions({"--address", "127.0.0.2", "--members", "m.txt", "--signon", "127.0.0.3=100001",
                                     "--signon", "127.0.0.4=100002:no-admin"},
                                    o, error))
        << error;
    EXPECT_EQ(o.address, "127.0.0.2");
    ASSERT_EQ(o.signOns.size(), 2u);
    EXPECT_EQ(o.signOns[0].memberId, "100001");
    EXPECT_EQ(o.signOns[0].variant, SignOnVariant::Normal);
    EXPECT_EQ(o.signOns[1].address, "127.0.0.4");
    EXPECT_EQ(o.signOns[1].variant, SignOnVariant::NoAdmin);

    // Each row is parsed alone. A row fails on a non-loopback, incomplete, out-of-range or named
    // address, a sign-on lacking "=member" or with an unknown suffix, a flag with no value, or
    // --port.
    const std::vector<std::vector<std::string>> refused = {
        {"--address", "203.0.113.2"},
        {"--address", "0.0.0.0"},
        {"--address", "127.0.0"},
        {"--address", "127.0.0.256"},
        {"--address", "server.vornasil.invalid"},
        {"--signon", "198.51.100.3=100001"},
        {"--signon", "127.0.0.3"},
        {"--signon", "127.0.0.3=100001:loud"},
        {"--address"},
        {"--port", "80"},
    };
    for (const auto& args : refused)
        EXPECT_FALSE(ParseStandinOptions(args, o, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
}

TEST(StandinOptions, TestControlsOfTheServer)
{
    StandinOptions o;
    std::string error;
    // The greeting's text is the rest after the second colon, colons and all.
    ASSERT_TRUE(ParseStandinOptions({"--address", "127.0.0.2", "--drop", "jxx_data_out_all_ok_:1", "--drop",
                                     "Are_You_Online_uID?1:12", "--offline", "100002", "--offline", "abc",
                                     "--greet", "100002:100001:hi: there", "--comment", "100001:ok", "--comment",
                                     "abc:error", "--drop-every", "jxx_data_out_all_ok_:7"},
                                    o, error))
        << error;
    // Drops keep command-line order; each value is prefix:count, where the prefix must be exactly
    // 20 bytes without spaces and the count positive, and --drop-every sets the third field true.
    EXPECT_EQ(o.drops, (std::vector<DropOption>{{"jxx_data_out_all_ok_", 1},
                                                {"Are_You_Online_uID?1", 12},
                                                {"jxx_data_out_all_ok_", 7, true}}));
    EXPECT_EQ(o.offline, (std::vector<std::string>{"100002", "abc"}));
    EXPECT_EQ(o.greetings, (std::vector<GreetOption>{{"100002", "100001", "hi: there"}}));
    // "ok" maps to true and "error" to false, with lowercase required; ids such as "abc" pass here
    // and in --offline, but a seven-digit id is refused.
    EXPECT_EQ(o.commentAnswers, (std::vector<CommentAnswerOption>{{"100001", true}, {"abc", false}}));

    const std::vector<std::vector<std::string>> refused = {
        {"--drop", "jxx_data_out_all_ok_:0"},
        {"--drop", "jxx_data_out_all_ok_:-1"},
        {"--drop", "jxx_data_out_all_ok_:x"},
        {"--drop", "jxx_data_out_all_ok_:"},
        {"--drop", "jxx_data_out_all_ok:1"},   // 19 bytes
        {"--drop", "jxx_data_out_all_ok__:1"}, // 21 bytes
        {"--drop", "jxx_data_out all_ok_:1"},
        {"--drop", "jxx_data_out_all_ok_"},
        {"--drop-every", "jxx_data_out_all_ok_:0"},
        {"--offline", ""},
        {"--offline", "1000001"},
        {"--offline", "10000~"},
        {"--greet", "100002:100001:"},
        {"--greet", "100002:100001"},
        {"--greet", "100001:100001:hi"},
        {"--greet", ":100001:hi"},
        {"--greet", "100002~@:100001:hi"},
        {"--comment", "100001"},
        {"--comment", "100001:"},
        {"--comment", "100001:OK"},
        {"--comment", ":ok"},
        {"--comment", "1000001:ok"},
    };
    // args is a copy, so prepending the --address pair leaves the table intact; afterwards the
    // flag under test and its value sit at indices 2 and 3, which the failure message prints.
    for (auto args : refused) {
        args.insert(args.begin(), {"--address", "127.0.0.2"});
        EXPECT_FALSE(ParseStandinOptions(args, o, error)) << args[2] << " " << args[3];
    }
    // They control the server, so they want one.
    EXPECT_FALSE(ParseStandinOptions({"--signon", "127.0.0.3=100001", "--offline", "100002"}, o, error));
    // Without --address, these controls are refused even with values that were accepted above.
    EXPECT_FALSE(ParseStandinOptions({"--comment", "100001:ok"}, o, error));
}

TEST(StandinText, MarksNeverSplitAGbkCharacter)
{
    // 沒 ends in the byte of ']' and 紐 in that of '~': only whole marks split.
    std::vector<CString> f = standin::EndedFields(CString("沒]]紐~@x]]"), "]]");
    // Two fields, not three: a byte-wise search would find a mark starting inside 沒 and cut it, so
    // this count shows the scan steps over whole double-byte characters.
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0], CString("沒"));
    EXPECT_EQ(f[1], CString("紐~@x"));
    // SplitText splits on separators rather than terminators, so the trailing 沒 becomes the second
    // field without a closing mark, and the lone "@" after 紐 does not split.
    std::vector<CString> g = standin::SplitText(CString("紐@家~@沒"), "~@");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0], CString("紐@家"));
}

TEST(StandinOptions, ServiceNetworkAddresses)
{
    StandinOptions o;
    std::string error;
    // The value is a comma-separated list of at most two loopback addresses; three entries, a
    // trailing comma, an empty value or a name are refused.
    ASSERT_TRUE(ParseStandinOptions({"--address", "127.0.0.2", "--server-network", "127.0.0.3,127.20.30.40"}, o, error))
        << error;
    EXPECT_EQ(o.serverNetwork, (std::vector<std::string>{"127.0.0.3", "127.20.30.40"}));
    for (const char* refused : {"127.0.0.3,127.0.0.4,127.0.0.5", "127.0.0.3,", "", "server.vornasil.invalid"})
        EXPECT_FALSE(ParseStandinOptions({"--address", "127.0.0.2", "--server-network", refused}, o, error)) << refused;
    // Like the test controls, this setting is refused unless --address is also given.
    EXPECT_FALSE(ParseStandinOptions({"--server-network", "127.0.0.3"}, o, error)) << "a setting of the server";
}

} // namespace
