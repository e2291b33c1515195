// The test desktop: what in-process tests use to see and answer what the programs show
// to the member. While a test desktop is active, message boxes are answered from its
// script instead of waiting for a person, and program starts, web addresses and sounds
// are recorded instead of being carried out.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "afxtypes.h"

class CWnd;

namespace platform {

struct MessageBoxRecord {
    std::string caption; // UTF-8
    std::string text;    // UTF-8
    UINT style = 0;
    int answer = 0;
};

struct LaunchRecord {
    std::string program; // the program file name as the caller gave it
    std::string folder;
};

class TestDesktop {
public:
    // Activates the test desktop for the life of this object and clears its records.
    TestDesktop();
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    static TestDesktop* Active();

    // Answers for the next message boxes, in order (IDOK, IDYES, ...). With none left,
    // a box gets its default: the first button.
    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    // Called while a box is open (it is already recorded); may act on the program,
    // then returns the answer, or 0 to take the queued or default one.
    std::function<int(const MessageBoxRecord&)> onMessageBox;

    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<LaunchRecord> launches;
    std::vector<std::string> webAddresses;
    std::vector<std::string> sounds;

    // Used by the layer.
    int NextAnswer(const MessageBoxRecord& box);

private:
    std::deque<int> m_answers;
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
