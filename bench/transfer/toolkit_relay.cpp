// The bare toolkit relay of the chat and transfer benchmarks' references: the plain relay's
// exchange (bench_transfer_relay) in a layer dialog program, its datagrams taken through
// the layer's socket and event loop as a hub takes its own, with nothing of the system's.
// What comes from upstream goes to whoever spoke to it last from downstream; anything else
// goes upstream, byte for byte. Given a log, it keeps the plain relay's: a line for every
// datagram in and one for every datagram out, written at the log's end together once the
// datagram has gone on.
// Environment: BENCH_LISTEN (its port), BENCH_UP ("address:port" upstream), BENCH_LOG
// (the log, when one is kept).
#include "benchsupport.h"
#include "toolkitsupport.h"

#include "afxfile.h"

class RelayApp : public bench::ToolkitApp {
public:
    RelayApp() : ToolkitApp("bench_toolkit_relay") {}

protected:
    void Setup() override
    {
        bench::AddressSetting("BENCH_UP", m_up, m_upPort);
        CString log = bench::Setting("BENCH_LOG");
        if (!log.IsEmpty())
            m_log.Open(log, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone);
        socket.onDatagram = [this](char* buf, int n, const CString& from, UINT port) {
            const bool fromUp = port == m_upPort && from == m_up;
            if (!fromUp) {
                m_down = from;
                m_downPort = port;
            }
            if (fromUp && m_downPort == 0) {
                Log(port, 0, buf, n);
                return;
            }
            const CString& to = fromUp ? m_down : m_up;
            const UINT toPort = fromUp ? m_downPort : m_upPort;
            socket.SendTo(buf, n, toPort, to);
            Log(port, toPort, buf, n);
        };
    }

private:
    // The datagram's lines, in from fromPort and (toPort not 0) out to toPort, at the log's end.
    void Log(UINT fromPort, UINT toPort, const char* buf, int n)
    {
        if (!m_log.IsOpen())
            return;
        char lines[256];
        int length = bench::LogLine(lines, sizeof lines, "in", fromPort, buf, (size_t)n);
        if (toPort)
            length += bench::LogLine(lines + length, sizeof lines - (size_t)length, "out", toPort, buf, (size_t)n);
        m_log.SeekToEnd();
        m_log.Write(lines, (UINT)length);
    }

    CString m_up, m_down;
    UINT m_upPort = 0, m_downPort = 0;
    CFile m_log;
};

RelayApp theApp;
