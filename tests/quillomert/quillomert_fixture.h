// A quick card publisher on the test desktop: its program folder is a temporary one with
// the member's ps_data.ini, and its hub is a socket on UDP 80 of a loopback address of
// the test's own.
#pragma once

#include <memory>
#include <string>

#include "QuillomertDlg.h"
#include "afxloop.h"
#include "main_client_support.h"
#include "testdesktop.h"

namespace qtest {

using vtest::PeerSocket;
using vtest::ScopedEnv;
using vtest::TempFolder;
using vtest::Utf8;

inline const std::string kMyId = "000123";
inline const std::string kMyName = "张三";

// The line of an empty slot n of the member, as the file holds it.
inline std::string EmptyLine(int n)
{
    return std::string(12, ']') + kMyId + "-" + std::to_string(n) + std::string(28, ']') + "\r\n";
}
// The member card's line (slot 0).
inline std::string MemberCardLine()
{
    return "]]]]]]]]]]团队成员——我是" + kMyName + "]]" + kMyId + "-0]]答疑]]0]]我的名片]]" + std::string(20, ']') + "\r\n";
}

// The window, counting the datagrams it has handled.
class ProbeQuillomertDlg : public CQuillomertDlg {
public:
    int received = 0;
    void OnSocketReceive() override
    {
        CQuillomertDlg::OnSocketReceive();
        received++;
    }
};

class QuillomertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_strProgramFolder = dir.Folder();
        ASSERT_TRUE(hub.Open(own, 80));
        dir.Write("ps_data.ini", MemberCardLine());
    }
    void TearDown() override { dlg.reset(); }

    // Opens the window and waits for its request for the hand-over.
    void Open()
    {
        dlg = std::make_unique<ProbeQuillomertDlg>();
        ASSERT_TRUE(dlg->Create(CQuillomertDlg::IDD, nullptr));
        dlg->ShowWindow(SW_SHOW);
        platform::PumpEvents(20);
        ASSERT_TRUE(hub.WaitFor(1));
        windowPort = hub.got[0].port;
        first = hub.got[0];
        hub.got.clear();
    }

    // A datagram from peer to the window, which has handled it on return.
    void Deliver(PeerSocket& peer, const std::string& text)
    {
        int before = dlg->received;
        peer.Send(text, own, windowPort);
        EXPECT_TRUE(platform::PumpUntil([&] { return dlg->received > before; }, 4000)) << text;
    }
    // The hub's hand-over: the card's slot and category.
    void HandOver(const std::string& key, int slot = 10)
    {
        Deliver(hub, "wps_get_data_init_ok" + kMyId + "-" + std::to_string(slot) + "]" + key + "]");
    }

    // The member types over an edit's text; SetText puts a text there as the program does.
    void Type(int id, const std::string& text) { ASSERT_TRUE(platform::SetControlText(dlg->GetDlgItem(id), text)); }
    void SetText(int id, const std::string& text) { dlg->SetDlgItemText(id, text.c_str()); }
    std::string Text(int id) const
    {
        CString s;
        dlg->GetDlgItemText(id, s);
        return s.str();
    }
    bool Enabled(int id) const { return dlg->GetDlgItem(id)->IsWindowEnabled() != 0; }
    void Click(int id) { ASSERT_TRUE(platform::ClickControl(dlg->GetDlgItem(id))); }

    // The member's slots as the file holds them now.
    CardSlotTable ReadBack() const
    {
        CardSlotTable table;
        ReadCardSlotFile(dir.Folder(), kMyId.c_str(), table);
        return table;
    }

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
    ScopedEnv address{"VORNASIL_ADDRESS", own};
    TempFolder dir;
    Desk desk;
    PeerSocket hub;
    std::unique_ptr<ProbeQuillomertDlg> dlg;
    UINT windowPort = 0;
    vtest::Received first;
};

} // namespace qtest
