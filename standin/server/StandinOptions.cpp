// The stand-in program's command line.
#include "StandinOptions.h"

namespace standin {

namespace {

// The four numbers of a dotted IPv4 address; false when it is not one.
bool DottedNumbers(const std::string& address, std::vector<int>& values)
{
    int parts = 0;
    size_t i = 0;
    values.clear();
    while (i <= address.size()) {
        size_t dot = address.find('.', i);
        std::string part = address.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
        // At most three digits keeps stoi from throwing or overflowing; "1..2" gives an empty
        // part, and leading zeros pass, so "010" reads as 10.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        values.push_back(std::stoi(part));
        ++parts;
        if (dot == std::string::npos)
            break;
        i = dot + 1;
    }
    // More or fewer than four numbers fail; values may then hold the numbers read so far.
    if (parts != 4)
        return false;
    for (int v : values)
        if (v > 255)
            return false;
    return true;
}

} // namespace

bool IsDottedAddress(const std::string& address)
{
    std::vector<int> values;
    return DottedNumbers(address, values);
}

bool IsLoopbackAddress(const std::string& address)
{
    std::vector<int> values;
    // values[0] exists here, since DottedNumbers succeeds only with four numbers.
    return DottedNumbers(address, values) && values[0] == 127;
}

namespace {

// A member ID as the server takes it on its command line: one to six letters or digits.
bool IsMemberId(const std::string& id)
{
    // Only ASCII letters and digits pass; case is kept, so "ab" and "AB" are different IDs.
    if (id.empty() || id.size() > 6)
        return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// "CODE:N": a 20-byte code of printable characters and a count from 1.
bool ParseDrop(const std::string& v, DropOption& out)
{
    // The last colon must sit at index 20, so the code may hold colons of its own: in
    // "jxx_data_out_all_ok_:1" the colon is at 20.
    size_t colon = v.rfind(':');
    if (colon != 20)
        return false;
    out.code = v.substr(0, colon);
    // Each code byte must be printable ASCII other than a space.
    for (char c : out.code)
        if (c <= ' ' || c > '~')
            return false;
    std::string n = v.substr(colon + 1);
    // Nine digits at most keeps stoi within an int; zero is rejected below.
    if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out.nth = std::stoi(n);
    return out.nth >= 1;
}

// "FROM:TO:TEXT" with two member IDs that differ and a text that is not empty.
bool ParseGreet(const std::string& v, GreetOption& out)
{
    size_t first = v.find(':');
    size_t second = first == std::string::npos ? std::string::npos : v.find(':', first + 1);
    // At least two colons are needed; the text after the second colon may hold more, so "a1:b2:hi:
    // there" gives the text "hi: there".
    if (second == std::string::npos)
        return false;
    out.from = v.substr(0, first);
    out.to = v.substr(first + 1, second - first - 1);
    out.text = v.substr(second + 1);
    return IsMemberId(out.from) && IsMemberId(out.to) && out.from != out.to && !out.text.empty();
}

// A decimal count of one to nine digits; false for anything else.
bool ParseCount(const std::string& text, int& out)
{
    // No sign is accepted; zero passes here and callers check the range they need.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(text);
    return true;
}

// "SERVER:REST" (or "SERVER" alone when the rest may be missing): the download server it
// names and the rest; null for another name.
DownloadServerOptions* DownloadServerNamed(StandinOptions& out, const std::string& v, std::string& rest,
                                           bool restOptional = false)
{
    size_t colon = v.find(':');
    // Without a colon only a caller with restOptional gets a server; ParseDownloadControl allows
    // that for --silent alone.
    if (colon == std::string::npos && !restOptional)
        return nullptr;
    std::string name = v.substr(0, colon);
    rest = colon == std::string::npos ? std::string() : v.substr(colon + 1);
    // "content:" with nothing after the colon is rejected, so no control can take an empty rest.
    if (colon != std::string::npos && rest.empty())
        return nullptr;
    if (name == "content")
        return &out.content;
    if (name == "update")
        return &out.update;
    // Names are matched exactly, so "Content" gives null.
    return nullptr;
}

// "VERSION:DIR": five printable characters (no "~", which would cut the announcement)
// and a folder.
bool ParseServedFolder(const std::string& v, DownloadServerOptions& out)
{
    // The version is the first kVersionLength characters, the colon must follow at once, and the
    // folder must have at least one character.
    if (v.size() < kVersionLength + 2 || v[kVersionLength] != ':')
        return false;
    out.version = v.substr(0, kVersionLength);
    out.folder = v.substr(kVersionLength + 1);
    // Every version character must be printable ASCII other than a space or "~".
    for (char c : out.version)
        if (c <= ' ' || c > '~' || c == '~')
            return false;
    // enabled is set only when the whole value is good.
    out.enabled = true;
    return true;
}

// One control of a download server; false, with the reason, for a bad value.
bool ParseDownloadControl(const std::string& a, const std::string& v, StandinOptions& out, std::string& error)
{
    std::string rest;
    // The SERVER:REST split is done before the option is known; only --silent may name a server
    // without a rest.
    DownloadServerOptions* server = DownloadServerNamed(out, v, rest, a == "--silent");
    int n = 0;
    if (a == "--block-size") {
        // With no server the update limit is picked, but the null check below fails anyway.
        const int largest = server == &out.content ? kContentBlockDataMax : kUpdateBlockDataMax;
        if (server && ParseCount(rest, n) && n >= 1 && n <= largest) {
            server->blockSize = n;
            return true;
        }
        error = "--block-size wants SERVER:N (1 to 9974 for content, to 10000 for update), got " + v;
    } else if (a == "--drop-block") {
        // Numbers below kLargestDownloadBlocks are kept as given, duplicates included.
        if (server && ParseCount(rest, n) && n < kLargestDownloadBlocks) {
            server->dropBlocks.push_back(n);
            return true;
        }
        error = "--drop-block wants SERVER:N (a block number from 0), got " + v;
    } else if (a == "--silent") {
        // A bare SERVER leaves n at 0, so that server answers nothing at all; "content:3" answers
        // three datagrams and then stops.
        if (server && (rest.empty() || ParseCount(rest, n))) {
            server->silentAfter = n;
            return true;
        }
        error = "--silent wants SERVER or SERVER:N, got " + v;
    } else if (a == "--notice") {
        if (server) {
            // The notice is everything after the first colon, further colons included.
            server->notice = rest;
            return true;
        }
        error = "--notice wants SERVER:TEXT, got " + v;
    } else if (a == "--announce-as") {
        size_t eq = rest.find('=');
        // FILE=NAME is split at the first "=", so NAME may hold "="; both sides must be non-empty,
        // and a repeated FILE replaces the earlier NAME.
        if (server && eq != std::string::npos && eq > 0 && eq + 1 < rest.size()) {
            server->announceAs[rest.substr(0, eq)] = rest.substr(eq + 1);
            return true;
        }
        error = "--announce-as wants SERVER:FILE=NAME, got " + v;
    }
    // Reached with error set when a value is bad; for any other option it returns false with error
    // untouched, though the caller passes only these five.
    return false;
}

} // namespace

bool ParseStandinOptions(const std::vector<std::string>& args, StandinOptions& out, std::string& error)
{
    // out starts from defaults, so nothing from an earlier call remains; after a failure it holds
    // what was read up to the bad argument.
    out = StandinOptions();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Every option takes a value, so an option given last alone fails.
        if (i + 1 >= args.size()) {
            error = "missing value after " + a;
            return false;
        }
        // The value is taken as it stands, even if it looks like an option: "--log --members"
        // makes "--members" the log file.
        const std::string& v = args[++i];
        if (a == "--address") {
            if (!IsLoopbackAddress(v)) {
                error = "not a loopback address: " + v;
                return false;
            }
            out.address = v;
        } else if (a == "--members") {
            // Repeats of the single-valued options overwrite the earlier value.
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
            // The variant is checked before the address; the ID is not checked against IsMemberId
            // here, and main looks it up in the member table.
            if (colon != std::string::npos && !ParseSignOnVariant(rest.substr(colon + 1), machine.variant)) {
                error = "unknown sign-in variant " + rest.substr(colon + 1);
                return false;
            }
            if (!IsLoopbackAddress(machine.address) || machine.memberId.empty()) {
                error = "--signon wants a loopback address and a member ID, got " + v;
                return false;
            }
            out.signOns.push_back(machine);
        } else if (a == "--drop") {
            DropOption drop;
            if (!ParseDrop(v, drop)) {
                error = "--drop wants CODE:N (a 20-byte code, N from 1), got " + v;
                return false;
            }
            out.drops.push_back(drop);
        } else if (a == "--drop-every") {
            DropOption drop;
            if (!ParseDrop(v, drop)) {
                error = "--drop-every wants CODE:K (a 20-byte code, K from 1), got " + v;
                return false;
            }
            // ParseDrop's count is used as K here.
            drop.every = true;
            out.drops.push_back(drop);
        } else if (a == "--offline") {
            if (!IsMemberId(v)) {
                error = "--offline wants a member ID, got " + v;
                return false;
            }
            out.offline.push_back(v);
        } else if (a == "--greet") {
            GreetOption greet;
            if (!ParseGreet(v, greet)) {
                error = "--greet wants FROM:TO:TEXT (two member IDs and a text), got " + v;
                return false;
            }
            out.greetings.push_back(greet);
        } else if (a == "--comment") {
            size_t colon = v.find(':');
            std::string id = v.substr(0, colon), answer = colon == std::string::npos ? "" : v.substr(colon + 1);
            // Without a colon the answer is empty and is rejected.
            if (!IsMemberId(id) || (answer != "ok" && answer != "error")) {
                error = "--comment wants ID:ok or ID:error, got " + v;
                return false;
            }
            out.commentAnswers.push_back(CommentAnswerOption{id, answer == "ok"});
        } else if (a == "--server-network") {
            // A repeated --server-network replaces the earlier list.
            out.serverNetwork.clear();
            size_t from = 0;
            for (;;) {
                size_t comma = v.find(',', from);
                out.serverNetwork.push_back(v.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
                if (comma == std::string::npos)
                    break;
                from = comma + 1;
            }
            // Empty pieces, from "a,,b" or a trailing comma, fail IsDottedAddress, and three or
            // more addresses fail the count.
            bool good = out.serverNetwork.size() <= 2;
            for (const std::string& address : out.serverNetwork)
                good = good && IsDottedAddress(address);
            if (!good) {
                error = "--server-network wants one or two dotted addresses A[,B], got " + v;
                return false;
            }
        } else if (a == "--content" || a == "--update") {
            DownloadServerOptions& server = a == "--content" ? out.content : out.update;
            // A repeat replaces the version and folder but keeps the controls already given.
            if (!ParseServedFolder(v, server)) {
                error = a + " wants VERSION:DIR (a five-character version and a folder), got " + v;
                return false;
            }
        } else if (a == "--block-size" || a == "--drop-block" || a == "--silent" || a == "--notice"
                   || a == "--announce-as") {
            if (!ParseDownloadControl(a, v, out, error))
                return false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // The sign-in services need no --address; only the server's controls do.
    if (out.address.empty()
        && (!out.drops.empty() || !out.offline.empty() || !out.greetings.empty() || !out.commentAnswers.empty()
            || !out.serverNetwork.empty())) {
        error = "--drop, --drop-every, --offline, --greet, --comment and --server-network control the server: give "
                "--address too";
        return false;
    }
    for (const auto& [name, server] : {std::pair{"content", &out.content}, std::pair{"update", &out.update}}) {
        // Any control given without --content or --update makes the options differ from the
        // defaults, which is refused rather than silently ignored.
        if (!server->enabled && !(*server == DownloadServerOptions())) {
            error = std::string("the ") + name + " server's controls want --" + name + " VERSION:DIR too";
            return false;
        }
        // The download servers bind to the server's address, so they cannot run without it.
        if (server->enabled && out.address.empty()) {
            error = std::string("the ") + name + " server runs on the server's address: give --address too";
            return false;
        }
    }
    // The flash player asks the content server at every start and plays what it kept of
    // the list only once the list is announced again.
    out.content.announceToCurrent = out.content.enabled;
    return true;
}

} // namespace standin
