// A program for the desktop tests that opens a window the member did not ask for, in one
// of the ways the programs do: DESKTOP_UNASKED_WAY names the way. Its window shows at start
// (hidden or minimised first where the way says so) and at the third tick of its timer it
// is shown, restored, maximised, made topmost and moved, or a box or a file dialog opens
// over it, as a timer or a datagram would have it. "captions" opens short boxes under
// captions of several kinds, one after the other, for a person to see their title bars.
// "oneturn" waits until the file DESKTOP_UNASKED_GO names is there, then minimises, hides,
// shows and restores its window in one turn, as the new-message notifier does, moves it
// and makes it topmost, and then writes that file's name with ".done" after it.
#include <cstring>

#include "afxdlg.h"
#include "afxdlgs.h"
#include "afxenv.h"
#include "afxfile.h"
#include "afxmsgbox.h"
#include "afxres.h"

#define IDD_UNASKED 100
#define kTimer 1

AFX_RESOURCE(platform::DialogResource{IDD_UNASKED, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                      "不请自来", 0, 0, 160, 60, "宋体", 9, {}});

namespace {

char g_way[32] = {};
char g_go[1024] = {};

bool Is(const char* way)
{
    return std::strcmp(g_way, way) == 0;
}

} // namespace

class CUnaskedDlg : public CDialog {
public:
    CUnaskedDlg() : CDialog(IDD_UNASKED) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (Is("restore"))
            ShowWindow(SW_SHOWMINNOACTIVE);
        else if (Is("show") || Is("maximize") || Is("topmost"))
            ShowWindow(SW_HIDE);
        SetTimer(kTimer, 70);
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == kTimer && Is("oneturn")) {
            CFile go;
            if (!go.Open(g_go, CFile::modeRead))
                return;
            go.Close();
            KillTimer(kTimer);
            ShowWindow(SW_MINIMIZE);
            ShowWindow(SW_HIDE);
            ShowWindow(SW_SHOW);
            ShowWindow(SW_RESTORE);
            SetWindowPos(nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            SetWindowPos((const CWnd*)HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            CFile done;
            done.Open(CString(g_go) + ".done", CFile::modeCreate | CFile::modeWrite);
            return;
        }
        if (nIDEvent != kTimer || ++m_nTicks != 3)
            return;
        KillTimer(kTimer);
        if (Is("restore")) {
            ShowWindow(SW_RESTORE);
        } else if (Is("show")) {
            ShowWindow(SW_SHOW);
        } else if (Is("maximize")) {
            ShowWindow(SW_SHOWMAXIMIZED);
        } else if (Is("topmost")) {
            ShowWindow(SW_SHOW);
            SetWindowPos((const CWnd*)HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetWindowPos(nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        } else if (Is("box")) {
            MessageBox(m_hWnd, "提示：您有新的留言！", "提示信息", MB_OK | MB_ICONINFORMATION);
        } else if (Is("captions")) {
            // Short texts under captions of several kinds, one box after the other.
            const char* captions[] = {"提示信息", "Kavrinot", "Plimb", "socket", "Rendusko"};
            for (const char* caption : captions)
                MessageBox(nullptr, "传送完成！", caption, MB_OK);
        } else if (Is("filedialog")) {
            CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, nullptr, this);
            dialog.DoModal();
        }
    }

private:
    int m_nTicks = 0;
};

BEGIN_MESSAGE_MAP(CUnaskedDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CUnaskedApp : public CWinApp {
public:
    CUnaskedApp() : CWinApp("不请自来") {}
    BOOL InitInstance() override
    {
        DWORD n = GetEnvironmentVariable("DESKTOP_UNASKED_WAY", g_way, sizeof g_way);
        if (n >= sizeof g_way)
            g_way[0] = 0;
        n = GetEnvironmentVariable("DESKTOP_UNASKED_GO", g_go, sizeof g_go);
        if (n >= sizeof g_go)
            g_go[0] = 0;
        CUnaskedDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CUnaskedApp theApp;
