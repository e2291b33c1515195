// Measures whether memory stays flat under steady traffic: the workspace page, shown and
// painted, handles a stream of datagrams (search answers through its dispatcher, each
// refilling the card list, and presence acknowledgements for a friend, each refilling the
// friend list). The process's resident memory (its anonymous pages: what it allocated) is
// read after a warm-up and again after kDatagrams more, and set against a bare list control
// on the page, with the card list's images, doing the same inserts. Prints both growths and
// their ratios; asserts nothing.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Globals.h"
#include "OwnUser.h"
#include "PropPageSearch.h"
#include "Routes.h"
#include "afxloop.h"
#include "benchsupport.h"
#include "clientsupport.h"

namespace {

constexpr int kWarmUp = 1000;
constexpr int kDatagrams = 100000;
// The page is painted (the event loop runs) once every this many datagrams.
constexpr int kPaintEvery = 100;
// Each reading comes after the loop has run this long without painting: a program gives
// back the pages of its font files a little after it paints (at most every 200 ms, the
// few a paint maps again once it has not painted for a second), and both readings of
// both sides find them given back.
constexpr int kSettleMs = 1200;
constexpr int kFriends = 8;
constexpr int kRecordsPerAnswer = 2;
constexpr UINT kBareListId = 4000;
const char* const kServer = "127.0.0.1";

// The anonymous resident pages of this process in KiB (0 when they cannot be read): the
// heap and what the program made itself. Pages of files are left out: after the settling
// above, the fonts' pages still moved a reading by up to 1.3 MB from run to run, on either
// side, against growths of a few KiB.
long ResidentKiB()
{
    return bench::StatusKiB(0, "RssAnon:");
}

// A search answer's payload: count records from record number from.
CString Payload(int from, int count)
{
    std::string text = "00~@" + std::to_string(count) + "~@";
    for (int i = 0; i < count; i++)
        text += bench::CardRecordText(from + i);
    return text.c_str();
}

CString FriendId(int n)
{
    CString id;
    id.Format("%d", 200001 + n);
    return id;
}

struct Measure {
    long before = 0;
    long after = 0;
    double seconds = 0;
};

// Runs the warm-up, then kDatagrams more; step(i) handles datagram number i.
template <class Step>
Measure Run(Step step)
{
    Measure m;
    for (int i = 0; i < kWarmUp; i++)
        step(i);
    platform::PumpEvents(kSettleMs);
    m.before = ResidentKiB();
    double t0 = bench::Now();
    for (int i = 0; i < kDatagrams; i++)
        step(kWarmUp + i);
    platform::PumpEvents(kSettleMs);
    m.seconds = bench::Now() - t0;
    m.after = ResidentKiB();
    return m;
}

void Print(const char* what, const Measure& m)
{
    long grown = m.after - m.before;
    std::printf("  %-26s %8ld KiB -> %8ld KiB  grew %6ld KiB, %7.1f bytes a datagram, ratio %.3f  (%.1f s)\n", what,
                m.before, m.after, grown, grown * 1024.0 / kDatagrams, m.before > 0 ? (double)m.after / m.before : 0.0,
                m.seconds);
}

} // namespace

int main()
{
    bench::Rows(1);
    MemberSession session;
    bench::StartSignedInClient(session);

    CPropPageSearch page(session);
    if (!page.Create(IDD_PAGE_SEARCH, nullptr)) {
        std::fprintf(stderr, "the page could not be made\n");
        return 1;
    }
    // The friends go in after the page has read the (empty) list of the sign-in.
    for (int n = 0; n < kFriends; n++) {
        FriendEntry f;
        f.id = FriendId(n);
        f.name.Format("好友%d", n);
        f.state = n % 2;
        page.Friends().Put(n, f);
    }
    page.KillTimer(1);
    page.ShowWindow(SW_SHOW);

    // A bare list control beside the page's lists, with the card images.
    CListCtrl bare;
    CRect rc(0, 0, 300, 200);
    if (!bare.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, rc, &page, kBareListId)) {
        std::fprintf(stderr, "the bare list could not be made\n");
        return 1;
    }
    for (int c = 0; c < 10; c++)
        bare.InsertColumn(c, "c", LVCFMT_LEFT, 40);
    bare.SetImageList(&page.CardImages(), LVSIL_SMALL);

    // Ten different answers go round, so the result table keeps changing its rows.
    std::vector<CString> answers;
    std::vector<std::vector<CardListRow>> answerRows;
    ResultTable scratch;
    for (int a = 0; a < 10; a++) {
        answers.push_back(Payload(a * kRecordsPerAnswer, kRecordsPerAnswer));
        scratch.StoreSearchReply(answers.back());
        std::vector<CardListRow> rows;
        for (int i = 0; i < scratch.m_nPageCount; i++)
            rows.push_back(CardRowOf(scratch.Entry(i)));
        answerRows.push_back(rows);
        scratch.Clear();
    }
    const CString code = "PS_had_get_data__ok_";
    // The search answer's route, as the hub runs it once the sender has passed.
    const Route* searchAnswer = FindRoute(code);

    // Even datagrams are search answers, odd ones presence acknowledgements; the bare list
    // puts in the rows each would show.
    Measure bareRun = Run([&](int i) {
        bare.DeleteAllItems();
        if (i % 2 == 0) {
            for (const CardListRow& row : answerRows[(i / 2) % answerRows.size()]) {
                int r = bare.InsertItem(bare.GetItemCount(), row.cells[0], row.image);
                for (int c = 1; c < 10; c++)
                    bare.SetItemText(r, c, row.cells[c]);
            }
        } else {
            for (int n = 0; n < kFriends; n++)
                bare.InsertItem(n, page.Friends().Entry(n).name, page.Friends().Entry(n).state);
        }
        if (i % kPaintEvery == 0)
            platform::PumpEvents(1);
    });
    bare.DeleteAllItems();

    Measure pageRun = Run([&](int i) {
        if (i % 2 == 0)
            searchAnswer->onPage(page, code, answers[(i / 2) % answers.size()], 83, kServer);
        else
            page.MarkUserOnline(FriendId((i / 2) % kFriends), "Online", 3);
        if (i % kPaintEvery == 0)
            platform::PumpEvents(1);
    });

    std::printf("resident memory around %d datagrams after %d of warm-up (half %d-record search answers, half\n"
                "presence acknowledgements refilling the %d-row friend list), painted every %d:\n",
                kDatagrams, kWarmUp, kRecordsPerAnswer, kFriends, kPaintEvery);
    Print("bare list control", bareRun);
    Print("workspace page", pageRun);
    double bareRatio = bareRun.before > 0 ? (double)bareRun.after / bareRun.before : 0.0;
    double pageRatio = pageRun.before > 0 ? (double)pageRun.after / pageRun.before : 0.0;
    std::printf("  growth ratio, page against bare list: %.3f (goal: 1.00, no growth beyond noise)\n",
                bareRatio > 0 ? pageRatio / bareRatio : 0.0);
    // "No growth beyond noise": the run's noise is about a tenth of a percent of the resident
    // set, so a growth ratio within 1% of the bare list's is flat.
    auto span = [](const Measure& m) {
        return std::to_string(m.before) + " -> " + std::to_string(m.after) + " KiB";
    };
    bench::Row("resident memory growth over 100,000 datagrams, workspace page", span(pageRun), span(bareRun),
               "bare list control", bench::Ratio(pageRatio, bareRatio), "<= 1.01", 3);
    page.DestroyWindow();
    return 0;
}
