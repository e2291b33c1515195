// The socket benchmark's sender, a process of its own so that it takes nothing from the
// receiver's process: sends <count> datagrams of <size> bytes to <address>:<port>, never
// more than <in-flight> ahead of what the receiver has counted. The count is the first
// 32-bit word of <count-file>, shared with the receiver; a second word set to 1 stops the
// sender early.
// Usage: bench_udp_sender <address> <port> <count> <size> <in-flight> <count-file>
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/uio.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "udpsupport.h"

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: bench_udp_sender <address> <port> <count> <size> <in-flight> <count-file>\n");
        return 2;
    }
    const int count = std::atoi(argv[3]);
    const int inFlight = std::atoi(argv[5]);
    std::vector<char> datagram((size_t)std::atoi(argv[4]), 'x');
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to;
    const bool addressOk = bench::SocketAddress(argv[1], std::atoi(argv[2]), &to);
    int shared = open(argv[6], O_RDWR | O_CLOEXEC);
    void* words = shared < 0 ? MAP_FAILED : mmap(nullptr, 8, PROT_READ | PROT_WRITE, MAP_SHARED, shared, 0);
    if (fd < 0 || !addressOk || words == MAP_FAILED) {
        std::perror("bench_udp_sender");
        return 1;
    }
    std::atomic_ref<int> received(static_cast<int*>(words)[0]);
    std::atomic_ref<int> stop(static_cast<int*>(words)[1]);
    // As many as there is room for go in one call, so that the sender's own cost per
    // datagram stays below any receiver's and the receiver sets the pace.
    constexpr int kBatch = 64;
    iovec data{datagram.data(), datagram.size()};
    mmsghdr batch[kBatch]{};
    for (mmsghdr& m : batch) {
        m.msg_hdr.msg_name = &to;
        m.msg_hdr.msg_namelen = sizeof to;
        m.msg_hdr.msg_iov = &data;
        m.msg_hdr.msg_iovlen = 1;
    }
    for (int sent = 0; sent < count && stop.load(std::memory_order_relaxed) == 0;) {
        int room = std::min({inFlight - (sent - received.load(std::memory_order_acquire)), count - sent, kBatch});
        if (room <= 0) {
            sched_yield();
            continue;
        }
        int n = sendmmsg(fd, batch, (unsigned)room, 0);
        if (n > 0)
            sent += n;
    }
    return 0;
}
