// Stand-in for Login, the program outside the system that the update shell starts: it
// plays the local sign-in service of its machine (UDP port 81 of VORNASIL_ADDRESS) and
// starts the main client Vornasil from its folder, as a member's machine does. It stays
// until it is ended, with a small window "登录 <ID>" whose button "进入系统" starts the main
// client again once the last one has ended (whatever the main client started may still
// run), so a member who left can come back.
//
// It learns whom to sign in from its environment:
//   VORNASIL_STANDIN_MEMBERS  the member table file (see standin/server/MemberTable.h)
//   VORNASIL_STANDIN_MEMBER   the member ID
//   VORNASIL_STANDIN_SIGNON   the sign-in service's variant (normal when not set), or "none"
//                             when the stand-in server's process serves this machine's sign-in
//                             (its --signon), which answers with the lists the member saved
//   VORNASIL_STANDIN_LOG      the datagram log of its sign-in service (none when not set)
#include <cstdlib>
#include <memory>
#include <string>

#include "DatagramLog.h"
#include "MemberTable.h"
#include "ProgramStandin.h"
#include "SignOnService.h"
#include "afxctrl.h"
#include "afxdlg.h"
#include "afxenv.h"
#include "afxfile.h"
#include "afxprocscan.h"
#include "afxres.h"
#include "afxshell.h"
#include "afxsock.h"
#include "afxtrace.h"
#include "afxwnd.h"

#define IDD_LOGIN_STANDIN 100
#define IDC_LOGIN_STATE 1001
#define IDC_LOGIN_ENTER 1002

using platform::Ctl;

AFX_RESOURCE(platform::DialogResource{IDD_LOGIN_STANDIN, WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX | DS_CENTER, "登录", 0,
                                      0, 150, 46, "宋体", 9,
                                      {
                                          {Ctl::Static, IDC_LOGIN_STATE, "", 8, 8, 134, 10, WS_VISIBLE | SS_LEFT},
                                          {Ctl::Button, IDC_LOGIN_ENTER, "进入系统", 45, 24, 60, 14,
                                           WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
                                      }});

namespace {

// Every program this Login starts carries this variable with Login's process id, so the
// window can tell whether the member's session still runs.
const char* const kSessionVariable = "VORNASIL_STANDIN_LOGIN";

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

} // namespace

class CLoginStandinDlg : public CDialog {
public:
    CLoginStandinDlg(const CString& memberId, const CString& memberName)
        : CDialog(IDD_LOGIN_STANDIN), m_strId(memberId), m_strName(memberName)
    {
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetWindowText("登录 " + m_strId);
        StartMainClient();
        SetTimer(1, 1000);
        return TRUE;
    }

    // Enter starts the main client as the button does; Esc leaves the window as it is.
    void OnOK() override { OnEnter(); }
    void OnCancel() override {}

protected:
    DECLARE_MESSAGE_MAP()

    afx_msg void OnEnter()
    {
        if (!SessionRuns())
            StartMainClient();
    }

    afx_msg void OnTimer(UINT_PTR) { ShowState(); }

private:
    // True while the main client this window started runs. The programs the main client
    // started do not count: a notifier left open after the member has left is no session.
    bool SessionRuns() const
    {
        CString pid;
        pid.Format("%d", platform::CurrentProcessId());
        for (int started : platform::ProcessesWithEnvironment(kSessionVariable, (LPCTSTR)pid))
            if (platform::ProcessRunsProgram(started, (LPCTSTR)MainClient()))
                return true;
        return false;
    }

    static CString MainClient() { return AfxGetProgramFolder() + "Vornasil.exe"; }

    void StartMainClient()
    {
        ShellExecute(nullptr, "open", MainClient(), nullptr, nullptr, SW_SHOWNORMAL);
        ShowState();
    }

    void ShowState()
    {
        bool runs = SessionRuns();
        CString who = m_strName.IsEmpty() ? m_strId : m_strId + " " + m_strName;
        SetDlgItemText(IDC_LOGIN_STATE, who + (runs ? "：已进入系统" : "：已退出"));
        if (CWnd* button = GetDlgItem(IDC_LOGIN_ENTER))
            button->EnableWindow(!runs);
    }

    CString m_strId;
    CString m_strName;
};

BEGIN_MESSAGE_MAP(CLoginStandinDlg, CDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_LOGIN_ENTER, OnEnter)
END_MESSAGE_MAP()

class CLoginStandinApp : public CWinApp {
public:
    // Starts the sign-in service, then runs the window, which starts the main client.
    BOOL InitInstance() override
    {
        standin::TraceStart("Login");
        AfxSocketInit();
        standin::DatagramLog log{CString(Env("VORNASIL_STANDIN_LOG"))};
        // The service answers from the member's entry in the table, so the table outlives it.
        standin::MemberTable members;
        std::unique_ptr<standin::SignOnService> service;
        std::string error;
        standin::SignOnVariant variant = standin::SignOnVariant::Normal;
        std::string variantName = Env("VORNASIL_STANDIN_SIGNON");
        CString memberId = Env("VORNASIL_STANDIN_MEMBER").c_str();
        CString memberName;
        if (!members.Load(Env("VORNASIL_STANDIN_MEMBERS").c_str(), error)) {
            // Without a member the main client is started all the same: it then finds no
            // sign-in service, as on a machine where that is missing.
        } else if (variantName != "none" && !variantName.empty()
                   && !standin::ParseSignOnVariant(variantName, variant)) {
            error = "unknown sign-in variant " + variantName;
        } else if (const standin::Member* m = members.Find(memberId)) {
            memberName = m->name;
            if (variantName != "none") {
                service = std::make_unique<standin::SignOnService>(*m, variant, log);
                if (!service->Start(CString()))
                    error = "cannot bind UDP port 81";
            }
        } else {
            error = "no member " + Env("VORNASIL_STANDIN_MEMBER") + " in the member table";
        }
        platform::TraceEvent("standin_login", {{"signon", !error.empty() ? "failed" : service ? "ready" : "external"},
                                               {"error", CString(error)}});

        CString pid;
        pid.Format("%d", platform::CurrentProcessId());
        SetEnvironmentVariable(kSessionVariable, pid);
        CLoginStandinDlg dlg(memberId, memberName);
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CLoginStandinApp theLoginApp;
