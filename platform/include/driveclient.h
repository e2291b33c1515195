// The other end of a program's drive socket, for process-level tests and the stand-in
// harness: one JSON request line out, one answer line back.
#pragma once

#include <string>

#include "json.h"

namespace platform {

class DriveClient {
public:
    DriveClient() = default;
    ~DriveClient();
    DriveClient(const DriveClient&) = delete;
    DriveClient& operator=(const DriveClient&) = delete;

    // The socket a program with that executable name and process id listens on in dir.
    static std::string SocketPath(const std::string& dir, const std::string& program, int pid);
    // Connects to the socket at path, waiting up to timeoutMs for the program to open
    // it; false when it did not.
    bool Connect(const std::string& path, int timeoutMs = 5000);
    bool Connected() const { return m_fd >= 0; }
    void Close();

    // Sends one request line and reads the answer line (without its line end); false on
    // a time-out or a broken connection.
    bool Request(const std::string& line, std::string& answer, int timeoutMs = 5000);
    // Sends a request and parses the answer; an object {"ok":false,"error":...} stands
    // for a time-out, a broken connection or an answer that is not JSON.
    json::Value Call(const json::Value& request, int timeoutMs = 5000);

private:
    int m_fd = -1;
    std::string m_buffer;
};

} // namespace platform
