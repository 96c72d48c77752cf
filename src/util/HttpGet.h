#pragma once
// One HTTP/1.1 GET of an http or https URL into a new file.
#include <chrono>
#include <string>

struct HttpTimeouts {
    // Limit on each connection attempt.
    std::chrono::milliseconds connect{3000};
    // Limit on the whole download, redirects included, so a stalled server cannot hang it.
    std::chrono::milliseconds total{15000};
};

enum class HttpGetStatus {
    Done,             // the final answer was 200 and the target holds its whole body
    ExchangeFailed,   // the HTTP exchange failed; message says why, for the user
    ConnectionFailed, // the host was not resolved, refused the connection or did not answer
};

struct HttpGetResult {
    HttpGetStatus status;
    // For ExchangeFailed the text for the user; for ConnectionFailed the HTTP library's
    // description; empty for Done.
    std::string message;
};

// GETs the URL into target, created afresh by ExclusiveFile, with the body written as it
// arrives (chunked bodies decoded). Redirects 301, 302, 303, 307 and 308 are followed, at most
// 16 in a row; only a final 200 is success. http and https alone are accepted, at every hop.
// Unless the result is Done, no target file remains. Throws std::system_error when the target
// cannot be deleted, created or written, std::runtime_error when the URL cannot be parsed or
// the HTTP library fails locally.
HttpGetResult HttpGetToFile(const std::string& url, const std::string& target,
                            const HttpTimeouts& timeouts = {});
