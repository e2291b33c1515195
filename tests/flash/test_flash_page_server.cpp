// The real player's page server on its loopback port, as any program of the machine can
// reach it: it answers only addresses under its token, and a connection that never ends
// its head is closed with what it sent dropped.
#include <gtest/gtest.h>

#include <string>

#include "afxflash.h"
#include "afxloop.h"
#include "page_client.h"
#include "waits.h"

namespace {

using flashtest::Client;
using flashtest::Fetch;
using flashtest::PageAddress;
using flashtest::ParsePageAddress;

class FlashPageServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::EnsureApplication(); // the server listens on the toolkit's event loop
        if (platform::PlayerPageAddress().empty())
            GTEST_SKIP() << "built without the browser engine: there is no page server";
        ASSERT_TRUE(ParsePageAddress(platform::PlayerPageAddress(), m_address)) << platform::PlayerPageAddress();
        ASSERT_GE(m_address.token.size(), 32u) << "a token of 128 bits at least";
    }
    PageAddress m_address;
};

TEST_F(FlashPageServerTest, AnswersOnlyUnderItsTokenAndClosesEveryAnswer)
{
    const std::string& token = m_address.token;
    std::string wrong = token;
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    struct Case {
        std::string path;
        bool found;
    } cases[] = {
        {"/" + token + "/player.html", true},
        {"/" + token + "/player.html?x=1", true},
        {"/player.html", false},
        {"/" + wrong + "/player.html", false},
        {"/" + token.substr(0, token.size() - 1) + "/player.html", false},
        {"/" + token + "player.html", false},
        {"/" + token + "/", false},
        {"/ruffle/ruffle.js", false},
        {"/movie/1-1.swf", false},
        {"/" + token + "/movie/none.swf", false},
        {"/" + token + "/ruffle/../player.html", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string answer = Fetch(m_address.port, c.path);
        EXPECT_EQ(answer.compare(0, 15, c.found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 No"), 0) << answer.substr(0, 40);
        if (c.found) // the page takes the player's scripts from under the token too
            EXPECT_NE(answer.find("src=\"/" + token + "/ruffle/ruffle.js\""), std::string::npos);
        else
            EXPECT_EQ(answer.find("<html>"), std::string::npos);
    }
}

TEST_F(FlashPageServerTest, AHeadThatNeverEndsIsCutOffAndWhatItSentDropped)
{
    // A head that runs past the bound: the server closes the connection long before the
    // client has sent a megabyte, and holds nothing of it afterwards.
    {
        Client c(m_address.port);
        const std::string chunk = "GET /" + m_address.token + "/player.html HTTP/1.1\r\nX-Long: " + std::string(16384, 'a');
        bool cut = platform::PumpUntil(
            [&] {
                if (c.Sent() < (1u << 20) && !c.Send(chunk))
                    return true;
                return c.ClosedByServer();
            },
            testsupport::Stretched(5000));
        EXPECT_TRUE(cut) << "still open after " << c.Sent() << " bytes of head";
        EXPECT_LT(c.Sent(), 1u << 20);
        EXPECT_TRUE(platform::PumpUntil([] { return platform::PlayerPageHeldBytes() == 0; },
                                        testsupport::Stretched(2000)))
            << platform::PlayerPageHeldBytes() << " bytes held";
    }

    // A client that leaves in the middle of its head takes what it sent with it.
    {
        Client c(m_address.port);
        const std::string part = "GET /" + m_address.token + "/player.html HTTP/1.1\r\nX-Part: " + std::string(3000, 'b');
        ASSERT_TRUE(c.Send(part));
        ASSERT_TRUE(platform::PumpUntil([] { return platform::PlayerPageHeldBytes() > 0; },
                                        testsupport::Stretched(2000)));
        c.Close();
        EXPECT_TRUE(platform::PumpUntil([] { return platform::PlayerPageHeldBytes() == 0; },
                                        testsupport::Stretched(2000)))
            << platform::PlayerPageHeldBytes() << " bytes held after the client left";
    }
}

} // namespace
