/*
 * Tests HttpGetToFile against ScriptedHttpServer, which replays scripted replies for each
 * requested path and records the request lines it receives. Each test runs in its own temporary
 * folder from DownloadFolder. After the transfer it checks the status, the message, the downloaded
 * bytes, and that no other file remains. The parameterised table covers successful bodies, refused
 * status codes, redirect handling up to 16 hops, refused schemes, cut, stalled and malformed
 * replies, and the body size limit. Separate tests cover a closed port, an existing file or link
 * at the target name, a target that cannot be created, connection reuse across redirects, and
 * aborts from another thread.
 */
#include "FileBytes.h"
#include "HttpGet.h"
#include "ScriptedHttpServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Short enough that the stalled-server cases stay quick.
const HttpTimeouts TestTimeouts{std::chrono::milliseconds(3000), std::chrono::milliseconds(1500)};

// The body served on success, compared byte for byte with the written file.
const char* const Definition = "[Header]\r\nVersion=2.0.0.19\r\n";

// A chain of redirects /hop0 -> /hop1 -> ... -> /hop<count>, where the definition is served.
std::map<std::string, Reply> RedirectChain(int count) {
    // RedirectChain(n) needs n + 1 requests: RedirectChain(16) holds /hop0 to /hop16 with 16
    // redirects. That reaches the limit exactly, while 17 goes one redirect past it.
    std::map<std::string, Reply> replies;
    for (int hop = 0; hop < count; ++hop)
        replies["/hop" + std::to_string(hop)] = {
            RedirectReply(302, "/hop" + std::to_string(hop + 1))};
    replies["/hop" + std::to_string(count)] = {OkReply(Definition)};
    return replies;
}

// A folder of its own for each test, so that anything left behind shows.
class DownloadFolder : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces XXXXXX in place, so after the call pattern holds the created folder's
        // name. A failed ASSERT in SetUp stops the test before it runs.
        std::string pattern = (fs::temp_directory_path() / "zentrel-http-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // Every test downloads to the same file name inside its own folder.
        target_ = folder_ / "123456.norvaneUDF";
    }
    // remove_all also deletes anything a failing test left behind, so no folder outlives its test.
    void TearDown() override { fs::remove_all(folder_); }

    // The names in the folder besides the ones given.
    std::vector<std::string> Leftovers(const std::set<std::string>& expected = {}) const {
        // Used as an exact check: the test expects an empty list, so any temporary or partial file
        // shows up as a failure.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (!expected.contains(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder_;
    fs::path target_;
};

struct ExchangeCase {
    const char* name;
    std::map<std::string, Reply> replies;
    std::string path; // requested from the server; a full URL when it has a scheme
    HttpGetStatus status;
    std::string messageOrBody; // the message of a failure, the file's contents after Done
};

class HttpGetExchange : public DownloadFolder, public testing::WithParamInterface<ExchangeCase> {};

TEST_P(HttpGetExchange, EndsAsScripted) {
    const ExchangeCase& c = GetParam();
    const ScriptedHttpServer server(c.replies);
    // A case path that has a scheme is used as given. "{port}" (6 characters) is replaced by the
    // server's real port, so scripted URLs can name the loopback server without knowing its port
    // in advance.
    std::string url = c.path.find("://") != std::string::npos ? c.path : server.Url(c.path);
    if (const auto port = url.find("{port}"); port != std::string::npos)
        url.replace(port, 6, std::to_string(server.Port()));

    const HttpGetResult result = HttpGetToFile(url, target_.string(), TestTimeouts);

    EXPECT_EQ(result.status, c.status);
    if (c.status == HttpGetStatus::Done) {
        EXPECT_EQ(result.message, "");
        EXPECT_EQ(ReadBytes(target_), c.messageOrBody);
        // The downloaded file must be readable and writable by its owner only. Masking with
        // perms::all drops bits outside the permission set before comparing.
        EXPECT_EQ(fs::status(target_).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(Leftovers({target_.filename().string()}), std::vector<std::string>{});
    } else {
        EXPECT_EQ(result.message, c.messageOrBody);
        // A failed transfer must leave no file at all, neither a partial target nor a temporary
        // one.
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
    // Every request, including each redirect hop, must be a GET for an absolute path on HTTP/1.1.
    for (const auto& line : server.RequestLines())
        EXPECT_TRUE(line.starts_with("GET /") && line.ends_with(" HTTP/1.1")) << line;
}

// Makes gtest print only a case's name instead of dumping the struct's bytes.
void PrintTo(const ExchangeCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string ReadError = "Error reading data from socket";
const std::string Chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
// This message is expected when a body, a stream or a refusal's page runs past HttpMaxBodyBytes.
const std::string TooLarge = "File too large : more than 1048576 bytes";

// Chunks of 4 KiB adding up to the size, without the chunk that would end the body.
std::string ChunkedStream(std::uint64_t size) {
    std::string stream;
    for (std::uint64_t sent = 0; sent < size; sent += 4096)
        stream += "1000\r\n" + std::string(4096, 'x') + "\r\n";
    return stream;
}

// Some cases need a note. Status 300 and a 302 without Location are reported as failures rather
// than followed. The relative Location "f" from /e resolves to /f. A redirect to itself also
// exhausts the 16-hop limit. A 404 with a large body is stopped by the size limit before its
// status is reported. Messages passed through from libcurl are expected word for word.
INSTANTIATE_TEST_SUITE_P(
    Scripts, HttpGetExchange,
    testing::Values(
        ExchangeCase{"ok_with_length",
                     {{"/f", {OkReply(Definition)}}},
                     "/f",
                     HttpGetStatus::Done,
                     Definition},
        ExchangeCase{"ok_chunked_decoded",
                     {{"/f", {Chunked + "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n"}}},
                     "/f",
                     HttpGetStatus::Done,
                     "hello world"},
        ExchangeCase{
            "ok_until_close",
            {{"/f", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nhello", AfterReply::Close}}},
            "/f",
            HttpGetStatus::Done,
            "hello"},
        ExchangeCase{"ok_empty_body", {{"/f", {OkReply("")}}}, "/f", HttpGetStatus::Done, ""},
        ExchangeCase{"not_found",
                     {},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Unexpected response status code: 404"},
        ExchangeCase{"not_found_with_page",
                     {{"/f", {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\n<h1>x</h1"}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Unexpected response status code: 404"},
        ExchangeCase{"no_content_is_not_success",
                     {{"/f", {"HTTP/1.1 204 No Content\r\n\r\n"}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Unexpected response status code: 204"},
        ExchangeCase{"multiple_choices_not_followed",
                     {{"/f", {RedirectReply(300, "/g")}}, {"/g", {OkReply(Definition)}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Unexpected response status code: 300"},
        ExchangeCase{"redirect_without_location",
                     {{"/f", {"HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n"}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Unexpected response status code: 302"},
        ExchangeCase{
            "every_redirect_code_followed_bodies_dropped",
            {{"/a", {"HTTP/1.1 301 Moved\r\nLocation: /b\r\nContent-Length: 5\r\n\r\nmoved"}},
             {"/b", {RedirectReply(302, "/c")}},
             {"/c", {RedirectReply(303, "/d")}},
             {"/d", {RedirectReply(307, "http://127.0.0.1:{port}/e")}},
             {"/e", {RedirectReply(308, "f")}},
             {"/f", {OkReply(Definition)}}},
            "/a",
            HttpGetStatus::Done,
            Definition},
        ExchangeCase{"sixteen_redirects_followed", RedirectChain(16), "/hop0", HttpGetStatus::Done,
                     Definition},
        ExchangeCase{"seventeen_redirects_refused", RedirectChain(17), "/hop0",
                     HttpGetStatus::ExchangeFailed, "Maximum allowed redirects reached : 16"},
        ExchangeCase{"ftp_refused",
                     {},
                     "ftp://127.0.0.1:{port}/f",
                     HttpGetStatus::ExchangeFailed,
                     "Invalid protocol : \"ftp\""},
        ExchangeCase{"redirect_to_file_refused",
                     {{"/f", {RedirectReply(302, "file:///etc/passwd")}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Invalid protocol : \"file\""},
        ExchangeCase{
            "body_cut_short",
            {{"/f", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[Header]", AfterReply::Close}}},
            "/f",
            HttpGetStatus::ExchangeFailed,
            ReadError},
        ExchangeCase{"chunk_cut_short",
                     {{"/f", {Chunked + "10\r\n[Header]", AfterReply::Close}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     ReadError},
        ExchangeCase{"nothing_answered",
                     {{"/f", {"", AfterReply::Close}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     ReadError},
        ExchangeCase{
            "stall_in_body",
            {{"/f", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[Header]", AfterReply::Stall}}},
            "/f",
            HttpGetStatus::ExchangeFailed,
            ReadError},
        ExchangeCase{"stall_before_answer",
                     {{"/f", {"", AfterReply::Stall}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     ReadError},
        ExchangeCase{"stall_after_redirect_on_same_connection",
                     {{"/f", {RedirectReply(302, "/g")}}, {"/g", {"", AfterReply::Stall}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     ReadError},
        // libcurl does not hand out a malformed status line, so its own description is shown.
        ExchangeCase{"status_code_not_a_number",
                     {{"/f", {"HTTP/1.1 abc OK\r\nContent-Length: 0\r\n\r\n"}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Unsupported HTTP version in response"},
        ExchangeCase{"status_code_out_of_range",
                     {{"/f", {"HTTP/1.1 99 OK\r\nContent-Length: 0\r\n\r\n"}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Unsupported response code in HTTP response"},
        ExchangeCase{"status_line_missing",
                     {{"/f", {"[Header]\r\nVersion=2.0\r\n", AfterReply::Close}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Received HTTP/0.9 when not allowed"},
        ExchangeCase{"chunk_line_end_missing",
                     {{"/f", {Chunked + "3\r\nabcXX\r\n0\r\n\r\n"}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Chunk line end missing"},
        ExchangeCase{"chunk_size_not_hex",
                     {{"/f", {Chunked + "zz\r\nabc\r\n0\r\n\r\n"}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Illegal or missing hexadecimal sequence in chunked-encoding"},
        ExchangeCase{"redirect_to_script_names_its_scheme",
                     {{"/f", {RedirectReply(302, "javascript:alert(1)")}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Invalid protocol : \"javascript\""},
        ExchangeCase{"redirect_to_itself",
                     {{"/f", {RedirectReply(302, "/f")}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Maximum allowed redirects reached : 16"},
        ExchangeCase{"body_of_the_largest_size",
                     {{"/f", {OkReply(std::string(HttpMaxBodyBytes, 'x'))}}},
                     "/f",
                     HttpGetStatus::Done,
                     std::string(HttpMaxBodyBytes, 'x')},
        ExchangeCase{"body_one_byte_too_large",
                     {{"/f", {OkReply(std::string(HttpMaxBodyBytes + 1, 'x'))}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     TooLarge},
        ExchangeCase{"endless_chunked_stream_stopped",
                     {{"/f", {Chunked + ChunkedStream(2 * HttpMaxBodyBytes), AfterReply::Stall}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     TooLarge},
        ExchangeCase{"large_body_of_a_refusal_stopped",
                     {{"/f", {"HTTP/1.1 404 Not Found\r\nContent-Length: 3000000\r\n\r\n" +
                                  std::string(3000000, 'x')}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     TooLarge},
        // libcurl refuses a header line of this size as "Out of memory".
        ExchangeCase{"header_line_of_two_megabytes",
                     {{"/f", {"HTTP/1.1 200 OK\r\nX-Big: " + std::string(2000000, 'a') +
                                  "\r\nContent-Length: 0\r\n\r\n"}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Out of memory"},
        ExchangeCase{"gzip_transfer_encoding_without_gzip",
                     {{"/f", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
                              "5\r\nhello\r\n0\r\n\r\n"}}},
                     "/f",
                     HttpGetStatus::ExchangeFailed,
                     "Error while processing content unencoding: incorrect header check"}),
    [](const auto& info) { return info.param.name; });

// A refused connection must be reported as ConnectionFailed, not ExchangeFailed, and leave nothing
// behind.
TEST_F(DownloadFolder, ClosedPortIsAConnectionFailure) {
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/f";
    const HttpGetResult result = HttpGetToFile(url, target_.string(), TestTimeouts);
    EXPECT_EQ(result.status, HttpGetStatus::ConnectionFailed);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// Whatever lies at the target's name beforehand is neither read as the result nor written
// through: a stale file is gone after a failure and replaced after a success, a symbolic link
// is replaced by a file of our own and its target keeps its contents.
TEST_F(DownloadFolder, EarlierFileOrLinkOfTheNameIsNeverUsed) {
    const ScriptedHttpServer server({{"/ok", {OkReply(Definition)}}});
    const fs::path victim = folder_ / "victim";
    // A followed link would overwrite this file's contents, which the loop checks after every run.
    std::ofstream(victim) << "precious";

    // Four runs in total: a stale file or a link, each followed by a failing and then a succeeding
    // request.
    for (const bool asLink : {false, true}) {
        for (const std::string path : {"/missing", "/ok"}) {
            SCOPED_TRACE((asLink ? "link, " : "stale file, ") + path);
            // create_symlink fails if the name already exists. So each run must end with the
            // target gone: removed by the test after a success, and by HttpGetToFile itself after
            // a failure.
            if (asLink)
                fs::create_symlink(victim, target_);
            else
                std::ofstream(target_) << "[Header]\r\nVersion=stale\r\n";

            const HttpGetResult result =
                HttpGetToFile(server.Url(path), target_.string(), TestTimeouts);

            if (path == "/ok") {
                EXPECT_EQ(result.status, HttpGetStatus::Done);
                EXPECT_FALSE(fs::is_symlink(target_));
                EXPECT_EQ(ReadBytes(target_), Definition);
                fs::remove(target_);
            } else {
                EXPECT_EQ(result.status, HttpGetStatus::ExchangeFailed);
                // symlink_status does not follow links, so a dangling link left at the target
                // would still count as existing.
                EXPECT_FALSE(fs::exists(fs::symlink_status(target_)));
            }
            EXPECT_EQ(ReadBytes(victim), "precious");
        }
    }
}

TEST_F(DownloadFolder, TargetThatCannotBeCreatedIsPassedOnBeforeAnyRequest) {
    const ScriptedHttpServer server({{"/ok", {OkReply(Definition)}}});
    // The parent folder does not exist, so the target cannot be created. The error must be thrown
    // as std::system_error naming the path, and the server must receive no request.
    const std::string target = (folder_ / "no-such-folder" / "x.norvaneUDF").string();
    try {
        HttpGetToFile(server.Url("/ok"), target, TestTimeouts);
        ADD_FAILURE() << "no error passed on";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find(target), std::string::npos) << error.what();
    }
    EXPECT_EQ(server.RequestLines(), std::vector<std::string>{});
}

// A server may close the connection after any answer without saying so; every hop of a chain
// must work either way, however often the chain is run, and the limit must hold either way.
TEST_F(DownloadFolder, RedirectChainsWorkWhetherTheServerKeepsOrClosesConnections) {
    for (const Connections connections :
         {Connections::KeepAlive, Connections::CloseAfterEachAnswer}) {
        const bool closing = connections == Connections::CloseAfterEachAnswer;
        SCOPED_TRACE(closing ? "closing" : "keeping");
        // Each run makes 17 requests, so 8 runs must leave exactly 136 request lines. This shows
        // no hop is repeated or lost, whether connections are kept or closed.
        const ScriptedHttpServer sixteen(RedirectChain(16), connections);
        for (int run = 0; run < 8; ++run) {
            const HttpGetResult result =
                HttpGetToFile(sixteen.Url("/hop0"), target_.string(), TestTimeouts);
            ASSERT_EQ(result.status, HttpGetStatus::Done) << "run " << run << ": " << result.message;
            EXPECT_EQ(ReadBytes(target_), Definition);
            // Removing the file means the next run's result cannot be mistaken for this one's.
            fs::remove(target_);
        }
        EXPECT_EQ(sixteen.RequestLines().size(), 8u * 17u);

        const ScriptedHttpServer seventeen(RedirectChain(17), connections);
        const ScriptedHttpServer itself({{"/f", {RedirectReply(302, "/f")}}}, connections);
        // Both the 17-hop chain and a redirect to itself must stop at the limit with the same
        // message.
        for (const std::string& url : {seventeen.Url("/hop0"), itself.Url("/f")}) {
            const HttpGetResult result = HttpGetToFile(url, target_.string(), TestTimeouts);
            EXPECT_EQ(result.status, HttpGetStatus::ExchangeFailed) << url;
            EXPECT_EQ(result.message, "Maximum allowed redirects reached : 16") << url;
        }
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
}

// An abort from another thread ends a transfer that waits for a server long before its
// time-out, and one asked for before the start ends it before any request; no file remains.
TEST_F(DownloadFolder, AbortEndsTheTransfer) {
    // The total time-out is one minute, so only the abort can end these transfers quickly.
    const HttpTimeouts patient{std::chrono::milliseconds(3000), std::chrono::minutes(1)};
    const ScriptedHttpServer server({{"/stall", {"", AfterReply::Stall}},
                                     {"/body", {Chunked + "5\r\nhello\r\n", AfterReply::Stall}}});
    for (const std::string path : {"/stall", "/body"}) {
        SCOPED_TRACE(path);
        HttpAbort abort;
        // The aborter waits until the server holds an open connection, then 50 ms more so the
        // request is in flight, and only then aborts.
        std::thread aborter([&] {
            while (server.ConnectionsOpen() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            abort.Abort();
        });
        const auto start = std::chrono::steady_clock::now();
        const HttpGetResult result =
            HttpGetToFile(server.Url(path), target_.string(), patient, &abort);
        aborter.join();
        EXPECT_EQ(result.status, HttpGetStatus::Aborted) << result.message;
        // The transfer must end in under half of patient.total, that is 30 seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, patient.total / 2)
            << "ended by the abort, not by the time-out";
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }

    // Requests are counted before the call, so an abort asked for before the start must add none.
    const std::size_t requests = server.RequestLines().size();
    HttpAbort early;
    early.Abort();
    EXPECT_EQ(HttpGetToFile(server.Url("/stall"), target_.string(), patient, &early).status,
              HttpGetStatus::Aborted);
    EXPECT_EQ(server.RequestLines().size(), requests);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

} // namespace
