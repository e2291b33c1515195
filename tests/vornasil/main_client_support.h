// What the main client's in-process tests share: a temporary program folder, a loopback
// address plan of the test process's own, scoped environment variables, and peer
// sockets that stand in for the server, the sign-in service and the child programs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CommandDatagram.h"
#include "afxloop.h"
#include "tempfolder.h"
#include "testsupport.h"
#include "afxprocscan.h"
#include "afxshm.h"
#include "afxsock.h"
#include "afxstr.h"
#include "testdesktop.h"
#include "waits.h"

namespace vtest {

// The "~@" fields after a datagram's 20-character code; what follows the last mark is
// not a field.
inline std::vector<std::string> DatagramFields(const std::string& datagram)
{
    std::vector<std::string> out;
    std::string rest = datagram.size() > 20 ? datagram.substr(20) : std::string();
    for (size_t at; (at = rest.find("~@")) != std::string::npos; rest = rest.substr(at + 2))
        out.push_back(rest.substr(0, at));
    return out;
}

// A loopback address of this test process's own (idx 0 the member machine, 1 the
// server, 2 a foreign machine).
inline std::string Loopback(int idx)
{
    return testsupport::Loopback(idx);
}

using testsupport::ScopedEnv;

using testsupport::TempFolder;

// A shared-memory scope of the test's own while it lives: the blocks its windows hand over
// ("plimb", "Trellowen", ...) are never those of another test the test command runs at the
// same time, and they go with the test.
class OwnBlockScope {
public:
    OwnBlockScope() = default;
    OwnBlockScope(const OwnBlockScope&) = delete;
    OwnBlockScope& operator=(const OwnBlockScope&) = delete;
    ~OwnBlockScope() { platform::RemoveNamedBlocksInScope(m_name); }

private:
    static inline int s_made = 0;
    const std::string m_name = "vornasil" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(++s_made);
    ScopedEnv m_env{"VORNASIL_SCOPE", m_name};
};

struct Received {
    std::string text;
    CString from;
    UINT port = 0;
};

// A peer on a loopback address and port that keeps what it receives.
class PeerSocket : public CAsyncSocket {
public:
    // Binds to address:port. VORNASIL_ADDRESS is set aside meanwhile, as it would bind
    // every socket of the process to the member machine's address.
    bool Open(const std::string& address, UINT port)
    {
        std::optional<std::string> own;
        if (const char* a = std::getenv("VORNASIL_ADDRESS"))
            own = a;
        unsetenv("VORNASIL_ADDRESS");
        bool ok = Create(port, SOCK_DGRAM, FD_READ, address.c_str());
        if (own)
            setenv("VORNASIL_ADDRESS", own->c_str(), 1);
        return ok;
    }

    void OnReceive(int) override
    {
        std::vector<char> buf(20000);
        Received r;
        int n = ReceiveFrom(buf.data(), (int)buf.size(), r.from, r.port);
        if (n >= 0) {
            r.text.assign(buf.data(), n);
            if (!ignored.count(r.text.substr(0, 20)))
                got.push_back(r);
        }
    }

    // Sends bytes to address:port.
    void Send(const std::string& bytes, const std::string& address, UINT port)
    {
        ASSERT_EQ(SendTo(bytes.data(), (int)bytes.size(), port, address.c_str()), (int)bytes.size());
    }

    // Waits until count datagrams have arrived (or the time-out, stretched, passes): what
    // the window sends may come after ticks of its timer.
    bool WaitFor(size_t count, int timeoutMs = 2000)
    {
        return platform::PumpUntil([&] { return got.size() >= count; }, testsupport::Stretched(timeoutMs));
    }

    // The texts received so far.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const Received& r : got)
            t.push_back(r.text);
        return t;
    }

    // The texts received so far that begin with code.
    std::vector<std::string> TextsWithCode(const std::string& code) const
    {
        std::vector<std::string> t;
        for (const Received& r : got)
            if (r.text.rfind(code, 0) == 0)
                t.push_back(r.text);
        return t;
    }

    std::vector<Received> got;
    // Codes this peer does not keep.
    std::set<std::string> ignored;
};

// A peer that can act the moment a datagram arrives, in its own read notification.
class ServingPeer : public PeerSocket {
public:
    void OnReceive(int nErrorCode) override
    {
        PeerSocket::OnReceive(nErrorCode);
        if (onGot)
            onGot();
    }
    std::function<void()> onGot;
};

// The desktop the main client's windows meet in tests: in member mode, so every box stays
// open a while with the timers and datagrams running inside it as they do for a member,
// and a box or pop-up menu the test did not answer (QueueAnswer, onMessageBox, a menu
// script's choice) fails the test instead of taking a default.
class MemberDesktop : public platform::TestDesktop {
public:
    MemberDesktop() : platform::TestDesktop(true)
    {
        onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected " << what; };
    }
};

// A literal of the sources (GBK at run time) as UTF-8, as the test desktop records texts.
inline std::string Utf8(const char* gbk)
{
    return AfxGbkToUtf8(std::string(gbk));
}

} // namespace vtest
