// The drive socket and the desktop-event trace, on the fixture program run as a process:
// what a dump shows, actions that open modal boxes and menus, and the answers that must
// come while those boxes are open.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "afxfile.h"
#include "afxprocess.h"
#include "afxstr.h"
#include "driveclient.h"
#include "json.h"
#include "proc_util.h"

namespace {

namespace fs = std::filesystem;
using platform::json::Value;

// Literals are GBK; the drive speaks UTF-8.
std::string U(const char* gbk)
{
    // Every literal in this file goes through this before it is sent or compared with a drive
    // answer.
    return AfxGbkToUtf8(std::string(gbk));
}

// A parse failure is recorded as a test failure, but a default Value is still returned so the
// caller can go on.
Value Parse(const std::string& text)
{
    Value v;
    EXPECT_TRUE(Value::Parse(text, v)) << text;
    return v;
}

// Linear scan of the window's "controls" array by "id". When nothing matches, it returns a
// reference to a function-static empty Value, so callers still get a valid reference for lookups
// such as ["text"].
const Value& Control(const Value& window, int id)
{
    for (const Value& c : window["controls"].elements())
        if (c["id"].AsInt() == id)
            return c;
    static const Value none;
    return none;
}

// Each test starts its own fixture process in a fresh temporary folder, connects to its drive
// socket and waits until its single window is visible. TearDown closes the connection and kills
// the process.
class DriveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_trace = m_dir / "trace.jsonl";
        // The name is appended with no separator, so the folder string must already end with one.
        std::string program = std::string((const char*)AfxGetProgramFolder()) + "vornasil_fixture";
        ASSERT_TRUE(fs::exists(program)) << program;
        m_process.SetOutputFile(m_dir / "output.txt");
        // QT_QPA_PLATFORM=offscreen lets the Qt program run without a display. The other two
        // variables give the process the drive folder and the trace file path.
        ASSERT_TRUE(m_process.Start(program, {},
                                    {{"QT_QPA_PLATFORM", "offscreen"},
                                     {"VORNASIL_DRIVE", Dir()},
                                     {"VORNASIL_TRACE", m_trace}}));
        // The socket path depends on the child's pid, so it can only be built after Start
        // succeeds.
        m_socket = platform::DriveClient::SocketPath(Dir(), "vornasil_fixture", m_process.Pid());
        // The child needs time to open its socket, so Connect is given a stretched timeout of up
        // to ten seconds.
        ASSERT_TRUE(m_client.Connect(m_socket, testsupport::Stretched(10000))) << m_socket;
        ASSERT_TRUE(WaitFor([](const Value& d) { return d["windows"].size() == 1 && d["windows"].at(0)["visible"].AsBool(); }));
    }

    void TearDown() override
    {
        m_client.Close();
        m_process.Kill();
    }

    // Request literals go through Parse, so a typo in a test's JSON fails the test instead of
    // reaching the drive.
    Value Call(const std::string& request) { return m_client.Call(Parse(request)); }
    Value Dump() { return Call(R"({"cmd":"dump"})"); }
    Value Window() { return Dump()["windows"].at(0); }
    // Asks the drive to set a control's text (GBK); true when it took the request.
    bool SetText(int control, const char* gbk)
    {
        Value text = Value::MakeObject();
        text.Set("cmd", "settext");
        text.Set("control", control);
        text.Set("text", U(gbk));
        return m_client.Call(text)["ok"].AsBool();
    }
    // The fixture writes the outcome of each action into control 1005. This reads it once;
    // WaitForResult polls for it.
    std::string Result() { return Control(Window(), 1005)["text"].AsString(); }

    // Dumps until cond holds (true) or five seconds (stretched) pass; the last dump stays
    // in m_last.
    bool WaitFor(const std::function<bool(const Value&)>& cond)
    {
        // m_last is overwritten on every try, so after success it holds the dump that satisfied
        // cond. A dump without "ok" never reaches cond.
        return testsupport::WaitFor([&] {
            m_last = Dump();
            return m_last["ok"].AsBool() && cond(m_last);
        });
    }

    bool WaitForResult(const char* gbk)
    {
        std::string want = U(gbk);
        return WaitFor([&](const Value& d) { return Control(d["windows"].at(0), 1005)["text"].AsString() == want; });
    }

    // Re-reads the whole trace file on every call, parsing one JSON object per line; an unparsable
    // line fails the test.
    std::vector<Value> TraceLines()
    {
        std::vector<Value> lines;
        std::ifstream in(m_trace);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(Parse(line));
        return lines;
    }

    // The folder without its trailing '/'.
    std::string Dir() const { return m_dir.Root(); }

    ptest::TempFolder m_dir;
    std::string m_trace;
    std::string m_socket;
    platform::Process m_process;
    platform::DriveClient m_client;
    Value m_last;
};

TEST_F(DriveTest, DumpShowsTheWindowItsControlsAndTheTrayIcon)
{
    Value d = Dump();
    ASSERT_TRUE(d["ok"].AsBool());
    const Value& w = d["windows"].at(0);
    EXPECT_EQ(w["class"].AsString(), "CFixtureDlg");
    EXPECT_EQ(w["template"].AsInt(), 100);
    EXPECT_EQ(w["title"].AsString(), U("驱动测试"));
    EXPECT_GT(w["width"].AsInt(), 0);
    EXPECT_GT(w["height"].AsInt(), 0);

    const Value& button = Control(w, 1001);
    EXPECT_EQ(button["kind"].AsString(), "button");
    EXPECT_EQ(button["text"].AsString(), U("提问"));
    EXPECT_TRUE(button["enabled"].AsBool());
    EXPECT_TRUE(button["visible"].AsBool());
    EXPECT_EQ(Control(w, 1002)["kind"].AsString(), "edit");
    const Value& list = Control(w, 1003);
    EXPECT_EQ(list["kind"].AsString(), "listview");
    ASSERT_EQ(list["rows"].size(), 3u);
    EXPECT_EQ(list["rows"].at(1).at(0).AsString(), U("梨"));
    EXPECT_EQ(list["rows"].at(1).at(1).AsString(), "20");
    // -1 means no row of the list is selected.
    EXPECT_EQ(list["selected"].AsInt(), -1);

    // Both keys are null while no message box or menu is open.
    EXPECT_TRUE(d["msgbox"].IsNull());
    EXPECT_TRUE(d["menu"].IsNull());
    ASSERT_EQ(d["tray"].size(), 1u);
    EXPECT_EQ(d["tray"].at(0)["id"].AsInt(), 7);
    EXPECT_EQ(d["tray"].at(0)["tip"].AsString(), U("驱动测试"));
    EXPECT_EQ(d["tray"].at(0)["icon"].AsInt(), 128);
}

TEST_F(DriveTest, MessageBoxIsShownAnsweredAndTracedWhileTimersRun)
{
    // The click's answer comes at once, although its handler then waits in the box.
    ASSERT_TRUE(Call(R"({"cmd":"click","control":1001})")["ok"].AsBool());
    ASSERT_TRUE(WaitFor([](const Value& d) { return !d["msgbox"].IsNull(); }));
    const Value& box = m_last["msgbox"];
    EXPECT_EQ(box["caption"].AsString(), U("提问"));
    EXPECT_EQ(box["text"].AsString(), U("继续吗？"));
    ASSERT_EQ(box["buttons"].size(), 2u);
    EXPECT_EQ(box["buttons"].at(0).AsString(), "ok");
    EXPECT_EQ(box["buttons"].at(1).AsString(), "cancel");

    // The timer keeps ticking under the open box.
    long long before = std::stoll(Control(m_last["windows"].at(0), 1004)["text"].AsString());
    // Waits for three further ticks with the box still open; this fails if timers stop under the
    // modal box.
    EXPECT_TRUE(WaitFor([&](const Value& d) {
        return !d["msgbox"].IsNull() && std::stoll(Control(d["windows"].at(0), 1004)["text"].AsString()) >= before + 3;
    }));

    // "yes" is not one of the box's two buttons, and close is refused while the box is open.
    EXPECT_FALSE(Call(R"({"cmd":"answer","button":"yes"})")["ok"].AsBool());
    EXPECT_FALSE(Call(R"({"cmd":"close"})")["ok"].AsBool());
    ASSERT_TRUE(Call(R"({"cmd":"answer","button":"cancel"})")["ok"].AsBool());
    EXPECT_TRUE(WaitForResult("取消"));
    EXPECT_TRUE(Dump()["msgbox"].IsNull());
    // Refused now because no box is open any more.
    EXPECT_FALSE(Call(R"({"cmd":"answer","button":"ok"})")["ok"].AsBool());

    bool shown = false, answered = false;
    // answered reflects the last msgbox_answer line in the trace.
    for (const Value& line : TraceLines()) {
        if (line["event"].AsString() == "msgbox" && line["caption"].AsString() == U("提问")) {
            shown = true;
            EXPECT_EQ(line["text"].AsString(), U("继续吗？"));
            EXPECT_EQ(line["buttons"].AsString(), "ok,cancel");
        }
        if (line["event"].AsString() == "msgbox_answer")
            answered = line["answer"].AsString() == "cancel";
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(answered);
}

TEST_F(DriveTest, FileDialogIsShownChosenAsAMemberDoesAndCancelled)
{
    fs::path existing = fs::path(Dir()) / "old.txt";
    // Making the file beforehand forces the overwrite question when it is chosen.
    std::ofstream(existing) << "kept";
    ASSERT_TRUE(Call(R"({"cmd":"click","control":1006})")["ok"].AsBool());
    ASSERT_TRUE(WaitFor([](const Value& d) { return !d["filedialog"].IsNull(); }));
    EXPECT_EQ(m_last["filedialog"]["mode"].AsString(), "save");
    EXPECT_EQ(m_last["filedialog"]["title"].AsString(), U("保存记录"));
    EXPECT_EQ(m_last["filedialog"]["name"].AsString(), U("记录.txt"));
    // A save dialog is not accepted with a plain "ok": a path must come through the "file"
    // command, while "cancel" is accepted below.
    EXPECT_FALSE(Call(R"({"cmd":"answer","button":"ok"})")["ok"].AsBool());
    EXPECT_FALSE(Call(R"({"cmd":"close"})")["ok"].AsBool());

    // An existing file is asked about; "no" leaves the dialog open, and a path is refused
    // while the question is open.
    Value choose = Value::MakeObject();
    choose.Set("cmd", "file");
    choose.Set("path", existing.string());
    ASSERT_TRUE(m_client.Call(choose)["ok"].AsBool());
    ASSERT_TRUE(WaitFor([](const Value& d) { return !d["msgbox"].IsNull(); })) << m_last.Dump();
    EXPECT_EQ(m_last["msgbox"]["caption"].AsString(), U("确认另存为"));
    // The same path is refused while the overwrite question is open.
    EXPECT_FALSE(m_client.Call(choose)["ok"].AsBool());
    ASSERT_TRUE(Call(R"({"cmd":"answer","button":"no"})")["ok"].AsBool());
    ASSERT_TRUE(WaitFor([](const Value& d) { return d["msgbox"].IsNull(); }));
    EXPECT_FALSE(m_last["filedialog"].IsNull());

    // A typed name without an extension gets the default one.
    choose.Set("path", (fs::path(Dir()) / "new").string());
    ASSERT_TRUE(m_client.Call(choose)["ok"].AsBool());
    EXPECT_TRUE(WaitForResult("保存 new.txt"));
    EXPECT_TRUE(m_last["filedialog"].IsNull());

    ASSERT_TRUE(Call(R"({"cmd":"click","control":1006})")["ok"].AsBool());
    ASSERT_TRUE(WaitFor([](const Value& d) { return !d["filedialog"].IsNull(); }));
    ASSERT_TRUE(Call(R"({"cmd":"answer","button":"cancel"})")["ok"].AsBool());
    EXPECT_TRUE(WaitForResult("取消保存"));
    EXPECT_TRUE(m_last["filedialog"].IsNull());
    // The "file" command is refused once no file dialog is open.
    EXPECT_FALSE(m_client.Call(choose)["ok"].AsBool());

    std::vector<std::string> answers;
    for (const Value& line : TraceLines())
        if (line["event"].AsString() == "filedialog_answer")
            answers.push_back(line["answer"].AsString() + " " + line["path"].AsString());
    // Exactly two answer lines are expected: the "no" to the overwrite question adds none, and
    // cancel carries an empty path.
    EXPECT_EQ(answers, (std::vector<std::string>{"ok " + (fs::path(Dir()) / "new.txt").string(), "cancel "}));
}

TEST_F(DriveTest, ControlsAreDrivenById)
{
    ASSERT_TRUE(SetText(1002, "张三"));
    EXPECT_TRUE(WaitFor([](const Value& d) { return Control(d["windows"].at(0), 1002)["text"].AsString() == U("张三"); }));

    // Rows are counted from 0, so row 2 is the last of the three; row 3 is refused in the
    // bad-request test.
    ASSERT_TRUE(Call(R"({"cmd":"select","control":1003,"row":2,"how":"dblclick"})")["ok"].AsBool());
    EXPECT_TRUE(WaitForResult("双击 2"));
    EXPECT_EQ(Control(m_last["windows"].at(0), 1003)["selected"].AsInt(), 2);

    // "window" takes the template id that the dump reports, 100 here.
    ASSERT_TRUE(Call(R"({"cmd":"key","control":1002,"key":"enter","window":100})")["ok"].AsBool());
    EXPECT_TRUE(WaitForResult("回车"));
}

TEST_F(DriveTest, AReadShowsOneControlAsTheDumpShowsIt)
{
    ASSERT_TRUE(SetText(1002, "张三"));
    ASSERT_TRUE(WaitFor([](const Value& d) { return Control(d["windows"].at(0), 1002)["text"].AsString() == U("张三"); }));
    for (const char* request : {R"({"cmd":"read","control":1002})", R"({"cmd":"read","control":1002,"window":100})"}) {
        Value read = Call(request);
        ASSERT_TRUE(read["ok"].AsBool()) << request;
        // Comparing serialized text checks that the read entry matches the dump's entry field for
        // field, with or without a "window" key.
        EXPECT_EQ(read["control"].Dump(), Control(m_last["windows"].at(0), 1002).Dump()) << request;
    }
    ASSERT_TRUE(SetText(1007, "口令pw"));
    // The 6 matches the GBK byte count of the text: two two-byte characters plus two ASCII
    // letters. Its UTF-8 form would be 8 bytes.
    EXPECT_TRUE(testsupport::WaitFor([&] { return Call(R"({"cmd":"read","control":1007})")["control"]["length"].AsInt() == 6; }));
    // The whole answer is searched, so the text must not appear in any field.
    EXPECT_EQ(Call(R"({"cmd":"read","control":1007})").Dump().find("pw"), std::string::npos);
}

TEST_F(DriveTest, APasswordEditShowsItsLengthNeverItsText)
{
    ASSERT_TRUE(SetText(1007, "口令pw"));
    EXPECT_TRUE(WaitFor([](const Value& d) { return Control(d["windows"].at(0), 1007)["length"].AsInt() == 6; }));
    const Value& secret = Control(m_last["windows"].at(0), 1007);
    EXPECT_EQ(secret["kind"].AsString(), "edit");
    EXPECT_EQ(secret["text"].AsString(), "");
    // Like the read test, the password's characters must be absent from the whole dump.
    EXPECT_EQ(Dump().Dump().find("pw"), std::string::npos);
}

TEST_F(DriveTest, BadRequestsAreRefusedWithAReason)
{
    const char* bad[] = {
        "not json",
        R"({"cmd":"fly"})",
        R"({"cmd":"click"})",
        R"({"cmd":"click","control":9999})",
        R"({"cmd":"click","control":1001,"window":555})",
        R"({"cmd":"read"})",
        R"({"cmd":"read","control":9999})",
        R"({"cmd":"select","control":1003,"row":3,"how":"click"})",
        R"({"cmd":"select","control":1003,"row":0,"how":"triple"})",
        R"({"cmd":"key","control":1002,"key":"f1"})",
        R"({"cmd":"settext","control":1002})",
        R"({"cmd":"answer","button":"ok"})",
        R"({"cmd":"tray","how":"hover"})",
    };
    // Request returns the raw answer text, so even "not json" is sent as it stands. Each answer
    // must carry ok false and a non-empty error.
    for (const char* request : bad) {
        std::string answer;
        ASSERT_TRUE(m_client.Request(request, answer)) << request;
        Value v = Parse(answer);
        EXPECT_FALSE(v["ok"].AsBool()) << request;
        EXPECT_FALSE(v["error"].AsString().empty()) << request;
    }
    // The connection still serves after refusals.
    EXPECT_TRUE(Dump()["ok"].AsBool());
}

TEST_F(DriveTest, TrayMenuAndSystemMenuCommands)
{
    ASSERT_TRUE(Call(R"({"cmd":"tray","how":"rclick"})")["ok"].AsBool());
    ASSERT_TRUE(WaitFor([](const Value& d) { return !d["menu"].IsNull(); }));
    const Value& menu = m_last["menu"];
    // Two items, the first marked default; a tray double click later runs that default item.
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu.at(0)["id"].AsInt(), 33001);
    EXPECT_EQ(menu.at(0)["text"].AsString(), U("第一项"));
    EXPECT_TRUE(menu.at(0)["default"].AsBool());
    EXPECT_EQ(menu.at(1)["id"].AsInt(), 33002);
    EXPECT_FALSE(menu.at(1)["default"].AsBool());
    // An id that is not in the open menu is refused; 33002 is accepted and closes the menu.
    EXPECT_FALSE(Call(R"({"cmd":"command","id":12345})")["ok"].AsBool());
    ASSERT_TRUE(Call(R"({"cmd":"command","id":33002})")["ok"].AsBool());
    EXPECT_TRUE(WaitForResult("第二项"));
    EXPECT_TRUE(m_last["menu"].IsNull());

    // A double click runs the menu's first command without showing the menu.
    ASSERT_TRUE(Call(R"({"cmd":"tray","how":"dblclick"})")["ok"].AsBool());
    EXPECT_TRUE(WaitForResult("第一项"));

    // The about item the program added to its system menu.
    ASSERT_TRUE(Call(R"({"cmd":"command","id":16})")["ok"].AsBool());
    EXPECT_TRUE(WaitForResult("关于"));

    bool menuTraced = false;
    // Uses the last menu_shown line in the trace; ids are comma-joined and texts newline-joined.
    for (const Value& line : TraceLines())
        if (line["event"].AsString() == "menu_shown")
            menuTraced = line["ids"].AsString() == "33001,33002" && line["texts"].AsString() == U("第一项") + "\n" + U("第二项");
    EXPECT_TRUE(menuTraced);
}

TEST_F(DriveTest, CloseEndsTheProgramAndTheTraceHoldsItsWindow)
{
    ASSERT_TRUE(Call(R"({"cmd":"close"})")["ok"].AsBool());
    // Waits up to five stretched seconds for the process to exit after the close request.
    ASSERT_TRUE(m_process.Wait(testsupport::Stretched(5000)));
    EXPECT_EQ(m_process.ExitCode(), 0);
    // On a clean exit the program's socket file is gone.
    EXPECT_FALSE(fs::exists(m_socket));

    std::vector<std::string> events;
    for (const Value& line : TraceLines()) {
        std::string e = line["event"].AsString();
        if (e == "window_shown" || e == "window_closed") {
            EXPECT_EQ(line["template"].AsInt(), 100);
            EXPECT_EQ(line["title"].AsString(), U("驱动测试"));
        }
        if (e == "window_shown" || e == "window_closed" || e == "tray_icon")
            events.push_back(e + (line.Has("action") ? ":" + line["action"].AsString() : ""));
    }
    // The tray icon is added before the window is shown and deleted before the window-closed
    // event.
    std::vector<std::string> want = {"tray_icon:add", "window_shown", "tray_icon:delete", "window_closed"};
    EXPECT_EQ(events, want);
}

} // namespace
