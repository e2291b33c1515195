// A datagram socket of a stand-in service: every datagram it receives goes to one
// handler, and every datagram in or out is written to the service's log.
#pragma once

#include <functional>
#include <vector>

#include "DatagramLog.h"
#include "afxsock.h"

namespace standin {

class ServiceSocket : public CAsyncSocket {
public:
    using Handler = std::function<void(ServiceSocket& socket, const CString& text, const CString& address, UINT port)>;

    // A socket that reads text hands over each datagram up to its first NUL byte, as
    // every receiver of the system reads a command datagram; one that reads bytes hands
    // over the whole datagram, for a service that relays binary data.
    ServiceSocket(const char* service, DatagramLog& log, Handler handler, bool readsBytes = false);

    // Binds the socket to address:port; false when the port is taken or not allowed.
    bool Open(const CString& address, UINT port);
    // Sends text as one datagram to address:port and logs it.
    void SendText(const CString& text, const CString& address, UINT port);
    // The port the socket is bound to.
    UINT LocalPort() const { return m_port; }

    // Reads one datagram (at most 65536 bytes), logs it and hands it to the handler.
    void OnReceive(int nErrorCode) override;

private:
    const char* m_service;
    DatagramLog& m_log;
    Handler m_handler;
    UINT m_port = 0;
    bool m_readsBytes = false;
    std::vector<char> m_buffer; // one datagram; kept between receives
};

} // namespace standin
