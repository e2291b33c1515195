// The workspace page on the test desktop, alone (no socket: what it would send to the
// server goes nowhere) or inside a signed-in main window whose server is a pair of peer
// sockets. The member is 000123 of star level 4 with two groups and the right for the
// dining category only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Globals.h"
#include "OwnUser.h"
#include "PropPageSearch.h"
#include "Routes.h"
#include "main_window_fixture.h"

namespace vtest {

// Sets up the member the page reads at its start.
inline void PrepareMember(MemberSession& session, int starLevel = 4)
{
    EditMember(session, [&](OwnUserRecord& u) {
        u.id = "000123";
        u.name = "王五";
        u.balance = 250;
        u.groupList = "]]学习0004562]科技0007893]]";
        u.tempGroupKey = "PlImb群组000003";
        std::fill(std::begin(u.memberAttributes), std::end(u.memberAttributes), '0');
        u.memberAttributes[kAttrStarLevel] = (char)('0' + starLevel);
        u.starLevel = starLevel;
        std::fill(std::begin(u.categoryRights), std::end(u.categoryRights), '0');
        u.categoryRights[11 - kFirstCategoryIndex] = '1'; // 餐饮100003
    });
}

// Runs the handler that code's route names on the page, as the hub does once it has let
// the sender through; false when no route of the page's takes code.
inline bool DeliverToPage(CPropPageSearch& page, const CString& code, const CString& payload, UINT port,
                          const CString& address)
{
    const Route* route = FindRoute(code);
    if (!route || !route->onPage)
        return false;
    route->onPage(page, code, payload, port, address);
    return true;
}

// A page whose two context menus are counted instead of opened.
class ProbePage : public CPropPageSearch {
public:
    using CPropPageSearch::CPropPageSearch;
    int cardMenus = 0;
    int friendMenus = 0;
    void ShowCardMenu() override { cardMenus++; }
    void ShowFriendMenu() override { friendMenus++; }
};

// The window hosting a page, as a test stands in for it: what the page asked is counted.
class FakeHost : public CPageHost {
public:
    int announcements = 0;
    int exits = 0;
    int trayBlinkStops = 0;
    std::vector<std::string> talks;
    CString senderName = "李四";
    CString senderAddress = "home.host";

    void AnnounceLogin() override { announcements++; }
    void ExitWithoutPrompt() override { exits++; }
    void StopTrayBlink() override { trayBlinkStops++; }
    bool OpenTalk(const CString& peerId, const CString&, const CString&, const CString& mode) override
    {
        talks.push_back("talk " + peerId.str() + " " + mode.str());
        return true;
    }
    bool OpenBrenk(const CString& peerId, const CString&, const CString&, const CString& mode) override
    {
        talks.push_back("brenk " + peerId.str() + " " + mode.str());
        return true;
    }
    void OpenMorvek(const CString&, const CString&, const CString&, const CString&) override {}
    CString MessageSenderName() const override { return senderName; }
    CString MessageSenderAddress() const override { return senderAddress; }
};

// One search-result record of 19 fields.
inline std::string CardRecord(const std::string& psId, const std::string& psName = "* 答疑",
                              const std::string& star = "3", const std::string& subject = "")
{
    const std::string fields[19] = {"公司", "72", "n", "张三", "http://x.invalid", subject.empty() ? "标题" + psId : subject,
                                    psId, psName, "50", "内容", "2024", "tel", "地址", "home", "cls", "答疑",
                                    "城", "餐饮100003", star};
    std::string text;
    for (const std::string& f : fields)
        text += f + "~@";
    return text;
}

// A search answer: first, count and the records of the given card IDs.
inline std::string SearchAnswer(const std::string& first, const std::vector<std::string>& ids)
{
    std::string text = "PS_had_get_data__ok_" + first + "~@" + std::to_string(ids.size()) + "~@";
    for (const std::string& id : ids)
        text += CardRecord(id);
    return text;
}

// IDs "<from>-1" ... for n cards.
inline std::vector<std::string> CardIds(int from, int n)
{
    std::vector<std::string> ids;
    for (int i = 0; i < n; i++)
        ids.push_back(std::to_string(from + i) + "-1");
    return ids;
}

// The page alone, its timer stopped so that tests tick it themselves.
class PageAloneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRemoteBoxes();
        PrepareMember(session, StarLevel());
        SetProgramFolder(dir.Folder());
        dir.Write("ps_data.ini", "");
        OpenPage();
    }
    // Creates the page as the main window does; its timer stopped.
    void OpenPage()
    {
        page = std::make_unique<ProbePage>(session);
        page->SetHost(&host);
        ASSERT_TRUE(page->Create(IDD_PAGE_SEARCH, nullptr));
        page->KillTimer(1);
    }
    // Closes the page and opens a new one, as the member's next start does: what the page
    // held in memory is gone, what it stored stays.
    void ReopenPage()
    {
        page->DestroyWindow();
        page.reset();
        OpenPage();
    }
    void TearDown() override
    {
        if (page && page->m_hWnd)
            page->DestroyWindow();
        page.reset();
    }
    virtual int StarLevel() const { return 4; }

    // The member's session, which the page reads (no socket: nothing reaches a server).
    MemberSession& Session() { return session; }
    const OwnUserRecord& Member() { return session.User(); }
    template <class Edit>
    void EditMember(Edit edit)
    {
        vtest::EditMember(session, edit);
    }

    void Tick(int n = 1)
    {
        for (int i = 0; i < n; i++)
            page->OnTimer(1);
    }
    // A click on a button of the page, as the button reports it.
    void Click(UINT id)
    {
        CWnd* button = page->GetDlgItem((int)id);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)(button ? button->m_hWnd : nullptr));
    }
    // Stores a search answer in the table and shows it.
    void ShowAnswer(const std::string& first, const std::vector<std::string>& ids)
    {
        std::string text = SearchAnswer(first, ids);
        page->OnSearchResults("PS_had_get_data__ok_", CString(text.substr(20)), 83, "127.0.0.1");
    }
    // Selects a row of the card list and sends the list's notification of kind code.
    void ListNotify(int row, UINT code)
    {
        page->CardList().SetItemState(-1, 0, LVIS_SELECTED);
        page->CardList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        NMITEMACTIVATE n{};
        n.hdr.hwndFrom = page->CardList().m_hWnd;
        n.hdr.idFrom = IDC_CARD_LIST;
        n.hdr.code = code;
        n.iItem = row;
        page->SendMessage(WM_NOTIFY, IDC_CARD_LIST, (LPARAM)&n);
    }
    int RowImage(int row)
    {
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        page->CardList().GetItem(&item);
        return item.iImage;
    }
    CString Status()
    {
        CString s;
        page->GetDlgItem(IDC_STATUS)->GetWindowText(s);
        return s;
    }

    // First, so that it goes last, after the page.
    OwnBlockScope blocks;
    // The server's address of every page test of this process (the hub looks it up
    // only every few seconds, so all of them name the same one).
    const std::string serverAddress = Loopback(1);
    ScopedEnv hosts{"VORNASIL_HOSTS", kServerHost + ("=" + serverAddress)};
    TempFolder dir;
    MemberDesktop desk;
    FakeHost host;
    MemberSession session;
    std::unique_ptr<ProbePage> page;
};

// The page inside a signed-in main window; the server's port 83 gets the queries.
class PageInWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        menus.dismissUnchosen = true;
        MainWindowTest::SetUp();
        PrepareMember(Session());
        EditMember([&](OwnUserRecord& u) { u.ownIp = own.c_str(); });
        OpenWindow();
        platform::PumpEvents(50);
        server83.got.clear();
    }
    CPropPageSearch& Page() { return dlg->Page(); }
    void Click(UINT id)
    {
        CWnd* button = Page().GetDlgItem((int)id);
        Page().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)(button ? button->m_hWnd : nullptr));
    }
    // Sends bytes to the hub from a port of the server (or another machine) and waits
    // until the page has been offered them.
    void Deliver(PeerSocket& from, const std::string& bytes)
    {
        size_t before = dlg->pageGot.size();
        from.Send(bytes, own, 80);
        ASSERT_TRUE(platform::RunUntil([&] { return dlg->pageGot.size() > before; }, 2000));
    }
    // The queries the server received, as UTF-8.
    std::vector<std::string> Queries(const std::string& code = "PS_get_data_Tel_Ip__")
    {
        std::vector<std::string> out;
        for (const Received& r : server83.got)
            if (r.text.rfind(code, 0) == 0)
                out.push_back(AfxGbkToUtf8(r.text));
        return out;
    }

    // Menus the page opens by itself (a category button's delayed menu, once a click has
    // rested long enough) are dismissed unless the test chose for them.
    platform::PopupMenuScript menus;
};

} // namespace vtest
