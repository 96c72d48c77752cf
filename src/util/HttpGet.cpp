#include "HttpGet.h"

#include "ExclusiveFile.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

constexpr int MaxRedirects = 16;
const char* const ReadError = "Error reading data from socket";

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlUrl = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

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

// The scheme of an absolute URL in lower case; nothing when the URL cannot be parsed.
std::optional<std::string> SchemeOf(const std::string& url) {
    const CurlUrl parsed(curl_url(), &curl_url_cleanup);
    char* scheme = nullptr;
    if (!parsed ||
        curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
            CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
        return std::nullopt;
    std::string result(scheme);
    curl_free(scheme);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return result;
}

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct Transfer {
    CURL* curl;
    ExclusiveFile& file;
    std::exception_ptr writeError;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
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

// Sorts a failed transfer into the two kinds of error; anything else is a local failure.
// libcurl keeps a malformed status line to itself, so its own description is what the user
// gets for one.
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
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return ExchangeFailed(description);
    default:
        throw std::runtime_error("HTTP client failed: " + description);
    }
}

} // namespace

HttpGetResult HttpGetToFile(const std::string& url, const std::string& target,
                            const HttpTimeouts& timeouts) {
    InitialiseHttpLibrary();
    if (!SchemeOf(url))
        throw std::runtime_error("Invalid URL: \"" + url + "\"");
    ExclusiveFile file(target);
    const CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        throw std::runtime_error("HTTP client could not be created");

    char errorText[CURL_ERROR_SIZE] = "";
    Transfer transfer{curl.get(), file, nullptr};
    SetOption(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    SetOption(curl.get(), CURLOPT_WRITEFUNCTION, &WriteBody);
    SetOption(curl.get(), CURLOPT_WRITEDATA, &transfer);
    SetOption(curl.get(), CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    SetOption(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(curl.get(), CURLOPT_NOSIGNAL, 1L);
    SetOption(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connect.count()));

    // Redirects are followed here rather than by libcurl, which would also follow other 3xx
    // answers and would not name the scheme it refuses.
    const auto deadline = std::chrono::steady_clock::now() + timeouts.total;
    std::string current = url;
    for (int redirects = 0;; ++redirects) {
        const std::string scheme = SchemeOf(current).value_or("");
        if (scheme != "http" && scheme != "https")
            return ExchangeFailed("Invalid protocol : \"" + scheme + "\"");
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        SetOption(curl.get(), CURLOPT_URL, current.c_str());
        SetOption(curl.get(), CURLOPT_TIMEOUT_MS, std::max(1L, long(left.count())));

        errorText[0] = '\0';
        const CURLcode result = curl_easy_perform(curl.get());
        if (transfer.writeError)
            std::rethrow_exception(transfer.writeError);
        if (result != CURLE_OK)
            return ClassifyFailure(result, curl.get(),
                                   errorText[0] != '\0' ? errorText : curl_easy_strerror(result));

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
