// What every test program shares: environment variables set for a scope, loopback
// addresses of the test process's own, the bytes of a file to send, and the command that
// runs a program as an ordinary user.
#pragma once

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

// Bytes of a file: zero bytes, GBK text and every other byte value.
inline std::string FileBytes(size_t size)
{
    const std::string gbk = "价格表：龙井茶";
    std::string out;
    for (size_t i = 0; out.size() < size; ++i) {
        if (i % 7 == 0)
            out += gbk;
        out += std::string(1, '\0');
        out += (char)(i * 37 % 256);
    }
    out.resize(size);
    return out;
}

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~ScopedEnv() { Set(m_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& v)
    {
        if (v)
            ::setenv(m_name.c_str(), v->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    std::string m_name;
    std::optional<std::string> m_old;
};

// A loopback address of this test process's own (idx 0 to 3), drawn at random once per
// process from 127.64.0.0 to 127.127.255.255, so test programs running side by side never
// meet on an address and port. The harness's addresses lie outside this range.
inline std::string Loopback(int idx)
{
    static const unsigned r = std::random_device{}() & 0x3fffff;
    return "127." + std::to_string(64 + ((r >> 16) & 0x3f)) + "." + std::to_string((r >> 8) & 0xff) + "."
        + std::to_string(((r & 0x3f) << 2) + idx);
}

// The ordinary user (nobody) as whom a test runs a program that must not share the test's
// own user (root in CI), and the command that starts program with args as that user: it
// keeps only the right to bind the ports below 1024, as an installation gives the built
// programs. Starting it needs root; started otherwise it ends at once.
inline constexpr unsigned kOrdinaryUid = 65534;
inline std::vector<std::string> AsOrdinaryUser(const std::string& program, const std::vector<std::string>& args = {})
{
    const std::string id = std::to_string(kOrdinaryUid);
    std::vector<std::string> line = {"--reuid=" + id, "--regid=" + id, "--clear-groups",
                                     "--inh-caps=+net_bind_service", "--ambient-caps=+net_bind_service", program};
    line.insert(line.end(), args.begin(), args.end());
    return line;
}
// The program that starts it, with AsOrdinaryUser's arguments.
inline constexpr const char* kAsUserProgram = "/usr/bin/setpriv";

} // namespace testsupport
