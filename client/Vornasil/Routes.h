// The main client's receive routes: one row for each code it takes, with who may send the
// code and the handler that takes it, on the main window or on its workspace page. A code
// the client comes to take is added as one row here; a code no row names is dropped.
#pragma once

#include <vector>

#include "SenderRules.h"
#include "afxstr.h"

class CVornasilDlg;
class CPropPageSearch;

using WindowHandler = void (*)(CVornasilDlg& window, const CString& code, const CString& payload, UINT port,
                               const CString& address);
using PageHandler = void (*)(CPropPageSearch& page, const CString& code, const CString& payload, UINT port,
                             const CString& address);

struct Route {
    const char* code;
    SenderRule rule;
    // Exactly one is set: the main window's handler, or the page's.
    WindowHandler onWindow;
    PageHandler onPage;
};

// Every route, one per code.
const std::vector<Route>& Routes();

// The route of a code (compared whole), or null when no route names it.
const Route* FindRoute(const CString& code);
