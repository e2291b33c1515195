// The asynchronous datagram socket: binding, datagrams on loopback, the read
// notification rule, host lookup, and the user a sending socket belongs to.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "afxfile.h"
#include "afxloop.h"
#include "afxprocess.h"
#include "afxres.h"
#include "afxsock.h"
#include "afxsockuser.h"
#include "other_users_program.h"
#include "testsupport.h"
#include "ticking_dialog.h"
#include "waits.h"

namespace {

using testsupport::ScopedEnv;

std::string OwnLoopback(int idx)
{
    return testsupport::Loopback(idx);
}

// A socket that counts its notifications and runs a test's handler on each read one.
class ProbeSocket : public CAsyncSocket {
public:
    void OnReceive(int) override
    {
        ++receives;
        if (onReceive)
            onReceive(*this);
    }
    void OnSend(int) override { ++sends; }

    std::function<void(ProbeSocket&)> onReceive;
    int receives = 0;
    int sends = 0;
};

struct Datagram {
    int result = SOCKET_ERROR;
    int error = 0;
    std::string text;
    CString from;
    UINT port = 0;
};

// Reads one datagram into a buffer of bufLen bytes.
Datagram Read(CAsyncSocket& s, int bufLen = 10000)
{
    Datagram d;
    std::vector<char> buf(bufLen);
    d.result = s.ReceiveFrom(buf.data(), bufLen, d.from, d.port);
    if (d.result >= 0)
        d.text.assign(buf.data(), d.result);
    else
        d.error = CAsyncSocket::GetLastError();
    return d;
}

// Reads one datagram, giving the loopback a moment to deliver it.
Datagram ReadArrived(CAsyncSocket& s, int bufLen = 10000)
{
    Datagram d;
    platform::PumpUntil([&] {
        d = Read(s, bufLen);
        return d.result != SOCKET_ERROR || d.error != WSAEWOULDBLOCK;
    }, 2000);
    return d;
}

class SocketTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureApplication(); }

    // Creates s as a datagram socket on one of the test's own addresses.
    void Open(CAsyncSocket& s, UINT port, int idx, long events = FD_READ)
    {
        ASSERT_TRUE(s.Create(port, SOCK_DGRAM, events, OwnLoopback(idx).c_str()))
            << "error " << CAsyncSocket::GetLastError();
    }

    // Sends text from s to the test's address idx.
    void Send(CAsyncSocket& s, const std::string& text, UINT port, int idx = 1)
    {
        ASSERT_EQ(s.SendTo(text.data(), (int)text.size(), port, OwnLoopback(idx).c_str()), (int)text.size());
    }

    const std::string addrA = OwnLoopback(0);
    const std::string addrB = OwnLoopback(1);
};

TEST_F(SocketTest, DatagramArrivesThroughNotificationWithSenderAddressAndPort)
{
    ProbeSocket a, b;
    Open(a, 21001, 0);
    Open(b, 21002, 1);
    std::optional<Datagram> got;
    b.onReceive = [&](ProbeSocket& s) { got = Read(s); };

    Send(a, "Are_You_Online_uID?1payload", 21002);
    ASSERT_TRUE(platform::PumpUntil([&] { return got.has_value(); }, 3000));
    EXPECT_EQ(got->text, "Are_You_Online_uID?1payload");
    EXPECT_EQ(got->from, addrA.c_str());
    EXPECT_EQ(got->port, 21001u);

    CString name;
    UINT port = 0;
    ASSERT_TRUE(b.GetSockName(name, port));
    EXPECT_EQ(name, addrB.c_str());
    EXPECT_EQ(port, 21002u);
}

TEST_F(SocketTest, PortZeroBindsSomeFreePort)
{
    CAsyncSocket s;
    Open(s, 0, 0);
    CString name;
    UINT port = 0;
    ASSERT_TRUE(s.GetSockName(name, port));
    EXPECT_NE(port, 0u);
}

TEST_F(SocketTest, DatagramLongerThanBufferIsDroppedWholeAndNextOneStillArrives)
{
    CAsyncSocket a, b;
    Open(a, 21003, 0);
    Open(b, 21004, 1);
    Send(a, std::string(10000, 'x'), 21004);
    Send(a, std::string(10001, 'y'), 21004);
    Send(a, "next_datagram_______", 21004);

    Datagram exact = ReadArrived(b);
    EXPECT_EQ(exact.result, 10000);
    Datagram longer = ReadArrived(b);
    EXPECT_EQ(longer.result, SOCKET_ERROR);
    EXPECT_EQ(longer.error, WSAEMSGSIZE);
    Datagram next = ReadArrived(b);
    EXPECT_EQ(next.text, "next_datagram_______");
    EXPECT_EQ(Read(b).error, WSAEWOULDBLOCK);
}

TEST_F(SocketTest, InjectedDatagramIsReadOnceFromItsSenderAndSendsCanBeSwallowed)
{
    ProbeSocket a, b;
    Open(a, 21015, 0);
    Open(b, 21016, 1);
    std::vector<Datagram> got;
    a.onReceive = [&](ProbeSocket& s) { got.push_back(Read(s, 8)); };
    const char bytes[] = {'a', 'b', '\0', 'c'};
    ASSERT_TRUE(platform::InjectDatagram(&a, bytes, 4, addrB.c_str(), 84));
    ASSERT_TRUE(platform::InjectDatagram(&a, "twelve bytes", 12, addrB.c_str(), 85));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].text, std::string(bytes, 4));
    EXPECT_EQ(got[0].from, addrB.c_str());
    EXPECT_EQ(got[0].port, 84u);
    EXPECT_EQ(got[1].error, WSAEMSGSIZE);
    EXPECT_EQ(Read(a).error, WSAEWOULDBLOCK);
    CAsyncSocket closed;
    EXPECT_FALSE(platform::InjectDatagram(&closed, "x", 1, addrB.c_str(), 84));

    platform::SetSendsSwallowed(true);
    EXPECT_EQ(a.SendTo("gone", 4, 21016, addrB.c_str()), 4);
    platform::SetSendsSwallowed(false);
    Send(a, "arrives", 21016);
    EXPECT_EQ(ReadArrived(b).text, "arrives");
}

// Datagrams sent in one call leave whole, in their order, and are all waiting once the
// call returns; a call that cannot send refuses as SendTo does.
TEST_F(SocketTest, DatagramsSentInOneCallArriveWholeInTheirOrder)
{
    CAsyncSocket a, b;
    Open(a, 21041, 0);
    Open(b, 21042, 1);
    const char withNul[] = {'x', '\0', 'y'};
    const std::string typed = "jxx_data_out_all_ok_100001~@100002~@1~@[261216120000]hi";
    const void* datagrams[3] = {typed.data(), withNul, ""};
    const int lengths[3] = {(int)typed.size(), 3, 0};
    ASSERT_EQ(a.SendEachTo(datagrams, lengths, 3, 21042, addrB.c_str()), 3);
    Datagram first = Read(b), second = Read(b), third = Read(b);
    EXPECT_EQ(first.text, typed);
    EXPECT_EQ(first.from, addrA.c_str());
    EXPECT_EQ(first.port, 21041u);
    EXPECT_EQ(second.text, std::string(withNul, 3));
    EXPECT_EQ(third.result, 0);
    EXPECT_EQ(Read(b).error, WSAEWOULDBLOCK);

    struct Refusal {
        const char* what;
        CAsyncSocket* socket;
        const char* address;
        int count;
        int error;
    };
    CAsyncSocket closed;
    const Refusal refusals[] = {
        {"no socket", &closed, addrB.c_str(), 1, WSAENOTSOCK},
        {"no address", &a, "", 1, WSAEACCES},
        {"nothing to send", &a, addrB.c_str(), 0, WSAEFAULT},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.socket->SendEachTo(datagrams, lengths, r.count, 21042, r.address), SOCKET_ERROR);
        EXPECT_EQ(CAsyncSocket::GetLastError(), r.error);
    }
    EXPECT_EQ(Read(b).error, WSAEWOULDBLOCK);

    platform::SetSendsSwallowed(true);
    EXPECT_EQ(a.SendEachTo(datagrams, lengths, 2, 21042, addrB.c_str()), 2);
    platform::SetSendsSwallowed(false);
    EXPECT_EQ(Read(b).error, WSAEWOULDBLOCK);
}

TEST_F(SocketTest, ReadWithNothingWaitingWouldBlock)
{
    CAsyncSocket s;
    Open(s, 21005, 0);
    Datagram d = Read(s);
    EXPECT_EQ(d.result, SOCKET_ERROR);
    EXPECT_EQ(d.error, WSAEWOULDBLOCK);
    char buf[16];
    EXPECT_EQ(s.Receive(buf, sizeof buf), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST_F(SocketTest, TakenPortCannotBeBoundAgainUntilClosed)
{
    CAsyncSocket first, second;
    Open(first, 21006, 0);
    EXPECT_FALSE(second.Create(21006, SOCK_DGRAM, FD_READ, addrA.c_str()));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEADDRINUSE);

    first.Close();
    EXPECT_EQ(first.m_hSocket, INVALID_SOCKET);
    EXPECT_TRUE(second.Create(21006, SOCK_DGRAM, FD_READ, addrA.c_str()));
}

TEST_F(SocketTest, CreateRefusesStreamSocketsAndASecondCreate)
{
    CAsyncSocket stream, twice;
    EXPECT_FALSE(stream.Create(21007, SOCK_STREAM, FD_READ, addrA.c_str()));
    EXPECT_EQ(stream.m_hSocket, INVALID_SOCKET);
    Open(twice, 21008, 0);
    EXPECT_FALSE(twice.Create(21009, SOCK_DGRAM, FD_READ, addrA.c_str()));
}

TEST_F(SocketTest, NoNewReadNotificationUntilTheProgramReads)
{
    ProbeSocket a, b;
    Open(a, 21010, 0);
    Open(b, 21011, 1);
    Send(a, "first_______________", 21011);
    Send(a, "second______________", 21011);

    ASSERT_TRUE(platform::PumpUntil([&] { return b.receives == 1; }, 3000));
    platform::PumpEvents(150);
    EXPECT_EQ(b.receives, 1) << "notified again although nothing was read";

    // A read outside a notification leaves one datagram waiting: it is announced again.
    EXPECT_EQ(Read(b).text, "first_______________");
    ASSERT_TRUE(platform::PumpUntil([&] { return b.receives == 2; }, 3000));
    EXPECT_EQ(Read(b).text, "second______________");
    platform::PumpEvents(150);
    EXPECT_EQ(b.receives, 2) << "notified with nothing waiting";
}

TEST_F(SocketTest, NotificationsReachANestedLoopInsideTheHandler)
{
    ProbeSocket a, b;
    Open(a, 21012, 0);
    Open(b, 21013, 1);
    std::vector<std::string> texts;
    bool secondInsideFirst = false;
    b.onReceive = [&](ProbeSocket& s) {
        texts.push_back(Read(s).text);
        if (texts.size() == 1) {
            // As a message box shown by the handler runs its own loop.
            secondInsideFirst = platform::PumpUntil([&] { return texts.size() == 2; }, 2000);
        }
    };
    Send(a, "first_______________", 21013);
    Send(a, "second______________", 21013);
    ASSERT_TRUE(platform::PumpUntil([&] { return texts.size() == 2; }, 3000));
    EXPECT_TRUE(secondInsideFirst);
    EXPECT_EQ(texts, (std::vector<std::string>{"first_______________", "second______________"}));
}

TEST_F(SocketTest, HandlerMayCloseItsOwnSocket)
{
    ProbeSocket a, b;
    Open(a, 21014, 0);
    Open(b, 21015, 1);
    b.onReceive = [&](ProbeSocket& s) {
        Read(s);
        s.Close();
    };
    Send(a, "first_______________", 21015);
    Send(a, "second______________", 21015);
    ASSERT_TRUE(platform::PumpUntil([&] { return b.receives == 1; }, 3000));
    platform::PumpEvents(100);
    EXPECT_EQ(b.receives, 1);
    EXPECT_EQ(Read(b).error, WSAENOTSOCK);
}

TEST_F(SocketTest, QueuedDatagramsAreHandedOnInOrderWithoutATurnOfTheLoopEach)
{
    ProbeSocket a, b;
    Open(a, 21020, 0);
    Open(b, 21021, 1);
    std::vector<std::string> texts;
    int fromElsewhere = 0;
    b.onReceive = [&](ProbeSocket& s) {
        Datagram d = Read(s);
        texts.push_back(d.text);
        fromElsewhere += d.from != addrA.c_str() || d.port != 21020u;
    };
    const int kBurst = 40;
    for (int i = 0; i < kBurst; i++)
        Send(a, "burst_" + std::to_string(100 + i), 21021);

    // Each turn of the loop runs the notification once; turns with nothing yet arrived
    // are not counted.
    int turnsThatDelivered = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (texts.size() < (size_t)kBurst && std::chrono::steady_clock::now() < deadline) {
        size_t before = texts.size();
        platform::FlushEvents();
        turnsThatDelivered += texts.size() > before;
        if (texts.size() == before)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<std::string> expected;
    for (int i = 0; i < kBurst; i++)
        expected.push_back("burst_" + std::to_string(100 + i));
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(fromElsewhere, 0) << "a datagram handed on without its sender";
    EXPECT_EQ(b.receives, kBurst) << "one OnReceive per datagram";
    EXPECT_LT(turnsThatDelivered, kBurst / 2) << "a turn of the event loop for every datagram";
    platform::PumpEvents(100);
    EXPECT_EQ(b.receives, kBurst);
}

TEST_F(SocketTest, HandlerThatDestroysOrRemakesItsSocketEndsTheBurst)
{
    for (bool remake : {false, true}) {
        SCOPED_TRACE(remake ? "remade" : "destroyed");
        ProbeSocket a;
        Open(a, 21022, 0);
        auto* b = new ProbeSocket;
        Open(*b, 21023, 1);
        int calls = 0;
        b->onReceive = [&](ProbeSocket& s) {
            ++calls;
            Read(s);
            if (remake) {
                s.Close();
                ASSERT_TRUE(s.Create(21024, SOCK_DGRAM, FD_READ, addrB.c_str()));
            } else {
                delete &s;
            }
        };
        for (int i = 0; i < 5; i++)
            Send(a, "burst_" + std::to_string(i), 21023);
        ASSERT_TRUE(platform::PumpUntil([&] { return calls >= 1; }, 3000));
        platform::PumpEvents(100);
        EXPECT_EQ(calls, 1);
        if (remake)
            delete b;
    }
}

#define IDD_SOCKET_TICKER 9481
AFX_RESOURCE(platform::DialogResource{IDD_SOCKET_TICKER, WS_POPUP | WS_CAPTION, "计时", 0, 0, 80, 40, "宋体", 9, {}});

TEST_F(SocketTest, TimersKeepTickingWhileDatagramsKeepComing)
{
    ProbeSocket a, b;
    Open(a, 21025, 0);
    Open(b, 21026, 1);
    CTickingDialog ticker(IDD_SOCKET_TICKER);
    ASSERT_TRUE(ticker.Create(IDD_SOCKET_TICKER));
    // Every datagram read brings the next until the timer has ticked three times and the
    // flood has gone on past the first twenty, or until the flood gives up: a loop that
    // drained the socket without end would only see it give up.
    const int kGiveUp = 100000;
    b.onReceive = [&](ProbeSocket& s) {
        Read(s);
        if ((ticker.ticks < 3 || s.receives <= 40) && s.receives < kGiveUp)
            Send(s, "flood", 21026);
    };
    for (int i = 0; i < 20; i++)
        Send(a, "flood", 21026);
    ticker.SetTimer(1, 10);
    ASSERT_TRUE(platform::PumpUntil([&] { return ticker.ticks >= 3 && b.receives > 40; }, 20000));
    EXPECT_LT(b.receives, kGiveUp) << "the timer ticked only once the flood had stopped";
    ticker.DestroyWindow();
}

// A socket in an exchange with a peer in another process: the helper's echo, which
// answers every datagram at once with its text, and nothing to one that begins "quiet".
class SocketExchangeTest : public SocketTest {
protected:
    static constexpr UINT kEchoPort = 21030;

    // Starts the echo on the test's address 2 and waits until it answers s.
    void StartEcho(ProbeSocket& s)
    {
        const std::string helper = std::string(AfxGetProgramFolder()) + "platform_test_helper";
        ASSERT_TRUE(echo.Start(helper, {"udp-echo", OwnLoopback(2), std::to_string(kEchoPort)}));
        bool answered = false;
        s.onReceive = [&](ProbeSocket& r) {
            Read(r);
            answered = true;
        };
        ASSERT_TRUE(testsupport::PollUntil([&] {
            Send(s, "hello", kEchoPort, 2);
            return platform::PumpUntil([&] { return answered; }, 100);
        }, testsupport::Stretched(10000))) << "the echo never answered";
        // Echoes of repeated greetings still on their way are read and dropped.
        s.onReceive = [](ProbeSocket& r) { Read(r); };
        platform::PumpEvents(50);
    }

    platform::Process echo;
};

// Tells an OnReceive handed on within the turn of the one before from one that came with a
// turn of the event loop: a call posted at the first runs at the next turn. The flag is
// shared with that call, which may still be on its way when the test ends.
struct TurnWatch {
    std::shared_ptr<bool> pending = std::make_shared<bool>(false);

    bool SameTurn()
    {
        if (*pending)
            return true;
        *pending = true;
        platform::PostCall([p = pending] { *p = false; });
        return false;
    }
};

TEST_F(SocketExchangeTest, AnswersToAPeerThatAnswersAtOnceAreServedWithinTheTurnAndTimersKeepTheirs)
{
    ProbeSocket s;
    Open(s, 21031, 0);
    StartEcho(s);
    CTickingDialog ticker(IDD_SOCKET_TICKER);
    ASSERT_TRUE(ticker.Create(IDD_SOCKET_TICKER));
    // A call posted from an OnReceive runs at the next turn of the event loop: one that has
    // not run by the next OnReceive shows that datagram handed on within the same turn.
    // On a busy machine the echo may be slow to answer now and then, which ends an
    // exchange until three quick answers in a row begin the next: the pings go on until
    // enough answers came by a wait within the turn, and the timer ticked meanwhile.
    TurnWatch turns;
    int withinTheTurn = 0;
    const int kEnough = 50;
    const int kGiveUp = 100000;
    auto served = [&] {
        const platform::SocketExchangeCounts counts = platform::ExchangeCounts(&s);
        return withinTheTurn >= kEnough && counts.waits - counts.timedOut >= kEnough;
    };
    s.onReceive = [&](ProbeSocket& r) {
        Read(r);
        if (turns.SameTurn())
            ++withinTheTurn;
        if ((ticker.ticks < 3 || !served()) && r.receives < kGiveUp)
            Send(r, "ping", kEchoPort, 2);
    };
    Send(s, "ping", kEchoPort, 2);
    ticker.SetTimer(1, 10);
    EXPECT_TRUE(platform::PumpUntil([&] { return ticker.ticks >= 3 && served(); }, testsupport::Stretched(30000)))
        << withinTheTurn << " answers handed on within the turn, " << platform::ExchangeCounts(&s).waits
        << " waits; " << ticker.ticks << " ticks";
    EXPECT_LT(s.receives, kGiveUp) << "the timer ticked only once the exchange had stopped";
    ticker.DestroyWindow();
}

// Sockets that answer but whose peer does not answer back at once, or cannot: no wait.
TEST_F(SocketExchangeTest, NoWaitWhereThePeerDoesNotAnswerAtOnceOrRunsInThisProcess)
{
    struct Case {
        const char* what;
        std::function<void(ProbeSocket& s, ProbeSocket& own)> run;
    };
    const Case cases[] = {
        {"a peer that stays silent, asked again by a timer",
         [&](ProbeSocket& s, ProbeSocket&) {
             // As a chat window acknowledges each message of a member who writes now and
             // then: each echo of a timer's ping is answered, and the answer is not.
             CTickingDialog ticker(IDD_SOCKET_TICKER);
             ASSERT_TRUE(ticker.Create(IDD_SOCKET_TICKER));
             ticker.onTick = [&](int) { Send(s, "ping", kEchoPort, 2); };
             s.onReceive = [&](ProbeSocket& r) {
                 Read(r);
                 Send(r, "quiet: acknowledged", kEchoPort, 2);
             };
             const int before = s.receives;
             ticker.SetTimer(1, 10);
             ASSERT_TRUE(platform::PumpUntil([&] { return s.receives - before >= 12; }, testsupport::Stretched(10000)));
             ticker.DestroyWindow();
         }},
        {"a peer in this process",
         [&](ProbeSocket& s, ProbeSocket& own) {
             // Its answer can only come once this thread has left the handler.
             auto answer = [&](ProbeSocket& r) {
                 Read(r);
                 if (s.receives + own.receives < 300)
                     Send(r, "ping", &r == &s ? 21033 : 21032, &r == &s ? 1 : 0);
             };
             s.onReceive = answer;
             own.onReceive = answer;
             Send(own, "ping", 21032, 0);
             ASSERT_TRUE(platform::PumpUntil([&] { return s.receives + own.receives >= 300; },
                                             testsupport::Stretched(10000)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeSocket s, own;
        Open(s, 21032, 0);
        Open(own, 21033, 1);
        if (echo.Pid() == 0)
            StartEcho(s);
        c.run(s, own);
        platform::PumpEvents(20);
        for (ProbeSocket* socket : {&s, &own}) {
            EXPECT_EQ(platform::ExchangeCounts(socket).waits, 0);
            EXPECT_FALSE(platform::ExchangeCounts(socket).inExchange);
        }
    }
}

TEST_F(SocketExchangeTest, TheFirstWaitThatTimesOutEndsTheExchange)
{
    ProbeSocket s;
    Open(s, 21034, 0);
    StartEcho(s);
    // Pings until the exchange holds, then one answer the echo leaves unanswered, given
    // in the first OnReceive of a turn (the last one a turn allows is not waited after):
    // a call posted from it has not run yet at the turn's next OnReceive.
    bool hushed = false;
    TurnWatch turns;
    platform::SocketExchangeCounts atHush;
    s.onReceive = [&](ProbeSocket& r) {
        Read(r);
        const bool firstOfTurn = !turns.SameTurn();
        if (!hushed && firstOfTurn && platform::ExchangeCounts(&r).inExchange) {
            hushed = true;
            atHush = platform::ExchangeCounts(&r);
        }
        if (r.receives < 10000)
            Send(r, hushed ? "quiet" : "ping", kEchoPort, 2);
    };
    // An exchange a slow answer ended before the hush is not the one looked at. On a busy
    // machine the hushed turn may pass its time limit before the wait (the handler was
    // held up), and nothing answers after it: the pings then start again.
    bool timedOut = false;
    for (int attempt = 0; attempt < 20 && !timedOut; ++attempt) {
        hushed = false;
        Send(s, "ping", kEchoPort, 2);
        timedOut = platform::PumpUntil(
            [&] { return hushed && platform::ExchangeCounts(&s).timedOut > atHush.timedOut; },
            testsupport::Stretched(3000));
    }
    ASSERT_TRUE(timedOut);
    EXPECT_FALSE(platform::ExchangeCounts(&s).inExchange);
    EXPECT_EQ(platform::ExchangeCounts(&s).waits, atHush.waits + 1);
    // The echo of a ping sent from outside the handler, answered again: no wait follows.
    const int before = s.receives;
    Send(s, "ping", kEchoPort, 2);
    ASSERT_TRUE(platform::PumpUntil([&] { return s.receives > before; }, testsupport::Stretched(5000)));
    platform::PumpEvents(20);
    EXPECT_EQ(platform::ExchangeCounts(&s).waits, atHush.waits + 1);
    EXPECT_FALSE(platform::ExchangeCounts(&s).inExchange);
}

TEST_F(SocketTest, WriteNotificationComesOnceWhenAskedFor)
{
    ProbeSocket writing, silent;
    Open(writing, 21016, 0, FD_READ | FD_WRITE | FD_OOB);
    Open(silent, 21017, 1, FD_READ);
    platform::PumpEvents(150);
    EXPECT_EQ(writing.sends, 1);
    EXPECT_EQ(silent.sends, 0);
}

TEST_F(SocketTest, HostsVariableNamesAddressesWithoutRegardToCase)
{
    ScopedEnv hosts("VORNASIL_HOSTS", "Server=127.0.0.5, peer = " + addrB);
    struct Case {
        const char* name;
        bool resolves;
        std::string dotted;
    };
    const Case cases[] = {
        {"server", true, "127.0.0.5"},
        {"SERVER", true, "127.0.0.5"},
        {"Peer", true, addrB},
        {"127.0.0.9", true, "127.0.0.9"},
        {"0.10.100.255", true, "0.10.100.255"},
        {"99.109.200.9", true, "99.109.200.9"},
        {"localhost", true, "127.0.0.1"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        CString out = "unchanged";
        EXPECT_EQ(platform::ResolveHost(c.name, out), c.resolves) << c.name;
        EXPECT_EQ(platform::LookUpHostAddress(c.name, out), c.resolves ? 0 : -1) << c.name;
        EXPECT_EQ(out, c.resolves ? c.dotted.c_str() : "unchanged") << c.name;
    }

    ProbeSocket a, b;
    Open(a, 21018, 0);
    Open(b, 21019, 1);
    ASSERT_EQ(a.SendTo("by_name_____________", 20, 21019, "PEER"), 20);
    EXPECT_EQ(ReadArrived(b).text, "by_name_____________");
}

TEST_F(SocketTest, AChangedHostsVariableTakesEffectAtTheNextLookup)
{
    platform::SetSystemResolverClosed(true);
    const struct {
        const char* hosts;
        bool resolves;
        const char* dotted;
    } settings[] = {
        {"server=127.0.0.5", true, "127.0.0.5"},
        {"server=127.0.0.5", true, "127.0.0.5"},
        {"server=127.0.0.6", true, "127.0.0.6"},
        {"other=127.0.0.6", false, ""},
        {"other=127.0.0.6,SERVER=127.0.0.7", true, "127.0.0.7"},
        {"server=127.0.0.8, server=127.0.0.9", true, "127.0.0.8"},
        {"server, server=127.0.0.9", true, "127.0.0.9"},
    };
    for (const auto& setting : settings) {
        ScopedEnv hosts("VORNASIL_HOSTS", std::string(setting.hosts));
        CString out, cached;
        EXPECT_EQ(platform::ResolveHost("server", out), setting.resolves) << setting.hosts;
        EXPECT_EQ(out, setting.dotted) << setting.hosts;
        // The cached look-up answers names of the variable as they stand now, never as kept.
        EXPECT_EQ(platform::ResolveHostCached("server", cached), setting.resolves) << setting.hosts;
        EXPECT_EQ(cached, setting.dotted) << setting.hosts;
    }
    platform::SetSystemResolverClosed(false);
}

TEST_F(SocketTest, TheHostsVariableIsFoundAgainWhenTheEnvironmentAroundItChanges)
{
    platform::SetSystemResolverClosed(true);
    auto resolved = [] {
        CString out;
        return platform::ResolveHost("server", out) ? std::string(out.str()) : std::string("-");
    };
    {
        // The hosts variable comes after a variable of the test's own, and both after the rest.
        ScopedEnv noHosts("VORNASIL_HOSTS", std::nullopt);
        ScopedEnv before("VORNASIL_TEST_BEFORE_HOSTS", std::string("1"));
        ScopedEnv hosts("VORNASIL_HOSTS", std::string("server=127.0.0.5"));
        EXPECT_EQ(resolved(), "127.0.0.5");
        {
            // Entries added behind it, enough to move the environment elsewhere.
            std::vector<std::unique_ptr<ScopedEnv>> added;
            for (int i = 0; i < 64; i++)
                added.push_back(std::make_unique<ScopedEnv>(("VORNASIL_TEST_ADDED_" + std::to_string(i)).c_str(),
                                                            std::string("1")));
            EXPECT_EQ(resolved(), "127.0.0.5") << "with entries added";
        }
        // The entry before it removed: the hosts entry moves up one place.
        ::unsetenv("VORNASIL_TEST_BEFORE_HOSTS");
        EXPECT_EQ(resolved(), "127.0.0.5") << "with the entry before it removed";
        ::unsetenv("VORNASIL_HOSTS");
        EXPECT_EQ(resolved(), "-") << "with the hosts variable removed";
        ::setenv("VORNASIL_HOSTS", "server=127.0.0.8", 1);
        EXPECT_EQ(resolved(), "127.0.0.8") << "with the hosts variable set again";
    }
    platform::SetSystemResolverClosed(false);
}

TEST_F(SocketTest, TheHostsVariableIsReadAgainWhereverItsEntryChanges)
{
    platform::SetSystemResolverClosed(true);
    // Both look-ups, the cached one keeping its last answer from the variable.
    auto resolved = [] {
        CString out, cached;
        const std::string plain = platform::ResolveHost("server", out) ? std::string(out.str()) : std::string("-");
        const std::string kept = platform::ResolveHostCached("server", cached) ? std::string(cached.str()) : "-";
        return plain == kept ? plain : plain + " but cached " + kept;
    };
    {
        // Not set, then set in the place of the last entry, which was removed: as many
        // entries as before.
        ScopedEnv noHosts("VORNASIL_HOSTS", std::nullopt);
        ScopedEnv last("VORNASIL_TEST_LAST", std::string("1"));
        EXPECT_EQ(resolved(), "-");
        ::unsetenv("VORNASIL_TEST_LAST");
        ::setenv("VORNASIL_HOSTS", "server=127.0.0.6", 1);
        EXPECT_EQ(resolved(), "127.0.0.6") << "set where the last entry was";
        // An entry given to putenv is the program's own text, which it may write into.
        static char entry[] = "VORNASIL_HOSTS=server=127.0.0.7";
        ASSERT_EQ(::putenv(entry), 0);
        EXPECT_EQ(resolved(), "127.0.0.7");
        entry[sizeof entry - 2] = '9';
        EXPECT_EQ(resolved(), "127.0.0.9") << "its text written in place";
        ::unsetenv("VORNASIL_HOSTS");
        EXPECT_EQ(resolved(), "-");
    }
    platform::SetSystemResolverClosed(false);
}

TEST_F(SocketTest, AClosedSystemResolverAnswersOnlyWhatNeedsNoLookup)
{
    ScopedEnv hosts("VORNASIL_HOSTS", "server=127.0.0.5");
    platform::SetSystemResolverClosed(true);
    CString out = "unchanged";
    EXPECT_FALSE(platform::ResolveHost("localhost", out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(platform::ResolveHost("server", out));
    EXPECT_EQ(out, "127.0.0.5");
    EXPECT_TRUE(platform::ResolveHost("127.0.0.9", out));
    EXPECT_EQ(out, "127.0.0.9");
    ProbeSocket a;
    Open(a, 21020, 0);
    EXPECT_EQ(a.SendTo("nowhere", 7, 21021, "localhost"), SOCKET_ERROR);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEINVAL);
    platform::SetSystemResolverClosed(false);
    EXPECT_TRUE(platform::ResolveHost("localhost", out));
    EXPECT_EQ(out, "127.0.0.1");
}

TEST_F(SocketTest, OwnAddressVariableDecidesTheBindAndTheLocalHostAddress)
{
    ScopedEnv own("VORNASIL_ADDRESS", addrA);
    CAsyncSocket s;
    ASSERT_TRUE(s.Create(21020, SOCK_DGRAM, FD_READ, addrB.c_str()));
    CString name;
    UINT port = 0;
    ASSERT_TRUE(s.GetSockName(name, port));
    EXPECT_EQ(name, addrA.c_str());

    CString host = platform::LocalHostName();
    ASSERT_FALSE(host.IsEmpty());
    CString address;
    EXPECT_EQ(platform::LookUpHostAddress(host, address), 0);
    EXPECT_EQ(address, addrA.c_str());
}

TEST_F(SocketTest, TheUserOfASendingSocketIsReadFromItsAddressAndPort)
{
    ProbeSocket own, receiver;
    CAsyncSocket everywhere;
    Open(own, 0, 0);
    Open(receiver, 0, 1);
    ASSERT_TRUE(everywhere.Create(0, SOCK_DGRAM, FD_READ, nullptr));
    CString name;
    UINT ownPort = 0, receiverPort = 0, everywherePort = 0;
    ASSERT_TRUE(own.GetSockName(name, ownPort));
    ASSERT_TRUE(receiver.GetSockName(name, receiverPort));
    ASSERT_TRUE(everywhere.GetSockName(name, everywherePort));

    // This process's own sockets, one bound to every address among them.
    EXPECT_TRUE(platform::IsOwnUserUdpSocket(addrA.c_str(), ownPort));
    EXPECT_TRUE(platform::IsOwnUserUdpSocket(addrA.c_str(), everywherePort));
    // The port's socket at another address could have sent from this one too.
    EXPECT_EQ(platform::UdpSocketOwners(addrB.c_str(), ownPort).size(), 1u);
    EXPECT_TRUE(platform::IsOwnUserUdpSocket(addrB.c_str(), ownPort));

    // A socket that sent lately stays bound a while after it is closed, so the receiver of
    // a program's last datagram can still tell whose it was; one that sent nothing goes.
    Send(own, "last words", receiverPort);
    own.Close();
    everywhere.Close();
    EXPECT_TRUE(platform::IsOwnUserUdpSocket(addrA.c_str(), ownPort));
    EXPECT_FALSE(platform::IsOwnUserUdpSocket(addrA.c_str(), everywherePort));
    // The same for a socket whose handler answers a datagram and closes it.
    ProbeSocket answerer;
    Open(answerer, 0, 0);
    UINT answererPort = 0;
    ASSERT_TRUE(answerer.GetSockName(name, answererPort));
    bool answered = false;
    answerer.onReceive = [&](ProbeSocket& s) {
        Read(s);
        Send(s, "answer", receiverPort);
        s.Close();
        answered = true;
    };
    Send(receiver, "question", answererPort, 0);
    platform::PumpUntil([&] { return answered; }, testsupport::Stretched(5000));
    ASSERT_TRUE(answered);
    EXPECT_TRUE(platform::IsOwnUserUdpSocket(addrA.c_str(), answererPort));
    platform::EndLingeringSockets();
    EXPECT_FALSE(platform::IsOwnUserUdpSocket(addrA.c_str(), ownPort));
    EXPECT_FALSE(platform::IsOwnUserUdpSocket(addrA.c_str(), answererPort));
    EXPECT_EQ(Read(receiver).text, "last words");
    EXPECT_EQ(Read(receiver).text, "answer");

    // Another user's program on the same address.
    platform::Process other;
    const std::string helper = std::string(AfxGetProgramFolder()) + "platform_test_helper";
    ASSERT_TRUE(other.Start(testsupport::kAsUserProgram,
                            testsupport::AsOrdinaryUser(helper, {"udp-send", addrA, addrB, std::to_string(receiverPort),
                                                                 "from another user"})));
    std::optional<Datagram> got;
    receiver.onReceive = [&](ProbeSocket& s) { got = Read(s); };
    platform::PumpUntil([&] { return got.has_value() || !other.Running(); }, testsupport::Stretched(5000));
    if (!got)
        GTEST_SKIP() << "no program could be started as another user (that needs root)";
    EXPECT_EQ(got->from, addrA.c_str());
    for (bool textTables : {false, true}) {
        platform::SetUdpOwnersFromTextTables(textTables);
        EXPECT_EQ(platform::UdpSocketOwners(got->from, got->port), std::vector<unsigned>{testsupport::kOrdinaryUid})
            << "text tables " << textTables;
        EXPECT_FALSE(platform::IsOwnUserUdpSocket(got->from, got->port)) << "text tables " << textTables;
    }
    platform::SetUdpOwnersFromTextTables(false);
}

// The kernel's socket diagnostics, asked for the sockets at one port, and its text tables,
// read where those are refused, tell the same owners.
TEST_F(SocketTest, TheSocketDiagnosticsAndTheTextTablesTellTheSameOwners)
{
    // One port bound on two addresses, and a socket bound to every address.
    ProbeSocket atA, atB;
    CAsyncSocket everywhere, unused;
    Open(atA, 0, 0);
    CString name;
    UINT shared = 0, everywherePort = 0, unusedPort = 0;
    ASSERT_TRUE(atA.GetSockName(name, shared));
    Open(atB, shared, 1);
    ASSERT_TRUE(everywhere.Create(0, SOCK_DGRAM, FD_READ, nullptr));
    ASSERT_TRUE(everywhere.GetSockName(name, everywherePort));
    // A port that was just free: a socket that never sent lets it go as it closes.
    Open(unused, 0, 2);
    ASSERT_TRUE(unused.GetSockName(name, unusedPort));
    unused.Close();
    const std::string addrC = OwnLoopback(2);

    struct Case {
        const char* what;
        std::string address;
        UINT port;
        size_t owners;
    };
    // Every socket at the port counts, wherever it is bound: any of them may name the
    // datagram's address as the one it sends from.
    const Case cases[] = {
        {"the port's sockets at that address and at another", addrA, shared, 2},
        {"the same, seen from the other address", addrB, shared, 2},
        {"no socket at that address, but the port is bound elsewhere", addrC, shared, 2},
        {"bound to every address", addrA, everywherePort, 1},
        {"bound to every address, seen from another", addrC, everywherePort, 1},
        {"a port nothing holds", addrA, unusedPort, 0},
        {"port 0", addrA, 0, 0},
        {"not an address", "nowhere", shared, 0},
    };
    std::vector<std::vector<unsigned>> told[2];
    for (bool textTables : {false, true}) {
        platform::SetUdpOwnersFromTextTables(textTables);
        for (const Case& c : cases) {
            std::vector<unsigned> owners = platform::UdpSocketOwners(c.address.c_str(), c.port);
            EXPECT_EQ(owners.size(), c.owners) << c.what << ", text tables " << textTables;
            EXPECT_EQ(platform::IsOwnUserUdpSocket(c.address.c_str(), c.port), c.owners > 0)
                << c.what << ", text tables " << textTables;
            told[textTables].push_back(owners);
        }
    }
    platform::SetUdpOwnersFromTextTables(false);
    EXPECT_EQ(told[0], told[1]);
}

using testsupport::OtherUsersProgram;

// Another user's socket at the port on another address names this process's address as the
// one it sends from: the datagram arrives from the address and port of this process's own
// socket, and is still not this user's. An IPv6 socket of his at the port counts as well.
TEST_F(SocketTest, AnotherUsersSocketAtThePortOnAnyAddressMakesItsDatagramsNotThisUsers)
{
    ProbeSocket own, receiver;
    Open(own, 0, 0);
    Open(receiver, 0, 1);
    CString name;
    UINT port = 0, receiverPort = 0;
    ASSERT_TRUE(own.GetSockName(name, port));
    ASSERT_TRUE(receiver.GetSockName(name, receiverPort));
    ASSERT_TRUE(platform::IsOwnUserUdpSocket(addrA.c_str(), port));

    OtherUsersProgram forger;
    if (!forger.StartHolding({"udp-forge", OwnLoopback(2), std::to_string(port), addrA, addrB,
                              std::to_string(receiverPort), "forged"}))
        GTEST_SKIP() << "no program could be started as another user (that needs root)";
    const Datagram got = ReadArrived(receiver);
    ASSERT_EQ(got.text, "forged");
    EXPECT_EQ(got.from, addrA.c_str());
    EXPECT_EQ(got.port, port);
    for (bool textTables : {false, true}) {
        platform::SetUdpOwnersFromTextTables(textTables);
        std::vector<unsigned> owners = platform::UdpSocketOwners(got.from, got.port);
        EXPECT_EQ(std::count(owners.begin(), owners.end(), testsupport::kOrdinaryUid), 1) << "text tables " << textTables;
        EXPECT_FALSE(platform::IsOwnUserUdpSocket(got.from, got.port)) << "text tables " << textTables;
    }
    platform::SetUdpOwnersFromTextTables(false);

    ProbeSocket second;
    Open(second, 0, 0);
    UINT secondPort = 0;
    ASSERT_TRUE(second.GetSockName(name, secondPort));
    OtherUsersProgram sixHolder;
    ASSERT_TRUE(sixHolder.StartHolding({"udp-forge", "::1", std::to_string(secondPort), addrA, addrB,
                                        std::to_string(receiverPort), "forged"}));
    for (bool textTables : {false, true}) {
        platform::SetUdpOwnersFromTextTables(textTables);
        EXPECT_FALSE(platform::IsOwnUserUdpSocket(addrA.c_str(), secondPort)) << "text tables " << textTables;
    }
    platform::SetUdpOwnersFromTextTables(false);
}

// The one socket a datagram to an address and port reaches, and whose it is: a port let go
// and taken by another user is his, not this user's.
TEST_F(SocketTest, TheSocketAPortReachesIsToldWithItsUser)
{
    using platform::UdpPortHolder;
    ProbeSocket first, everywhere;
    Open(first, 0, 0);
    ASSERT_TRUE(everywhere.Create(0, SOCK_DGRAM, FD_READ, nullptr));
    CString name;
    UINT port = 0, everywherePort = 0;
    ASSERT_TRUE(first.GetSockName(name, port));
    ASSERT_TRUE(everywhere.GetSockName(name, everywherePort));
    struct Case {
        const char* what;
        std::string address;
        UINT port;
        UdpPortHolder holder;
    };
    const Case alive[] = {
        {"this user's socket", addrA, port, UdpPortHolder::OwnUser},
        {"bound to every address", addrB, everywherePort, UdpPortHolder::OwnUser},
        {"the port at another address", addrB, port, UdpPortHolder::NotHeld},
        {"port 0", addrA, 0, UdpPortHolder::CannotTell},
        {"not an address", "nowhere", port, UdpPortHolder::CannotTell},
    };
    for (const Case& c : alive)
        EXPECT_EQ(platform::HolderOfUdpPort(c.address.c_str(), c.port), c.holder) << c.what;

    // It never sent, so the port is let go as it closes.
    first.Close();
    EXPECT_EQ(platform::HolderOfUdpPort(addrA.c_str(), port), UdpPortHolder::NotHeld);
    OtherUsersProgram taker;
    if (!taker.StartHolding({"udp-hold", addrA, std::to_string(port)}))
        GTEST_SKIP() << "no program could be started as another user (that needs root)";
    EXPECT_EQ(platform::HolderOfUdpPort(addrA.c_str(), port), UdpPortHolder::OtherUser);

    // The text tables name no socket, and no one socket can be asked for.
    platform::SetUdpOwnersFromTextTables(true);
    EXPECT_EQ(platform::HolderOfUdpPort(addrA.c_str(), port), UdpPortHolder::CannotTell);
    platform::SetUdpOwnersFromTextTables(false);
}

TEST(SocketLibrary, StartGrantsTheVersionAskedForUpToTwoTwo)
{
    struct Case {
        WORD asked;
        WORD granted;
    };
    const Case cases[] = {
        {MAKEWORD(2, 0), MAKEWORD(2, 0)},
        {MAKEWORD(1, 1), MAKEWORD(1, 1)},
        {MAKEWORD(2, 2), MAKEWORD(2, 2)},
        {MAKEWORD(3, 1), MAKEWORD(2, 2)},
    };
    for (const Case& c : cases) {
        WSADATA data;
        ASSERT_EQ(WSAStartup(c.asked, &data), 0);
        EXPECT_EQ(data.wVersion, c.granted) << std::hex << c.asked;
        EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
        EXPECT_EQ(WSACleanup(), 0);
    }
}

TEST(SocketLibrary, InitialisationFailsOnlyWhenATestSaysSo)
{
    EXPECT_TRUE(AfxSocketInit());
    platform::SetSocketInitFails(true);
    EXPECT_FALSE(AfxSocketInit());
    platform::SetSocketInitFails(false);
    EXPECT_TRUE(AfxSocketInit());
}

} // namespace
