// The group description viewer on the test desktop: the category name is written into the
// hand-over block of a shared-memory scope of the test's own before the window starts.
#pragma once

#include <string>

#include "BelmutheDlg.h"
#include "HandOverMapping.h"
#include "afxprocscan.h"
#include "dialog_fixture.h"

namespace gtest_belmuthe {

class BelmutheTest : public testsupport::DialogTest<CBelmutheDlg> {
protected:
    // Opens the window, shown, after writing name into the block (nothing written when
    // name is null).
    void Open(const char* name)
    {
        if (name) {
            ASSERT_EQ(writer.Write(kGroupNameBlock, name), HandOverResult::Done);
        }
        ASSERT_TRUE(MakeWindow());
        Show();
    }
    // The text the edit shows (GBK).
    std::string Shown() const { return Text(IDC_GROUP_TEXT); }

    static inline int s_scopes = 0;
    testsupport::ScopedEnv scope{"VORNASIL_SCOPE", "belmuthe" + std::to_string(platform::CurrentProcessId()) + "-"
                                                       + std::to_string(++s_scopes)};
    CHandOverWriter writer;
};

} // namespace gtest_belmuthe
