// The baseline of the transfer benchmark's sender: a plain UDP loop that answers each
// block request ("Give_me_file_data_ok" and the block's number) with that block, a 26-byte
// head and up to 1000 data bytes taken from memory, as the file sender does, and nothing
// more: no window loads, no progress row, no event loop.
// Usage: bench_block_server <address> <port> <file-size>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "udpsupport.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_block_server <address> <port> <file-size>\n");
        return 2;
    }
    const long long size = std::atoll(argv[3]);
    const int lastBlock = (int)(size / 1000), lastSize = (int)(size % 1000);
    if (size < 0) {
        std::fprintf(stderr, "bench_block_server: %s is not a size\n", argv[3]);
        return 1;
    }
    // One window of whole block datagrams, as the sender keeps them.
    const int records = 10000;
    const std::vector<char> blocks = bench::BlockWindow(records);
    return bench::ServeDatagrams("bench_block_server", argv[1], std::atoi(argv[2]),
                                 [&](int fd, char* buf, size_t n, const sockaddr_in& from) {
                                     int block = bench::RequestedBlock(buf, n, lastBlock);
                                     if (block < 0)
                                         return;
                                     size_t length = 26 + (block == lastBlock ? lastSize : 1000);
                                     bench::SendTo(fd, blocks.data() + (size_t)(block % records) * 1026, length, from);
                                 });
}
