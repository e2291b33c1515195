// The sign-in lists and the friend and group texts: the sign-in window's start, the local
// sign-in service's answer (member ID, password, the group list and the friend list) fed
// to its socket from this machine's port 81, then the two texts read as the workspace
// page reads them at its start (the friend table loaded, the group list parsed) and
// written back as the page saves them. The same two readers also take the texts the
// input gives them directly, so lists the sign-in would replace by its defaults are read
// too.
// Input: the answer's payload, then a friend text, then a group list.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "FriendTable.h"
#include "Globals.h"
#include "GroupList.h"
#include "LoginDlg.h"
#include "OwnUser.h"
#include "readers_support.h"

namespace {

// This process's own machine address: the sign-in window holds UDP 83 on it, and two
// fuzz programs side by side must not take each other's port.
const std::string& OwnAddress()
{
    static const std::string address = [] {
        std::random_device r;
        return "127.77." + std::to_string(1 + r() % 250) + "." + std::to_string(10 + r() % 240);
    }();
    return address;
}

void ReadTexts(const CString& friendText, const CString& groupText)
{
    friendtable::LoadStatus status = friendtable::LoadFriendText(friendText, g_ownUser.id, g_friends);
    CString saved = friendtable::FormatFriendRecords(g_friends);
    if (status == friendtable::LoadStatus::Loaded || status == friendtable::LoadStatus::TooMany) {
        // What the page saves must load back whole.
        FriendEntry again[kFriendCount];
        if (friendtable::LoadFriendText("]]" + saved, g_ownUser.id, again) == friendtable::LoadStatus::TooLong)
            std::abort();
    }
    std::vector<GroupEntry> groups = ParseGroupList(groupText);
    CString text = GroupListText(groups);
    if (ParseGroupList(text).size() != groups.size())
        std::abort();
    if (!groups.empty()) {
        FindGroupByKey(groups, groups.back().Key());
        GroupListWith(text, groups.front().Key(), '2');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = false;
    if (!started) {
        fuzzsupport::Start();
        SetEnvironmentVariable("VORNASIL_ADDRESS", OwnAddress().c_str());
        started = true;
    }
    std::vector<std::string> parts = readers::Parts(data, size, 3);

    ResetClientState();
    g_strProgramFolder = fuzzsupport::Folder().c_str();
    {
        CLoginDlg login;
        if (login.Create(CLoginDlg::IDD, nullptr) && g_pSocket) {
            const std::string answer = "go_to_system_now_ok_" + parts[0];
            platform::InjectDatagram(g_pSocket, answer.data(), (int)answer.size(), OwnAddress().c_str(),
                                     CLoginDlg::kSignOnServicePort);
        }
        if (login.m_hWnd)
            login.DestroyWindow();
    }
    platform::FlushEvents(); // the window's widgets go when the event loop runs
    ReadTexts(g_ownUser.friendListText, g_ownUser.groupList);
    ReadTexts(CString(parts[1]), CString(parts[2]));
    ResetClientState();
    readers::ClearDesktopRecords();
    return 0;
}
