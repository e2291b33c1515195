// Sockets on the system's datagram sockets, with read and write notifications from
// the event loop.
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <map>
#include <mutex>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <strings.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "afxerr.h"
#include "afxloop.h"
#include "afxsock.h"
#include "afxsockuser.h"

namespace {

bool g_socketInitFails = false;
std::function<void(CAsyncSocket*, int)> g_baseReceiveObserver;
bool g_sendsSwallowed = false;
std::atomic<bool> g_systemResolverClosed{false};
int g_startups = 0;

constexpr WORD kHighestVersion = MAKEWORD(2, 2);

// The Windows error code for a system error number.
int WsaError(int err)
{
    switch (err) {
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINTR: return WSAEINTR;
    case EBADF: return WSAEBADF;
    case ENOTSOCK: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EMSGSIZE: return WSAEMSGSIZE;
    case ESOCKTNOSUPPORT:
    case EPROTONOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
    }
}

// Records the error and gives the failure result of the int-returning calls.
int Fail(int wsaError)
{
    SetLastError((DWORD)wsaError);
    return SOCKET_ERROR;
}

// Records the error and gives the failure result of the BOOL-returning calls.
BOOL Refuse(int wsaError)
{
    SetLastError((DWORD)wsaError);
    return FALSE;
}

std::string Trimmed(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool SameNameNoCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// Dotted text for an IPv4 address, or false when text is not one.
bool ParseDotted(const char* text, in_addr& addr)
{
    if (!text)
        return false;
    // Every datagram sent passes here with its peer's address, a program's one or two
    // peers over and over: the last two texts read are kept with their addresses.
    struct Parsed {
        char text[INET_ADDRSTRLEN] = "";
        in_addr addr{};
    };
    thread_local Parsed parsed[2];
    thread_local int older = 0;
    for (const Parsed& p : parsed)
        if (p.text[0] && std::strcmp(p.text, text) == 0) {
            addr = p.addr;
            return true;
        }
    if (inet_pton(AF_INET, text, &addr) != 1)
        return false;
    const size_t length = std::strlen(text);
    if (length < sizeof parsed[0].text) {
        std::memcpy(parsed[older].text, text, length + 1);
        parsed[older].addr = addr;
        older ^= 1;
    }
    return true;
}

// Dotted text for an address, written out by hand: the system's formatter is dearer.
CString WriteDotted(const in_addr& addr)
{
    const unsigned char* octet = reinterpret_cast<const unsigned char*>(&addr.s_addr);
    char buf[INET_ADDRSTRLEN];
    char* p = buf;
    for (int i = 0; i < 4; i++) {
        if (i)
            *p++ = '.';
        unsigned v = octet[i];
        if (v >= 100)
            *p++ = (char)('0' + v / 100);
        if (v >= 10)
            *p++ = (char)('0' + v / 10 % 10);
        *p++ = (char)('0' + v % 10);
    }
    return CString(buf, (int)(p - buf));
}

// Dotted text for an address. Every datagram received and every one sent to a host name
// passes here, and a program hears from one or two peers over and over: the last two
// addresses are kept with their text.
CString DottedText(const in_addr& addr)
{
    struct Written {
        in_addr_t addr = 0;
        CString text;
    };
    thread_local Written written[2];
    thread_local int older = 0;
    for (const Written& w : written)
        if (!w.text.IsEmpty() && w.addr == addr.s_addr)
            return w.text;
    CString text = WriteDotted(addr);
    written[older] = {addr.s_addr, text};
    older ^= 1;
    return text;
}

// The names and addresses of a VORNASIL_HOSTS text ("name=address, name=address"), in
// its order, trimmed.
std::vector<std::pair<std::string, std::string>> ParseHostsVariable(const std::string& list)
{
    std::vector<std::pair<std::string, std::string>> mapping;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        std::string entry = list.substr(start, end - start);
        size_t eq = entry.find('=');
        if (eq != std::string::npos)
            mapping.emplace_back(Trimmed(entry.substr(0, eq)), Trimmed(entry.substr(eq + 1)));
        start = end + 1;
    }
    return mapping;
}

// The value of one environment variable, as getenv gives it, without getenv's comparison of
// the name with every entry before it: a hub looks its server's name up for every datagram it
// relays. What the last look found is kept: the array, the entry's place and pointer and its
// whole text, or, where the variable was not set, the number of entries and the last one with
// its text. setenv, putenv and unsetenv replace an entry by another, add one at the end, or
// move the entries behind a removed one up a place; each of these changes what is kept, and
// so does a program that writes into the text of an entry it gave putenv. Only clearenv,
// which no program here calls, could give the array back and make another at its address.
class KeptVariable {
public:
    explicit KeptVariable(const char* name) : m_name(name), m_nameLength(std::strlen(name)) {}

    const char* Value()
    {
        if (!Holds())
            Find();
        return m_entry ? m_entry + m_nameLength + 1 : nullptr;
    }

    // Moves whenever the entry is looked for afresh: while it stays, Value is the same text.
    unsigned Generation() const { return m_generation; }

private:
    // Whether the environment is still as the last look found it.
    bool Holds() const
    {
        char** entries = environ;
        if (!m_looked || entries != m_entries)
            return false;
        if (!entries)
            return true;
        if (m_entry)
            return entries[m_index] == m_entry && std::strcmp(m_entry, m_text.c_str()) == 0;
        // Not set: nothing added behind the last entry, nor that entry removed or replaced.
        return entries[m_count] == nullptr
            && (m_count == 0 || (entries[m_count - 1] == m_last && std::strcmp(m_last, m_text.c_str()) == 0));
    }

    void Find()
    {
        m_generation++;
        m_looked = true;
        m_entries = environ;
        m_entry = m_last = nullptr;
        m_count = 0;
        m_text.clear();
        for (size_t i = 0; m_entries && m_entries[i]; i++) {
            const char* e = m_entries[i];
            if (std::strncmp(e, m_name, m_nameLength) == 0 && e[m_nameLength] == '=') {
                m_index = i;
                m_entry = e;
                m_text = e;
                return;
            }
            m_count = i + 1;
            m_last = e;
        }
        if (m_last)
            m_text = m_last;
    }

    const char* m_name;
    size_t m_nameLength;
    bool m_looked = false;
    char** m_entries = nullptr;
    const char* m_entry = nullptr; // the variable's entry, at m_index
    size_t m_index = 0;
    size_t m_count = 0;            // without it: the entries, the last of them m_last
    const char* m_last = nullptr;
    std::string m_text;            // the text of m_entry, else of m_last
    unsigned m_generation = 0;
};

KeptVariable& HostsVariable()
{
    thread_local KeptVariable variable("VORNASIL_HOSTS");
    return variable;
}

// The address named for name in VORNASIL_HOSTS, if any; the first entry of the name counts.
// dotted tells whether that address is dotted text, and addr holds it then.
bool LookUpHostsVariable(const char* name, bool& dotted, in_addr& addr)
{
    KeptVariable& variable = HostsVariable();
    const char* hosts = variable.Value();
    if (!hosts || !*hosts)
        return false;
    // A hub looks its server's name up for every datagram it relays: the list is parsed,
    // its addresses read, again only when its entry changes.
    struct Entry {
        std::string name;
        bool dotted = false;
        in_addr addr{};
    };
    struct Parsed {
        unsigned generation = 0;
        std::vector<Entry> entries;
    };
    thread_local std::optional<Parsed> parsed;
    if (!parsed || parsed->generation != variable.Generation()) {
        parsed = Parsed{variable.Generation(), {}};
        for (auto& [entryName, entryAddress] : ParseHostsVariable(hosts)) {
            Entry entry{std::move(entryName), false, {}};
            entry.dotted = ParseDotted(entryAddress.c_str(), entry.addr);
            parsed->entries.push_back(std::move(entry));
        }
    }
    for (const Entry& entry : parsed->entries) {
        if (SameNameNoCase(entry.name, name)) {
            dotted = entry.dotted;
            addr = entry.addr;
            return true;
        }
    }
    return false;
}

const char* OwnAddressVariable()
{
    thread_local KeptVariable variable("VORNASIL_ADDRESS");
    const char* a = variable.Value();
    return a && *a ? a : nullptr;
}

// How far a name resolves without the system's resolver.
enum class Quick {
    Resolved,  // addr holds the answer
    Failed,    // the name does not resolve, and the resolver is not to be asked
    AskSystem, // only the system's resolver can tell
};

// Dotted text, the names of VORNASIL_HOSTS and the local host name under VORNASIL_ADDRESS:
// every name the tests use, and never a wait.
Quick ResolveWithoutSystem(const char* name, in_addr& addr, bool* fromHosts = nullptr)
{
    if (!name || !*name)
        return Quick::Failed;
    // A dotted address needs no lookup; this is the path of every reply a hub sends.
    if (ParseDotted(name, addr))
        return Quick::Resolved;
    bool dotted = false;
    if (LookUpHostsVariable(name, dotted, addr)) {
        if (fromHosts)
            *fromHosts = dotted;
        return dotted ? Quick::Resolved : Quick::Failed;
    }
    if (const char* own = OwnAddressVariable()) {
        CString local = platform::LocalHostName();
        if (!local.IsEmpty() && local.CompareNoCase(name) == 0)
            return ParseDotted(own, addr) ? Quick::Resolved : Quick::Failed;
    }
    return Quick::AskSystem;
}

// The system's resolver: may wait for the network.
bool ResolveBySystem(const char* name, in_addr& addr)
{
    if (g_systemResolverClosed)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return false;
    bool ok = false;
    for (addrinfo* p = found; p; p = p->ai_next) {
        if (p->ai_family == AF_INET && p->ai_addr) {
            addr = reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr;
            ok = true;
            break;
        }
    }
    freeaddrinfo(found);
    return ok;
}

// The IPv4 address a host resolves to.
bool Resolve(const char* name, in_addr& addr)
{
    switch (ResolveWithoutSystem(name, addr)) {
    case Quick::Resolved: return true;
    case Quick::Failed: return false;
    case Quick::AskSystem: break;
    }
    return ResolveBySystem(name, addr);
}

// Where a datagram to host and port goes; 0, or the error a send reports.
int Destination(LPCTSTR host, UINT port, sockaddr_in& to)
{
    // No address means the broadcast address, which a socket here may not use.
    if (!host || !*host)
        return WSAEACCES;
    to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons((uint16_t)port);
    if (port > 0xffff || !Resolve(host, to.sin_addr))
        return WSAEINVAL;
    return 0;
}

// The answers of the system's resolver for the names asked through ResolveHostCached.
// Lookups run on threads of their own and touch nothing but this cache, so the thread
// that asks never waits on the network longer than it chose to.
struct NameCache {
    struct Entry {
        bool answered = false; // a lookup has finished
        bool resolved = false; // ... and the name resolved, to addr
        in_addr addr{};
        bool looking = false;  // a lookup is running
        std::chrono::steady_clock::time_point answeredAt;
    };
    std::mutex mutex;
    std::condition_variable answered;
    std::map<std::string, Entry> entries;
};

// Never destroyed: a lookup thread may still be running while the program ends.
NameCache& Names()
{
    static NameCache* cache = new NameCache;
    return *cache;
}

// An answer is looked up again after this long, so a changed name takes effect soon.
constexpr auto kNameRefresh = std::chrono::seconds(5);

// Starts a lookup of key on a thread of its own; the cache's lock is held.
void StartLookUp(NameCache& cache, const std::string& key)
{
    cache.entries[key].looking = true;
    std::thread([key] {
        in_addr addr{};
        bool ok = ResolveBySystem(key.c_str(), addr);
        NameCache& c = Names();
        std::lock_guard<std::mutex> lock(c.mutex);
        NameCache::Entry& e = c.entries[key];
        e.looking = false;
        e.answered = true;
        e.resolved = ok;
        e.addr = addr;
        e.answeredAt = std::chrono::steady_clock::now();
        c.answered.notify_all();
    }).detach();
}

// The IPv4 addresses of the machine's interfaces that are up, read again at most every
// second: a datagram's sender is checked against them.
std::vector<in_addr_t> InterfaceAddresses()
{
    static std::mutex mutex;
    static std::vector<in_addr_t> addresses;
    static std::chrono::steady_clock::time_point readAt;
    static bool read = false;
    std::lock_guard<std::mutex> lock(mutex);
    auto now = std::chrono::steady_clock::now();
    if (!read || now - readAt > std::chrono::seconds(1)) {
        addresses.clear();
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) == 0) {
            for (ifaddrs* i = list; i; i = i->ifa_next)
                if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET && (i->ifa_flags & IFF_UP))
                    addresses.push_back(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
            freeifaddrs(list);
        }
        readAt = now;
        read = true;
    }
    return addresses;
}

bool IsLoopback(const in_addr& addr)
{
    return (ntohl(addr.s_addr) >> 24) == 127;
}

// The source address the system picks for datagrams to addr; nothing is sent.
bool SourceTowards(const in_addr& addr, in_addr& source)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    to.sin_addr = addr;
    sockaddr_in local{};
    socklen_t len = sizeof local;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0 && local.sin_addr.s_addr != INADDR_ANY;
    ::close(fd);
    if (ok)
        source = local.sin_addr;
    return ok;
}

// What a start of the library reports.
void FillData(WSADATA& data, WORD version)
{
    data = WSADATA();
    data.wVersion = version;
    data.wHighVersion = kHighestVersion;
    std::strcpy(data.szDescription, "Vornasil sockets");
    std::strcpy(data.szSystemStatus, "Running");
}

} // namespace

int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData)
{
    if (!lpWSAData)
        return WSAEFAULT;
    if (LOBYTE(wVersionRequested) < 1)
        return WSAVERNOTSUPPORTED;
    bool above = LOBYTE(wVersionRequested) > 2
        || (LOBYTE(wVersionRequested) == 2 && HIBYTE(wVersionRequested) > 2);
    FillData(*lpWSAData, above ? kHighestVersion : wVersionRequested);
    ++g_startups;
    return 0;
}

int WSACleanup()
{
    if (g_startups <= 0)
        return Fail(WSANOTINITIALISED);
    --g_startups;
    return 0;
}

// Socket errors share the thread's last-error code, as on Windows.
int WSAGetLastError()
{
    return (int)GetLastError();
}

void WSASetLastError(int nError)
{
    SetLastError((DWORD)nError);
}

BOOL AfxSocketInit(WSADATA* lpwsaData)
{
    if (g_socketInitFails)
        return FALSE;
    // The framework keeps its own start of the library for the life of the program.
    static bool started = false;
    if (!started) {
        ++g_startups;
        started = true;
    }
    if (lpwsaData)
        FillData(*lpwsaData, kHighestVersion);
    return TRUE;
}

// After a read notification the datagrams already waiting are handed on in the same turn
// of the event loop, one OnReceive each, but at most this many and for about this long
// (a handler may be slow), so that timers and windows keep their turn in a flood.
constexpr int kReceivesPerTurn = 16;
constexpr auto kReceiveTurn = std::chrono::milliseconds(2);

// A request and answer exchange: when the program answers a datagram (sends from its
// OnReceive to a peer in another process) and the peer's next datagram has come within
// kQuickAnswer of that answer, kExchangeAnswers times in a row, the socket reads its next
// datagram after the handler with a read that waits for it, and hands it on within the same
// turn: a turn of the event loop (its wait over every notifier with the next timer's
// time-out, the posted events, the display's queue) and a wait followed by a read cost more
// than a program's own work on a datagram, where one read that waits is what a plain
// blocking loop makes. The read waits at most kExchangeWait, which the kernel counts in its
// ticks (rounded up to one: 4 ms at 250 a second), and only within the turn's limits, so a
// turn that ends an exchange lasts at most kReceiveTurn and one tick; the first read that
// times out ends the exchange. A datagram answered to a socket of this process is never
// waited on: that peer runs only when this thread does.
constexpr auto kQuickAnswer = std::chrono::milliseconds(1);
constexpr int kExchangeAnswers = 3;
constexpr long kExchangeWaitMicroseconds = 1000;

// The system socket and its two notifiers.
//
// A read notification is answered by the program's next receive call. Until then no
// further OnReceive is made: should the notifier fire again first (the program did not
// read), it is switched off, and the receive call switches it on again. A program that
// reads in its handler thus keeps the notifier on throughout, which spares the event
// loop from unregistering and registering the socket for every datagram.
// A socket that sent a datagram lately stays bound for a while after the program closed it:
// the program on this machine that receives it reads who owns the sending address and port
// from the kernel's socket table, and a socket already gone would make the member's own
// last request (a program sends it and ends) look like a stranger's. A socket on a fixed
// port lingers only while its program lives and until the program binds that port again,
// so that the next program of that port (a new receiver, the main client after the update
// shell) finds it free once the first has ended.
namespace {

constexpr auto kLinger = std::chrono::seconds(2);

struct Lingering {
    int fd;
    std::chrono::steady_clock::time_point until;
    UINT fixedPort; // 0: a port the system chose
};
std::mutex g_lingerMutex;
std::vector<Lingering> g_lingering;

// Closes the lingering sockets whose while is over (every one with all set).
void CloseLingering(bool all)
{
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(g_lingerMutex);
    for (auto it = g_lingering.begin(); it != g_lingering.end();) {
        if (all || it->until <= now) {
            ::close(it->fd);
            it = g_lingering.erase(it);
        } else {
            ++it;
        }
    }
}

// Closes at once the lingering sockets of a fixed port (of every fixed port for 0).
void CloseLingeringFixed(UINT port)
{
    std::lock_guard<std::mutex> lock(g_lingerMutex);
    for (auto it = g_lingering.begin(); it != g_lingering.end();) {
        if (it->fixedPort != 0 && (port == 0 || it->fixedPort == port)) {
            ::close(it->fd);
            it = g_lingering.erase(it);
        } else {
            ++it;
        }
    }
}

// The addresses the open sockets of this process are bound to, so that a send can tell
// whether its peer is one of them; the generation moves with every change.
std::mutex g_ownMutex;
std::vector<sockaddr_in> g_ownBound;
std::atomic<unsigned> g_ownGeneration{0};

void AddOwnBound(const sockaddr_in& bound)
{
    std::lock_guard<std::mutex> lock(g_ownMutex);
    g_ownBound.push_back(bound);
    g_ownGeneration++;
}

void RemoveOwnBound(const sockaddr_in& bound)
{
    std::lock_guard<std::mutex> lock(g_ownMutex);
    for (auto it = g_ownBound.begin(); it != g_ownBound.end(); ++it)
        if (it->sin_port == bound.sin_port && it->sin_addr.s_addr == bound.sin_addr.s_addr) {
            g_ownBound.erase(it);
            break;
        }
    g_ownGeneration++;
}

// Whether a datagram to `to` reaches a socket of this process.
bool ToOwnSocket(const sockaddr_in& to)
{
    std::lock_guard<std::mutex> lock(g_ownMutex);
    for (const sockaddr_in& b : g_ownBound)
        if (b.sin_port == to.sin_port
            && (b.sin_addr.s_addr == htonl(INADDR_ANY) || b.sin_addr.s_addr == to.sin_addr.s_addr))
            return true;
    return false;
}

} // namespace

// The read notifier. Its activation calls the socket's handler straight from the
// notifier's event: the toolkit's notifier would emit two signals for it (the descriptor's
// and the old integer one), and every datagram a program receives comes this way.
class ReadNotifier final : public QSocketNotifier {
public:
    ReadNotifier(int fd, std::function<void(ReadNotifier*)> activated)
        : QSocketNotifier((qintptr)fd, QSocketNotifier::Read), m_activated(std::move(activated))
    {
    }

    // No call comes after this, even for an activation already on its way.
    void Drop() { m_dropped = true; }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::SockAct && e->type() != QEvent::SockClose)
            return QSocketNotifier::event(e);
        if (!m_dropped)
            m_activated(this);
        return true;
    }

private:
    std::function<void(ReadNotifier*)> m_activated;
    bool m_dropped = false;
};

struct CAsyncSocket::Impl {
    int fd = -1;
    bool systemPort = false; // bound to a port the system chose
    UINT fixedPort = 0;      // else the port asked for
    std::optional<std::chrono::steady_clock::time_point> lastSend;
    sockaddr_in bound{}; // the address and port bound, while open
    ReadNotifier* readNotifier = nullptr;
    QSocketNotifier* writeNotifier = nullptr;
    bool readNotified = false; // OnReceive was called and no receive call followed yet
    // A datagram held for the next receive call: one handed in by InjectDatagram, or the
    // next one already read from the system socket, behind the one a receive call read or
    // when another OnReceive was due: heldLength bytes at the start of the room.
    bool hasHeld = false;
    std::unique_ptr<char[]> room; // for the longest datagram, made on first use
    size_t roomSize = 0;
    size_t heldLength = 0;
    sockaddr_in heldFrom{};
    // The last receive call read the system socket and found nothing behind its datagram.
    bool emptyBehind = false;
    // A delivery of the held datagram from the event loop is on its way.
    bool heldDeliveryPosted = false;

    // The exchange with a peer (kQuickAnswer). Sends to a peer in another process are
    // counted; whether the last two destinations are sockets of this process is kept with
    // the generation of the own sockets it was read under: a hub sends to a program and to
    // the server in turn.
    unsigned answersSent = 0;
    struct OwnChecked {
        sockaddr_in to{};
        unsigned generation = ~0u;
        bool own = false;
    };
    OwnChecked ownChecked[2];
    int ownCheckedOlder = 0;
    bool answerPending = false; // the last OnReceive answered, at answeredAt
    std::chrono::steady_clock::time_point answeredAt;
    // A send from inside OnReceive takes the time the datagram was handed on, and the look
    // at the clock after the handler then takes its place: one look a datagram, not one
    // for every send as well.
    int deliveries = 0; // OnReceive calls under way
    std::chrono::steady_clock::time_point deliveredAt;
    bool sendUnstamped = false;
    int quickAnswers = 0; // answers in a row the peer followed within kQuickAnswer
    bool waitTimeoutSet = false; // the system socket's receive time-out is the exchange's
    platform::SocketExchangeCounts exchange;

    // Notes the time of a send.
    void StampSend()
    {
        if (deliveries > 0) {
            if (!lastSend || *lastSend < deliveredAt)
                lastSend = deliveredAt;
            sendUnstamped = true;
        } else {
            lastSend = std::chrono::steady_clock::now();
        }
    }

    // Counts a datagram sent to `to`, when it went to a peer in another process.
    void NoteSent(const sockaddr_in& to)
    {
        const unsigned generation = g_ownGeneration.load(std::memory_order_relaxed);
        const OwnChecked* found = nullptr;
        for (const OwnChecked& c : ownChecked)
            if (c.generation == generation && c.to.sin_port == to.sin_port
                && c.to.sin_addr.s_addr == to.sin_addr.s_addr)
                found = &c;
        if (!found) {
            OwnChecked& c = ownChecked[ownCheckedOlder];
            ownCheckedOlder ^= 1;
            c = {to, generation, ToOwnSocket(to)};
            found = &c;
        }
        if (!found->own)
            answersSent++;
    }

    // A datagram has come at `now`: the round trip of the answer before it, if any.
    void NoteArrival(std::chrono::steady_clock::time_point now)
    {
        if (!answerPending)
            return;
        answerPending = false;
        const auto trip = now - answeredAt;
        if (trip > kQuickAnswer) {
            LeaveExchange();
            return;
        }
        if (++quickAnswers >= kExchangeAnswers && !exchange.inExchange) {
            exchange.inExchange = true;
            SetWaitTimeout(kExchangeWaitMicroseconds);
        }
    }

    void LeaveExchange()
    {
        quickAnswers = 0;
        exchange.inExchange = false;
        if (waitTimeoutSet)
            SetWaitTimeout(0);
    }

    // The time-out of a read that waits (0: none). Every other call on the system socket
    // passes MSG_DONTWAIT, so the time-out only ever bounds the exchange's wait.
    void SetWaitTimeout(long microseconds)
    {
        if (fd < 0)
            return;
        timeval limit{0, microseconds};
        waitTimeoutSet = ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0 && microseconds > 0;
    }

    // Whether the next datagram is to be read with a wait: the last OnReceive answered, in
    // an exchange, and no datagram is held or announced.
    bool ExchangeReadDue() const
    {
        return answerPending && exchange.inExchange && waitTimeoutSet && !readNotified && !hasHeld && fd >= 0;
    }

    // Reads the peer's next datagram, waiting for it up to the socket's time-out, and holds
    // it as TakeWaitingDatagram does; false when none came (a time-out ends the exchange).
    bool AwaitExchange()
    {
        exchange.waits++;
        if (ReadIntoHeld(0))
            return true;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            exchange.timedOut++;
            LeaveExchange();
        }
        return false;
    }

    // Reads one datagram from the system socket into the held room, announced as taken;
    // false (errno set) when the read gave none.
    bool ReadIntoHeld(int flags)
    {
        iovec iov{HeldRoom(), kLongest};
        msghdr msg{};
        msg.msg_name = &heldFrom;
        msg.msg_namelen = sizeof heldFrom;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        ssize_t n = recvmsg(fd, &msg, flags);
        if (n < 0)
            return false;
        heldLength = (size_t)n;
        hasHeld = true;
        readNotified = true;
        emptyBehind = false;
        return true;
    }

    static constexpr size_t kLongest = 65536;

    // The room for a held datagram of length bytes.
    char* HeldRoom(size_t length = kLongest)
    {
        if (roomSize < length) {
            room.reset(new char[length]);
            roomSize = length;
        }
        return room.get();
    }

    // Called by the read notifier: true when OnReceive is due.
    bool TakeReadNotification()
    {
        if (readNotified) {
            readNotifier->setEnabled(false);
            return false;
        }
        readNotified = true;
        return true;
    }

    // A receive call answers the last notification and lets the next one come.
    void ArmRead()
    {
        readNotified = false;
        if (readNotifier && !readNotifier->isEnabled())
            readNotifier->setEnabled(true);
    }

    // Whether another OnReceive is due at once after one the program answered with a
    // receive call: a datagram is already waiting. One the receive call read behind its
    // own is handed on; when that call found the socket empty behind it, nothing is (the
    // notifier tells of what comes later); otherwise the system socket is read here and
    // the datagram held for that receive call (one system call where a look and a read
    // would be two). The notification is taken.
    bool TakeWaitingDatagram()
    {
        if (readNotified || fd < 0)
            return false;
        if (hasHeld) {
            readNotified = true;
            return true;
        }
        if (emptyBehind)
            return false;
        return ReadIntoHeld(MSG_DONTWAIT);
    }

    // Hands the waiting datagrams on, one OnReceive each, for as long as the program reads
    // in its handler and another is already waiting, within the turn's limits; called
    // with the notification taken, on notifier n.
    static void Deliver(CAsyncSocket* socket, QSocketNotifier* n)
    {
        std::weak_ptr<void> life = socket->m_life;
        auto now = std::chrono::steady_clock::now();
        const auto until = now + kReceiveTurn;
        for (int handed = 1;; ++handed) {
            Impl& handing = *socket->m_impl;
            handing.NoteArrival(now);
            const unsigned answersBefore = handing.answersSent;
            handing.deliveredAt = now;
            handing.deliveries++;
            socket->OnReceive(0);
            if (life.expired())
                return;
            Impl& impl = *socket->m_impl;
            impl.deliveries--;
            // One look at the clock after the handler, which is the time of its sends too.
            now = std::chrono::steady_clock::now();
            if (impl.sendUnstamped) {
                impl.sendUnstamped = false;
                if (impl.lastSend)
                    impl.lastSend = now;
            }
            if (impl.answersSent != answersBefore && impl.lastSend) {
                impl.answerPending = true;
                impl.answeredAt = *impl.lastSend;
            }
            if (impl.readNotifier != n || handed >= kReceivesPerTurn || now >= until) {
                impl.PostHeldDelivery(socket);
                return;
            }
            const bool waits = impl.ExchangeReadDue();
            if (!(waits ? impl.AwaitExchange() : impl.TakeWaitingDatagram()))
                return;
            // The arrival's time matters only to an answer's round trip, and only after a
            // wait: a datagram already waiting came before the look after the handler.
            if (waits && impl.answerPending)
                now = std::chrono::steady_clock::now();
        }
    }

    // A datagram read ahead by a receive call outside the notifier's run (a timer's, or one
    // in a loop the handler opened), or left when a turn's limit ended the run, is
    // announced from the event loop, as the notifier would announce it had it stayed in the
    // system socket.
    void PostHeldDelivery(CAsyncSocket* socket)
    {
        if (!hasHeld || readNotified || heldDeliveryPosted || !readNotifier)
            return;
        heldDeliveryPosted = true;
        QSocketNotifier* n = readNotifier;
        std::weak_ptr<void> life = socket->m_life;
        QMetaObject::invokeMethod(
            n,
            [socket, n, life] {
                if (life.expired())
                    return;
                Impl& impl = *socket->m_impl;
                impl.heldDeliveryPosted = false;
                if (impl.readNotifier != n || !impl.hasHeld || impl.readNotified)
                    return;
                impl.readNotified = true;
                Deliver(socket, n);
            },
            Qt::QueuedConnection);
    }

    // Lets a write notification come.
    void ArmWrite()
    {
        if (writeNotifier && !writeNotifier->isEnabled())
            writeNotifier->setEnabled(true);
    }

    // Stops and releases the notifiers; they may be the ones being handled right now,
    // so they go from the event loop.
    void DropNotifiers()
    {
        if (readNotifier) {
            readNotifier->setEnabled(false);
            readNotifier->Drop();
            readNotifier->deleteLater();
            readNotifier = nullptr;
        }
        if (writeNotifier) {
            writeNotifier->setEnabled(false);
            QObject::disconnect(writeNotifier, nullptr, nullptr, nullptr);
            writeNotifier->deleteLater();
            writeNotifier = nullptr;
        }
    }

    // Closes the system socket; one that sent lately lingers (kLinger).
    void Close()
    {
        DropNotifiers();
        hasHeld = false;
        heldLength = 0;
        emptyBehind = false;
        answerPending = false;
        LeaveExchange();
        CloseLingering(false);
        if (fd >= 0) {
            RemoveOwnBound(bound);
            const auto now = std::chrono::steady_clock::now();
            // A send of the handler under way was made by now.
            if (lastSend && sendUnstamped)
                lastSend = now;
            if (lastSend && now - *lastSend < kLinger) {
                std::lock_guard<std::mutex> lock(g_lingerMutex);
                g_lingering.push_back({fd, *lastSend + kLinger, systemPort ? 0u : fixedPort});
            } else {
                ::close(fd);
            }
            fd = -1;
        }
        lastSend.reset();
        sendUnstamped = false;
    }

    // Reads one datagram; a datagram longer than the buffer is dropped whole. A plain read
    // of the system socket also reads the datagram behind it, if one is waiting, and holds
    // it for the next receive call: whether one is, is what the turn needs to know next,
    // and this way the read tells it without a read of its own that comes back empty.
    int Receive(CAsyncSocket* socket, void* buf, int len, sockaddr_in* from, int flags)
    {
        if (fd < 0)
            return Fail(WSAENOTSOCK);
        if (len < 0 || (!buf && len > 0))
            return Fail(WSAEFAULT);
        ArmRead();
        emptyBehind = false;
        if (hasHeld) {
            if (!(flags & MSG_PEEK))
                hasHeld = false;
            if (from)
                *from = heldFrom;
            if ((size_t)len < heldLength) {
                std::memcpy(buf, room.get(), (size_t)len);
                return Fail(WSAEMSGSIZE);
            }
            std::memcpy(buf, room.get(), heldLength);
            return (int)heldLength;
        }
        if (flags & (MSG_PEEK | MSG_OOB))
            return ReceiveOnly(buf, len, from, flags);
        mmsghdr msgs[2]{};
        iovec iov[2]{{buf, (size_t)len}, {HeldRoom(), kLongest}};
        msgs[0].msg_hdr.msg_name = from;
        msgs[0].msg_hdr.msg_namelen = from ? sizeof(sockaddr_in) : 0;
        msgs[0].msg_hdr.msg_iov = &iov[0];
        msgs[0].msg_hdr.msg_iovlen = 1;
        msgs[1].msg_hdr.msg_name = &heldFrom;
        msgs[1].msg_hdr.msg_namelen = sizeof heldFrom;
        msgs[1].msg_hdr.msg_iov = &iov[1];
        msgs[1].msg_hdr.msg_iovlen = 1;
        int got = recvmmsg(fd, msgs, 2, MSG_DONTWAIT, nullptr);
        if (got < 0) {
            int err = errno;
            emptyBehind = err == EAGAIN;
            return Fail(WsaError(err));
        }
        if (got == 2) {
            heldLength = msgs[1].msg_len;
            hasHeld = true;
            PostHeldDelivery(socket);
        } else {
            emptyBehind = true;
        }
        if (msgs[0].msg_hdr.msg_flags & MSG_TRUNC)
            return Fail(WSAEMSGSIZE);
        return (int)msgs[0].msg_len;
    }

    // Reads one datagram and nothing behind it (a look that leaves it waiting, or urgent
    // data).
    int ReceiveOnly(void* buf, int len, sockaddr_in* from, int flags)
    {
        iovec iov{buf, (size_t)len};
        msghdr msg{};
        msg.msg_name = from;
        msg.msg_namelen = from ? sizeof(sockaddr_in) : 0;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        int sysFlags = MSG_DONTWAIT;
        if (flags & MSG_PEEK)
            sysFlags |= MSG_PEEK;
        if (flags & MSG_OOB)
            sysFlags |= MSG_OOB;
        ssize_t n = recvmsg(fd, &msg, sysFlags);
        if (n < 0)
            return Fail(WsaError(errno));
        if (msg.msg_flags & MSG_TRUNC)
            return Fail(WSAEMSGSIZE);
        return (int)n;
    }
};

CAsyncSocket::CAsyncSocket()
    : m_impl(std::make_unique<Impl>()), m_life(std::make_shared<int>(0))
{
}

CAsyncSocket::~CAsyncSocket()
{
    m_impl->Close();
    m_hSocket = INVALID_SOCKET;
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, LPCTSTR lpszSocketAddress)
{
    if (m_impl->fd >= 0)
        return Refuse(WSAEINVAL);
    if (nSocketType != SOCK_DGRAM)
        return Refuse(WSAESOCKTNOSUPPORT);
    if (nSocketPort > 0xffff)
        return Refuse(WSAEINVAL);

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons((uint16_t)nSocketPort);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    const char* own = OwnAddressVariable();
    const char* bindTo = own ? own : (lpszSocketAddress && *lpszSocketAddress ? lpszSocketAddress : nullptr);
    if (bindTo && !Resolve(bindTo, local.sin_addr))
        return Refuse(WSAEADDRNOTAVAIL);

    if (nSocketPort != 0)
        CloseLingeringFixed(nSocketPort);
    // The descriptor itself may block: every call passes MSG_DONTWAIT but the read of an
    // exchange, which waits (kQuickAnswer).
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Refuse(WsaError(errno));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        int err = errno;
        ::close(fd);
        return Refuse(WsaError(err));
    }

    // The port the system chose is read back: a datagram to it goes to this process.
    sockaddr_in bound = local;
    socklen_t boundLength = sizeof bound;
    if (nSocketPort == 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength) != 0) {
        int err = errno;
        ::close(fd);
        return Refuse(WsaError(err));
    }
    m_impl->bound = bound;
    AddOwnBound(bound);
    m_impl->fd = fd;
    m_impl->systemPort = nSocketPort == 0;
    m_impl->fixedPort = nSocketPort;
    m_hSocket = (SOCKET)fd;

    platform::EnsureApplication();
    // The handlers touch nothing after calling the program unless the socket lives on,
    // open on the same notifier: the program may destroy, close or remake it.
    if (lEvent & FD_READ) {
        m_impl->readNotifier = new ReadNotifier(fd, [this](ReadNotifier* n) {
            if (m_impl->TakeReadNotification())
                Impl::Deliver(this, n);
        });
    }
    if (lEvent & FD_WRITE) {
        auto* n = new QSocketNotifier((qintptr)fd, QSocketNotifier::Write);
        QObject::connect(n, &QSocketNotifier::activated, n, [this] {
            m_impl->writeNotifier->setEnabled(false);
            OnSend(0);
        });
        m_impl->writeNotifier = n;
    }
    return TRUE;
}

void CAsyncSocket::Close()
{
    m_impl->Close();
    m_hSocket = INVALID_SOCKET;
}

int CAsyncSocket::SendTo(const void* lpBuf, int nBufLen, UINT nHostPort, LPCTSTR lpszHostAddress, int nFlags)
{
    if (m_impl->fd < 0)
        return Fail(WSAENOTSOCK);
    if (nBufLen < 0 || (!lpBuf && nBufLen > 0))
        return Fail(WSAEFAULT);
    sockaddr_in to;
    if (int err = Destination(lpszHostAddress, nHostPort, to))
        return Fail(err);
    if (g_sendsSwallowed)
        return nBufLen;
    int sysFlags = MSG_DONTWAIT | MSG_NOSIGNAL;
    if (nFlags & MSG_OOB)
        sysFlags |= MSG_OOB;
    ssize_t n = ::sendto(m_impl->fd, lpBuf, (size_t)nBufLen, sysFlags, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (n < 0) {
        int err = errno;
        if (err == EAGAIN)
            m_impl->ArmWrite();
        return Fail(WsaError(err));
    }
    m_impl->StampSend();
    m_impl->NoteSent(to);
    return (int)n;
}

int CAsyncSocket::SendEachTo(const void* const* lpBufs, const int* nBufLens, int count, UINT nHostPort,
                             LPCTSTR lpszHostAddress)
{
    if (m_impl->fd < 0)
        return Fail(WSAENOTSOCK);
    if (count <= 0 || !lpBufs || !nBufLens)
        return Fail(WSAEFAULT);
    for (int i = 0; i < count; i++)
        if (nBufLens[i] < 0 || (!lpBufs[i] && nBufLens[i] > 0))
            return Fail(WSAEFAULT);
    sockaddr_in to;
    if (int err = Destination(lpszHostAddress, nHostPort, to))
        return Fail(err);
    if (g_sendsSwallowed)
        return count;
    std::vector<iovec> parts((size_t)count);
    std::vector<mmsghdr> messages((size_t)count);
    for (int i = 0; i < count; i++) {
        parts[(size_t)i] = {const_cast<void*>(lpBufs[i]), (size_t)nBufLens[i]};
        msghdr& h = messages[(size_t)i].msg_hdr;
        h.msg_name = &to;
        h.msg_namelen = sizeof to;
        h.msg_iov = &parts[(size_t)i];
        h.msg_iovlen = 1;
    }
    // A datagram the kernel refuses is left behind as SendTo would leave it, and the rest
    // still go.
    int sent = 0, err = 0;
    for (int at = 0; at < count;) {
        int n = ::sendmmsg(m_impl->fd, &messages[(size_t)at], (unsigned)(count - at), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            at += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        err = n < 0 ? errno : EIO;
        if (err == EAGAIN)
            m_impl->ArmWrite();
        at++;
    }
    if (sent > 0) {
        m_impl->StampSend();
        m_impl->NoteSent(to);
    }
    if (sent == 0)
        return Fail(WsaError(err));
    if (err != 0)
        WSASetLastError(WsaError(err));
    return sent;
}

int CAsyncSocket::ReceiveFrom(void* lpBuf, int nBufLen, CString& rSocketAddress, UINT& rSocketPort, int nFlags)
{
    sockaddr_in from{};
    int n = m_impl->Receive(this, lpBuf, nBufLen, &from, nFlags);
    if (n == SOCKET_ERROR)
        return n;
    rSocketAddress = DottedText(from.sin_addr);
    rSocketPort = ntohs(from.sin_port);
    return n;
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    return m_impl->Receive(this, lpBuf, nBufLen, nullptr, nFlags);
}

BOOL CAsyncSocket::GetSockName(CString& rSocketAddress, UINT& rSocketPort)
{
    if (m_impl->fd < 0)
        return Refuse(WSAENOTSOCK);
    sockaddr_in local{};
    socklen_t len = sizeof local;
    if (::getsockname(m_impl->fd, reinterpret_cast<sockaddr*>(&local), &len) != 0)
        return Refuse(WsaError(errno));
    rSocketAddress = DottedText(local.sin_addr);
    rSocketPort = ntohs(local.sin_port);
    return TRUE;
}

void CAsyncSocket::OnReceive(int nErrorCode)
{
    if (g_baseReceiveObserver)
        g_baseReceiveObserver(this, nErrorCode);
}

void CAsyncSocket::OnSend(int)
{
}

namespace platform {

void SetSocketInitFails(bool fails)
{
    g_socketInitFails = fails;
}

void SetBaseReceiveObserver(std::function<void(CAsyncSocket*, int)> observer)
{
    g_baseReceiveObserver = std::move(observer);
}

bool InjectDatagram(CAsyncSocket* socket, const void* data, int length, const char* fromAddress, UINT fromPort)
{
    if (!socket || socket->m_impl->fd < 0 || length < 0 || (!data && length > 0))
        return false;
    CAsyncSocket::Impl& impl = *socket->m_impl;
    char* room = impl.HeldRoom(std::max((size_t)length, CAsyncSocket::Impl::kLongest));
    if (length > 0)
        std::memcpy(room, data, (size_t)length);
    impl.heldLength = (size_t)length;
    impl.heldFrom = sockaddr_in{};
    impl.heldFrom.sin_family = AF_INET;
    impl.heldFrom.sin_port = htons((uint16_t)fromPort);
    if (!Resolve(fromAddress, impl.heldFrom.sin_addr))
        return false;
    impl.hasHeld = true;
    socket->OnReceive(0);
    return true;
}

SocketExchangeCounts ExchangeCounts(const CAsyncSocket* socket)
{
    return socket ? socket->m_impl->exchange : SocketExchangeCounts{};
}

void SetSendsSwallowed(bool swallowed)
{
    g_sendsSwallowed = swallowed;
}

void SetSystemResolverClosed(bool closed)
{
    g_systemResolverClosed = closed;
}

bool ResolveHost(const char* name, CString& dotted)
{
    in_addr addr{};
    if (!Resolve(name, addr))
        return false;
    dotted = DottedText(addr);
    return true;
}

CString LocalHostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return CString();
    return CString(name);
}

int LookUpHostAddress(const char* name, CString& out)
{
    return ResolveHost(name, out) ? 0 : -1;
}

bool ResolveHostCached(const char* name, CString& dotted, int waitMs)
{
    // The hub asks for its server's name with every datagram it relays or takes from the
    // server: a name the hosts variable answered is answered again as it was while the
    // variable's entry stays. A name that is not dotted text never becomes it, and the
    // variable is asked before anything else that could answer the name.
    struct LastFromHosts {
        std::string name;
        unsigned generation = 0;
        CString dotted;
    };
    thread_local std::optional<LastFromHosts> last;
    KeptVariable& hosts = HostsVariable();
    hosts.Value(); // an entry that changed is looked up afresh, under a new generation
    if (name && last && hosts.Generation() == last->generation && std::strcmp(last->name.c_str(), name) == 0) {
        dotted = last->dotted;
        return true;
    }
    in_addr addr{};
    bool fromHosts = false;
    switch (ResolveWithoutSystem(name, addr, &fromHosts)) {
    case Quick::Resolved:
        dotted = DottedText(addr);
        if (fromHosts)
            last = LastFromHosts{name, hosts.Generation(), dotted};
        return true;
    case Quick::Failed: return false;
    case Quick::AskSystem: break;
    }
    std::string key = name;
    for (char& c : key)
        c = (char)std::tolower((unsigned char)c);
    NameCache& cache = Names();
    std::unique_lock<std::mutex> lock(cache.mutex);
    NameCache::Entry& entry = cache.entries[key];
    if (!entry.looking
        && (!entry.answered || std::chrono::steady_clock::now() - entry.answeredAt > kNameRefresh))
        StartLookUp(cache, key);
    // Only a name never answered before is worth a wait: a refresh keeps the last answer.
    if (!entry.answered && waitMs > 0)
        cache.answered.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return entry.answered; });
    if (!entry.answered || !entry.resolved)
        return false;
    dotted = DottedText(entry.addr);
    return true;
}

CString OwnAddressTowards(const char* host, int waitMs)
{
    if (const char* own = OwnAddressVariable())
        return CString(own);
    in_addr towards{}, source{};
    CString dotted;
    if (ResolveHostCached(host, dotted, waitMs) && ParseDotted(dotted, towards) && SourceTowards(towards, source))
        return DottedText(source);
    // Without the host: the machine's first address on a network, else its loopback one.
    for (in_addr_t a : InterfaceAddresses()) {
        in_addr candidate{};
        candidate.s_addr = a;
        if (!IsLoopback(candidate))
            return DottedText(candidate);
    }
    return CString("127.0.0.1");
}

bool IsOwnMachineAddress(const char* dotted)
{
    in_addr addr{};
    if (!ParseDotted(dotted, addr))
        return false;
    // Tests simulate several machines on the loopback addresses of one host: each is
    // exactly its own address.
    if (const char* own = OwnAddressVariable()) {
        in_addr ownAddr{};
        return ParseDotted(own, ownAddr) && ownAddr.s_addr == addr.s_addr;
    }
    // The loopback interface holds all of 127.0.0.0/8, whatever it lists.
    if (IsLoopback(addr))
        return true;
    for (in_addr_t a : InterfaceAddresses())
        if (a == addr.s_addr)
            return true;
    return false;
}

void EndLingeringSockets()
{
    CloseLingeringFixed(0);
    std::chrono::steady_clock::time_point last{};
    {
        std::lock_guard<std::mutex> lock(g_lingerMutex);
        for (const Lingering& l : g_lingering)
            last = std::max(last, l.until);
    }
    std::this_thread::sleep_until(last);
    CloseLingering(true);
}

} // namespace platform
