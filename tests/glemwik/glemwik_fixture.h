// The leave-a-message window on the test desktop: its request is written into the
// hand-over block of a shared-memory scope of the test's own, and its hub is a socket on
// UDP 80 of a loopback address of the test's own.
#pragma once

#include <string>

#include "GlemwikDlg.h"
#include "HandOverMapping.h"
#include "dialog_fixture.h"
#include "afxprocscan.h"

namespace gtest_glemwik {

using vtest::Utf8;

inline const std::string kRecipient = "000456";
inline const std::string kRecipientName = "李四";

class GlemwikTest : public testsupport::DialogTest<CGlemwikDlg> {
protected:
    // The request as the main client writes it: each field followed by "]".
    std::string Request(const std::string& subject, const std::string& id = kRecipient,
                        const std::string& host = "", const std::string& name = kRecipientName) const
    {
        return subject + "]" + id + "]" + (host.empty() ? own : host) + "]" + name + "]";
    }

    // Opens a new window, shown, started with text in its block (nothing written when
    // text is null).
    void Open(const char* text)
    {
        dlg.reset();
        hub.got.clear();
        desk.messageBoxes.clear();
        if (text) {
            ASSERT_EQ(writer.Write(kRequestBlock, text), HandOverResult::Done);
        }
        ASSERT_TRUE(MakeWindow());
        Show();
    }
    void Open(const std::string& text) { Open(text.c_str()); }

    // The member types text over the edit and presses "完 成".
    void Finish(const std::string& text)
    {
        Type(IDC_MESSAGE, text);
        ASSERT_TRUE(Click(IDC_FINISH));
        platform::PumpEvents(20);
    }

    bool Closed() { return platform::RunUntil([&] { return dlg->Closed(); }, 2000); }
    // The hub answers the message it got last: "1" kept, "0" not.
    void HubAnswers(const std::string& kept)
    {
        ASSERT_FALSE(hub.got.empty());
        hub.Send("leave_words_pub_done" + kept, own, hub.got.back().port);
    }
    // Nothing reached the hub for a while.
    bool NothingSent()
    {
        platform::PumpEvents(100);
        return hub.got.empty();
    }

    // A block scope of this test's own, so no other test's request is read.
    static inline int s_scopes = 0;
    vtest::ScopedEnv scope{"VORNASIL_SCOPE", "glemwik" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(++s_scopes)};
    CHandOverWriter writer;
};

} // namespace gtest_glemwik
