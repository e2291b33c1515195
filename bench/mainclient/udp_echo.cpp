// The baseline of the presence benchmark: a plain UDP program that answers every
// datagram on its address and port with a datagram of the same length, from one blocking
// receive loop. Usage: bench_udp_echo <address> <port>
#include <cstdio>
#include <cstdlib>

#include "udpsupport.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_udp_echo <address> <port>\n");
        return 2;
    }
    return bench::ServeDatagrams("bench_udp_echo", argv[1], std::atoi(argv[2]),
                                 [](int fd, char* buf, size_t n, const sockaddr_in& from) { bench::SendTo(fd, buf, n, from); });
}
