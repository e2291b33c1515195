// The baseline of the transfer benchmark's relays (a hub, the server, the other hub): a
// plain UDP relay between one fixed party upstream and whoever spoke to it last from
// downstream. What comes from upstream goes to that last downstream sender; anything else
// goes upstream, byte for byte, from one blocking receive loop.
// Usage: bench_transfer_relay <address> <port> <up-address> <up-port>
#include <cstdio>
#include <cstdlib>

#include "udpsupport.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_transfer_relay <address> <port> <up-address> <up-port>\n");
        return 2;
    }
    sockaddr_in up, down{};
    if (!bench::SocketAddress(argv[3], std::atoi(argv[4]), &up)) {
        std::fprintf(stderr, "bench_transfer_relay: %s is not an address\n", argv[3]);
        return 1;
    }
    return bench::ServeDatagrams("bench_transfer_relay", argv[1], std::atoi(argv[2]),
                                 [&](int fd, char* buf, size_t n, const sockaddr_in& from) {
                                     bool fromUp = from.sin_addr.s_addr == up.sin_addr.s_addr
                                         && from.sin_port == up.sin_port;
                                     if (!fromUp)
                                         down = from;
                                     if (fromUp && down.sin_family != AF_INET)
                                         return;
                                     bench::SendTo(fd, buf, n, fromUp ? down : up);
                                 });
}
