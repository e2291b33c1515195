// The stand-in program's command line.
#include "StandinOptions.h"

namespace standin {

bool IsLoopbackAddress(const std::string& address)
{
    int parts = 0;
    size_t i = 0;
    std::vector<int> values;
    while (i <= address.size()) {
        size_t dot = address.find('.', i);
        std::string part = address.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        values.push_back(std::stoi(part));
        ++parts;
        if (dot == std::string::npos)
            break;
        i = dot + 1;
    }
    if (parts != 4)
        return false;
    for (int v : values)
        if (v > 255)
            return false;
    return values[0] == 127;
}

bool ParseStandinOptions(const std::vector<std::string>& args, StandinOptions& out, std::string& error)
{
    out = StandinOptions();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) {
            error = "missing value after " + a;
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--address") {
            if (!IsLoopbackAddress(v)) {
                error = "not a loopback address: " + v;
                return false;
            }
            out.address = v;
        } else if (a == "--members") {
            out.membersFile = v;
        } else if (a == "--cards") {
            out.cardsFile = v;
        } else if (a == "--log") {
            out.logFile = v;
        } else if (a == "--signon") {
            SignOnMachine machine;
            size_t eq = v.find('=');
            if (eq == std::string::npos) {
                error = "--signon wants ADDRESS=ID[:variant], got " + v;
                return false;
            }
            machine.address = v.substr(0, eq);
            std::string rest = v.substr(eq + 1);
            size_t colon = rest.find(':');
            machine.memberId = rest.substr(0, colon);
            if (colon != std::string::npos && !ParseSignOnVariant(rest.substr(colon + 1), machine.variant)) {
                error = "unknown sign-in variant " + rest.substr(colon + 1);
                return false;
            }
            if (!IsLoopbackAddress(machine.address) || machine.memberId.empty()) {
                error = "--signon wants a loopback address and a member ID, got " + v;
                return false;
            }
            out.signOns.push_back(machine);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

} // namespace standin
