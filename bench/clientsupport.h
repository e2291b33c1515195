// What the benchmarks of the main client's page share: the toolkit offscreen, the server's
// name on loopback and a member signed in.
#pragma once

#include <cstdlib>

#include "Globals.h"
#include "OwnUser.h"
#include "afxloop.h"

namespace bench {

inline void StartSignedInClient()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("VORNASIL_HOSTS", "server.vornasil.invalid=127.0.0.1", 1);
    platform::EnsureApplication();
    g_ownUser.id = "000123";
    g_ownUser.groupList = "]]]";
}

} // namespace bench
