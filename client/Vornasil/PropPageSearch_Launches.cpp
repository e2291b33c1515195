// The programs the page starts by itself: the system menu of button 1179 (news channel,
// help page, profile, settings, exit), the find program, the day's account statement,
// any program of the program folder its features ask for and the outside notice. The
// profile and settings programs and the exit are the main window's; the page asks its
// host for them.
#include "PropPageSearch.h"

#include "Globals.h"
#include "OwnUser.h"
#include "ServerLink.h"
#include "afxfile.h"
#include "afxmenu.h"
#include "afxmsgbox.h"
#include "afxprocscan.h"
#include "afxshell.h"

namespace {

// The notice program outside the system.
constexpr const char* kNoticeProgram = "Pondrelo.exe";

} // namespace

void CPropPageSearch::StartProgram(const CString& fileName)
{
    ShellExecute(m_hWnd, "open", ProgramFolder() + fileName, nullptr, nullptr, SW_SHOWNORMAL);
}

void CPropPageSearch::ShowOutsideNotice(const CString& text)
{
    // Notices can be raised from outside as fast as datagrams come: a window for each
    // would bury the desktop. The notice program never reports, so whether one is open
    // is whether one runs from the program folder.
    bool open = !platform::ProcessesRunningProgram((LPCTSTR)(ProgramFolder() + kNoticeProgram)).empty();
    std::weak_ptr<void> alive = LifeToken();
    WriteHandOverMapping("Pondrelo", text, 'w');
    if (open || alive.expired())
        return;
    StartProgram(kNoticeProgram);
}

void CPropPageSearch::OnButtonSystemMenu()
{
    // The button stored where the mouse was released over it.
    CMenu menu;
    if (!menu.LoadMenu(IDR_MENU_SYSTEM))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, m_nPopupX, m_nPopupY, this);
}

void CPropPageSearch::OnMenuNews()
{
    StartNewsChannel();
}

void CPropPageSearch::OnMenuHelpPage()
{
    OpenHelpPage();
}

void CPropPageSearch::OnMenuAccount()
{
    OpenProfileUpdate();
}

void CPropPageSearch::OnMenuSettings()
{
    OpenSettingsProgram();
}

void CPropPageSearch::OnMenuExit()
{
    ExitFromPage();
}

void CPropPageSearch::StartNewsChannel()
{
    if (m_pHost)
        m_pHost->OpenMorvek(Member().id, Member().name, Member().homeServer, "start");
}

void CPropPageSearch::OpenHelpPage()
{
    OpenWebPage(ServicePage("/zub_help"));
}

void CPropPageSearch::OpenWebPage(const CString& address)
{
    if (address.IsEmpty() || (INT_PTR)ShellExecute(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL) <= 32)
        MessageBox(m_hWnd, "WEB浏览器打开错误！", "错误提示", MB_OK | MB_ICONINFORMATION);
}

void CPropPageSearch::OpenProfileUpdate()
{
    if (m_pHost)
        m_pHost->OpenSelvonyra();
}

void CPropPageSearch::OpenSettingsProgram()
{
    if (m_pHost)
        m_pHost->OpenHoskandel();
}

void CPropPageSearch::ExitFromPage()
{
    if (m_pHost)
        m_pHost->ExitWithoutPrompt();
}

void CPropPageSearch::OpenFind()
{
    StartProgram("find.exe");
}

void CPropPageSearch::OpenOsterbalk()
{
    // The statement program reads the member's ID between the slashes of a file made
    // anew, so a longer file of an earlier member leaves nothing behind.
    const CString path = ProgramFolder() + "osterbalk.ini";
    const CString record = "/" + Member().id + "/";
    CFile file;
    bool written = false;
    if (file.Open(path, CFile::modeCreate | CFile::modeWrite)) {
        file.Write((LPCTSTR)record, (UINT)record.GetLength());
        written = file.GetPosition() == (DWORD)record.GetLength();
        file.Close();
    }
    if (!written) {
        MessageBox(m_hWnd, "文件初始化文件无法读取！", "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    StartProgram("Osterbalk.exe");
}
