// A signed-in main window on the test desktop: its program folder is a temporary one, the
// member machine, the server and a foreign machine are loopback addresses of the test's
// own, and the datagrams the window routes are recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CardSlotStore.h"
#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "PropPageSearch.h"
#include "RemoteBox.h"
#include "Routes.h"
#include "ServerLink.h"
#include "VornasilDlg.h"
#include "afxloop.h"
#include "main_client_support.h"
#include "session_fixture.h"
#include "testdesktop.h"
#include "testdrive.h"

namespace vtest {

// The search answer (without its code) that lists one card with the given fields, in the
// order the server sends a record's 19 fields.
inline CString SearchAnswerOf(const carddetails::CardFields& card)
{
    const CString fields[19] = {card.company, card.deleteDate, card.mail,      card.name,      card.netAdd,
                                card.subject, card.psId,       card.psName,    card.price,     card.content,
                                card.resetDate, card.phone,    card.psAddress, card.userSay,   card.classify,
                                card.tradeway, card.city,      card.street,    card.star};
    CString text = "00~@1~@";
    for (const CString& f : fields)
        text += f + "~@";
    return text;
}

// Makes card the page's selected card as the member does: a search answer lists it and
// the member right-clicks its row, which loads the card without arming its menu. The card
// list shows that card alone afterwards, and the page has asked after its owner's state
// as it does for every listed card. What the list gives the card, it has: its address is
// the psAddress, its kind the row's ("m_read_" mail a read message, a "* " or "$ " name
// the owner's marks).
inline void SelectCardFromSearch(CPropPageSearch& page, const carddetails::CardFields& card)
{
    page.OnSearchResults("PS_had_get_data__ok_", SearchAnswerOf(card), 83, "127.0.0.1");
    ASSERT_EQ(page.CardList().GetItemCount(), 1);
    page.CardList().SetItemState(-1, 0, LVIS_SELECTED);
    page.CardList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    NMITEMACTIVATE n{};
    n.hdr.hwndFrom = page.CardList().m_hWnd;
    n.hdr.idFrom = IDC_CARD_LIST;
    n.hdr.code = NM_RCLICK;
    n.iItem = 0;
    page.SendMessage(WM_NOTIFY, IDC_CARD_LIST, (LPARAM)&n);
}

// The same with the selected card changed: edit gets the card selected now, and the card
// it leaves is listed and selected.
template <class Edit>
void SelectCardFromSearch(CPropPageSearch& page, Edit edit)
{
    carddetails::CardFields card = page.SelectedCardFields();
    edit(card);
    SelectCardFromSearch(page, card);
}

// An own card of member 000123 for slot n, with no attributes set.
inline CardSlot StoredCard(int n, const CString& subject, const CString& content = CString())
{
    CardSlot card;
    card.psID.Format("000123-%d", n);
    card.subject = subject;
    card.content = content;
    card.attributes = kEmptySlotAttributes;
    return card;
}

// Writes cards into the program folder's ps_data.ini as the member's own, each into the
// slot its card ID names (the file's other slots stay as they are), and has the page read
// the file as it does at its start.
inline void StoreOwnCards(CPropPageSearch& page, const std::vector<CardSlot>& cards)
{
    CardSlotTable table;
    SlotFileStatus read = ReadCardSlotFile(ProgramFolder(), "000123", table);
    ASSERT_TRUE(read == SlotFileStatus::Ok || read == SlotFileStatus::Missing);
    for (const CardSlot& card : cards) {
        int slot = -1;
        ASSERT_TRUE(ReadDecimal(card.psID.Mid(card.psID.Find('-') + 1), slot) && slot >= 0 && slot < kCardSlotCount)
            << card.psID.str();
        table.slots[slot] = card;
        ASSERT_EQ(WriteCardSlotFile(ProgramFolder(), table, {slot}), SlotFileStatus::Ok) << card.psID.str();
    }
    page.ReadCardSlots();
}

// The main window with its routing recorded: each datagram whose sender passed the check
// is noted by its code in calls (a tunnel's too, whose handler takes its bytes), and in
// pageGot (code and payload) when it goes on past the window's own handlers, to the page
// or, for a code no route names, to nobody; then it is handled as usual.
class ProbeDlg : public CVornasilDlg {
public:
    using CVornasilDlg::CVornasilDlg;

    std::vector<std::string> calls;
    std::vector<std::string> pageGot;

    void RunRoute(const Route* route, const CString& code, const CString& payload, UINT port,
                  const CString& address) override
    {
        calls.push_back(code.str());
        if (!route || route->onPage)
            pageGot.push_back((code + payload).str());
        CVornasilDlg::RunRoute(route, code, payload, port, address);
    }
    void RunBytesRoute(const Route* route, const char* datagram, int length, UINT port,
                       const CString& address) override
    {
        calls.push_back(CString(datagram, kCommandCodeLength).str());
        CVornasilDlg::RunBytesRoute(route, datagram, length, port, address);
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRemoteBoxes();
        EditMember([&](OwnUserRecord& u) {
            u.id = "000123";
            u.ownIp = own.c_str();
            u.pollMultiplier = 1;
            u.titleText = "群组甲000001";
            std::fill(std::begin(u.memberAttributes), std::end(u.memberAttributes), '0');
            u.memberAttributes[kAttrStarLevel] = '4';
        });
        SetProgramFolder(dir.Folder());
        // The profile as last saved: the public address is the own one, so no keep-alive.
        dir.Write("my_data.ini", "名字]]电话]]地址]]邮件]]网址]]公司]]000123]]f8]]home.host]]城市]]自己]]" + own
                                     + "]]公开]]f14]]/1/]]");
        // No own cards yet; a missing card file would be reported at the page's start.
        dir.Write("ps_data.ini", "");
        ASSERT_TRUE(server80.Open(serverAddress, 80));
        ASSERT_TRUE(server83.Open(serverAddress, 83));
    }

    // Makes the server's ports pass over the workspace page's own requests.
    void IgnorePageRequests()
    {
        for (const char* code : {"PS_get_data_Tel_Ip__", "psm_data_publish_all", "user_record_manage__",
                                 "If_Onl_Get_his_Ipadd", "get_ps_to_online_use", "search_good_i_am____",
                                 "click_nums_add_1____", "leave_words_read_1__", "vrm_edit_psID_nei___"}) {
            server80.ignored.insert(code);
            server83.ignored.insert(code);
        }
    }

    // A window that goes leaves the member as it had him, for the next window to take.
    void TearDown() override
    {
        if (dlg)
            session.Adopt(dlg->Session().User());
        dlg.reset();
    }

    // The member's session: the one being prepared until a window opens, then the
    // window's.
    MemberSession& Session() { return dlg ? dlg->Session() : session; }
    const OwnUserRecord& Member() { return Session().User(); }
    template <class Edit>
    void EditMember(Edit edit)
    {
        vtest::EditMember(Session(), edit);
    }
    // A main window (not yet created) with a session of its own for the member as he is
    // now (the open window's member, or the one prepared).
    std::unique_ptr<ProbeDlg> NewWindow()
    {
        MemberSession own;
        own.Adopt(Member());
        return std::make_unique<ProbeDlg>(std::move(own));
    }

    // Opens the main window; its announcement reaches the server's port 80.
    void OpenWindow()
    {
        dlg = NewWindow();
        ASSERT_TRUE(dlg->Create(CVornasilDlg::IDD, nullptr));
        ASSERT_TRUE(server80.WaitFor(1));
        server80.got.clear();
        dlg->calls.clear();
    }

    // Waits until the window has routed n datagrams since the calls were last cleared.
    bool WaitCalls(size_t n, int timeoutMs = 2000)
    {
        return platform::RunUntil([&] { return dlg->calls.size() >= n; }, timeoutMs);
    }

    // The icon resource the tray shows now (of the window's three), 0 when there is none.
    static UINT TrayIconId()
    {
        std::vector<platform::TrayIconView> icons = platform::TrayIcons();
        if (icons.empty())
            return 0;
        for (UINT id : {IDR_MAINFRAME, IDI_TRAY_BLINK, IDI_OFFLINE})
            if (icons.back().icon == ::LoadIcon(nullptr, id))
                return id;
        return 0;
    }

    // First, so that it goes last, after the window.
    OwnBlockScope blocks;
    const std::string own = Loopback(0);
    const std::string serverAddress = Loopback(1);
    const std::string foreign = Loopback(2);
    ScopedEnv address{"VORNASIL_ADDRESS", own};
    ScopedEnv hosts{"VORNASIL_HOSTS", kServerHost + ("=" + serverAddress)};
    TempFolder dir;
    MemberDesktop desk;
    PeerSocket server80, server83;
    // The member prepared for the next window.
    MemberSession session;
    std::unique_ptr<ProbeDlg> dlg;
};

// The main window's own behaviour: what the workspace page sends of its own is left to
// the page's tests.
class CoreWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        IgnorePageRequests();
        // The page stores the friend list as it opens.
        server80.ignored.insert("save_my_friends_____");
    }
};

} // namespace vtest
