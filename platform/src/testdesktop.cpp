// The in-process test desktop.
#include "testdesktop.h"

#include <algorithm>

#include "afxloop.h"

namespace platform {

namespace {

// The live desktops, innermost last.
std::vector<TestDesktop*>& Desktops()
{
    // Made on first use; the constructors append to it, the destructor removes from it, and Active
    // and SysColor read it, innermost last.
    static std::vector<TestDesktop*> desktops;
    return desktops;
}

} // namespace

TestDesktop::TestDesktop()
{
    EnsureApplication();
    Desktops().push_back(this);
}

TestDesktop::TestDesktop(bool member, int boxMs) : TestDesktop()
{
    memberMode = member;
    memberBoxMs = boxMs;
}

TestDesktop::~TestDesktop()
{
    // Desktops usually go innermost first, but one that goes early must not take another
    // with it.
    auto& all = Desktops();
    // Erase-remove takes out only this desktop's own entry and keeps the others in their order,
    // wherever this one sat.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

TestDesktop* TestDesktop::Active()
{
    return Desktops().empty() ? nullptr : Desktops().back();
}

// The callback answers first, and a 0 from it means no answer. Then queued answers are used,
// oldest first. Otherwise the first button is chosen (IDYES for the yes/no kinds, IDOK for any
// other) and false is returned, meaning the test supplied nothing.
bool TestDesktop::TakeAnswer(const MessageBoxRecord& box, int& answer)
{
    if (onMessageBox) {
        answer = onMessageBox(box);
        if (answer != 0)
            return true;
    }
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
        return true;
    }
    // The first button.
    UINT kind = box.style & MB_TYPEMASK;
    answer = kind == MB_YESNO || kind == MB_YESNOCANCEL ? IDYES : IDOK;
    return false;
}

bool TestDesktop::TakeFileAnswer(bool& chosen, std::string& gbkPath)
{
    if (m_fileAnswers.empty())
        return false;
    chosen = m_fileAnswers.front().first;
    gbkPath = m_fileAnswers.front().second;
    m_fileAnswers.pop_front();
    return true;
}

void TestDesktop::ReportUnexpected(const std::string& what)
{
    unexpected.push_back(what);
    if (onUnexpected)
        onUnexpected(what);
}

// Searched from the innermost desktop outwards, so an inner desktop's colour for an index hides an
// outer one's.
bool TestDesktop::SysColor(int nIndex, COLORREF& color)
{
    const auto& all = Desktops();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        auto found = (*it)->sysColors.find(nIndex);
        if (found != (*it)->sysColors.end()) {
            color = found->second;
            return true;
        }
    }
    return false;
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    return PumpUntil(done, timeoutMs);
}

} // namespace platform
