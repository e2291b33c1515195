// A stand-in service's datagram socket.
#include "ServiceSocket.h"

namespace standin {

ServiceSocket::ServiceSocket(const char* service, DatagramLog& log, Handler handler, bool readsBytes)
    : m_service(service), m_log(log), m_handler(std::move(handler)), m_readsBytes(readsBytes)
{
}

bool ServiceSocket::Open(const CString& address, UINT port)
{
    m_port = port;
    // m_port is stored before binding, so LocalPort and every log line of this socket report the
    // requested port even when Create fails; an empty address passes null, leaving the choice of
    // local address to the layer.
    return Create(port, SOCK_DGRAM, FD_READ, address.IsEmpty() ? nullptr : (LPCTSTR)address);
}

void ServiceSocket::SendText(const CString& text, const CString& address, UINT port)
{
    // The datagram is logged before SendTo, so the log shows it whether or not the send succeeds.
    m_log.Sent(m_service, m_port, address, port, text);
    SendTo((LPCTSTR)text, text.GetLength(), port, address);
}

void ServiceSocket::OnReceive(int nErrorCode)
{
    (void)nErrorCode;
    m_buffer.resize(65536);
    CString address;
    UINT port = 0;
    int n = ReceiveFrom(m_buffer.data(), (int)m_buffer.size(), address, port);
    // A failed receive returns before the batch opens: nothing is logged and the handler is not
    // called.
    if (n == SOCKET_ERROR)
        return;
    // The datagram's line and those of what the handler does about it go out together.
    DatagramLog::Batch batch(m_log);
    CString text(m_buffer.data(), n);
    size_t nul = text.str().find('\0');
    // In text mode a datagram "abc\0def" reaches the handler as "abc"; in byte mode all n bytes go
    // over, embedded NULs included.
    if (!m_readsBytes && nul != std::string::npos)
        text = text.Left((int)nul);
    m_log.Received(m_service, m_port, address, port, text);
    m_handler(*this, text, address, port);
}

} // namespace standin
