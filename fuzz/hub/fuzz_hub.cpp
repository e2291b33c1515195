// The main client's hub with its member signed in: the main window is created afresh for
// each input, as the program creates it after the sign-in, and each datagram of the input
// reaches the hub's socket (UDP 80) through the real receive path, so the hub's sender
// checks, its own codes, its handlers and the workspace page's dispatch all run. After each
// datagram the hub's and the page's timers tick as many times as the input says. The
// window is destroyed at the end of the input (for long runs, after the inputs it serves
// in a row: fuzzsupport::WindowInputs, and the start below runs for each new window).
//
// Each input starts from the program's start: a new member session, the program folder
// emptied and its files written again, the local settings read as the program reads them,
// and the member's record filled as the sign-in window fills it from the sign-in service's
// and the server's answers.
//
// Senders: the server from port 80 or 83 (bit 0 of the datagram's choice: the hub hears
// the server's stores and announcements on 80, its queries and relays on 83), the hub's
// own port, a stranger, and a child program of this machine on a port of its own.
#include <cstdint>
#include <memory>

#include "CardSlotStore.h"
#include "Globals.h"
#include "OwnUser.h"
#include "VornasilDlg.h"
#include "hub_fuzz.h"

namespace {

constexpr const char* kOwnAddress = "127.77.1.1";
constexpr UINT kChildPort = 4321;

// A card of the member's own in slot n.
CString OwnCardLine(int n, const char* subject)
{
    CardSlot c;
    c.psID.Format("000123-%d", n);
    c.subject = subject;
    c.content = "内容";
    c.attributes = kEmptySlotAttributes;
    AccessSlotAttribute(c, "price", SlotAccess::Write, "5");
    return FormatCardSlotLine(c);
}

// The program folder as the member's machine holds it at start.
void WriteProgramFolder()
{
    hubfuzz::WriteFile("hoskandel.ini", "11000000000000000000");
    hubfuzz::WriteFile("my_data.ini", std::string("王五]]电话]]地址]]邮件]]网址]]公司]]000123]]f8]]home.host]]城市]]自己]]")
                                          + kOwnAddress + "]]公开]]f14]]/1/]]");
    hubfuzz::WriteFile("ps_data.ini", (OwnCardLine(3, "卖手机") + OwnCardLine(4, "卖电脑")).str());
    hubfuzz::WriteFile("setup.ini", std::string(100, '0'));
    hubfuzz::WriteFile("set_att.ini", std::string(200, '0'));
}

// The member as the sign-in leaves him: the service's lists and the server's attributes
// (account open, star level 4, the dining category's publish right).
MemberSession SignIn()
{
    MemberSession session;
    SetProgramFolder(hubfuzz::Folder().c_str());
    session.ReadLocalSettings(ProgramFolder());
    session.SetOwnAddress(kOwnAddress);
    session.TakeSignOnLists("pw9", "]]群组甲0000012]群组乙0007772]]",
                            "]]000002]管理员]h]朋友]]]000003]李四]h]同事]好友]]000004]张三]h]朋友]]]", "群组甲000001",
                            false);
    session.TakeAccount("000123", 1500, "PlImb群组000003");
    std::string attributes(50, '0');
    attributes[10] = 'c';
    attributes[35] = '1';
    attributes[38] = '4';
    session.StoreAttributes(attributes.c_str());
    return session;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    hubfuzz::Start(kOwnAddress, "hub");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hubfuzz::Start(kOwnAddress, "hub");
    static fuzzsupport::KeptWindow<CVornasilDlg> kept;
    CVornasilDlg* dlg = &hubfuzz::WindowFor(
        kept, kept.get() && kept.get()->Session().Link().IsOpen() && kept.get()->m_hWnd, data, size,
        [] {
            WriteProgramFolder();
            return std::make_unique<CVornasilDlg>(SignIn());
        },
        [](CVornasilDlg& made) {
            made.KillTimer(1);
            made.Page().KillTimer(1);
        });
    for (const fuzzsupport::Datagram& d : fuzzsupport::Split(data, size)) {
        // An exit the input caused has released the socket: the rest is not heard.
        if (!dlg->Session().Link().IsOpen() || !dlg->m_hWnd)
            break;
        hubfuzz::Feed(dlg->Session().Link().Socket(), d, d.choice & 1 ? 83 : 80, kChildPort);
        for (int i = hubfuzz::TicksOf(d); i > 0 && dlg->m_hWnd; i--) {
            dlg->SendMessage(WM_TIMER, 1, 0);
            if (dlg->Page().m_hWnd)
                dlg->Page().SendMessage(WM_TIMER, 1, 0);
        }
    }
    kept.End();
    hubfuzz::EndInput();
    return 0;
}
