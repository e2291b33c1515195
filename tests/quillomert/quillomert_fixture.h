// A quick card publisher on the test desktop: its program folder is a temporary one with
// the member's ps_data.ini, and its hub is a socket on UDP 80 of a loopback address of
// the test's own.
#pragma once

#include <string>

#include "QuillomertDlg.h"
#include "dialog_fixture.h"

namespace qtest {

using vtest::PeerSocket;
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
using ProbeQuillomertDlg = testsupport::Probe<CQuillomertDlg>;

class QuillomertTest : public testsupport::DialogTest<ProbeQuillomertDlg> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dir.Write("ps_data.ini", MemberCardLine());
    }

    // Opens the window and waits for its request for the hand-over.
    void Open()
    {
        ASSERT_TRUE(MakeWindow());
        Show();
        ASSERT_TRUE(AwaitHub());
        first = hub.got[0];
        hub.got.clear();
    }

    // The hub's hand-over: the card's slot and category.
    void HandOver(const std::string& key, int slot = 10)
    {
        Deliver(hub, "wps_get_data_init_ok" + kMyId + "-" + std::to_string(slot) + "]" + key + "]");
    }

    // Puts a text into an edit as the program does (Type is the member typing).
    void SetText(int id, const std::string& text) { dlg->SetDlgItemText(id, text.c_str()); }

    // The member's slots as the file holds them now.
    CardSlotTable ReadBack() const
    {
        CardSlotTable table;
        ReadCardSlotFile(dir.Folder(), kMyId.c_str(), table);
        return table;
    }

    // The window's first datagram to the hub.
    vtest::Received first;
};

} // namespace qtest
