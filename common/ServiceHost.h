// The service's server and web host as every program names them: members map the
// server's name in the system's hosts file; tests map it through VORNASIL_HOSTS.
#pragma once

inline constexpr const char* kServerHost = "server.vornasil.invalid";

// The host of the service's web pages (its help pages and the like).
inline constexpr const char* kWebHost = "www.vornasil.invalid";

// The service's site as a card names it: the web page of a card whose member gave none.
inline constexpr const char* kServiceSiteAddress = kWebHost;
