// The card wizard on the test desktop: its program folder is a temporary one holding the
// member's ps_data.ini, and its hub is a socket on UDP 80 of a loopback address of the
// test's own.
#pragma once

#include <string>

#include "DulcamentDlg.h"
#include "dialog_fixture.h"

namespace dtest {

using vtest::PeerSocket;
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
using ProbeDulcamentDlg = testsupport::Probe<CDulcamentDlg>;

class DulcamentTest : public testsupport::DialogTest<ProbeDulcamentDlg> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dir.Write("ps_data.ini", MemberCardLine() + OwnCardLine());
    }

    // Opens the window, shown, and waits for its request for the card.
    void Open()
    {
        hub.got.clear();
        desk.messageBoxes.clear();
        ASSERT_TRUE(MakeWindow());
        Show();
        ASSERT_TRUE(AwaitHub());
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

    // A control's place in the window's client area.
    CPoint Place(int id) const
    {
        CRect rc;
        Item(id)->GetWindowRect(&rc);
        dlg->ScreenToClient(&rc);
        return CPoint(rc.left, rc.top);
    }
    void Next() { ASSERT_TRUE(Click(IDC_NEXT)); }
    void Previous() { ASSERT_TRUE(Click(IDC_PREVIOUS)); }
    // Steps 1 and 2 filled in and passed.
    void ToStepThree(const std::string& subject = "新店开业")
    {
        Type(IDC_SUBJECT, subject);
        Next();
        Type(IDC_CONTENT, "地址：东门大街12号");
        Next();
        ASSERT_EQ(dlg->Step(), 3);
    }
};

} // namespace dtest
