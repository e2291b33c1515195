// The local settings window on the test desktop: its three files in the test's program
// folder, its hub a socket on UDP 80 of a loopback address of the test's own.
#pragma once

#include <string>

#include "HoskandelDlg.h"
#include "afxctrl.h"
#include "afxfile.h"
#include "dialog_fixture.h"
#include "testsupport.h"

namespace gtest_hoskandel {

using vtest::Utf8;

// A 50-byte home-page record as the program writes it.
inline std::string Record(const std::string& page)
{
    std::string digits = std::to_string(page.size());
    if (digits.size() < 2)
        digits = "0" + digits;
    return digits + page + std::string(48 - page.size(), '0');
}

class HoskandelTest : public testsupport::DialogTest<CHoskandelDlg> {
protected:
    // Opens a new window, shown; boxes it shows while it opens take the answers queued
    // before.
    void Open()
    {
        dlg.reset();
        hub.got.clear();
        ASSERT_TRUE(MakeWindow());
        Show();
    }

    bool Checked(int id) const { return dlg->IsDlgButtonChecked(id) == BST_CHECKED; }
    // The member presses "设置完成" and answers the question with answer; further
    // answers are for the boxes that follow.
    void Save(int answer = IDOK)
    {
        desk.QueueAnswer(answer);
        ASSERT_TRUE(Click(IDOK));
        platform::PumpEvents(20);
    }
    // Nothing reached the hub for a while.
    bool NothingSent()
    {
        platform::PumpEvents(100);
        return hub.got.empty();
    }
    // The one datagram the hub got.
    std::string Sent()
    {
        if (!hub.WaitFor(1))
            return "";
        platform::PumpEvents(50);
        EXPECT_EQ(hub.got.size(), 1u);
        return hub.got[0].text;
    }

    // The message boxes shown so far, UTF-8, one a line.
    std::string Boxes() const
    {
        std::string all;
        for (const auto& box : desk.messageBoxes)
            all += box.text + "\n";
        return all;
    }
};

} // namespace gtest_hoskandel
