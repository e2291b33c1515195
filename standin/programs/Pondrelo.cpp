// Stand-in for Pondrelo, the notice program outside the system. The main client writes a
// notice's text into the block "Pondrelo" and starts the program when none runs from its
// program folder; while one runs, it only writes the block again. The stand-in shows the
// text to the member in a small window at the foot of the screen, takes each text written
// later (it empties the block as it takes one, so that the same text written twice is two
// notices), and closes when the member closes it or a while after the last text. Each text
// it shows is recorded to the trace:
//   {"event":"standin_program","program":"Pondrelo","source":"block:Pondrelo","text":...}
#include <cstring>

#include "ProgramStandin.h"
#include "afxctrl.h"
#include "afxdlg.h"
#include "afxres.h"
#include "afxshm.h"
#include "afxtrace.h"
#include "afxwnd.h"

namespace {

constexpr UINT kNoticeDialog = 100;
constexpr UINT kNoticeText = 1000;
constexpr UINT_PTR kLookTimer = 1;
// How often the window looks for a new text, and how long it stays after the last one.
constexpr UINT kLookMs = 200;
constexpr int kStayLooks = 50; // ten seconds
constexpr const char* kBlock = "Pondrelo";

const platform::DialogResource kNotice{
    kNoticeDialog, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "提示", 0, 0, 180, 62, "宋体", 9,
    {
        {platform::Ctl::Static, kNoticeText, "", 7, 9, 166, 24, SS_CENTER | WS_VISIBLE},
        {platform::Ctl::Button, IDOK, "确定", 65, 40, 50, 14,
         BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP},
    }};
AFX_RESOURCE(kNotice);

// Takes the text the main client wrote into the block and empties it; false when the
// block holds none.
bool TakeNotice(CString& text)
{
    HANDLE h = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, kBlock);
    if (!h)
        return false;
    char* view = (char*)MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    bool taken = false;
    if (view) {
        size_t n = strnlen(view, AFX_SHM_BLOCK_SIZE);
        taken = n > 0;
        if (taken) {
            text = CString(view, (int)n);
            view[0] = '\0';
        }
        UnmapViewOfFile(view);
    }
    CloseHandle(h);
    return taken;
}

class CNoticeDlg : public CDialog {
public:
    CNoticeDlg() : CDialog(kNoticeDialog) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CString text;
        TakeNotice(text);
        Show(text);
        // At the foot of the screen, right, as a notice stands clear of the work.
        CRect r;
        GetWindowRect(&r);
        SetWindowPos(nullptr, GetSystemMetrics(SM_CXSCREEN) - r.Width() - 16,
                     GetSystemMetrics(SM_CYSCREEN) - r.Height() - 48, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetTimer(kLookTimer, kLookMs, nullptr);
        return TRUE;
    }

    afx_msg void OnTimer(UINT_PTR)
    {
        CString text;
        if (TakeNotice(text))
            Show(text);
        else if (++m_quietLooks >= kStayLooks)
            EndDialog(IDOK);
    }

    DECLARE_MESSAGE_MAP()

private:
    void Show(const CString& text)
    {
        m_quietLooks = 0;
        SetDlgItemText(kNoticeText, text);
        platform::TraceEvent("standin_program", {{"program", "Pondrelo"},
                                                 {"source", CString("block:") + kBlock},
                                                 {"found", "yes"},
                                                 {"text", text}});
    }

    int m_quietLooks = 0;
};

BEGIN_MESSAGE_MAP(CNoticeDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

} // namespace

class CPondreloStandinApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        CNoticeDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CPondreloStandinApp theApp;
