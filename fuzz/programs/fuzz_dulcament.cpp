// The Dulcament card publisher's receive dispatch (the publishers' shared window,
// CCardPublisherDlg): the window opened on the member's card slots in ps_data.ini, its
// request for a slot sent, then the hub's hand-over (a card ID and category key) and
// anything else from the hub, the server's address, the own machine's other ports and
// strangers; a hand-over fills the form for the card named.
#include "DulcamentDlg.h"
#include "program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    if (programfuzz::Starts<CDulcamentDlg>()) {
        programfuzz::FreshInput();
        fuzzsupport::WriteFile("ps_data.ini", "]]]]]]]]]]团队成员——我是张三]]100001-0]]答疑]]0]]我的名片]]" + std::string(20, ']')
                                                  + "\r\n");
    }
    programfuzz::Run<CDulcamentDlg>(data, size, 80);
    return 0;
}
