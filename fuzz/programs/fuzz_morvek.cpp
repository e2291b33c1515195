// The flash player's receive dispatch: the window started from its launch record in
// set_att.ini (the hub this machine's, as the main client writes it), then datagrams
// from the content server's address at UDP 84 (file lists, blocks), the hub (the
// registration's answer, comments) and strangers, with a tick after each. The flash
// control is the layer's stand-in. The input's first byte chooses the layout (start or
// full), whether the player has shown itself before the datagrams (its twenty ticks),
// and whether the first movie is kept from an earlier run.
#include "Download.h"
#include "MorvekDlg.h"
#include "MorvekFiles.h"
#include "program_fuzz.h"

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr int kShowTicks = 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    const unsigned variant = programfuzz::Variant(data, size);
    const bool shown = variant & 2;
    if (programfuzz::Starts<CMorvekDlg>()) {
        programfuzz::FreshInput();
        std::string launch = std::string("3]]") + fuzzsupport::kOwnAddress + "]]张三]]10001]]10001]]张三]]server]]"
                             + (variant & 1 ? "full" : "start") + "]]";
        if (variant & 4) {
            // The player's own area: the version it has and the first movie kept.
            launch.resize(120, '0');
            launch += "1.0]]" + std::string(20, '0') + "1000000000";
            fuzzsupport::WriteFile("a.swf", "FWS\x06");
        }
        fuzzsupport::WriteFile(kLaunchFileName, launch);
    }
    programfuzz::Run<CMorvekDlg>(
        data, size, kContentServerPort,
        [shown](CMorvekDlg& dlg) {
            for (int i = 0; shown && i < kShowTicks; i++)
                programfuzz::Tick(dlg, kTimerId);
        },
        [](CMorvekDlg& dlg) { programfuzz::Tick(dlg, kTimerId); });
    return 0;
}
