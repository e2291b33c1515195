// Message boxes that a remote datagram raises, once at a time per kind.
#include "RemoteBox.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "afxmsgbox.h"
#include "afxwnd.h"

namespace {

std::set<std::string>& OpenKinds()
{
    static std::set<std::string> kinds;
    return kinds;
}

struct QueuedBox {
    std::weak_ptr<void> owner;
    HWND hWnd = nullptr;
    CString text, caption;
    UINT type = 0;
    std::function<void(int)> answered;
};

std::map<std::string, std::deque<QueuedBox>>& Queues()
{
    static std::map<std::string, std::deque<QueuedBox>> queues;
    return queues;
}

// Shows one box and hands its answer on, both only while its owner lives.
void ShowQueued(const QueuedBox& box)
{
    if (box.owner.expired())
        return;
    int answer = MessageBox(box.hWnd, box.text, box.caption, box.type);
    if (!box.owner.expired() && box.answered)
        box.answered(answer);
}

} // namespace

int MessageBoxOnce(const char* kind, HWND hWnd, LPCTSTR text, LPCTSTR caption, UINT type)
{
    if (!OpenKinds().insert(kind).second)
        return 0;
    int answer = MessageBox(hWnd, text, caption, type);
    OpenKinds().erase(kind);
    return answer;
}

void MessageBoxQueued(const char* kind, CWnd* owner, const CString& text, const CString& caption, UINT type,
                      std::function<void(int)> answered)
{
    if (!owner)
        return;
    QueuedBox box{owner->LifeToken(), owner->m_hWnd, text, caption, type, std::move(answered)};
    if (!OpenKinds().insert(kind).second) {
        std::deque<QueuedBox>& queue = Queues()[kind];
        if ((int)queue.size() < kQueuedBoxesPerKind)
            queue.push_back(std::move(box));
        return;
    }
    // The box that opened the kind shows the ones that came meanwhile, in their order.
    ShowQueued(box);
    for (;;) {
        auto it = Queues().find(kind);
        if (it == Queues().end() || it->second.empty())
            break;
        QueuedBox next = std::move(it->second.front());
        it->second.pop_front();
        ShowQueued(next);
    }
    Queues().erase(kind);
    OpenKinds().erase(kind);
}

void ResetRemoteBoxes()
{
    OpenKinds().clear();
    Queues().clear();
}
