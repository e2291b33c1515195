// The baseline of the transfer benchmark's relays (a hub, the server, the other hub): a
// plain UDP relay between one fixed party upstream and whoever spoke to it last from
// downstream. What comes from upstream goes to that last downstream sender; anything else
// goes upstream, byte for byte, from one blocking receive loop.
// The relay that stands for the server keeps a log as the stand-in server does, when given
// one: a line for every datagram in and one for every datagram out, the two made and
// written at the log's end together once the datagram has gone on, so that the plain way
// does the server's bookkeeping too.
// Usage: bench_transfer_relay <address> <port> <up-address> <up-port> [<log>]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "udpsupport.h"

namespace {

// Appends a datagram's lines, in and (where it went on) out, at the log's end in one write.
void LogLines(int log, const sockaddr_in& from, const sockaddr_in* to, const char* buf, size_t n)
{
    if (log < 0)
        return;
    char lines[256];
    int length = bench::LogLine(lines, sizeof lines, "in", ntohs(from.sin_port), buf, n);
    if (to)
        length += bench::LogLine(lines + length, sizeof lines - (size_t)length, "out", ntohs(to->sin_port), buf, n);
    lseek(log, 0, SEEK_END);
    if (write(log, lines, (size_t)length) != length)
        return;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: bench_transfer_relay <address> <port> <up-address> <up-port> [<log>]\n");
        return 2;
    }
    sockaddr_in up, down{};
    if (!bench::SocketAddress(argv[3], std::atoi(argv[4]), &up)) {
        std::fprintf(stderr, "bench_transfer_relay: %s is not an address\n", argv[3]);
        return 1;
    }
    int log = -1;
    if (argc == 6 && (log = open(argv[5], O_WRONLY | O_CREAT | O_CLOEXEC, 0600)) < 0) {
        std::perror("bench_transfer_relay: log");
        return 1;
    }
    return bench::ServeDatagrams("bench_transfer_relay", argv[1], std::atoi(argv[2]),
                                 [&](int fd, char* buf, size_t n, const sockaddr_in& from) {
                                     bool fromUp = from.sin_addr.s_addr == up.sin_addr.s_addr
                                         && from.sin_port == up.sin_port;
                                     if (!fromUp)
                                         down = from;
                                     if (fromUp && down.sin_family != AF_INET) {
                                         LogLines(log, from, nullptr, buf, n);
                                         return;
                                     }
                                     const sockaddr_in& to = fromUp ? down : up;
                                     bench::SendTo(fd, buf, n, to);
                                     LogLines(log, from, &to, buf, n);
                                 });
}
