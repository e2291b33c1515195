// The stand-in's command line (it serves loopback addresses only) and its text cutting.
#include <gtest/gtest.h>

#include "StandinOptions.h"
#include "StandinText.h"

using namespace standin;

namespace {

TEST(StandinOptions, ServesLoopbackAddressesOnly)
{
    StandinOptions o;
    std::string error;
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

TEST(StandinText, MarksNeverSplitAGbkCharacter)
{
    // 沒 ends in the byte of ']' and 紐 in that of '~': only whole marks split.
    std::vector<CString> f = standin::EndedFields(CString("沒]]紐~@x]]"), "]]");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0], CString("沒"));
    EXPECT_EQ(f[1], CString("紐~@x"));
    std::vector<CString> g = standin::SplitText(CString("紐@家~@沒"), "~@");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0], CString("紐@家"));
}

} // namespace
