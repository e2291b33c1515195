// The baseline of the transfer benchmark's relays (a hub, the server, the other hub): a
// plain UDP relay between one fixed party upstream and whoever spoke to it last from
// downstream. What comes from upstream goes to that last downstream sender; anything else
// goes upstream, byte for byte, from one blocking receive loop.
// Usage: bench_transfer_relay <address> <port> <up-address> <up-port>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_transfer_relay <address> <port> <up-address> <up-port>\n");
        return 2;
    }
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{}, up{}, down{};
    at.sin_family = up.sin_family = AF_INET;
    at.sin_port = htons((uint16_t)std::atoi(argv[2]));
    up.sin_port = htons((uint16_t)std::atoi(argv[4]));
    if (inet_pton(AF_INET, argv[1], &at.sin_addr) != 1 || inet_pton(AF_INET, argv[3], &up.sin_addr) != 1
        || bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        std::perror("bench_transfer_relay: bind");
        return 1;
    }
    char buf[10100];
    for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0)
            continue;
        bool fromUp = from.sin_addr.s_addr == up.sin_addr.s_addr && from.sin_port == up.sin_port;
        if (!fromUp)
            down = from;
        if (fromUp && down.sin_family != AF_INET)
            continue;
        const sockaddr_in& to = fromUp ? down : up;
        sendto(fd, buf, (size_t)n, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
}
