// The profile window's receive dispatch: the window opened on Selvonyra.ini (the hub
// this machine's), then the hub's save confirmations and anything else from the hub, the
// server's address, the own machine's other ports and strangers.
#include "SelvonyraDlg.h"
#include "program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    if (programfuzz::Starts<CSelvonyraDlg>()) {
        programfuzz::FreshInput();
        fuzzsupport::WriteFile(kLaunchFileName, std::string("100001]]张三丰]]西湖龙井茶行]]0571-8765432]]杭州西湖路1号]]"
                                                            "zs@cha.example]]www.cha.example]]remark]]杭州]]")
                                                    + fuzzsupport::kOwnAddress + "]]");
    }
    programfuzz::Run<CSelvonyraDlg>(data, size, 80);
    return 0;
}
