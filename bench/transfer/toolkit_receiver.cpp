// The bare toolkit receiver of the transfer benchmark's reference: the plain loop's
// requester in a layer dialog program. Each block comes through the layer's socket and
// event loop, is written to the file as it comes, and the next block is asked for; a
// request unanswered for a tick of its 200 ms timer goes again. Nothing of the file
// receiver's: no part file, no progress, no keeping.
// A round begins with "go <path>" from the bench, and ends with "done <bytes> <us>" sent
// back to it: the bytes written and the microseconds from the first request to the last
// block written.
// Environment: BENCH_LISTEN (its port), BENCH_UP ("address:port" of the block server or
// the relay in front of it), BENCH_FILE_SIZE (the file's bytes).
#include "benchsupport.h"
#include "toolkitsupport.h"

#include "afxfile.h"

class ReceiverApp : public bench::ToolkitApp {
public:
    ReceiverApp() : ToolkitApp("bench_toolkit_receiver") {}

protected:
    void Setup() override
    {
        bench::AddressSetting("BENCH_UP", m_up, m_upPort);
        m_lastBlock = (int)(std::atoll(bench::Setting("BENCH_FILE_SIZE")) / 1000);
        socket.onDatagram = [this](char* buf, int n, const CString& from, UINT port) {
            if (n > 3 && std::memcmp(buf, "go ", 3) == 0)
                Begin(buf + 3, from, port);
            else if (m_file.IsOpen() && n >= 26 && std::memcmp(buf, "file_data_blocks_num", 20) == 0
                     && std::atoi(CString(buf + 20, 6)) == m_block % 10000)
                Take(buf, n);
        };
        window->onTimer = [this] {
            if (m_file.IsOpen() && m_block == m_askedAtTick)
                Ask();
            m_askedAtTick = m_block;
        };
    }

private:
    void Begin(const char* path, const CString& from, UINT port)
    {
        m_bench = from;
        m_benchPort = port;
        m_file.Close();
        if (!m_file.Open(path, CFile::modeWrite | CFile::modeCreate)) {
            socket.SendTo("done 0 0", 8, m_benchPort, m_bench);
            return;
        }
        m_block = 0;
        m_askedAtTick = -1;
        m_bytes = 0;
        m_start = bench::Now();
        window->SetTimer(1, 200);
        Ask();
    }

    void Take(const char* buf, int n)
    {
        m_file.Write(buf + 26, (UINT)(n - 26));
        m_bytes += n - 26;
        if (++m_block <= m_lastBlock) {
            Ask();
            return;
        }
        const double seconds = bench::Now() - m_start;
        m_file.Close();
        window->KillTimer(1);
        char done[64];
        int length = std::snprintf(done, sizeof done, "done %lld %.0f", m_bytes, seconds * 1e6);
        socket.SendTo(done, length, m_benchPort, m_bench);
    }

    void Ask()
    {
        char request[48];
        int length = std::snprintf(request, sizeof request, "Give_me_file_data_ok%d", m_block);
        socket.SendTo(request, length, m_upPort, m_up);
    }

    CString m_up, m_bench;
    UINT m_upPort = 0, m_benchPort = 0;
    int m_lastBlock = 0, m_block = 0, m_askedAtTick = -1;
    long long m_bytes = 0;
    double m_start = 0;
    CFile m_file;
};

ReceiverApp theApp;
