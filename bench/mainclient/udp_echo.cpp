// The baseline of the presence benchmark: a plain UDP program that answers every
// datagram on its address and port with a datagram of the same length, from one blocking
// receive loop. Usage: bench_udp_echo <address> <port>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_udp_echo <address> <port>\n");
        return 2;
    }
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons((uint16_t)std::atoi(argv[2]));
    if (inet_pton(AF_INET, argv[1], &at.sin_addr) != 1 || bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        std::perror("bench_udp_echo: bind");
        return 1;
    }
    char buf[10000];
    for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0)
            continue;
        sendto(fd, buf, (size_t)n, 0, reinterpret_cast<sockaddr*>(&from), len);
    }
}
