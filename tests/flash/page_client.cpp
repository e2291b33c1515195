// The page server's test client (page_client.h).
#include "page_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "afxloop.h"
#include "waits.h"

namespace flashtest {

bool ParsePageAddress(const std::string& base, PageAddress& a)
{
    const std::string start = "http://127.0.0.1:";
    if (base.compare(0, start.size(), start) != 0)
        return false;
    size_t slash = base.find('/', start.size());
    if (slash == std::string::npos || base.back() != '/')
        return false;
    // std::stoi throws if the port text does not start with digits.
    a.port = std::stoi(base.substr(start.size(), slash - start.size()));
    a.token = base.substr(slash + 1, base.size() - slash - 2);
    return true;
}

Client::Client(int port)
{
    // The socket is non-blocking, so connect returns at once and its result is not checked; Send
    // and ClosedByServer treat a connection still in progress as "not yet".
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons((uint16_t)port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(m_fd, (const sockaddr*)&to, sizeof to);
}

Client::~Client()
{
    Close();
}

void Client::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    // Marking the descriptor closed lets an explicit Close and the destructor both run without
    // closing it twice.
    m_fd = -1;
}

bool Client::Send(const std::string& bytes)
{
    // MSG_NOSIGNAL keeps a send to a connection the server has already closed from raising
    // SIGPIPE; partial sends are added to the running count.
    ssize_t n = send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0)
        m_sent += (size_t)n;
    // False only for a real error; would-block and not-yet-connected count as success with nothing
    // sent.
    return n >= 0 || errno == EAGAIN || errno == EINPROGRESS || errno == ENOTCONN;
}

bool Client::ClosedByServer()
{
    char buf[65536];
    for (;;) {
        // Reads until the socket would block, gathering every byte of the answer; true when the
        // server has closed the connection or it failed.
        ssize_t n = recv(m_fd, buf, sizeof buf, 0);
        if (n > 0) {
            m_answer.append(buf, (size_t)n);
            continue;
        }
        return n == 0 || (errno != EAGAIN && errno != EINTR && errno != ENOTCONN);
    }
}

std::string Fetch(int port, const std::string& path)
{
    Client c(port);
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    bool sent = false;
    // Pumps the event loop so the server in the same process can run, until the whole request is
    // sent and the server closes, up to five stretched seconds.
    bool closed = platform::PumpUntil(
        [&] {
            sent = sent || (c.Send(request) && c.Sent() == request.size());
            return sent && c.ClosedByServer();
        },
        testsupport::Stretched(5000));
    EXPECT_TRUE(closed) << "the server kept the connection of " << path << " open";
    // Whatever answer arrived is returned, even after a timeout.
    return c.Answer();
}

} // namespace flashtest
