// The chat window's start: ip.ini (the launch record the main client writes: slot, hub,
// own and peer names, IDs and servers, mode and the trade fields), setup.ini's send key
// at byte 40, and the conversation's transcript the record names, all read by the
// window's own start-up. Each input with a window of its own (the default) starts the
// window whole and destroys it; a window kept for several inputs
// (VORNASIL_FUZZ_WINDOW_INPUTS) reads each further input with the start's own reading
// members in the start's order (send key, launch record, title, transcript, the display
// lines, the registration with the hub), after putting back what they set as a new
// window has it: the launch fields and the controls they fill, the trade values, the
// transcript (its file let go), the display entries and lines, the history.
// Input: ip.ini, setup.ini, the transcript (a part's sender byte 3: no such file).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ChatText.h"
#include "ChatTranscript.h"
#include "CommandDatagram.h"
#include "TalkDlg.h"
#include "readers_support.h"

#include "ProgramFolder.h"

namespace {

// The controls the launch record's reading sets (the peer's ID and name, the transfer
// panel's texts, the amount's edit enabled, the transfer button's caption), as a window
// started without a launch record shows them. Taken once, with a window of its own, before
// any input's files are written.
const readers::ShownControls& StartShown()
{
    static const readers::ShownControls shown = [] {
        fuzzsupport::ClearFolder();
        SetProgramFolder(fuzzsupport::Folder().c_str());
        readers::ShownControls taken;
        auto dlg = std::make_unique<CTalkDlg>();
        if (!dlg->Create(CTalkDlg::IDD, nullptr))
            std::abort(); // nothing to put back to: no input would start clean
        platform::FlushEvents();
        for (int id : {IDC_PEER_ID, IDC_PEER_NAME, IDC_TRANSFER, IDC_CONFIRM, IDC_DIRECTION, IDC_BALANCE, IDC_PRICE,
                       IDC_AMOUNT}) {
            CWnd* control = dlg->GetDlgItem(id);
            if (!control)
                std::abort();
            readers::ShownControl c{id, CString(), control->IsWindowEnabled()};
            control->GetWindowText(c.text);
            taken.push_back(c);
        }
        dlg->DestroyWindow();
        dlg.reset();
        platform::FlushEvents();
        readers::ClearDesktopRecords();
        return taken;
    }();
    return shown;
}

// What the start's readers set, as a new window has it.
void PutBack(CTalkDlg& dlg)
{
    readers::PutBack(dlg, StartShown());
    for (CString* field : {&dlg.m_strSlot, &dlg.m_strHubAddress, &dlg.m_strMyName, &dlg.m_strMyId, &dlg.m_strMyServer,
                           &dlg.m_strPeerId, &dlg.m_strPeerName, &dlg.m_strPeerServer, &dlg.m_strMode,
                           &dlg.m_strTradeRef, &dlg.m_strTradeField3, &dlg.m_strGoods, &dlg.m_strTranscriptPath,
                           &dlg.m_strTranscript, &dlg.m_strHistory})
        field->Empty();
    dlg.m_nBalance = 0;
    dlg.m_nPrice = 0;
    dlg.m_nAmount = 0;
    dlg.m_bCtrlEnter = 0;
    dlg.m_display.clear();
    for (CColorStatic& line : dlg.m_lines)
        if (line.GetSafeHwnd())
            line.SetWindowText("");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    if (fuzzsupport::WindowInputs() > 1)
        StartShown();
    // The folder as a new window finds it: empty but for this input's files. A window
    // kept from the last input has made or opened only its transcript (held without
    // sharing: let go first) besides them, and the last input wrote only those files.
    static std::string written; // the transcript the last input wrote
    CTalkDlg* kept = readers::KeptReader<CTalkDlg>().get();
    if (kept && kept->GetSafeHwnd()) {
        kept->m_transcriptFile.Close();
        for (const std::string& name : {std::string("ip.ini"), std::string("setup.ini"), written})
            if (!name.empty())
                readers::PutFile(name, "", true);
        std::error_code ec;
        if (!kept->m_strTranscriptPath.IsEmpty()) {
            std::filesystem::remove(kept->m_strTranscriptPath.str(), ec);
            std::filesystem::remove(kept->m_strTranscriptPath.str() + ".new", ec);
        }
    } else {
        fuzzsupport::ClearFolder();
    }
    written.clear();
    SetProgramFolder(fuzzsupport::Folder().c_str());
    std::vector<std::string> parts = readers::Parts(data, size, 3);
    std::vector<bool> absent = readers::Absent(data, size, 3);
    if (!absent[0])
        readers::PutFile("ip.ini", parts[0], false);
    if (!absent[1])
        readers::PutFile("setup.ini", parts[1], false);
    // The transcript goes where the record's fourth and sixth fields name it, when they
    // are IDs that can name a file of the folder.
    CString rest(parts[0].substr(0, parts[0].find('\0')));
    CString ids[6];
    for (CString& field : ids)
        field = TakeField(rest, kRecordMark);
    if (!absent[2] && IsPlainMemberId(ids[3]) && IsPlainMemberId(ids[5])) {
        written = (ids[3] + "_" + ids[5] + ".txt").str();
        readers::PutFile(written, parts[2], false);
    }

    readers::RunKeptWindow<CTalkDlg>(
        data, size, [](CTalkDlg& dlg) { return !dlg.m_bClosed; },
        [](CTalkDlg& dlg) {
            PutBack(dlg);
            dlg.ReadSendKey();
            dlg.ReadTalkLaunchFile();
            dlg.SetWindowText(dlg.m_strPeerName);
            dlg.LoadTranscript();
            dlg.ShowChatLines();
            dlg.RegisterWithHub();
        });
    return 0;
}
