#include "HttpGet.h"

#include "ExclusiveFile.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

constexpr int MaxRedirects = 16;
const char* const ReadError = "Error reading data from socket";

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlUrl = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;
using CurlMulti = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;

// Loads the TLS library the first time only. A failure shows as curl_easy_init failing.
void InitialiseHttpLibrary() {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialised;
}

template <typename Value> void SetOption(CURL* curl, CURLoption option, Value value) {
    const CURLcode result = curl_easy_setopt(curl, option, value);
    if (result != CURLE_OK)
        throw std::runtime_error(std::string("HTTP client set-up failed: ") +
                                 curl_easy_strerror(result));
}

// Whether libcurl's URL parser takes the text as an absolute URL of any scheme.
bool IsAbsoluteUrl(const std::string& url) {
    const CurlUrl parsed(curl_url(), &curl_url_cleanup);
    return parsed && curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(),
                                  CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
}

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The scheme that a URL or a redirect's target names, in lower case; empty when it names none
// (a relative reference). Read from the text itself, so that a scheme the URL parser refuses,
// such as "javascript", can still be named.
std::string NamedScheme(const std::string& url) {
    std::string scheme;
    for (const char c : url) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (c == ':')
            return scheme;
        if (!letter && (scheme.empty() || !other))
            return {};
        scheme += letter && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return {};
}

struct Transfer {
    CURL* curl;
    ExclusiveFile& file;
    std::uint64_t received = 0;
    bool tooLarge = false;
    std::exception_ptr writeError;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    transfer.received += size * count;
    if (transfer.received > HttpMaxBodyBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    long status = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
    // The bodies of redirects and of refusals are not the result.
    if (status != 200)
        return size * count;
    try {
        transfer.file.Write(data, size * count);
    } catch (...) {
        transfer.writeError = std::current_exception();
        return 0;
    }
    return size * count;
}

HttpGetResult ExchangeFailed(std::string message) {
    return {HttpGetStatus::ExchangeFailed, std::move(message)};
}

// Sorts a failed transfer: a connection that could not be made is a connection failure, every
// other failure is one of the exchange. libcurl keeps a malformed status line to itself, so its
// own description is what the user gets for one.
HttpGetResult ClassifyFailure(CURLcode result, CURL* curl, const std::string& description) {
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return {HttpGetStatus::ConnectionFailed, description};
    case CURLE_OPERATION_TIMEDOUT: {
        // Once the request went out the connection stood, so the answer is what timed out.
        long requestBytes = 0;
        curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &requestBytes);
        if (requestBytes == 0)
            return {HttpGetStatus::ConnectionFailed, description};
        return ExchangeFailed(ReadError);
    }
    case CURLE_RECV_ERROR:
        if (description.find("Malformed encoding found in chunked-encoding") != std::string::npos)
            return ExchangeFailed("Chunk line end missing");
        if (description.find("chunked-encoding") != std::string::npos)
            return ExchangeFailed(description);
        return ExchangeFailed(ReadError);
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
        return ExchangeFailed(ReadError);
    default:
        return ExchangeFailed(description);
    }
}

void CheckMulti(CURLMcode result) {
    if (result != CURLM_OK)
        throw std::runtime_error(std::string("HTTP client failed: ") +
                                 curl_multi_strerror(result));
}

// Runs the transfer of one handle to its end; nothing when abort ended it first.
std::optional<CURLcode> Perform(CURL* curl, HttpAbort* abort) {
    const CurlMulti multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi)
        throw std::runtime_error("HTTP client could not be created");
    CheckMulti(curl_multi_add_handle(multi.get(), curl));
    // Detaches the handle and stops the wake-ups before the multi handle goes.
    const std::unique_ptr<CURL, std::function<void(CURL*)>> attached(curl, [&](CURL* handle) {
        if (abort)
            abort->Watch({});
        curl_multi_remove_handle(multi.get(), handle);
    });
    if (abort && abort->Watch([m = multi.get()] { curl_multi_wakeup(m); }))
        return std::nullopt;
    for (;;) {
        int running = 0;
        CheckMulti(curl_multi_perform(multi.get(), &running));
        if (running == 0)
            break;
        CheckMulti(curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr));
        if (abort && abort->Requested())
            return std::nullopt;
    }
    int left = 0;
    const CURLMsg* message = curl_multi_info_read(multi.get(), &left);
    if (message == nullptr || message->msg != CURLMSG_DONE)
        throw std::runtime_error("HTTP client ended without a result");
    return message->data.result;
}

} // namespace

void HttpAbort::Abort() {
    std::lock_guard lock(mutex_);
    requested_ = true;
    if (wake_)
        wake_();
}

bool HttpAbort::Requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

bool HttpAbort::Watch(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
    return requested_;
}

HttpGetResult HttpGetToFile(const std::string& url, const std::string& target,
                            const HttpTimeouts& timeouts, HttpAbort* abort) {
    InitialiseHttpLibrary();
    if (!IsAbsoluteUrl(url))
        throw std::runtime_error("Invalid URL: \"" + url + "\"");
    ExclusiveFile file(target);

    // Redirects are followed here rather than by libcurl, which would also follow other 3xx
    // answers and would not name the scheme it refuses. Each hop gets a handle and a connection
    // of its own: a server may close the connection after any answer without saying so, and a
    // reused handle counts its retries on dead connections over the whole chain.
    const auto deadline = std::chrono::steady_clock::now() + timeouts.total;
    std::string current = url;
    for (int redirects = 0;; ++redirects) {
        const std::string scheme = NamedScheme(current);
        if (scheme != "http" && scheme != "https")
            return ExchangeFailed("Invalid protocol : \"" + scheme + "\"");
        const CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
        if (!curl)
            throw std::runtime_error("HTTP client could not be created");
        char errorText[CURL_ERROR_SIZE] = "";
        Transfer transfer{curl.get(), file, 0, false, nullptr};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        SetOption(curl.get(), CURLOPT_ERRORBUFFER, errorText);
        SetOption(curl.get(), CURLOPT_WRITEFUNCTION, &WriteBody);
        SetOption(curl.get(), CURLOPT_WRITEDATA, &transfer);
        SetOption(curl.get(), CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
        SetOption(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
        SetOption(curl.get(), CURLOPT_NOSIGNAL, 1L);
        // An abort during a name lookup leaves the lookup's thread to finish on its own.
        SetOption(curl.get(), CURLOPT_QUICK_EXIT, 1L);
        SetOption(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connect.count()));
        SetOption(curl.get(), CURLOPT_TIMEOUT_MS, std::max(1L, long(left.count())));
        SetOption(curl.get(), CURLOPT_URL, current.c_str());

        const std::optional<CURLcode> result = Perform(curl.get(), abort);
        if (transfer.writeError)
            std::rethrow_exception(transfer.writeError);
        if (!result)
            return {HttpGetStatus::Aborted, {}};
        if (transfer.tooLarge)
            return ExchangeFailed("File too large : more than " +
                                  std::to_string(HttpMaxBodyBytes) + " bytes");
        if (*result != CURLE_OK)
            return ClassifyFailure(*result, curl.get(),
                                   errorText[0] != '\0' ? errorText : curl_easy_strerror(*result));

        long status = 0;
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
        if (status == 200) {
            file.Keep();
            return {HttpGetStatus::Done, {}};
        }
        char* location = nullptr;
        curl_easy_getinfo(curl.get(), CURLINFO_REDIRECT_URL, &location);
        if (!IsRedirect(status) || location == nullptr)
            return ExchangeFailed("Unexpected response status code: " + std::to_string(status));
        if (redirects == MaxRedirects)
            return ExchangeFailed("Maximum allowed redirects reached : " +
                                  std::to_string(MaxRedirects));
        current = location;
    }
}
