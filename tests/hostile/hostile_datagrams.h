// The hostile datagrams: the codes the main client's hub and page take, each with a
// payload of the form it expects, and a mutator that turns them (and the datagrams a
// real session carried) into malformed, truncated, oversized, spliced and forged ones.
// Deterministic for a seed, so a failing run can be repeated.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace hostile {

// A datagram of the system as a peer sends it: the 20-character code and its payload
// (GBK bytes).
struct Sample {
    std::string code;
    std::string payload;
    std::string Bytes() const { return code + payload; }
};

// What the samples fill in: the member's ID, another member's, and the addresses of the
// member's machine and of the server.
struct Names {
    std::string ownId, otherId, ownAddress, serverAddress;
};

// Every code the hub, its handlers, the sign-in window and the page take, each with a
// well-formed payload (several for some).
std::vector<Sample> HubSamples(const Names& n);

class Mutator {
public:
    Mutator(uint32_t seed, std::vector<Sample> samples, Names names);

    // The next hostile datagram: a sample changed by one to three mutations, or (rarely)
    // bare noise. Never longer than kMaxDatagram.
    std::string Next();
    // How many datagrams of each size class were made: empty, up to the code's length,
    // up to 10,000 bytes, over 10,000 bytes.
    size_t empty = 0, short_ = 0, normal = 0, oversized = 0;

    static constexpr size_t kMaxDatagram = 65000;

private:
    std::string Mutate(std::string d, int kind);
    std::string Field(); // a hostile field value
    size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(m_rng) : 0; }

    std::mt19937 m_rng;
    std::vector<Sample> m_samples;
    Names m_names;
};

} // namespace hostile
