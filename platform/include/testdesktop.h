// The test desktop: what in-process tests use to see and answer what the programs show
// to the member. While a test desktop is active, message boxes and file dialogs are
// answered from its script instead of waiting for a person, and program starts, web addresses and sounds
// are recorded instead of being carried out. Desktops nest: one made while another is
// active is the active one until it goes, and then the other is again.
//
// In member mode a scripted box stays open a while before it answers, with the event
// loop running inside it as it runs inside a box a member reads, so the program's timers
// and datagrams meet the open box as they meet a member's; and a box (or pop-up menu)
// that nothing scripted is unexpected: it is reported instead of taking a default.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "afxtypes.h"

class CDialog;
class CWnd;

namespace platform {

struct MessageBoxRecord {
    std::string caption; // UTF-8
    std::string text;    // UTF-8
    UINT style = 0;
    int answer = 0;
};

// A file dialog as it opened, and what the script chose in it.
struct FileDialogRecord {
    std::string mode;   // "open" or "save"
    std::string title;  // UTF-8, as its title bar shows it
    std::string name;   // UTF-8: the first text of its file-name box
    std::string folder; // UTF-8: the folder it opens in ("" for the current one)
    DWORD flags = 0;    // the OFN_ flags
    std::string path;   // GBK: the path the program received, "" when it was cancelled
};

struct LaunchRecord {
    std::string program; // the program file name as the caller gave it
    std::string folder;
};

class TestDesktop {
public:
    // How long a scripted box stays open in member mode unless it is answered sooner:
    // long enough for a few ticks of a 70 ms timer, many of a 10 ms one, and the
    // datagrams that are on their way.
    static constexpr int kMemberBoxMs = 200;

    // Activates the test desktop for the life of this object, with empty records.
    TestDesktop();
    // The same, in member mode with boxes open for boxMs when memberMode is true.
    explicit TestDesktop(bool memberMode, int boxMs = kMemberBoxMs);
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    // The innermost live test desktop, or null.
    static TestDesktop* Active();

    // Answers for the next message boxes in the order they open (IDOK, IDYES, ...).
    // With none left, a box gets its default, the first button, and in member mode it
    // is unexpected.
    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    // Called when a box opens (it is already recorded); may act on the program, then
    // returns the answer, or 0 to take the queued one.
    std::function<int(const MessageBoxRecord&)> onMessageBox;
    // Called when a program's own modal dialog has started (its OnInitDialog has run) and
    // before its run begins: a test may answer it at once, as a member would (a button
    // through its message map, EndDialog). Unset, the dialog runs until it ends itself.
    std::function<void(CDialog&)> onModalDialog;

    // Answers for the next file dialogs in the order they open: a path chosen (GBK, as a
    // member types it into the file-name box; the dialog's checks and questions follow,
    // and a path they refuse leaves the dialog open for the next answer), or a cancel.
    // With none left, a file dialog is cancelled and unexpected.
    void QueueFilePath(const std::string& gbkPath) { m_fileAnswers.push_back({true, gbkPath}); }
    void QueueFileCancel() { m_fileAnswers.push_back({false, std::string()}); }

    // Member mode (see above); off unless the constructor or the test turns it on.
    bool memberMode = false;
    // How long a scripted box (and a scripted pop-up menu or file dialog) stays open in
    // member mode, in milliseconds; the box closes sooner when it is answered through
    // AnswerOpenMessageBox (a file dialog through ChooseOpenFileDialogPath or
    // CancelOpenFileDialog), when its owner window goes, or when the program quits.
    int memberBoxMs = kMemberBoxMs;
    // In member mode, each box or pop-up menu that nothing answered is described here
    // ("message box <caption>: <text>", "pop-up menu: <items>", "file dialog <title>:
    // <name>", UTF-8) and passed to
    // onUnexpected, which a test sets to fail (the layer knows no test framework).
    std::vector<std::string> unexpected;
    std::function<void(const std::string&)> onUnexpected;

    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<FileDialogRecord> fileDialogs;
    std::vector<LaunchRecord> launches;
    // The process id a recorded program start reports to a caller that watches the
    // program (ShellExecuteProgram): 0, none, unless a test gives one of its own.
    int launchPid = 0;
    std::vector<std::string> webAddresses;
    // A desktop whose opener of web addresses fails (or that has none): an address is
    // still recorded, and its open fails as it does there.
    bool webOpenerFails = false;
    std::vector<std::string> sounds;

    // System colours (COLOR_BTNFACE, ...) that GetSysColor answers instead of the
    // desktop's own while this desktop lives, as when the member picks another colour
    // scheme; desktops made inside this one see them too, unless they set their own.
    std::map<int, COLORREF> sysColors;

    // Used by the layer.
    // The scripted answer for a box that opens: true with answer set when onMessageBox
    // or the queue gave one; otherwise false with the default in answer.
    bool TakeAnswer(const MessageBoxRecord& box, int& answer);
    // The next queued file dialog answer: true with chosen (false for a cancel) and path
    // when there was one.
    bool TakeFileAnswer(bool& chosen, std::string& gbkPath);
    // Records an unexpected box or menu and tells onUnexpected.
    void ReportUnexpected(const std::string& what);
    // The system colour the live desktops set for nIndex, innermost first; false for none.
    static bool SysColor(int nIndex, COLORREF& color);

private:
    std::deque<int> m_answers;
    std::deque<std::pair<bool, std::string>> m_fileAnswers;
};

// Runs the event loop until done() holds or the time-out passes.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// Driving controls as a person does: real mouse and key events go to the control's
// widget (its centre, or a list row's point), so the message maps, the subclassing
// objects and the toolkit's own handling all run. Each returns false when the control
// cannot take the action (not a live window, hidden, disabled, no such row or key).

// A click on the control's centre: how = "click", "dblclick", "rclick", or only the left
// button's "press" or "release".
bool ClickControl(CWnd* control, const char* how = "click");
// A list row clicked with how = "click", "dblclick" or "rclick"; a combo box's entry
// chosen (how is then not used).
bool SelectListRow(CWnd* control, int row, const char* how = "click");
// A key on the window's focused control (or the control itself): "enter", "escape",
// "tab", "space", "delete", "backspace", "up", "down", "left", "right", a letter or digit,
// with "ctrl+", "shift+" or "alt+" before it.
bool PressKey(CWnd* window, const char* key);
// The member replacing an edit's text (selected whole, then typed or pasted over), or
// choosing the combo box entry with that text. The text is GBK.
bool SetControlText(CWnd* control, const char* gbk);
// The colours a static or edit paints with, as asked from its parent (or itself,
// reflected) right now; false when neither chose colours.
bool ControlColors(CWnd* control, COLORREF& text, COLORREF& back);
inline bool SelectListRow(CWnd* control, int row, const std::string& how) { return SelectListRow(control, row, how.c_str()); }
inline bool PressKey(CWnd* window, const std::string& key) { return PressKey(window, key.c_str()); }
inline bool SetControlText(CWnd* control, const std::string& gbk) { return SetControlText(control, gbk.c_str()); }

} // namespace platform
