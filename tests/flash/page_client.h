// A client of the real player's page server for the tests: its address taken apart, and
// a nonblocking connection driven from the event loop's waits (the server runs on the
// test's own thread, so a blocking client would wait for itself). Its source includes the
// system's socket headers, which the layer's own names clash with: it is built without the
// tests' shared header.
#pragma once

#include <cstddef>
#include <string>

namespace flashtest {

// The server's port and token from its address "http://127.0.0.1:PORT/TOKEN/".
struct PageAddress {
    int port = 0;
    std::string token;
};
bool ParsePageAddress(const std::string& base, PageAddress& a);

// A nonblocking connection to the server on the loopback address.
class Client {
public:
    explicit Client(int port);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void Close();
    // Sends what it can of bytes; false once the server has closed the connection.
    bool Send(const std::string& bytes);
    // Reads what has come; true once the server has closed the connection.
    bool ClosedByServer();
    size_t Sent() const { return m_sent; }
    const std::string& Answer() const { return m_answer; }

private:
    int m_fd = -1;
    size_t m_sent = 0;
    std::string m_answer;
};

// The whole answer to a GET of path, read until the server closes (a failure of the
// test when it does not).
std::string Fetch(int port, const std::string& path);

} // namespace flashtest
