// The stand-in program's command line:
//   vornasil_standin [--address A] [--members FILE] [--cards FILE] [--log FILE]
//                    [--signon A=ID[:variant]]...
//   --address A      run the service's server on UDP 80 and 83 of loopback address A
//   --members FILE   the member table (needed by the server and the sign-in services)
//   --cards FILE     the card store (the server answers no card with none)
//   --log FILE       the datagram log (JSON lines)
//   --signon ...     run the local sign-in service of member ID on UDP 81 of address A;
//                    variant: normal (default), silent, no-admin, no-separator
// Sockets bind to the address they are given, unless VORNASIL_ADDRESS is set: the layer
// then binds every socket there, so a stand-in that serves several addresses must be
// started without it.
#pragma once

#include <string>
#include <vector>

#include "SignOnService.h"

namespace standin {

struct SignOnMachine {
    std::string address;
    std::string memberId;
    SignOnVariant variant = SignOnVariant::Normal;
};

struct StandinOptions {
    std::string address;
    std::string membersFile;
    std::string cardsFile;
    std::string logFile;
    std::vector<SignOnMachine> signOns;
};

// Reads the arguments (without the program name); false, with the reason, for a bad one.
bool ParseStandinOptions(const std::vector<std::string>& args, StandinOptions& out, std::string& error);

// True for a dotted IPv4 address in 127.0.0.0/8: the only addresses the stand-ins serve.
bool IsLoopbackAddress(const std::string& address);

} // namespace standin
