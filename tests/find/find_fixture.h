// The find-a-member window on the test desktop: this machine's address is a loopback
// address of the test's own, and the hub listening there on UDP 80 is played by the test.
#pragma once

#include <string>

#include "FindDlg.h"
#include "dialog_fixture.h"

namespace gtest_find {

using vtest::Utf8;

inline const std::string kCode = "find_use_member_____";
inline const std::string kOnline = "[online] = '是' and ";

class FindTest : public testsupport::DialogTest<CFindDlg> {
protected:
    // Opens a new window, shown.
    void Open()
    {
        dlg.reset();
        hub.got.clear();
        desk.messageBoxes.clear();
        ASSERT_TRUE(MakeWindow());
        Show();
    }

    // The member fills both boxes and presses "查找".
    void Search(const std::string& id, const std::string& name)
    {
        Type(IDC_MEMBER_ID, id);
        Type(IDC_NAME, name);
        ASSERT_TRUE(Click(IDOK));
        platform::PumpEvents(20);
    }

    bool Closed() { return platform::RunUntil([&] { return dlg->Closed(); }, 2000); }
    // Nothing reached the hub for a while.
    bool NothingSent()
    {
        platform::PumpEvents(100);
        return hub.got.empty();
    }
    bool Checked(int id) const { return dlg->IsDlgButtonChecked(id) != 0; }
};

} // namespace gtest_find
