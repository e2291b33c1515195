// The drive client: a Unix-domain stream socket with line framing and time-outs.
#include "driveclient.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The milliseconds left until end, never negative, so poll gets 0 instead of a negative value that
// would wait without limit.
int MsLeft(Clock::time_point end)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? (int)left : 0;
}

// The same shape as the server's refusals, so callers read every failure the same way.
json::Value Failure(const std::string& why)
{
    json::Value v = json::Value::MakeObject();
    v.Set("ok", false);
    v.Set("error", why);
    return v;
}

} // namespace

DriveClient::~DriveClient()
{
    Close();
}

// The same name the server builds. Example: ("/tmp/d", "app", 42) gives "/tmp/d/app.42".
std::string DriveClient::SocketPath(const std::string& dir, const std::string& program, int pid)
{
    return dir + "/" + program + "." + std::to_string(pid);
}

// Retries every 5 ms until timeoutMs runs out, so a client may start before the program has bound
// its socket. A timeout of 0 still makes one attempt.
bool DriveClient::Connect(const std::string& path, int timeoutMs)
{
    Close();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // A fresh socket is made for each attempt, and the failed one is closed.
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (connect(fd, (sockaddr*)&addr, sizeof addr) == 0) {
            m_fd = fd;
            m_buffer.clear();
            return true;
        }
        close(fd);
        if (MsLeft(end) == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void DriveClient::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_buffer.clear();
}

// One line out and one line back, both within timeoutMs. Any failure closes the connection, and
// the caller must Connect again.
bool DriveClient::Request(const std::string& line, std::string& answer, int timeoutMs)
{
    answer.clear();
    if (m_fd < 0)
        return false;
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string out = line + "\n";
    size_t sent = 0;
    while (sent < out.size()) {
        // The socket is blocking, so MSG_DONTWAIT keeps send from waiting; poll below waits for
        // room within the time left.
        ssize_t n = send(m_fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += (size_t)n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            Close();
            return false;
        }
        pollfd p{m_fd, POLLOUT, 0};
        if (poll(&p, 1, MsLeft(end)) <= 0) {
            Close();
            return false;
        }
    }
    while (true) {
        // Bytes after the first newline stay in m_buffer for the next request.
        size_t nl = m_buffer.find('\n');
        if (nl != std::string::npos) {
            answer = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return true;
        }
        pollfd p{m_fd, POLLIN, 0};
        int r = poll(&p, 1, MsLeft(end));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            // A late answer would be taken for the next request's: start afresh.
            Close();
            return false;
        }
        char buf[65536];
        ssize_t n = recv(m_fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Close();
            return false;
        }
        m_buffer.append(buf, (size_t)n);
    }
}

// Every failure comes back as an object with "ok" false, so a caller checks "ok" only.
json::Value DriveClient::Call(const json::Value& request, int timeoutMs)
{
    std::string answer;
    if (!Request(request.Dump(), answer, timeoutMs))
        return Failure("no answer from the program");
    json::Value v;
    std::string error;
    if (!json::Value::Parse(answer, v, &error))
        return Failure("answer is not JSON: " + error);
    return v;
}

} // namespace platform
