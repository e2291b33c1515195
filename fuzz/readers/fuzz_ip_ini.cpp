// The chat window's start: ip.ini (the launch record the main client writes: slot, hub, own and
// peer names, IDs and servers, mode and the trade fields), setup.ini's send key at byte 40, and the
// conversation's transcript the record names, all read by the window's own start-up. Every input
// has a window of its own, whatever VORNASIL_FUZZ_WINDOW_INPUTS says: what the window's start sets
// is its own, and nothing outside it puts that back.
// Input: ip.ini, setup.ini, the transcript (a part's sender byte 3: no such file).
#include <cstdint>
#include <string>

#include "ChatText.h"
#include "ChatTranscript.h"
#include "TalkDlg.h"
#include "TalkLaunchRecord.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    // The folder as a new window finds it: empty but for this input's files (the window of
    // the last input, which may hold its transcript, let go first).
    readers::KeptReader<CTalkDlg>().Drop();
    fuzzsupport::ClearFolder();
    SetProgramFolder(fuzzsupport::Folder().c_str());
    std::vector<std::string> parts = readers::Parts(data, size, 3);
    std::vector<bool> absent = readers::Absent(data, size, 3);
    if (!absent[0])
        readers::PutFile("ip.ini", parts[0], false);
    if (!absent[1])
        readers::PutFile("setup.ini", parts[1], false);
    // The transcript goes where the record's own and peer's IDs name it, when they are IDs
    // that can name a file of the folder.
    const TalkLaunchRecord record = ParseTalkLaunchRecord(CString(parts[0].substr(0, parts[0].find('\0'))));
    if (!absent[2] && IsPlainMemberId(record.myId) && IsPlainMemberId(record.peerId))
        readers::PutFile((record.myId + "_" + record.peerId + ".txt").str(), parts[2], false);

    readers::RunWindowEach<CTalkDlg>(data, size);
    return 0;
}
