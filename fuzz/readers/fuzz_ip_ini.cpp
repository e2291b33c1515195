// The chat window's start: ip.ini (the launch record the main client writes: slot, hub,
// own and peer names, IDs and servers, mode and the trade fields), setup.ini's send key
// at byte 40, and the conversation's transcript the record names, all read by the
// window's own start-up; the window is then closed and destroyed.
// Input: ip.ini, setup.ini, the transcript (a part's sender byte 3: no such file).
#include <cstdint>
#include <cstdlib>

#include "ChatText.h"
#include "ChatTranscript.h"
#include "CommandDatagram.h"
#include "TalkDlg.h"
#include "readers_support.h"

extern CString g_strProgramFolder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    fuzzsupport::ClearFolder();
    g_strProgramFolder = fuzzsupport::Folder().c_str();
    std::vector<std::string> parts = readers::Parts(data, size, 3);
    std::vector<bool> absent = readers::Absent(data, size, 3);
    if (!absent[0])
        fuzzsupport::WriteFile("ip.ini", parts[0]);
    if (!absent[1])
        fuzzsupport::WriteFile("setup.ini", parts[1]);
    // The transcript goes where the record's fourth and sixth fields name it, when they
    // are IDs that can name a file of the folder.
    CString rest(parts[0].substr(0, parts[0].find('\0')));
    CString ids[6];
    for (CString& field : ids)
        field = TakeField(rest, kRecordMark);
    if (!absent[2] && IsPlainMemberId(ids[3]) && IsPlainMemberId(ids[5]))
        fuzzsupport::WriteFile((ids[3] + "_" + ids[5] + ".txt").str(), parts[2]);

    readers::RunWindow<CTalkDlg>();
    return 0;
}
