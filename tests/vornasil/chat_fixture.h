// The signed-in main window as the chat windows and the server meet it: a chat window of
// this machine (a peer socket on the own address), the server's ports, and a foreign
// machine. The window's timer is stopped, so tests tick it themselves.
#pragma once

#include <string>

#include "main_window_fixture.h"

namespace vtest {

class ChatHubTest : public CoreWindowTest {
protected:
    void SetUp() override
    {
        CoreWindowTest::SetUp();
        ASSERT_TRUE(window.Open(own, 0));
        ASSERT_TRUE(stranger.Open(foreign, 0));
        CString a;
        window.GetSockName(a, windowPort);
        OpenWindow();
        dlg->KillTimer(1);
    }

    // Sends bytes to the hub, then a marker that reaches the page from this machine, and
    // waits for the marker: everything sent before has been dispatched by then.
    void Deliver(PeerSocket& from, const std::string& bytes)
    {
        from.Send(bytes, own, 80);
        window.Send("marker_code_________", own, 80);
        ASSERT_TRUE(platform::RunUntil([&] {
            return !dlg->pageGot.empty() && dlg->pageGot.back() == "marker_code_________";
        }));
        dlg->pageGot.pop_back();
        // Whatever was sent on has arrived by the time a datagram sent after it has.
        platform::PumpEvents(20);
    }

    // A registered chat window with peer in slot.
    void Registered(int slot, const char* peer) { PutChat(Session(), slot, (int)windowPort, peer); }

    void Tick(int n)
    {
        for (int i = 0; i < n; i++)
            dlg->SendMessage(WM_TIMER, 1, 0);
    }

    PeerSocket window, stranger;
    UINT windowPort = 0;
};

} // namespace vtest
