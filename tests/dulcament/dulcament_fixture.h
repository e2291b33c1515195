// The card wizard on the test desktop: its program folder is a temporary one holding the
// member's ps_data.ini, and its hub is a socket on UDP 80 of a loopback address of the
// test's own.
#pragma once

#include <memory>
#include <string>

#include "DulcamentDlg.h"
#include "afxloop.h"
#include "main_client_support.h"
#include "testdesktop.h"

namespace dtest {

using vtest::PeerSocket;
using vtest::ScopedEnv;
using vtest::TempFolder;
using vtest::Utf8;

inline const std::string kMyId = "000123";
inline const std::string kMyName = "张三";
inline const std::string kRecordMark = "]]";

// One line of ps_data.ini, its fields in file order, with the attributes a publisher
// writes; the others empty.
inline std::string CardLine(const std::string& psID, const std::string& subject = "", const std::string& content = "",
                            const std::string& deletedate = "", const std::string& psname = "",
                            const std::string& price = "", const std::string& classify = "",
                            const std::string& tradeway = "", const std::string& psstreet = "")
{
    return "]]" + deletedate + "]]]]]]]]" + subject + "]]" + psID + "]]" + psname + "]]" + price + "]]" + content
           + "]]]]]]]]]]" + classify + "]]" + tradeway + "]]]]" + psstreet + "]]]]]]\r\n";
}
// The member's card in slot 0 and one own card in slot 1.
inline std::string MemberCardLine()
{
    return CardLine(kMyId + "-0", "团队成员——我是" + kMyName, "我的名片");
}
inline std::string OwnCardLine()
{
    return CardLine(kMyId + "-1", "早点铺------豆浆油条", "每天六点开门（网页：www.vornasil.invalid）", "720", "答疑",
                    "1", "餐饮100003", "答疑", "餐饮100003");
}
// The file of 18 slots with the member card and the card in slot 1, and slot n replaced
// by line when one is given.
inline std::string SlotFile(int n = -1, const std::string& line = "")
{
    std::string file;
    for (int i = 0; i < 18; ++i) {
        if (i == n)
            file += line;
        else if (i == 0)
            file += MemberCardLine();
        else if (i == 1)
            file += OwnCardLine();
        else
            file += CardLine(kMyId + "-" + std::to_string(i));
    }
    return file;
}

// The wizard, counting the datagrams it has handled.
class ProbeDulcamentDlg : public CDulcamentDlg {
public:
    int received = 0;
    void OnSocketReceive() override
    {
        CDulcamentDlg::OnSocketReceive();
        received++;
    }
};

class DulcamentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_strProgramFolder = dir.Folder();
        ASSERT_TRUE(hub.Open(own, 80));
        dir.Write("ps_data.ini", MemberCardLine() + OwnCardLine());
    }

    void TearDown() override { dlg.reset(); }

    // Opens the window, shown, and waits for its request for the card.
    void Open()
    {
        hub.got.clear();
        desk.messageBoxes.clear();
        dlg = std::make_unique<ProbeDulcamentDlg>();
        ASSERT_TRUE(dlg->Create(CDulcamentDlg::IDD, nullptr));
        dlg->ShowWindow(SW_SHOW);
        platform::PumpEvents(20);
        ASSERT_TRUE(hub.WaitFor(1));
        windowPort = hub.got[0].port;
    }

    // A datagram to the window from peer, handled on return.
    void Deliver(PeerSocket& peer, const std::string& text)
    {
        int before = dlg->received;
        peer.Send(text, own, windowPort);
        EXPECT_TRUE(platform::PumpUntil([&] { return dlg->received > before; }, 4000)) << text;
    }
    // The hub's answer naming the card's slot and category.
    void HandOver(const std::string& cardId = kMyId + "-10", const std::string& key = "餐饮100003")
    {
        Deliver(hub, "wps_get_data_init_ok" + cardId + "]" + key + "]");
    }
    // Opens the window and hands it its card.
    void OpenReady(const std::string& cardId = kMyId + "-10", const std::string& key = "餐饮100003")
    {
        Open();
        HandOver(cardId, key);
    }

    CWnd* Item(int id) const { return dlg->GetDlgItem(id); }
    std::string Text(int id) const
    {
        CString s;
        dlg->GetDlgItemText(id, s);
        return s.str();
    }
    bool Enabled(int id) const { return Item(id) && Item(id)->IsWindowEnabled(); }
    // A control's place in the window's client area.
    CPoint Place(int id) const
    {
        CRect rc;
        Item(id)->GetWindowRect(&rc);
        dlg->ScreenToClient(&rc);
        return CPoint(rc.left, rc.top);
    }
    void Type(int id, const std::string& gbk) { ASSERT_TRUE(platform::SetControlText(Item(id), gbk)) << id; }
    void Next() { ASSERT_TRUE(platform::ClickControl(Item(IDC_NEXT))); }
    void Previous() { ASSERT_TRUE(platform::ClickControl(Item(IDC_PREVIOUS))); }
    // Steps 1 and 2 filled in and passed.
    void ToStepThree(const std::string& subject = "新店开业")
    {
        Type(IDC_SUBJECT, subject);
        Next();
        Type(IDC_CONTENT, "地址：东门大街12号");
        Next();
        ASSERT_EQ(dlg->m_nStep, 3);
    }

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
    ScopedEnv address{"VORNASIL_ADDRESS", own};
    TempFolder dir;
    Desk desk;
    PeerSocket hub;
    std::unique_ptr<ProbeDulcamentDlg> dlg;
    UINT windowPort = 0;
};

} // namespace dtest
