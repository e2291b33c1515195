// The new-message notifier's reading of its block "Pondrelo", without its window: the
// notice's program, host and text. Whatever the block names, the sound program the notice
// starts is one of its own two; a text without "(sd:" is no notice.
// Input: the block's bytes (as fuzz_handover_pondrelolw's; fuzz_pondrelolw's first datagram).
#include <cstdint>

#include "CommandDatagram.h"
#include "PondreloDlg.h"
#include "parse_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text = parsefuzz::BlockText(data, size);
    NoticeRecord notice;
    const bool read = ParseNoticeRecord(text, notice);
    parsefuzz::Require(read == (text.Find("(sd:") >= 0));
    if (!read) {
        parsefuzz::Require(notice.program.IsEmpty() && notice.host.IsEmpty() && notice.text.IsEmpty());
        return 0;
    }
    parsefuzz::Require(notice.program.Find(")") < 0 && notice.host.Find(kItemMark) < 0);
    const CString sound = NoticeSoundProgram(notice.program);
    parsefuzz::Require(sound == "playzub.exe" || sound == "playjvx.exe");
    return 0;
}
