// The service's server as every program names it: members map the name in the system's
// hosts file; tests map it through VORNASIL_HOSTS.
#pragma once

inline constexpr const char* kServerHost = "server.vornasil.invalid";
