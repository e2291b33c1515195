// The baseline of the chat benchmark: a plain UDP relay that takes every datagram on its
// address and port and sends it on to one fixed address and port, from one blocking
// receive loop. With --envelope it sends only what follows the first "]" after the
// 20-character code, as the main client does with a chat window's envelope.
// Usage: bench_udp_relay <address> <port> <to-address> <to-port> [--envelope]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: bench_udp_relay <address> <port> <to-address> <to-port> [--envelope]\n");
        return 2;
    }
    const bool envelope = argc == 6 && std::strcmp(argv[5], "--envelope") == 0;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{}, to{};
    at.sin_family = to.sin_family = AF_INET;
    at.sin_port = htons((uint16_t)std::atoi(argv[2]));
    to.sin_port = htons((uint16_t)std::atoi(argv[4]));
    if (inet_pton(AF_INET, argv[1], &at.sin_addr) != 1 || inet_pton(AF_INET, argv[3], &to.sin_addr) != 1
        || bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        std::perror("bench_udp_relay: bind");
        return 1;
    }
    char buf[10000];
    for (;;) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n < 0)
            continue;
        const char* from = buf;
        if (envelope && n > 20) {
            const char* mark = static_cast<const char*>(std::memchr(buf + 20, ']', (size_t)n - 20));
            if (mark)
                from = mark + 1;
        }
        sendto(fd, from, (size_t)(buf + n - from), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
}
