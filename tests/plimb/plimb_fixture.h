// The card centre on the test desktop: the card is written into the hand-over block of a
// shared-memory scope of the test's own, its hub is a socket on UDP 80 of a loopback
// address of the test's own (the card's hub address), and Brenk is a second socket on
// the same address.
#pragma once

#include <string>

#include "HandOverMapping.h"
#include "PlimbDlg.h"
#include "dialog_fixture.h"
#include "afxprocscan.h"

namespace gtest_plimb {

using vtest::Utf8;

inline const std::string kOwner = "000123";
inline const std::string kPsId = "000123-2";
inline const std::string kName = "王五";
inline const std::string kServer = "srv7";

// A card as the main client hands it over; each field may be changed before Text().
struct Card {
    std::string autoTalk = "0";
    std::string psId = kPsId;
    std::string name = kName;
    std::string netadd = "";
    std::string psName = "送货上门";
    std::string title = "新到明前龙井";
    std::string price = "30";
    std::string classify = "促销100002";
    std::string tradeway = "面议";
    std::string psUserSay = kServer;
    std::string city = "杭州";
    std::string psStreet = "西湖区";
    std::string listedAddress = "龙井路1号";
    std::string psTel = "0571-8888";
    std::string mail = "a@b.c";
    std::string coName = "龙井茶庄";
    std::string psAddress = "";
    std::string ownerState = "1";
    std::string resetDate = "2026-12-14 10:00";
    std::string deleteDate = "72";
    std::string hubAddress; // the fixture's own address when empty
    std::string body = "明前特级，每斤三百。（网页：www.tea.example）(@@张三]好茶@@)(@@李四]送货很快@@)";

    std::string Text(const std::string& own) const
    {
        const std::string* fields[] = {&autoTalk, &psId,    &name,   &netadd,        &psName,     &title,     &price,
                                       &classify, &tradeway, &psUserSay, &city,      &psStreet,   &listedAddress,
                                       &psTel,    &mail,    &coName, &psAddress,     &ownerState, &resetDate, &deleteDate};
        std::string text;
        for (const std::string* f : fields)
            text += *f + "]]";
        return text + (hubAddress.empty() ? own : hubAddress) + "]]" + body;
    }
};

class PlimbTest : public testsupport::DialogTest<testsupport::Probe<CPlimbDlg>> {
protected:
    // Opens a new window, shown, started with card in its block, and learns its port.
    void Open(const Card& card) { OpenText(card.Text(own)); }
    // The same with any text in the block.
    void OpenText(const std::string& text)
    {
        dlg.reset();
        hub.got.clear();
        desk.messageBoxes.clear();
        ASSERT_EQ(writer.Write(kCardBlock, CString(text)), HandOverResult::Done);
        ASSERT_TRUE(MakeWindow());
        Show();
        ASSERT_TRUE(dlg->Socket());
        CString address;
        ASSERT_TRUE(dlg->Socket()->GetSockName(address, windowPort));
    }

    // Brenk's socket on this machine, and its port.
    UINT OpenBrenk()
    {
        EXPECT_TRUE(brenk.Open(own, 0));
        CString address;
        UINT port = 0;
        EXPECT_TRUE(brenk.GetSockName(address, port));
        return port;
    }

    // The hub's answer to the window.
    void Answer(const std::string& text) { Deliver(hub, text); }

    // A datagram that the window must drop: it is read and changes nothing visible here.
    void DeliverFrom(const std::string& address, UINT port, const std::string& text)
    {
        vtest::PeerSocket peer;
        ASSERT_TRUE(peer.Open(address, port));
        Deliver(peer, text);
    }

    bool Closed() { return platform::RunUntil([&] { return dlg->Closed(); }, 2000); }
    // Nothing more reached the hub for a while.
    bool HubQuietAfter(size_t count, int ms = 150)
    {
        platform::PumpEvents(ms);
        return hub.got.size() == count;
    }

    // The client area's bottom-left corner on the screen, as the centre sends it.
    std::string Corner() const
    {
        CRect client;
        dlg->GetClientRect(&client);
        CPoint corner(client.left, client.bottom);
        dlg->ClientToScreen(&corner);
        return std::to_string(corner.x) + "]]" + std::to_string(corner.y) + "]]";
    }
    // A control's place in the window's client area.
    CPoint Place(int id) const
    {
        CRect r;
        Item(id)->GetWindowRect(&r);
        CPoint p(r.left, r.top);
        dlg->ScreenToClient(&p);
        return p;
    }

    // A block scope of this test's own, so no other test's card is read.
    static inline int s_scopes = 0;
    vtest::ScopedEnv scope{"VORNASIL_SCOPE", "plimb" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(++s_scopes)};
    CHandOverWriter writer;
    vtest::PeerSocket brenk;
};

} // namespace gtest_plimb
