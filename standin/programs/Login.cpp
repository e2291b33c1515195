// Stand-in for Login, the program outside the system that the update shell starts: it
// plays the local sign-in service of its machine (UDP port 81 of VORNASIL_ADDRESS) and
// starts the main client Vornasil from its folder, as a member's machine does. It stays
// until it is ended.
//
// It learns whom to sign in from its environment:
//   VORNASIL_STANDIN_MEMBERS  the member table file (see standin/server/MemberTable.h)
//   VORNASIL_STANDIN_MEMBER   the member ID
//   VORNASIL_STANDIN_SIGNON   the sign-in service's variant (normal when not set)
//   VORNASIL_STANDIN_LOG      the datagram log of its sign-in service (none when not set)
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "DatagramLog.h"
#include "MemberTable.h"
#include "ProgramStandin.h"
#include "SignOnService.h"
#include "afxfile.h"
#include "afxloop.h"
#include "afxshell.h"
#include "afxsock.h"
#include "afxtrace.h"
#include "afxwnd.h"

namespace {

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

} // namespace

class CLoginStandinApp : public CWinApp {
public:
    // Starts the sign-in service and the main client, then serves until ended.
    BOOL InitInstance() override
    {
        standin::TraceStart("Login");
        AfxSocketInit();
        standin::DatagramLog log{CString(Env("VORNASIL_STANDIN_LOG"))};
        std::unique_ptr<standin::SignOnService> service;
        std::string error;
        standin::MemberTable members;
        standin::SignOnVariant variant = standin::SignOnVariant::Normal;
        std::string variantName = Env("VORNASIL_STANDIN_SIGNON");
        if (!members.Load(Env("VORNASIL_STANDIN_MEMBERS").c_str(), error)) {
            // Without a member the main client is started all the same: it then finds no
            // sign-in service, as on a machine where that is missing.
        } else if (!variantName.empty() && !standin::ParseSignOnVariant(variantName, variant)) {
            error = "unknown sign-in variant " + variantName;
        } else if (const standin::Member* m = members.Find(CString(Env("VORNASIL_STANDIN_MEMBER")))) {
            service = std::make_unique<standin::SignOnService>(*m, variant, log);
            if (!service->Start(CString()))
                error = "cannot bind UDP port 81";
        } else {
            error = "no member " + Env("VORNASIL_STANDIN_MEMBER") + " in the member table";
        }
        platform::TraceEvent("standin_login", {{"signon", error.empty() ? "ready" : "failed"},
                                               {"error", CString(error)}});
        ShellExecute(nullptr, "open", AfxGetProgramFolder() + "Vornasil.exe", nullptr, nullptr, SW_SHOWNORMAL);
        for (;;)
            platform::PumpEvents(INT_MAX / 2);
    }
};

CLoginStandinApp theLoginApp;
