// Two members, A and B, each on a machine with his own program folder, and the drive
// actions on their main clients' pages that the two-member process tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

namespace memberpair {

using harness::ControlOf;
using harness::Request;
using harness::Utf8;
using platform::json::Value;

inline constexpr char kA[] = "100001";
inline constexpr char kB[] = "100002";
// The workspace page's template and its controls.
inline constexpr int kPage = 103;
inline constexpr int IDC_CARD_LIST = 1001;
inline constexpr int IDC_STATUS = 1021;
// Card list columns.
inline constexpr size_t kSubjectColumn = 1;
inline constexpr size_t kPsIdColumn = 8;

class MemberPairTest : public ::testing::Test {
protected:
    // Gives A and B their machines, with folders as the main client finds them at start.
    void PrepareMachines(const std::string& idOfA = kA, const std::string& idOfB = kB)
    {
        a = h.NewMachineAddress();
        b = h.NewMachineAddress();
        for (const auto& [machine, id] : {std::pair{a, idOfA}, std::pair{b, idOfB}}) {
            h.GiveOwnFolder(machine);
            h.PrepareMemberMachine(machine, id);
        }
    }
    // The sample store's comment and field lines and the cards whose psID begins with one
    // of the prefixes.
    std::string SampleCards(const std::vector<std::string>& prefixes) const
    {
        std::string cards;
        const std::string sample = harness::ReadFile(h.CardsFile());
        for (size_t at = 0, end; at < sample.size(); at = end + 1) {
            end = sample.find('\n', at);
            if (end == std::string::npos)
                end = sample.size();
            std::string line = sample.substr(at, end - at);
            bool keep = line.rfind("#", 0) == 0;
            for (const std::string& p : prefixes)
                keep = keep || line.rfind(p, 0) == 0;
            if (keep)
                cards += line + "\n";
        }
        return cards;
    }

    // Starts the main client on a machine and waits until the server has confirmed its
    // announcement from both ports: from then on it is online and answers presence. A
    // member who has published nothing is told so at the start; noCardsBox answers it.
    int StartMember(const std::string& machine, bool noCardsBox)
    {
        const size_t announced = h.ServerCount("Ipadd_Login_Change__", machine);
        int pid = h.Start("Vornasil", machine);
        if (!pid
            || !harness::WaitFor([&] { return h.ServerCount("Ipadd_Login_Change__", machine) >= announced + 2; }, 15000))
            return 0;
        if (noCardsBox) {
            const char* noCards = "\r\n提示：你没有发布信息。\r\n\r\n      请点击服务项目如：咨询、招聘，发布信息。\r\n\r\n";
            ::testing::AssertionResult told = h.AnswerBox("Vornasil", pid, Utf8(noCards), "ok", 10000);
            EXPECT_TRUE(told);
            if (!told)
                return 0;
        }
        return pid;
    }

    Value Dump(int pid) { return h.Dump("Vornasil", pid); }
    Value PageControl(int pid, int id) { return ControlOf(Dump(pid), id, kPage); }
    std::string Status(int pid) { return PageControl(pid, IDC_STATUS)["text"].AsString(); }

    void Drive(const std::string& program, int pid, Value request)
    {
        Value r = h.Drive(program, pid, request);
        ASSERT_TRUE(r["ok"].AsBool()) << program << ": " << request.Dump() << " -> " << r.Dump() << "\nbox: "
                                      << h.Dump(program, pid)["msgbox"].Dump();
    }
    void Drive(int pid, Value request) { Drive("Vornasil", pid, std::move(request)); }
    void PageClick(int pid, int id, const char* how = "click")
    {
        Drive(pid, Request({{"cmd", "click"}, {"control", id}, {"how", how}, {"window", kPage}}));
    }
    void SelectRow(int pid, int list, int row, const char* how)
    {
        Drive(pid, Request({{"cmd", "select"}, {"control", list}, {"row", row}, {"how", how}, {"window", kPage}}));
    }
    // A control of another program's window: its text set, or a click on it.
    void Type(const std::string& program, int pid, int id, const char* gbk)
    {
        Drive(program, pid, Request({{"cmd", "settext"}, {"control", id}, {"text", Utf8(gbk)}}));
    }
    void Click(const std::string& program, int pid, int id)
    {
        Drive(program, pid, Request({{"cmd", "click"}, {"control", id}}));
    }
    // The newest program of that name started on the machine after `before` of them ran,
    // once its drive socket answers; 0 when none started.
    int WaitProgram(const std::string& program, const std::string& machine, size_t before, int timeoutMs = 10000)
    {
        int pid = 0;
        harness::WaitFor(
            [&] {
                std::vector<int> pids = h.DrivePids(program, machine);
                if (pids.size() > before)
                    pid = pids.back();
                return pid != 0;
            },
            timeoutMs);
        return pid;
    }

    // The popup menu that opens, as a dump shows it (null when none opened).
    Value WaitMenu(int pid)
    {
        Value menu;
        harness::WaitFor([&] { return (menu = Dump(pid)["menu"]).IsArray(); });
        return menu;
    }
    static bool Offers(const Value& menu, int item)
    {
        for (const Value& i : menu.elements())
            if (i["id"].AsInt() == item)
                return true;
        return false;
    }
    // Chooses an item of the menu that opens.
    void Choose(int pid, int item)
    {
        Value menu = WaitMenu(pid);
        ASSERT_TRUE(Offers(menu, item)) << "no item " << item << " in " << menu.Dump();
        Drive(pid, Request({{"cmd", "command"}, {"id", item}}));
        ASSERT_TRUE(harness::WaitFor([&] { return Dump(pid)["menu"].IsNull(); }));
    }
    void CloseMenu(int pid)
    {
        Drive(pid, Request({{"cmd", "close"}}));
        ASSERT_TRUE(harness::WaitFor([&] { return Dump(pid)["menu"].IsNull(); }));
    }

    // The first card row whose column holds text (UTF-8), or -1; shown gets the rows.
    int FindCard(int pid, size_t column, const std::string& text, std::string& shown)
    {
        int found = -1, i = 0;
        shown.clear();
        const Value list = PageControl(pid, IDC_CARD_LIST);
        for (const Value& row : list["rows"].elements()) {
            shown += row.at(kSubjectColumn).AsString() + " | " + row.at(kPsIdColumn).AsString() + "\n";
            if (found < 0 && row.at(column).AsString().find(text) != std::string::npos)
                found = i;
            i++;
        }
        return found;
    }
    // Waits for the card row that holds text and selects it with how; false when none
    // came.
    ::testing::AssertionResult SelectCard(int pid, size_t column, const std::string& text, const char* how)
    {
        std::string shown;
        int row = -1;
        harness::WaitFor([&] { return (row = FindCard(pid, column, text, shown)) >= 0; }, 10000);
        if (row < 0)
            return ::testing::AssertionFailure() << "no card " << text << " among:\n" << shown;
        Value r = h.Drive("Vornasil", pid,
                          Request({{"cmd", "select"}, {"control", IDC_CARD_LIST}, {"row", row}, {"how", how},
                                   {"window", kPage}}));
        if (!r["ok"].AsBool())
            return ::testing::AssertionFailure() << r.Dump();
        return ::testing::AssertionSuccess();
    }
    // Right-clicks the card row that holds text and chooses an item of its menu.
    void OnCard(int pid, size_t column, const std::string& text, int item)
    {
        ASSERT_TRUE(SelectCard(pid, column, text, "rclick"));
        Choose(pid, item);
    }

    // Starts a sales talk's chat window on A's machine with B, in which A pays and the
    // price is 10. The main client launches such a window itself, and takes a window's
    // registration only for its own launch: so A's hub launches a chat with B (a message of
    // B's waits, and the tray's "显示窗口" opens it; A's tray must blink), but no chat window
    // starts then; the test starts the sales talk's window with that launch's slot and
    // number. The window's process id, 0 when it could not be started.
    int StartSalesTalk(int pid)
    {
        harness::Peer server(h.ServerAddress());
        const std::string waiting = std::string(kA) + "_" + kB + ".txt";
        const bool waits = server.Ok() && harness::WaitFor(
                                              [&] {
                                                  server.Send("jxx_data_out_all____4~@" + std::string(kA) + "~@" + kB
                                                                  + "~@" + kB + "~@server.vornasil.invalid~@[261214120000]"
                                                                  + Utf8("在吗"),
                                                              a, 80);
                                                  return harness::WaitFor(
                                                      [&] { return !h.ReadMachineFile(a, waiting).empty(); }, 300);
                                              },
                                              10000);
        if (!waits)
            return 0;
        auto sarnites = [&] {
            size_t n = 0;
            for (const Value& line : h.TraceLines())
                n += line["event"].AsString() == "standin_program" && line["program"].AsString() == "Sarnite";
            return n;
        };
        const size_t before = sarnites();
        h.CopyProgramAs(a, "Sarnite", "talk");
        if (!h.Drive("Vornasil", pid, Request({{"cmd", "command"}, {"id", 32771}}))["ok"].AsBool())
            return 0;
        // The shell starts the program on its own time: the chat window goes back in place
        // only once the stand-in has run.
        if (!harness::WaitFor([&] { return sarnites() > before; }))
            return 0;
        std::string launch;
        if (!harness::WaitFor([&] {
                launch = h.ReadMachineFile(a, "ip.ini");
                return launch.find(std::string("]]") + kB + "]]") != std::string::npos && launch.size() > 4;
            }))
            return 0;
        const std::string slot = launch.substr(0, launch.find("]]"));
        const size_t last = launch.rfind("]]", launch.size() - 3) + 2;
        const std::string number = launch.substr(last, launch.size() - 2 - last);
        h.CopyProgramAs(a, "talk", "talk");
        h.WriteMachineFile(a, "ip.ini",
                           slot + "]]" + a + "]]张明]]" + kA + "]]server.vornasil.invalid]]" + kB
                               + "]]李华]]server.vornasil.invalid]]1]]ref]]0]]x]]500]]10]]照片]]end]]" + number + "]]");
        return h.Start("talk", a);
    }

    harness::Harness h;
    std::string a, b;
    int pidA = 0, pidB = 0;
};

} // namespace memberpair
