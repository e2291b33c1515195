// The new-message notifier on the test desktop: the main client's notice in a block of
// the test's own scope, the program folder a temporary one, the hub a socket on UDP 80 of
// a loopback address of the test's own.
#pragma once

#include <string>

#include "HandOverMapping.h"
#include "PondreloDlg.h"
#include "dialog_fixture.h"

namespace ltest {

// The notice as the main client writes it, naming the hub at host.
inline std::string HubNotice(const std::string& host)
{
    return "(sd:playjvx.exe)" + host + "]提示：您有新的留言！";
}

class PondreloTest : public testsupport::DialogTest<CPondreloDlg> {
protected:
    // Writes the notice and opens the notifier on it, not yet shown: its timer shows it.
    void Open(const std::string& notice)
    {
        ASSERT_EQ(writer.Write(kPondreloBlock, notice.c_str()), HandOverResult::Done);
        ASSERT_TRUE(MakeWindow());
    }
    void OpenHubNotice() { Open(HubNotice(own)); }
    // Waits for the notifier's timer to show it.
    [[nodiscard]] bool AwaitShown()
    {
        return platform::RunUntil([&] { return dlg->IsWindowVisible() != 0; },
                                  testsupport::Stretched(testsupport::TicksMs(kPondreloShowTick, kPondreloTickMs)));
    }

    // Waits for the notifier's one report and returns it ("" when none came).
    std::string Report()
    {
        if (!hub.WaitFor(1))
            return "";
        EXPECT_EQ(hub.got.size(), 1u);
        return hub.got[0].text;
    }
    // Nothing reaches the hub for a while.
    void ExpectNothingSent()
    {
        platform::PumpEvents(150);
        EXPECT_TRUE(hub.got.empty());
    }
    bool Closed() const { return !dlg->IsWindowVisible(); }
    bool Checked(int id) const { return dlg->IsDlgButtonChecked(id) != 0; }

    // The block's name is this test program's alone (its loopback address is drawn at random).
    testsupport::ScopedEnv scope{"VORNASIL_SCOPE", "pondrelolw-" + own};
    CHandOverWriter writer;
};

} // namespace ltest
