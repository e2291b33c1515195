// The profile update window on the test desktop: its hand-over file is written into a
// temporary program folder, and its hub is a socket on UDP 80 of a loopback address of
// the test's own.
#pragma once

#include <string>

#include "SelvonyraDlg.h"
#include "afxres.h"
#include "dialog_fixture.h"

namespace gtest_selvonyra {

using vtest::Utf8;

inline const std::string kMemberId = "100001";

class SelvonyraTest : public testsupport::DialogTest<testsupport::Probe<CSelvonyraDlg>> {
protected:
    // The hand-over record as the main client writes it, for the hub at hubAddress
    // (empty: the test's own).
    std::string Launch(const std::string& hubAddress = "", const std::string& name = "张三丰") const
    {
        return kMemberId + "]]" + name + "]]西湖龙井茶行]]0571-8765432]]杭州西湖路1号]]zs@cha.example]]"
               "www.cha.example]]remark]]杭州]]" + (hubAddress.empty() ? own : hubAddress) + "]]";
    }

    // Opens a new window, shown, started with file as Selvonyra.ini (no file when file is
    // null). Boxes the start shows need their answers queued first.
    void Open(const std::string* file)
    {
        dlg.reset();
        hub.got.clear();
        desk.messageBoxes.clear();
        std::filesystem::remove(dir.OnDisk(kLaunchFileName));
        if (file)
            dir.Write(kLaunchFileName, *file);
        ASSERT_TRUE(MakeWindow());
        Show();
    }
    void Open(const std::string& file) { Open(&file); }

    // The member presses "保存".
    void Save()
    {
        ASSERT_TRUE(Click(IDC_SAVE));
        platform::PumpEvents(20);
    }
    // The member ticks or unticks "更新".
    void TogglePasswordChange()
    {
        ASSERT_TRUE(Click(IDC_CHANGE_PASSWORD));
        platform::PumpEvents(10);
    }

    bool Closed() { return platform::RunUntil([&] { return dlg->Closed(); }, 2000); }
    // Nothing reached the hub for a while.
    bool NothingSent()
    {
        platform::PumpEvents(100);
        return hub.got.empty();
    }
    bool Masked(int id) const { return Item(id) && (Item(id)->GetStyle() & ES_PASSWORD) != 0; }
};

} // namespace gtest_selvonyra
