/*
 * Start-up and dialog helpers shared by the dialog programs. A program first starts sockets,
 * control containers and its program folder; a dialog then sizes its client area, adds an About
 * item and icons, answers that item's system command, limits its edits, and can describe its About
 * box as a resource.
 */
#include "DialogProgram.h"

#include "ProgramFolder.h"
#include "afxctrl.h"
#include "afxfile.h"
#include "afxmenu.h"
#include "afxmsgbox.h"
#include "afxsock.h"

BOOL StartDialogProgram(UINT socketsFailed)
{
    // When sockets cannot start, the string resource socketsFailed is shown and nothing else
    // starts; the caller should end on FALSE.
    if (!AfxSocketInit()) {
        CString text;
        text.LoadString(socketsFailed);
        AfxMessageBox(text);
        return FALSE;
    }
    StartDialogProgramWithoutSockets();
    return TRUE;
}

void StartDialogProgramWithoutSockets()
{
    AfxEnableControlContainer();
    SetProgramFolder(AfxGetProgramFolder());
}

void SetClientSize(CWnd& wnd, int cx, int cy)
{
    CRect window, client;
    wnd.GetWindowRect(&window);
    wnd.GetClientRect(&client);
    // Border size is window size minus client size: a 300×200 window with a 284×162 client and
    // cx=400, cy=300 becomes 416×338.
    wnd.SetWindowPos(nullptr, 0, 0, window.Width() - client.Width() + cx, window.Height() - client.Height() + cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AddAboutItemAndIcon(CWnd& wnd, UINT aboutText, HICON icon)
{
    CMenu* pSysMenu = wnd.GetSystemMenu(FALSE);
    if (pSysMenu) {
        CString strAboutMenu;
        strAboutMenu.LoadString(aboutText);
        // An empty or missing string leaves the menu unchanged, but the icons below are still set.
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }
    wnd.SetIcon(icon, TRUE);
    wnd.SetIcon(icon, FALSE);
}

bool ShowAboutBoxFor(UINT nID, UINT aboutBox)
{
    // The system uses the low four bits of a system-menu command, so they are masked off before
    // the ID is compared.
    if ((nID & 0xFFF0) != IDM_ABOUTBOX)
        return false;
    CDialog dlgAbout(aboutBox);
    dlgAbout.DoModal();
    return true;
}

void LimitEditTexts(CWnd& wnd, std::initializer_list<EditTextLimit> limits)
{
    for (const EditTextLimit& limit : limits)
        if (CEdit* edit = static_cast<CEdit*>(wnd.GetDlgItem(limit.id)))
            edit->SetLimitText(limit.bytes);
}

platform::DialogResource AboutBoxResource(UINT dialogId, UINT versionId, UINT iconId, const char* caption,
                                          const char* version)
{
    using platform::Ctl;
    constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
    return {dialogId,
            DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
            caption,
            0,
            0,
            235,
            55,
            "宋体",
            9,
            {
                {Ctl::Static, IDC_STATIC, "", 11, 17, 20, 20, SS_ICON | WS_VISIBLE, iconId},
                {Ctl::Static, (int)versionId, version, 40, 10, 119, 8, kText},
                {Ctl::Static, IDC_STATIC, "版权所有 (C) 2026", 40, 25, 119, 8, kText},
                {Ctl::Button, IDOK, "确定", 178, 7, 50, 14, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON | WS_VISIBLE},
            }};
}
