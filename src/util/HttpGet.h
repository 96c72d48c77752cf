#pragma once
// One HTTP/1.1 GET of an http or https URL into a new file.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

struct HttpTimeouts {
    // Limit on each connection attempt.
    std::chrono::milliseconds connect{3000};
    // Limit on the whole download, redirects included, so a stalled server cannot hang it.
    std::chrono::milliseconds total{15000};
};

// The most bytes any answer's body may have; a larger one ends the transfer as an exchange
// failure.
constexpr std::uint64_t HttpMaxBodyBytes = 1024 * 1024;

enum class HttpGetStatus {
    Done,             // the final answer was 200 and the target holds its whole body
    ExchangeFailed,   // the HTTP exchange failed; message says why, for the user
    ConnectionFailed, // the host was not resolved, refused the connection or did not answer
    Aborted,          // HttpAbort::Abort ended the transfer
};

struct HttpGetResult {
    HttpGetStatus status;
    // For ExchangeFailed the text for the user; for ConnectionFailed the HTTP library's
    // description; empty for Done and Aborted.
    std::string message;
};

// Lets another thread end a transfer at once. One token serves one transfer at a time.
class HttpAbort {
public:
    // Ends the transfer that watches this token, or the next one as soon as it starts.
    void Abort();
    bool Requested() const;
    // For the transfer: wake runs on Abort() until the watch is replaced or cleared (an empty
    // function). Returns whether Abort() was already asked for.
    bool Watch(std::function<void()> wake);

private:
    mutable std::mutex mutex_;
    bool requested_ = false;
    std::function<void()> wake_;
};

// GETs the URL into target, created afresh by ExclusiveFile, with the body written as it
// arrives (chunked bodies decoded). Redirects 301, 302, 303, 307 and 308 are followed, at most
// 16 in a row, each on a connection of its own; only a final 200 is success. http and https
// alone are accepted, at every hop. A body beyond HttpMaxBodyBytes is an exchange failure.
// Unless the result is Done, no target file remains. Throws std::system_error when the target
// cannot be deleted, created or written, std::runtime_error when the URL cannot be parsed or
// the HTTP library cannot be set up.
HttpGetResult HttpGetToFile(const std::string& url, const std::string& target,
                            const HttpTimeouts& timeouts = {}, HttpAbort* abort = nullptr);
