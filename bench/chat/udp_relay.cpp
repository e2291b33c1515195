// The baseline of the chat benchmark: a plain UDP relay that takes every datagram on its
// address and port and sends it on to one fixed address and port, from one blocking
// receive loop. With --envelope it sends only what follows the first "]" after the
// 20-character code, as the main client does with a chat window's envelope.
// Usage: bench_udp_relay <address> <port> <to-address> <to-port> [--envelope]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "udpsupport.h"

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: bench_udp_relay <address> <port> <to-address> <to-port> [--envelope]\n");
        return 2;
    }
    const bool envelope = argc == 6 && std::strcmp(argv[5], "--envelope") == 0;
    sockaddr_in to;
    if (!bench::SocketAddress(argv[3], std::atoi(argv[4]), &to)) {
        std::fprintf(stderr, "bench_udp_relay: %s is not an address\n", argv[3]);
        return 1;
    }
    return bench::ServeDatagrams("bench_udp_relay", argv[1], std::atoi(argv[2]),
                                 [&](int fd, char* buf, size_t n, const sockaddr_in&) {
                                     const char* from = buf;
                                     if (envelope && n > 20) {
                                         const char* mark = static_cast<const char*>(std::memchr(buf + 20, ']', n - 20));
                                         if (mark)
                                             from = mark + 1;
                                     }
                                     bench::SendTo(fd, from, (size_t)(buf + n - from), to);
                                 });
}
