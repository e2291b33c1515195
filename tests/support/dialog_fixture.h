// The fixture base of the small dialog programs' in-process tests: the program's window on
// the test desktop, its program folder a temporary one, its hub a socket on UDP 80 of a
// loopback address of the test's own. An area's fixture derives from DialogTest with the
// window's class and adds its files, its hub's datagrams and its own ways of driving.
// It builds on the main client's test support (tests/vornasil on the include path).
#pragma once

#include <memory>
#include <string>

#include "afxloop.h"
#include "main_client_support.h"
#include "testdesktop.h"
#include "waits.h"

// Every program keeps its folder here; the tests set it to the temporary one.
#include "ProgramFolder.h"

namespace testsupport {

// A program's window that counts the datagrams it has handled, so a test knows when one
// it sent has been taken in.
template <class Dlg>
class Probe : public Dlg {
public:
    using Dlg::Dlg;
    int received = 0;
    void OnSocketReceive() override
    {
        Dlg::OnSocketReceive();
        received++;
    }
};

// Window is the class the test creates (a Probe where the test delivers datagrams).
template <class Window>
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFolder(dir.Folder());
        ASSERT_TRUE(hub.Open(own, 80));
    }
    void TearDown() override { dlg.reset(); }

    // Creates the window from its template, not yet shown; false when it could not be.
    [[nodiscard]] bool MakeWindow()
    {
        dlg = std::make_unique<Window>();
        return dlg->Create(Window::IDD, nullptr);
    }
    // Makes and shows the window while the socket layer cannot start, answering the one box
    // that says so; false when the window could not be made.
    [[nodiscard]] bool MakeWindowWithoutSockets()
    {
        platform::SetSocketInitFails(true);
        desk.QueueAnswer(IDOK);
        const bool made = MakeWindow();
        platform::SetSocketInitFails(false);
        if (made)
            Show();
        return made;
    }
    // The box of a socket layer that cannot start, with the icon the program gives it.
    void ExpectSocketLayerBox(UINT icon) const
    {
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(desk.messageBoxes[0].text, "Port Socket initial failed!1");
        EXPECT_EQ(desk.messageBoxes[0].caption, "Receive");
        EXPECT_EQ((UINT)(desk.messageBoxes[0].style & MB_ICONMASK), icon);
    }
    // Shows the window and lets the events of its showing pass.
    void Show()
    {
        dlg->ShowWindow(SW_SHOW);
        platform::PumpEvents(20);
    }
    // Waits for the window's first datagram to the hub and takes the window's port from
    // it; false when none came.
    [[nodiscard]] bool AwaitHub()
    {
        if (!hub.WaitFor(1))
            return false;
        windowPort = hub.got[0].port;
        return true;
    }

    // A datagram from peer to the window, which has handled it on return.
    void Deliver(vtest::PeerSocket& peer, const std::string& text)
    {
        int before = dlg->received;
        peer.Send(text, own, windowPort);
        EXPECT_TRUE(platform::PumpUntil([&] { return dlg->received > before; }, 4000)) << text;
    }

    CWnd* Item(int id) const { return dlg->GetDlgItem(id); }
    std::string Text(int id) const
    {
        CString s;
        dlg->GetDlgItemText(id, s);
        return s.str();
    }
    bool Enabled(int id) const { return Item(id) && Item(id)->IsWindowEnabled(); }
    // The member clicks a control; false when it cannot be clicked.
    [[nodiscard]] bool Click(int id) { return platform::ClickControl(Item(id)); }
    // The member types over an edit's text (GBK).
    void Type(int id, const std::string& gbk) { ASSERT_TRUE(platform::SetControlText(Item(id), gbk)) << id; }

    // The last message box's text (UTF-8), or "".
    std::string LastBox() const { return desk.messageBoxes.empty() ? "" : desk.messageBoxes.back().text; }

    // A desktop that fails the test on a box it did not expect.
    struct Desk : platform::TestDesktop {
        Desk() : platform::TestDesktop(true, 50)
        {
            onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected " << what; };
        }
    };

    const std::string own = vtest::Loopback(0);
    const std::string foreign = vtest::Loopback(2);
    vtest::ScopedEnv address{"VORNASIL_ADDRESS", own};
    vtest::TempFolder dir;
    Desk desk;
    vtest::PeerSocket hub;
    std::unique_ptr<Window> dlg;
    UINT windowPort = 0;
};

} // namespace testsupport
