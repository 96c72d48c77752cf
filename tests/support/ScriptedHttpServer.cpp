/*
 * Serves scripted HTTP replies from one background thread. The constructor binds a loopback
 * socket, opens a wake pipe and starts Serve. Serve polls the pipe, the listener and every
 * connection, accepts new connections and hands received bytes to AnswerRequests, which matches
 * each complete request's path to a reply and sends it. The request lines and connection counts
 * are shared with the test's thread under mutex_. The destructor writes to the pipe to stop Serve
 * and joins it before closing the descriptors.
 */
#include "ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Port 0 in the zeroed address lets the system choose a free port; getsockname reads back the one
// it chose.
int ListenOnLoopback(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        ThrowErrno("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // errno is saved first because close may change it.
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), "listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Sends all bytes; a peer that went away ends the sending quietly, as for any server.
void SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a send to a closed peer fail instead of raising SIGPIPE in the test
        // process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

ScriptedHttpServer::ScriptedHttpServer(std::map<std::string, Reply> replies,
                                       Connections connections)
    : replies_(std::move(replies)), connections_(connections) {
    listenFd_ = ListenOnLoopback(port_);
    int pipeFds[2];
    // The listener is closed here because a constructor that throws runs no destructor.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(listenFd_);
        throw std::system_error(error, std::generic_category(), "pipe");
    }
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    // Started last, once every descriptor Serve uses is set.
    thread_ = std::thread(&ScriptedHttpServer::Serve, this);
}

ScriptedHttpServer::~ScriptedHttpServer() {
    const char stop = 's';
    (void)!::write(wakeWrite_, &stop, 1);
    thread_.join();
    ::close(wakeRead_);
    ::close(wakeWrite_);
    ::close(listenFd_);
}

std::string ScriptedHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> ScriptedHttpServer::RequestLines() const {
    std::lock_guard lock(mutex_);
    return requestLines_;
}

std::size_t ScriptedHttpServer::ConnectionsAccepted() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

std::size_t ScriptedHttpServer::ConnectionsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void ScriptedHttpServer::Serve() {
    std::vector<Connection> connections;
    for (;;) {
        // Rebuilt each round: the pipe and the listener are entries 0 and 1, and watched[i]
        // belongs to connections[i - 2]. A stalled connection is watched only for the client's
        // hang-up.
        std::vector<pollfd> watched{{wakeRead_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
        for (const auto& connection : connections)
            watched.push_back(
                {connection.fd, connection.stalled ? short{POLLRDHUP} : short{POLLIN}, 0});
        // revents start at 0, so a poll interrupted by a signal leaves every entry quiet and the
        // round does nothing.
        if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR)
            break;
        if (watched[0].revents != 0)
            break;
        if (watched[1].revents & POLLIN) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                // Appended after watched was built, so the new connection is first polled in the
                // next round and the index pairing below still holds.
                connections.push_back({fd, {}});
                std::lock_guard lock(mutex_);
                ++accepted_;
                ++open_;
            }
        }
        for (std::size_t i = 2; i < watched.size(); ++i) {
            Connection& connection = connections[i - 2];
            if (watched[i].revents == 0)
                continue;
            if (connection.stalled) {
                // Only the client's hang-up wakes a stalled connection.
                ::close(connection.fd);
                connection.fd = -1;
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::recv(connection.fd, buffer, sizeof buffer, 0);
            if (n > 0)
                connection.received.append(buffer, static_cast<std::size_t>(n));
            // n is 0 when the client hung up and negative on error; a connection marked closing is
            // closed on its next data instead of that data being answered.
            if (n <= 0 || connection.closing || !AnswerRequests(connection)) {
                ::close(connection.fd);
                connection.fd = -1;
            }
        }
        // erase_if returns how many were removed, which are exactly the connections closed in this
        // round.
        const auto closed =
            std::erase_if(connections, [](const Connection& c) { return c.fd < 0; });
        std::lock_guard lock(mutex_);
        open_ -= closed;
    }
    // Reached only when stopping; whatever is still open is closed here.
    for (const auto& connection : connections)
        ::close(connection.fd);
}

bool ScriptedHttpServer::AnswerRequests(Connection& connection) {
    for (;;) {
        // Only complete heads are answered; a partial one waits in received for more bytes.
        const auto headEnd = connection.received.find("\r\n\r\n");
        if (headEnd == std::string::npos)
            return true;
        const std::string requestLine =
            connection.received.substr(0, connection.received.find("\r\n"));
        connection.received.erase(0, headEnd + 4);
        {
            std::lock_guard lock(mutex_);
            requestLines_.push_back(requestLine);
        }
        // For "GET /a HTTP/1.1" the path starts at 4 and ends before the space at 6, giving "/a".
        const auto pathStart = requestLine.find(' ') + 1;
        const std::string path =
            requestLine.substr(pathStart, requestLine.find(' ', pathStart) - pathStart);
        const auto found = replies_.find(path);
        const Reply reply = found != replies_.end()
                                ? found->second
                                : Reply{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n",
                                        AfterReply::KeepServing};
        std::string raw = reply.raw;
        for (auto at = raw.find("{port}"); at != std::string::npos; at = raw.find("{port}"))
            raw.replace(at, 6, std::to_string(port_));
        SendAll(connection.fd, raw);
        if (reply.after == AfterReply::Close)
            return false;
        // Requests already buffered behind a stall stay unanswered.
        if (reply.after == AfterReply::Stall) {
            connection.stalled = true;
            return true;
        }
        // Returns before any further buffered request is answered; Serve closes the connection on
        // its next event.
        if (connections_ == Connections::CloseAfterEachAnswer) {
            connection.closing = true;
            return true;
        }
    }
}

std::string OkReply(const std::string& body) {
    // For the body "hi" this gives Content-Length: 2.
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string RedirectReply(int status, const std::string& location) {
    // The reason phrase stays "Moved" whatever the status.
    return "HTTP/1.1 " + std::to_string(status) + " Moved\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\n\r\n";
}

std::uint16_t ClosedPort() {
    std::uint16_t port = 0;
    ::close(ListenOnLoopback(port));
    return port;
}
