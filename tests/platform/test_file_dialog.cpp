// The file dialog: the test desktop's script (a path or a cancel, what opened recorded,
// a member-mode dialog open with the loop running), the checks Windows makes before it
// takes a path, and the toolkit's dialog itself, driven as a member types a path.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "afxdlgs.h"
#include "afxloop.h"
#include "afxmsgbox.h"
#include "afxres.h"
#include "proc_util.h"
#include "testdesktop.h"
#include "testdrive.h"
#include "ticking_dialog.h"

namespace {

#define IDD_FILE_OWNER 9451

// Registers the template COwner is created from, under the id it passes to CTickingDialog.
AFX_RESOURCE(platform::DialogResource{IDD_FILE_OWNER, WS_POPUP | WS_CAPTION, "接收文件", 0, 0, 160, 60, "宋体", 9, {}});

// Turns a GBK literal into UTF-8, the form the test desktop records titles, names and captions in,
// as the comparisons show.
std::string U(const char* gbk)
{
    return AfxGbkToUtf8(std::string(gbk));
}

// A ticking dialog that owns the file dialogs. Tests drive it through onTick and read its ticks
// count.
class COwner : public CTickingDialog {
public:
    COwner() : CTickingDialog(IDD_FILE_OWNER) {}
};

TEST(FileDialogTest, ScriptAnswersWithAPathOrACancelAndRecordsWhatOpened)
{
    ptest::TempFolder dir;
    platform::TestDesktop desk;
    std::vector<std::string> reported;
    // Anything the desktop must handle without a script lands here. Only the unscripted dialog is
    // expected.
    desk.onUnexpected = [&](const std::string& what) { reported.push_back(what); };

    // The open form takes a name that does not exist yet unless told it must.
    std::string chosen = dir / "收到的文件.tar.gz";
    // The queued path answers the next file dialog that opens.
    desk.QueueFilePath(chosen);
    CFileDialog open(TRUE, nullptr, "报告.doc");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), chosen.c_str());
    EXPECT_EQ(open.GetFileName(), "收到的文件.tar.gz");
    // The extension is the text after the last dot, "gz". The title drops only that, keeping
    // ".tar".
    EXPECT_EQ(open.GetFileExt(), "gz");
    EXPECT_EQ(open.GetFileTitle(), "收到的文件.tar");
    EXPECT_EQ(open.GetFolderPath(), dir.Root().c_str());
    // The choice is also written into the m_ofn buffers: the full path in lpstrFile and the bare
    // name in lpstrFileTitle.
    EXPECT_STREQ(open.m_ofn.lpstrFile, chosen.c_str());
    EXPECT_STREQ(open.m_ofn.lpstrFileTitle, "收到的文件.tar.gz");

    desk.QueueFileCancel();
    CFileDialog save(FALSE, "txt");
    // lpstrTitle replaces the default title, and the record below shows 保存记录.
    save.m_ofn.lpstrTitle = "保存记录";
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    // A cancel leaves no path.
    EXPECT_TRUE(save.GetPathName().IsEmpty());
    EXPECT_TRUE(reported.empty());

    // A program's own buffer too small for the path fails the dialog, as Windows does.
    char small[8] = "a.txt";
    desk.QueueFilePath(chosen);
    CFileDialog tight(TRUE);
    tight.m_ofn.lpstrFile = small;
    tight.m_ofn.nMaxFile = sizeof small;
    EXPECT_EQ(tight.DoModal(), IDCANCEL);
    EXPECT_STREQ(small, "a.txt");

    // Nothing scripted: cancelled and reported.
    CFileDialog unscripted(TRUE, nullptr, "x.bin");
    EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
    // The report names the default open title and the initial name.
    EXPECT_EQ(reported, std::vector<std::string>{"file dialog " + U("打开") + ": x.bin"});

    // All four DoModal calls are recorded, including the too-small buffer and the unscripted one.
    ASSERT_EQ(desk.fileDialogs.size(), 4u);
    const platform::FileDialogRecord& first = desk.fileDialogs[0];
    EXPECT_EQ(first.mode, "open");
    EXPECT_EQ(first.title, U("打开"));
    EXPECT_EQ(first.name, U("报告.doc"));
    // No flags were given, so these are the constructor's defaults.
    EXPECT_EQ(first.flags, (DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    EXPECT_EQ(first.path, chosen);
    EXPECT_EQ(desk.fileDialogs[1].mode, "save");
    EXPECT_EQ(desk.fileDialogs[1].title, U("保存记录"));
    EXPECT_EQ(desk.fileDialogs[1].path, "");
    // The record's name is what the program's own buffer held when the dialog opened.
    EXPECT_EQ(desk.fileDialogs[2].name, "a.txt");
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST(FileDialogTest, ChecksAskBeforeTakingAPathAndARefusedPathLeavesTheDialogOpen)
{
    ptest::TempFolder dir;
    std::string existing = dir / "旧.txt";
    std::ofstream(U(existing.c_str())) << "kept"; // named on disk in UTF-8
    std::string missing = dir / "新.txt";
    std::string other = dir / "另一个.txt";
    std::string folder = dir.Folder().str() + "子目录";
    std::filesystem::create_directories(U(folder.c_str()));
    // typed lists the paths entered one after another into a single dialog, and boxAnswers the
    // replies to the boxes that appear. A refused path keeps the dialog open for the next typed
    // entry, and when none is left the dialog cancels.
    struct Case {
        const char* what;
        BOOL open;
        DWORD flags;
        std::vector<std::string> typed;
        std::vector<int> boxAnswers;
        std::string want;       // "" for a cancel
        std::string boxCaption; // of the first box, "" for none
    } cases[] = {
        {"save over a file, no", FALSE, OFN_OVERWRITEPROMPT, {existing, other}, {IDNO}, other, "确认另存为"},
        {"save over a file, yes", FALSE, OFN_OVERWRITEPROMPT, {existing}, {IDYES}, existing, "确认另存为"},
        {"save over a file unasked", FALSE, OFN_HIDEREADONLY, {existing}, {}, existing, ""},
        {"open form never asks about overwriting", TRUE, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, {existing}, {}, existing, ""},
        {"open a missing file that must exist", TRUE, OFN_FILEMUSTEXIST, {missing, existing}, {IDOK}, existing, "打开"},
        {"a folder is opened, not taken", TRUE, 0, {folder, missing}, {}, missing, ""},
        {"a missing folder", FALSE, OFN_PATHMUSTEXIST, {dir / "无/a.txt"}, {IDOK}, "", "另存为"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh desktop per case starts with empty queues and records.
        platform::TestDesktop desk;
        for (const std::string& p : c.typed)
            desk.QueueFilePath(p);
        for (int a : c.boxAnswers)
            desk.QueueAnswer(a);
        CFileDialog dlg(c.open, nullptr, nullptr, c.flags);
        EXPECT_EQ(dlg.DoModal(), c.want.empty() ? IDCANCEL : IDOK);
        EXPECT_EQ(dlg.GetPathName().str(), c.want);
        // Exactly one box per queued answer: no check asks more or less than the case expects.
        ASSERT_EQ(desk.messageBoxes.size(), c.boxAnswers.size());
        if (!c.boxCaption.empty()) {
            EXPECT_EQ(desk.messageBoxes[0].caption, U(c.boxCaption.c_str()));
        }
        // However many paths were typed, only one dialog is recorded, and its path is the final
        // result.
        ASSERT_EQ(desk.fileDialogs.size(), 1u);
        EXPECT_EQ(desk.fileDialogs[0].path, c.want);
    }
    // After all the cases the existing file still reads "kept": no check or overwrite question
    // wrote to it.
    std::ifstream in(U(existing.c_str()));
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "kept");
}

TEST(FileDialogTest, MemberDesktopKeepsTheDialogOpenWithTimersRunningUntilChosen)
{
    ptest::TempFolder dir;
    platform::TestDesktop desk(true, 5000);
    std::vector<std::string> reported;
    desk.onUnexpected = [&](const std::string& what) { reported.push_back(what); };
    COwner owner;
    ASSERT_TRUE(owner.Create(IDD_FILE_OWNER));
    // A 10 ms timer drives the owner's onTick while DoModal runs its loop.
    owner.SetTimer(1, 10);

    // The queued answer is overridden by the member's choice from inside the open dialog.
    desk.QueueFilePath(dir / "queued.bin");
    platform::FileDialogView seen;
    bool onTop = false;
    // On the third tick, if a file dialog is open, this records it and whether it is on top, then
    // picks chosen.bin in place of the queued path.
    owner.onTick = [&](int tick) {
        if (tick == 3 && platform::GetOpenFileDialog(seen)) {
            onTop = platform::FileDialogOnTop();
            platform::ChooseOpenFileDialogPath(dir / "chosen.bin");
        }
    };
    CFileDialog dlg(TRUE, nullptr, "data.bin", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, &owner);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Cleared so later ticks, which capture locals, do not choose again.
    owner.onTick = nullptr;
    EXPECT_EQ(dlg.GetPathName().str(), dir / "chosen.bin");
    // At least three ticks show the timers kept running during the modal dialog.
    EXPECT_GE(owner.ticks, 3);
    EXPECT_EQ(seen.mode, "open");
    EXPECT_EQ(seen.name, "data.bin");
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(reported.empty());

    // Cancelled from inside.
    desk.memberBoxMs = 5000;
    // PostCall runs the cancel from inside the loop, once the dialog is running. Afterwards no
    // file dialog is left open.
    platform::PostCall([] { platform::CancelOpenFileDialog(); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(platform::GetOpenFileDialog(seen));
    owner.DestroyWindow();
}

TEST(FileDialogTest, ToolkitDialogShowsTheProgramsSettingsAndTakesWhatTheMemberTypes)
{
    platform::EnsureApplication();
    ptest::TempFolder dir;
    COwner owner;
    ASSERT_TRUE(owner.Create(IDD_FILE_OWNER));
    // The picture's folder comes from this environment variable or defaults to test-output.
    // Removing an old picture first means the exists check below proves this run wrote it.
    const char* env = std::getenv("VORNASIL_TEST_OUTPUT");
    std::filesystem::path picture = std::filesystem::path(env ? env : "test-output") / "file_dialog.png";
    std::filesystem::create_directories(picture.parent_path());
    std::filesystem::remove(picture);

    // The save form: title, default name, the default extension added to a bare name.
    CFileDialog save(FALSE, "txt", "记录.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "文本文件|*.txt|所有文件|*.*||",
                     &owner);
    save.m_ofn.lpstrTitle = "保存记录";
    std::string initialDir = dir.Folder().str();
    save.m_ofn.lpstrInitialDir = initialDir.c_str();
    // A file of the folder, for the list's columns: its size and date in the interface's
    // language, every column whole.
    std::string quote = dir / "报价单.txt";
    // 498 bytes, so the size column must read "498 字节".
    std::ofstream(U(quote.c_str())) << std::string(498, 'x');
    // The file_clock time is converted to time_t and formatted in local time, giving the text the
    // date column rows[0][3] must show.
    const std::time_t modified = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(
        std::filesystem::last_write_time(std::filesystem::path(U(quote.c_str())))));
    char shownDate[32];
    std::strftime(shownDate, sizeof shownDate, "%Y-%m-%d %H:%M", std::localtime(&modified));
    platform::FileDialogView seen;
    platform::FileDialogRowsView rows;
    bool saved = false;
    std::string bare = dir / "新记录";
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::Stretched(10000));
    // look posts itself again until the row appears with whole columns, or the deadline passes.
    // Either way it then records the view, saves the picture and types the bare name.
    std::function<void()> look = [&] {
        // The list fills from another thread: look again until the file's row is there.
        if (!platform::GetOpenFileDialogRows(rows) || rows.rows.empty() || !rows.columnsWhole) {
            if (std::chrono::steady_clock::now() < until) {
                platform::PostCall(look);
                return;
            }
        }
        platform::GetOpenFileDialog(seen);
        saved = platform::SaveOpenFileDialogImage(picture.string());
        platform::ChooseOpenFileDialogPath(bare);
    };
    platform::PostCall(look);
    ASSERT_EQ(save.DoModal(), IDOK);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0], U("报价单.txt"));
    EXPECT_EQ(rows.rows[0][1], U("498 字节"));
    EXPECT_EQ(rows.rows[0][3], shownDate);
    EXPECT_TRUE(rows.columnsWhole);
    // The bare name got the default extension "txt".
    EXPECT_EQ(save.GetPathName().str(), bare + ".txt");
    EXPECT_EQ(seen.mode, "save");
    EXPECT_EQ(seen.title, U("保存记录"));
    EXPECT_EQ(seen.name, U("记录.txt"));
    // The folder the dialog shows carries no trailing '/'.
    EXPECT_EQ(seen.folder + "/", dir.Folder().str());
    EXPECT_TRUE(saved);
    ASSERT_TRUE(std::filesystem::exists(picture));
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
    RecordProperty("screenshot", std::filesystem::absolute(picture).string());

    // An existing file: the layer's own question, answered no, leaves the dialog open.
    std::string existing = dir / "旧.txt";
    std::ofstream(U(existing.c_str())) << "kept"; // named on disk in UTF-8
    platform::MessageBoxView box;
    bool stillOpen = false;
    // The inner call is posted first, so it runs while ChooseOpenFileDialogPath has the overwrite
    // question open and answers no. The outer call then finds the dialog still on top and cancels
    // it.
    platform::PostCall([&] {
        platform::PostCall([&] {
            platform::GetOpenMessageBox(box);
            platform::AnswerOpenMessageBox("no");
        });
        platform::ChooseOpenFileDialogPath(existing);
        stillOpen = platform::FileDialogOnTop();
        platform::CancelOpenFileDialog();
    });
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_EQ(box.caption, U("确认另存为"));
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"yes", "no"}));
    EXPECT_TRUE(stillOpen);
    // The cancel empties the path, even though the previous DoModal had taken one.
    EXPECT_TRUE(save.GetPathName().IsEmpty());

    // The open form with the program's own buffer takes a new name, the receiving side's
    // use of it.
    char buffer[1000] = "报告.doc";
    CFileDialog open(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, &owner);
    open.m_ofn.lpstrFile = buffer;
    open.m_ofn.nMaxFile = sizeof buffer;
    std::string fresh = dir / "收到.doc";
    platform::PostCall([&] {
        platform::GetOpenFileDialog(seen);
        platform::ChooseOpenFileDialogPath(fresh);
    });
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(seen.name, U("报告.doc"));
    EXPECT_EQ(seen.title, U("打开"));
    EXPECT_STREQ(buffer, fresh.c_str());
    EXPECT_EQ(open.GetFileName(), "收到.doc");
    // Once DoModal returns, no file dialog remains open.
    EXPECT_FALSE(platform::GetOpenFileDialog(seen));
    owner.DestroyWindow();
}

} // namespace
