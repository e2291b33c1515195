// The message manager on the test desktop: the main client's hand-over block written
// before the window opens, its program folder a temporary one and its hub a socket on UDP
// 80 of a loopback address of the test's own.
#pragma once

#include <random>
#include <string>

#include "HandOverMapping.h"
#include "TrellowenDlg.h"
#include "afxshm.h"
#include "dialog_fixture.h"

namespace ttest {

using vtest::PeerSocket;
using vtest::Utf8;

// A handed-over message: subject, psID, host, sender name, ID and server, time and text.
inline std::string Record(const std::string& subject, const std::string& psId, const std::string& host,
                          const std::string& name, const std::string& id, const std::string& server,
                          const std::string& time, const std::string& text)
{
    return subject + "]" + psId + "]" + host + "]" + name + "]" + id + "]" + server + "]" + time + "]" + text;
}

inline const std::string kSubject = "回复：周末聚会\r\n\r\n";
inline const std::string kPsId = "100002-17-3";
inline const std::string kSenderName = "李四";
inline const std::string kSenderId = "100002";
inline const std::string kServer = "服务器1";
inline const std::string kTime = "2026-12-14 09:30";
inline const std::string kText = "周六下午三点，老地方见。";

using ProbeTrellowenDlg = testsupport::Probe<CTrellowenDlg>;

class TrellowenTest : public testsupport::DialogTest<ProbeTrellowenDlg> {
protected:
    void TearDown() override
    {
        DialogTest::TearDown();
        platform::RemoveNamedBlocksInScope(scopeName);
    }

    // The message the main client hands over, to this machine's hub.
    std::string Message(const std::string& name = kSenderName) const
    {
        return Record(kSubject, kPsId, own, name, kSenderId, kServer, kTime, kText);
    }
    // Hands text over in the block "Trellowen" and opens the window, shown.
    void Open(const std::string& text)
    {
        ASSERT_EQ(writer.Write("Trellowen", CString(text)), HandOverResult::Done);
        hub.got.clear();
        desk.messageBoxes.clear();
        ASSERT_TRUE(MakeWindow());
        Show();
    }
    // Clicks button id and waits for its request at the hub, which learns the window's port.
    void Request(int id)
    {
        ASSERT_TRUE(Click(id));
        ASSERT_TRUE(AwaitHub());
    }
    // The text of a hand-over block as a child reads it.
    static std::string Block(const char* name)
    {
        CString text;
        HANDLE keep = nullptr;
        EXPECT_EQ(ReadHandOverMapping(name, text, keep), HandOverResult::Done);
        if (keep)
            CloseHandle(keep);
        return text.str();
    }

    // The blocks of this test program alone, whatever else runs beside it.
    const std::string scopeName = "trellowen" + std::to_string(std::random_device{}());
    vtest::ScopedEnv scope{"VORNASIL_SCOPE", scopeName};
    CHandOverWriter writer;
};

} // namespace ttest
