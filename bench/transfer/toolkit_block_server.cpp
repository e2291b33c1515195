// The bare toolkit block server of the transfer benchmark's reference: the plain block
// server's answers (bench_block_server) in a layer dialog program, each block request taken
// through the layer's socket and event loop and answered with its block from one window of
// whole block datagrams in memory, with nothing of the file sender's.
// Environment: BENCH_LISTEN (its port), BENCH_FILE_SIZE (the file's bytes).
#include "benchsupport.h"
#include "toolkitsupport.h"

class BlockServerApp : public bench::ToolkitApp {
public:
    BlockServerApp() : ToolkitApp("bench_toolkit_block_server") {}

protected:
    void Setup() override
    {
        const long long size = std::atoll(bench::Setting("BENCH_FILE_SIZE"));
        m_lastBlock = (int)(size / 1000);
        m_lastSize = (int)(size % 1000);
        m_blocks = bench::BlockWindow(kRecords);
        socket.onDatagram = [this](char* buf, int n, const CString& from, UINT port) {
            int block = bench::RequestedBlock(buf, (size_t)n, m_lastBlock);
            if (block < 0)
                return;
            int length = 26 + (block == m_lastBlock ? m_lastSize : 1000);
            socket.SendTo(m_blocks.data() + (size_t)(block % kRecords) * 1026, length, port, from);
        };
    }

private:
    static constexpr int kRecords = 10000;
    std::vector<char> m_blocks;
    int m_lastBlock = 0, m_lastSize = 0;
};

BlockServerApp theApp;
