// The sign-in lists and the friend and group texts: the sign-in window's start, the local
// sign-in service's answer (member ID, password, the group list and the friend list) fed
// to its socket from this machine's port 81, then the two texts read as the workspace
// page reads them at its start (the friend table loaded, the group list parsed) and
// written back as the page saves them. The same two readers also take the texts the
// input gives them directly, so lists the sign-in would replace by its defaults are read
// too.
// A window kept for several inputs (VORNASIL_FUZZ_WINDOW_INPUTS; the sign-in answer
// leaves it open, waiting for the attributes) takes each further input's answer as it
// is, after the process-wide values are put back and the own address looked up again as
// the window's start looks it up.
// Input: the answer's payload, then a friend text, then a group list.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "FriendPanel.h"
#include "FriendTable.h"
#include "Globals.h"
#include "GroupList.h"
#include "LocalAddress.h"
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

void ReadTexts(const CString& ownId, const CString& friendText, const CString& groupText)
{
    FriendPanel friends;
    friendtable::LoadStatus status = friends.Load(friendText, ownId, false);
    CString saved = friends.RecordsText();
    if (status == friendtable::LoadStatus::Loaded || status == friendtable::LoadStatus::TooMany) {
        // What the page saves must load back whole.
        FriendEntry again[kFriendCount];
        if (friendtable::LoadFriendText("]]" + saved, ownId, again) == friendtable::LoadStatus::TooLong)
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

    // The session the kept window signs in; each input starts with an empty record.
    static MemberSession session;
    session.Adopt(OwnUserRecord());
    SetProgramFolder(fuzzsupport::Folder().c_str());
    fuzzsupport::KeptWindow<CLoginDlg>& kept = readers::KeptReader<CLoginDlg>();
    if (kept.Next(kept.get() && session.Link().IsOpen() && kept.get()->GetSafeHwnd())) {
        session = MemberSession();
        auto login = std::make_unique<CLoginDlg>(session);
        login->Create(CLoginDlg::IDD, nullptr);
        kept.Made(login.release());
    } else {
        // The one value of the record the window's start sets.
        CString ownAddress;
        LookUpLocalAddress(ownAddress);
        session.SetOwnAddress(ownAddress);
    }
    kept.Serve(data, size);
    if (kept.get()->GetSafeHwnd() && session.Link().IsOpen()) {
        const std::string answer = "go_to_system_now_ok_" + parts[0];
        platform::InjectDatagram(session.Link().Socket(), answer.data(), (int)answer.size(), OwnAddress().c_str(),
                                 CLoginDlg::kSignOnServicePort);
    }
    kept.End(); // with a window per input: destroyed, and its widgets let go
    ReadTexts(session.User().id, session.User().friendListText, session.User().groupList);
    ReadTexts(session.User().id, CString(parts[1]), CString(parts[2]));
    readers::ClearDesktopRecords();
    return 0;
}
