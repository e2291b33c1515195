// A chat window on the test desktop: its program folder is a temporary one with ip.ini
// and setup.ini, its hub is a socket on UDP 80 of a loopback address of the test's own,
// and its timer is stopped, so a test moves it on tick by tick.
#pragma once

#include <string>
#include <vector>

#include "TalkDlg.h"
#include "afxtime.h"
#include "dialog_fixture.h"

namespace ttest {

using vtest::PeerSocket;
using vtest::Utf8;

// The member and the peer of every test.
inline const std::string kMyId = "000123";
inline const std::string kMyName = "甲方";
inline const std::string kPeerId = "000456";
inline const std::string kPeerName = "乙方";

// A time to stop the clock at: 2026-03-05 10:20:30 local time.
inline time_t TestTime()
{
    return CTime(2026, 3, 5, 10, 20, 30).GetTime();
}

// The chat window, counting the datagrams it has handled.
using ProbeTalkDlg = testsupport::Probe<CTalkDlg>;

class TalkTest : public testsupport::DialogTest<ProbeTalkDlg> {
protected:
    void SetUp() override
    {
        platform::SetTestClock(TestTime());
        DialogTest::SetUp();
        // The window tells the hub of each peer's message it kept, a moment after the
        // message: only the tests of that notice look for it.
        hub.ignored.insert("short_cent_msg_kept_");
        WriteLaunch("4");
        WriteSetup('0');
    }

    void TearDown() override
    {
        DialogTest::TearDown();
        platform::ClearTestClock();
    }

    // ip.ini for a conversation in mode, with the trade fields (each "]]"-ended) after it.
    void WriteLaunch(const std::string& mode, const std::string& trade = "", const std::string& peerId = kPeerId,
                     const std::string& peerName = kPeerName)
    {
        dir.Write("ip.ini", "0]]" + own + "]]" + kMyName + "]]" + kMyId + "]]home.a]]" + peerId + "]]" + peerName
                                + "]]home.b]]" + mode + "]]" + trade);
    }
    // A sales talk: direction "a" (the member receives) or "0" (he pays).
    void WriteTrade(const std::string& mode, const std::string& direction, int balance, int price,
                    const std::string& goods = "茶叶")
    {
        WriteLaunch(mode, "ref]]" + direction + "]]x]]" + std::to_string(balance) + "]]" + std::to_string(price) + "]]"
                              + goods + "]]end]]");
    }
    // setup.ini with the send key byte at offset 40.
    void WriteSetup(char sendKey)
    {
        std::string setup(40, '0');
        setup += sendKey;
        setup += '0';
        dir.Write("setup.ini", setup);
    }

    // Opens the window, shown, waits for its registration and answers it as the hub does
    // (the window repeats it until then); its timer is stopped.
    void Open(bool shown = true)
    {
        ASSERT_TRUE(MakeWindow());
        dlg->KillTimer(1);
        if (shown)
            Show();
        ASSERT_TRUE(AwaitHub());
        ASSERT_EQ(hub.got[0].text, "short_cent_ini_start0~@" + kPeerId);
        Deliver("short_cent_ini_st_ok");
        hub.got.clear();
    }

    // The hub passes a datagram to the window, which has handled it on return, a
    // peer's record written too (it waits for the event loop's next turn).
    void Deliver(const std::string& text)
    {
        DialogTest::Deliver(hub, text);
        EXPECT_TRUE(platform::PumpUntil([&] { return !dlg->TranscriptWaiting() && !dlg->HistoryWaiting(); }, 4000))
            << text;
    }
    // A message of the peer, as the hub forwards it.
    void Incoming(const std::string& id, const std::string& text, const std::string& mode = "4")
    {
        Deliver("jxx_data_out_all____" + mode + "~@" + kMyId + "~@" + kPeerId + "~@" + kPeerName + "~@home.b~@" + id
                + text);
    }
    // The acknowledgement of an own message, with rest after its id.
    void Ack(const std::string& id, const std::string& rest = "")
    {
        Deliver("jxx_data_out_all_ok_" + kPeerId + "~@" + kMyId + "~@" + id + rest);
    }

    // The member types text over the input and presses key ("enter", "ctrl+enter").
    void Type(const std::string& text, const char* key = "enter")
    {
        CWnd* input = Item(IDC_INPUT);
        ASSERT_TRUE(platform::SetControlText(input, text));
        if (key) {
            ASSERT_TRUE(platform::PressKey(input, key));
        }
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            dlg->OnTimer(1);
    }

    // The fourteen display lines, top to bottom.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int id = IDC_LINE_FIRST; id <= IDC_LINE_LAST; ++id)
            lines.push_back(Text(id));
        return lines;
    }

    // The message ids and texts of the chat messages the window sent (from the
    // envelopes), in order.
    struct Sent {
        std::string id, text;
    };
    std::vector<Sent> SentMessages() const
    {
        std::vector<Sent> sent;
        for (const std::string& d : hub.Texts()) {
            if (d.rfind("jxx_data_out_transmt", 0) != 0)
                continue;
            // The id and the text follow the fifth field of the inner datagram.
            size_t at = d.find("jxx_data_out_to_ser_");
            for (int i = 0; i < 5; ++i)
                at = d.find("~@", at) + 2;
            size_t close = d.find(']', at);
            sent.push_back(Sent{d.substr(at, close + 1 - at), d.substr(close + 1)});
        }
        return sent;
    }
    std::vector<std::string> SentTexts() const
    {
        std::vector<std::string> texts;
        for (const Sent& s : SentMessages())
            texts.push_back(s.text);
        return texts;
    }
};

} // namespace ttest
