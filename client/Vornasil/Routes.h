// The main client's receive routes: one row for each code it takes, with who may send the
// code and the one handler that takes it, on the main window, on its workspace page or on
// one of the page's features. A code the client comes to take is added as one row here; a
// code no row names is dropped.
#pragma once

#include <string_view>
#include <vector>

#include "SenderRules.h"
#include "afxstr.h"

class CVornasilDlg;
class CPropPageSearch;

using WindowHandler = void (*)(CVornasilDlg& window, const CString& code, const CString& payload, UINT port,
                               const CString& address);
using PageHandler = void (*)(CPropPageSearch& page, const CString& code, const CString& payload, UINT port,
                             const CString& address);

// A handler on the main window of a datagram as it was read, code and payload in one piece
// of length bytes: the file transfer's tunnel relays a block with every datagram, from
// where it lies. Only for a code whose datagrams are taken whole (CarriesBinary).
using BytesHandler = void (*)(CVornasilDlg& window, const char* datagram, int length, UINT port,
                              const CString& address);

struct Route {
    const char* code;
    SenderRule rule;
    // Exactly one is set: the main window's handler, the page's, or the main window's of
    // the datagram's bytes.
    WindowHandler onWindow = nullptr;
    PageHandler onPage = nullptr;
    BytesHandler onBytes = nullptr;
};

// Every route, one per code.
const std::vector<Route>& Routes();

// The route of a code (compared whole), or null when no route names it.
const Route* FindRoute(std::string_view code);
inline const Route* FindRoute(const CString& code)
{
    return FindRoute(std::string_view(code, (size_t)code.GetLength()));
}
inline const Route* FindRoute(const char* code)
{
    return FindRoute(std::string_view(code));
}
