// The favourites card editor on the test desktop: the request it reads is written into
// the block "tarvolta" of a scope of the test's own, and its hub is a socket on UDP 80 of
// a loopback address of the test's own.
#pragma once

#include <string>

#include "HandOverMapping.h"
#include "TarvoltaDlg.h"
#include "dialog_fixture.h"

namespace ttest {

using vtest::Utf8;

inline const std::string kMember = "100001";

class TarvoltaTest : public testsupport::DialogTest<CTarvoltaDlg> {
protected:
    // The request the main client writes for a new card.
    std::string NewCardRequest() const { return own + "]" + kMember + "-17]"; }
    // The request for a card the server keeps as psID, with its body.
    std::string ExistingCardRequest(const std::string& psID, const std::string& body) const
    {
        return own + "]" + psID + "]" + body;
    }

    // Writes the request into the block (unless it is null) and opens the editor, shown.
    void Open(const char* request)
    {
        if (request) {
            ASSERT_EQ(writer.Write(kSiteCardBlock, request), HandOverResult::Done);
        }
        ASSERT_TRUE(MakeWindow());
        Show();
    }
    void Open(const std::string& request) { Open(request.c_str()); }

    // The member types both texts and saves.
    void TypeAndSave(const std::string& description, const std::string& address)
    {
        Type(IDC_DESCRIPTION, description);
        Type(IDC_WEB_ADDRESS, address);
        ASSERT_TRUE(Click(IDC_SAVE));
    }

    bool Closed() const { return !dlg->IsWindowVisible(); }
    // The hub answers the card it got last: "1" kept, "0" not.
    void HubAnswers(const std::string& kept)
    {
        ASSERT_FALSE(hub.got.empty());
        hub.Send("vrm_card_data_done__" + kept, own, hub.got.back().port);
    }

    // Nothing reaches the hub for a while.
    void ExpectNothingSent()
    {
        platform::PumpEvents(100);
        EXPECT_TRUE(hub.got.empty());
    }

    // The blocks of this test alone.
    vtest::ScopedEnv scope{"VORNASIL_SCOPE", dir.Folder().str()};
    CHandOverWriter writer;
};

} // namespace ttest
