#pragma once
// An HTTP server for tests on 127.0.0.1 that answers each request path with a canned raw
// response, including broken ones, so the client's handling of every case can be driven.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the server does after sending a reply's bytes.
enum class AfterReply {
    KeepServing, // wait for the next request on the same connection
    Close,       // close the connection, cutting whatever the reply promised
    Stall,       // keep the connection open and never send or read anything more
};

// What the server does with a connection after an answer that keeps serving.
enum class Connections {
    KeepAlive, // wait for the next request on it
    // Close it without saying so in the answer, as HTTP/1.1 allows, at the worst moment: when
    // the client sends its next request on it, which goes unanswered.
    CloseAfterEachAnswer,
};

struct Reply {
    std::string raw; // the bytes sent, status line included; "{port}" becomes the port
    AfterReply after = AfterReply::KeepServing;
};

// Listens on an ephemeral port of 127.0.0.1 from construction to destruction and serves
// requests on its own thread. A path without a reply gets a 404. Throws std::system_error when
// the socket cannot be set up.
class ScriptedHttpServer {
public:
    explicit ScriptedHttpServer(std::map<std::string, Reply> replies,
                                Connections connections = Connections::KeepAlive);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(const std::string& path) const;
    // The request lines received so far, in order ("GET /path HTTP/1.1").
    std::vector<std::string> RequestLines() const;
    // The connections accepted so far and those of them still open; a client's hang-up is
    // noticed also on a stalled connection.
    std::size_t ConnectionsAccepted() const;
    std::size_t ConnectionsOpen() const;

private:
    struct Connection {
        int fd;
        std::string received;
        bool stalled = false;
        bool closing = false; // closes once the client sends more or hangs up
    };

    void Serve();
    // Answers every complete request in the connection's buffer; false when it is to close.
    bool AnswerRequests(Connection& connection);

    const std::map<std::string, Reply> replies_;
    const Connections connections_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> requestLines_;
    std::size_t accepted_ = 0;
    std::size_t open_ = 0;
    std::thread thread_;
};

// A raw 200 response with the body and its Content-Length.
std::string OkReply(const std::string& body);
// A raw redirect with the status code and the Location header.
std::string RedirectReply(int status, const std::string& location);
// A port of 127.0.0.1 on which nothing listens.
std::uint16_t ClosedPort();
