// The day's account statement on the test desktop: its hand-over file in a temporary
// program folder, the member's machine a loopback address of the test's own (the
// window's UDP 98 and the hub's UDP 80 on it), a foreign machine another one.
#pragma once

#include <string>
#include <vector>

#include "OsterbalkDlg.h"
#include "WireCodes.h"
#include "dialog_fixture.h"

namespace gtest_osterbalk {

using vtest::Utf8;

inline const std::string kMemberId = "100001";

// One payment as the server sends it: five "~@"-ended fields.
inline std::string Record(const std::string& payer, const std::string& receiver, const std::string& amount,
                          const std::string& content, const std::string& time = "26-12-14 09:30:05")
{
    return payer + "~@" + receiver + "~@" + amount + "~@" + content + "~@" + time + "~@";
}

// An answer page announcing n records and holding records.
inline std::string Answer(int n, const std::vector<std::string>& records)
{
    std::string text = kCodeMoneySearchInOutOk;
    text += "0~@" + std::to_string(n) + "~@";
    for (const std::string& r : records)
        text += r;
    return text;
}

// count records of amount "K币:<amount>", numbered from first.
inline std::vector<std::string> Records(int count, int amount, int first = 0)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Record("100002", kMemberId, "K币:" + std::to_string(amount), "资料" + std::to_string(first + i)));
    return out;
}

class OsterbalkTest : public testsupport::DialogTest<testsupport::Probe<COsterbalkDlg>> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(forger.Open(foreign, kOsterbalkHubPort));
        windowPort = kOsterbalkPort;
    }

    // Opens the window, shown, with launch as its hand-over file (none when null).
    void Open(const char* launch = "/100001/")
    {
        if (launch)
            dir.Write(kLaunchFileName, launch);
        ASSERT_TRUE(MakeWindow());
        Show();
    }

    // The request the window must send for a page of the mode's statement.
    static std::string Request(StatementMode mode, int startRow, const std::string& id = kMemberId)
    {
        return StatementRequest(startRow, StatementQuery(mode, StatementDate(), id.c_str())).str();
    }

    // The member presses a button and the hub receives the request; its text, or "".
    std::string Press(int id)
    {
        hub.got.clear();
        EXPECT_TRUE(Click(id));
        if (!hub.WaitFor(1))
            return "";
        return hub.got[0].text;
    }

    // The hub relays an answer; the next request it then receives, or "" when none came.
    std::string Relay(const std::string& answer)
    {
        hub.got.clear();
        Deliver(hub, answer);
        if (!hub.WaitFor(1, 300))
            return "";
        return hub.got[0].text;
    }

    CListCtrl& List() const { return *static_cast<CListCtrl*>(Item(IDC_STATEMENT_LIST)); }
    int Rows() { return List().GetItemCount(); }
    std::string Cell(int row, int col) { return List().GetItemText(row, col).str(); }

    vtest::PeerSocket forger;
};

} // namespace gtest_osterbalk
