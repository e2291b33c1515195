// Measures the workspace page's handling of card-search answers: from an 18-record
// "PS_had_get_data__ok_" datagram handed to the page's dispatcher to the refilled card
// list (sender check, parsing, the result table, the list, the owners' presence polls),
// and a query's 100 records in six answers. Each is set against the same rows put into
// the list control alone (texts ready, no parsing). Prints the times and their ratios.
#include <algorithm>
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

constexpr int kRounds = 7;
constexpr int kRepeats = 40;
const char* const kServer = "127.0.0.1";

// An answer payload: first, then count records from record number from.
std::string Payload(const char* first, int from, int count)
{
    std::string text = std::string(first) + "~@" + std::to_string(count) + "~@";
    for (int i = 0; i < count; i++)
        text += bench::CardRecordText(from + i);
    return text;
}

// The median of kRounds timings of kRepeats runs of work, in microseconds per run.
template <class Work>
double Median(Work work)
{
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; r++) {
        double t0 = bench::Now();
        for (int i = 0; i < kRepeats; i++)
            work();
        rounds.push_back((bench::Now() - t0) / kRepeats * 1e6);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[kRounds / 2];
}

// The list control alone: the rows of records from..from+count put in, the old ones out.
void FillListAlone(CListCtrl& list, const std::vector<CardListRow>& rows, int from, int count)
{
    list.DeleteAllItems();
    for (int i = 0; i < count; i++) {
        const CardListRow& row = rows[from + i];
        list.InsertItem(i, row.cells[0], row.image);
        for (int c = 1; c < 10; c++)
            list.SetItemText(i, c, row.cells[c]);
    }
}

} // namespace

int main()
{
    bench::Rows(2);
    MemberSession session;
    bench::StartSignedInClient(session);

    CPropPageSearch page(session);
    if (!page.Create(IDD_PAGE_SEARCH, nullptr)) {
        std::fprintf(stderr, "the page could not be made\n");
        return 1;
    }
    page.KillTimer(1);

    const CString code = "PS_had_get_data__ok_";
    // The search answer's route, as the hub runs it once the sender has passed.
    const Route* searchAnswer = FindRoute(code);
    const CString one = Payload("00", 0, 18).c_str();
    std::vector<CString> query;
    for (int p = 0; p < 6; p++)
        query.push_back(Payload("00", 18 * p, p < 5 ? 18 : 10).c_str());

    // The rows the page shows, made once for the list-alone runs.
    std::vector<CardListRow> rows;
    ResultTable scratch;
    for (int p = 0; p < 6; p++) {
        scratch.StoreSearchReply(query[p]);
        for (int i = 0; i < scratch.m_nPageCount; i++)
            rows.push_back(CardRowOf(scratch.Entry(i)));
    }
    scratch.Clear();

    double pageOne = Median([&] { searchAnswer->onPage(page, code, one, 83, kServer); });
    double listOne = Median([&] { FillListAlone(page.CardList(), rows, 0, 18); });
    double pageAll = Median([&] {
        page.RepeatQuery();
        for (const CString& answer : query)
            searchAnswer->onPage(page, code, answer, 83, kServer);
    });
    double listAll = Median([&] {
        for (int p = 0; p < 6; p++)
            FillListAlone(page.CardList(), rows, 18 * p, p < 5 ? 18 : 10);
    });

    std::printf("18-record answer to refilled list: page %.1f us, list control alone %.1f us, ratio %.2f\n", pageOne,
                listOne, pageOne / listOne);
    std::printf("100 records in six answers:        page %.1f us, list control alone %.1f us, ratio %.2f\n", pageAll,
                listAll, pageAll / listAll);
    // No goal is set for these: they show what the page adds to the list's own work.
    bench::Row("18-record search answer to refilled list, page", bench::Value(pageOne, 1, "us"),
               bench::Value(listOne, 1, "us"), "list control alone", bench::Ratio(pageOne, listOne), "none");
    bench::Row("100 records in six search answers, page", bench::Value(pageAll, 1, "us"),
               bench::Value(listAll, 1, "us"), "list control alone", bench::Ratio(pageAll, listAll), "none");
    page.DestroyWindow();
    return 0;
}
