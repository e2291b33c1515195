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

} // namespace platform
