// The in-process test desktop.
#include "testdesktop.h"

#include "afxloop.h"

namespace platform {

namespace {
TestDesktop* g_active = nullptr;
}

TestDesktop::TestDesktop()
{
    EnsureApplication();
    g_active = this;
}

TestDesktop::~TestDesktop()
{
    if (g_active == this)
        g_active = nullptr;
}

TestDesktop* TestDesktop::Active()
{
    return g_active;
}

int TestDesktop::NextAnswer(const MessageBoxRecord& box)
{
    if (onMessageBox) {
        int a = onMessageBox(box);
        if (a != 0)
            return a;
    }
    if (!m_answers.empty()) {
        int a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    switch (box.style & 0xF) {
    case 4: // MB_YESNO
    case 3: // MB_YESNOCANCEL
        return 6; // IDYES
    default:
        return 1; // IDOK
    }
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    return PumpUntil(done, timeoutMs);
}

} // namespace platform
