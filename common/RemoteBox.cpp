// Message boxes that a remote datagram raises, once at a time per kind.
#include "RemoteBox.h"

#include <map>
#include <set>
#include <string>

#include "afxmsgbox.h"

namespace {

std::set<std::string>& OpenKinds()
{
    static std::set<std::string> kinds;
    return kinds;
}

std::map<std::string, int>& Dropped()
{
    static std::map<std::string, int> counts;
    return counts;
}

} // namespace

int MessageBoxOnce(const char* kind, HWND hWnd, LPCTSTR text, LPCTSTR caption, UINT type)
{
    if (!OpenKinds().insert(kind).second) {
        Dropped()[kind]++;
        return 0;
    }
    int answer = MessageBox(hWnd, text, caption, type);
    OpenKinds().erase(kind);
    return answer;
}

int DroppedBoxes(const char* kind)
{
    auto it = Dropped().find(kind);
    return it == Dropped().end() ? 0 : it->second;
}

void ResetRemoteBoxes()
{
    OpenKinds().clear();
    Dropped().clear();
}
