// The programs' datagram socket: which owner gets the read notification, the base
// handler after it, and the routine that opens an owner window's socket.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "afxloop.h"
#include "testsupport.h"
#include "afxstr.h"
#include "dgramSocket.h"
#include "testdesktop.h"

namespace {

using testsupport::ScopedEnv;

std::string OwnLoopback(int idx)
{
    return testsupport::Loopback(idx);
}

// An owner window's receive side: counts its calls and runs the test's reader.
class ProbeOwner : public CSocketOwner {
public:
    void OnSocketReceive() override
    {
        ++calls;
        if (onReceive)
            onReceive();
    }
    std::function<void()> onReceive;
    int calls = 0;
};

// Records every run of the base class's read handler while it lives.
class BaseReceiveLog {
public:
    BaseReceiveLog()
    {
        // The lambda captures this, and the destructor clears the observer so no later run writes
        // into a destroyed log. Copying is deleted because a copy would not own the registration
        // that still points at the original.
        platform::SetBaseReceiveObserver([this](CAsyncSocket* s, int err) { runs.push_back({s, err}); });
    }
    ~BaseReceiveLog() { platform::SetBaseReceiveObserver({}); }
    BaseReceiveLog(const BaseReceiveLog&) = delete;
    BaseReceiveLog& operator=(const BaseReceiveLog&) = delete;

    std::vector<std::pair<CAsyncSocket*, int>> runs;
};

// Converts a GBK-encoded literal to UTF-8 with AfxGbkToUtf8, so it can be compared with the
// recorded box text.
std::string Utf8(const char* gbk)
{
    return AfxGbkToUtf8(std::string(gbk));
}

// The last SetMainDlg or SetLoginDlg call decides which owner is notified. One base handler run
// always follows, carrying the socket and the error code, even when no owner is attached.
TEST(DgramSocket, OwnerKindDecidesWhoHandlesTheNotificationAndTheBaseRunsAfter)
{
    enum Attach { None, Main, Login };
    struct Case {
        const char* name;
        std::vector<Attach> attaches;
        int mainCalls;
        int loginCalls;
    };
    // For example, in {Main, Login} SetLoginDlg runs last, so only loginDlg.calls becomes 1 and
    // mainCalls stays 0.
    const Case cases[] = {
        {"no owner", {}, 0, 0},
        {"main window", {Main}, 1, 0},
        {"sign-in window", {Login}, 0, 1},
        {"sign-in after main", {Main, Login}, 0, 1},
        {"main after sign-in", {Login, Main}, 1, 0},
    };
    for (const Case& c : cases) {
        // A fresh log per case means each case expects exactly one base run of its own.
        BaseReceiveLog log;
        ProbeOwner mainDlg, loginDlg;
        CDgramSocket s;
        for (Attach a : c.attaches) {
            if (a == Main)
                s.SetMainDlg(&mainDlg);
            else
                s.SetLoginDlg(&loginDlg);
        }
        // The handlers read nothing; the error code goes on unexamined.
        s.OnReceive(10054);
        EXPECT_EQ(mainDlg.calls, c.mainCalls) << c.name;
        EXPECT_EQ(loginDlg.calls, c.loginCalls) << c.name;
        // ASSERT ends the loop here, so runs[0] is never read from an empty log.
        ASSERT_EQ(log.runs.size(), 1u) << c.name;
        EXPECT_EQ(log.runs[0].first, &s) << c.name;
        EXPECT_EQ(log.runs[0].second, 10054) << c.name;
    }
}

TEST(DgramSocket, UnknownOwnerKindCallsNobody)
{
    ProbeOwner mainDlg, loginDlg;
    CDgramSocket s;
    s.SetMainDlg(&mainDlg);
    s.SetLoginDlg(&loginDlg);
    // Writing 2 directly replaces the kind the setters chose. With it, neither attached owner is
    // called, even though both pointers are set.
    s.m_nOwnerKind = 2;
    s.OnReceive(0);
    EXPECT_EQ(mainDlg.calls + loginDlg.calls, 0);
}

class DgramSocketNetTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureApplication(); }
    const std::string addrA = OwnLoopback(0);
    const std::string addrB = OwnLoopback(1);
};

TEST_F(DgramSocketNetTest, OwnerReadsTheDatagramFromTheNotification)
{
    ProbeOwner owner;
    CDgramSocket sender, receiver;
    receiver.SetMainDlg(&owner);
    // Each test binds its own fixed ports (22001 to 22007), so no two tests contend for the same
    // binding.
    ASSERT_TRUE(sender.Create(22001, SOCK_DGRAM, FD_READ | FD_WRITE | FD_OOB, addrA.c_str()));
    ASSERT_TRUE(receiver.Create(22002, SOCK_DGRAM, FD_READ | FD_WRITE | FD_OOB, addrB.c_str()));
    std::string text;
    CString from;
    UINT port = 0;
    // The reader runs inside the notification. The 20-byte datagram fits the 10000-byte buffer,
    // and the source is expected to be the sender's addrA and port 22001.
    owner.onReceive = [&] {
        char buf[10000];
        int n = receiver.ReceiveFrom(buf, sizeof buf, from, port);
        if (n > 0)
            text.assign(buf, n);
    };
    ASSERT_EQ(sender.SendTo("go_to_system_now____", 20, 22002, addrB.c_str()), 20);
    // Runs the event loop for up to 3000 ms, until the reader has stored text.
    ASSERT_TRUE(platform::PumpUntil([&] { return !text.empty(); }, 3000));
    EXPECT_EQ(text, "go_to_system_now____");
    EXPECT_EQ(from, addrA.c_str());
    EXPECT_EQ(port, 22001u);
    EXPECT_EQ(owner.calls, 1);
}

// Deleting the socket inside the owner's handler must end the notification there. The empty log
// shows the base handler never ran on the freed socket.
TEST_F(DgramSocketNetTest, OwnerMayDestroyTheSocketInsideItsHandler)
{
    BaseReceiveLog log;
    ProbeOwner owner;
    CDgramSocket sender;
    auto* receiver = new CDgramSocket;
    receiver->SetLoginDlg(&owner);
    ASSERT_TRUE(sender.Create(22003, SOCK_DGRAM, FD_READ, addrA.c_str()));
    ASSERT_TRUE(receiver->Create(22004, SOCK_DGRAM, FD_READ, addrB.c_str()));
    // As the sign-in window does when the sign-in completes.
    owner.onReceive = [&] {
        delete receiver;
        receiver = nullptr;
    };
    ASSERT_EQ(sender.SendTo("Get_member_attrib2__", 20, 22004, addrB.c_str()), 20);
    ASSERT_TRUE(platform::PumpUntil([&] { return receiver == nullptr; }, 3000));
    // Pumps 50 more ms so that a late base run or a second notification would show up in the
    // checks below.
    platform::PumpEvents(50);
    EXPECT_EQ(owner.calls, 1);
    EXPECT_TRUE(log.runs.empty());
}

class CreateDgramSocketTest : public DgramSocketNetTest {
protected:
    // Deletes whatever socket CreateDgramSocket left in slot and turns the init failure off, so
    // the next test opens sockets normally.
    void TearDown() override
    {
        delete slot;
        platform::SetSocketInitFails(false);
    }
    platform::TestDesktop desktop;
    // For the fixture's life VORNASIL_ADDRESS holds addrA. GetSockName below expects the created
    // socket to be bound to that address.
    ScopedEnv own{"VORNASIL_ADDRESS", addrA};
    ProbeOwner owner;
    CDgramSocket* slot = nullptr;
};

TEST_F(CreateDgramSocketTest, OpensTheSocketOnThePortWithTheOwnerAttached)
{
    // The previous slot is deleted first, which frees port 22005 for the next kind's socket.
    for (int kind : {kSocketOwnerMain, kSocketOwnerLogin}) {
        delete slot;
        slot = nullptr;
        // On success the returned pointer and slot are the same socket. The kind decides which
        // owner pointer is filled.
        CDgramSocket* made = CreateDgramSocket(nullptr, &owner, 22005, kind, slot);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made, slot);
        EXPECT_EQ(slot->m_nOwnerKind, kind);
        EXPECT_EQ(kind == kSocketOwnerMain ? slot->m_pMainDlg : slot->m_pLoginDlg, &owner);
        CString name;
        UINT port = 0;
        ASSERT_TRUE(slot->GetSockName(name, port));
        EXPECT_EQ(name, addrA.c_str());
        EXPECT_EQ(port, 22005u);
    }
    EXPECT_TRUE(desktop.messageBoxes.empty());
}

// Each failure's box carries the stop icon unless the window asks for another.
TEST_F(CreateDgramSocketTest, SocketSupportFailureShowsItsBoxAndMakesNoSocket)
{
    // Both calls below fail. The second passes MB_ICONINFORMATION, which replaces the default
    // MB_ICONERROR on its box.
    platform::SetSocketInitFails(true);
    EXPECT_EQ(CreateDgramSocket(nullptr, &owner, 22006, kSocketOwnerMain, slot), nullptr);
    EXPECT_EQ(CreateDgramSocket(nullptr, &owner, 22006, kSocketOwnerMain, slot, MB_ICONINFORMATION), nullptr);
    // A failed open leaves slot null.
    EXPECT_EQ(slot, nullptr);
    ASSERT_EQ(desktop.messageBoxes.size(), 2u);
    for (const auto& box : desktop.messageBoxes) {
        EXPECT_EQ(box.text, "Port Socket initial failed!1");
        EXPECT_EQ(box.caption, "Receive");
    }
    EXPECT_EQ(desktop.messageBoxes[0].style & MB_ICONMASK, (UINT)MB_ICONERROR);
    EXPECT_EQ(desktop.messageBoxes[1].style & MB_ICONMASK, (UINT)MB_ICONINFORMATION);
}

TEST_F(CreateDgramSocketTest, TakenPortShowsItsBoxAndLeavesTheSlotEmpty)
{
    CDgramSocket first;
    // first holds port 22007, so every later bind to that port fails and shows the "socket" box.
    ASSERT_TRUE(first.Create(22007, SOCK_DGRAM, FD_READ));
    // A second instance of the program finds its port taken.
    EXPECT_EQ(CreateDgramSocket(nullptr, &owner, 22007, kSocketOwnerLogin, slot), nullptr);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(CreateDgramSocket(nullptr, &owner, 22007, kSocketOwnerMain, slot, MB_ICONINFORMATION), nullptr);
    EXPECT_EQ(slot, nullptr);
    ASSERT_EQ(desktop.messageBoxes.size(), 2u);
    for (const auto& box : desktop.messageBoxes) {
        EXPECT_EQ(box.text, Utf8("套接字创建失败"));
        EXPECT_EQ(box.caption, "socket");
    }
    EXPECT_EQ(desktop.messageBoxes[0].style & MB_ICONMASK, (UINT)MB_ICONERROR);
    EXPECT_EQ(desktop.messageBoxes[1].style & MB_ICONMASK, (UINT)MB_ICONINFORMATION);
}

} // namespace
