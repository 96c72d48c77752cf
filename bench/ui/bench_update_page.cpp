// Times the About box's update check on definition files at the size limit, from the click on
// "Check for New Version" until the Updates page is drawn with the result. The files come from
// a server on 127.0.0.1. Target: every one under a second. Usage: bench_update_page [RUNS]
#include "HttpGet.h"
#include "ScriptedHttpServer.h"
#include "ZentrelApplication.h"
#include "uDLGAbout.h"

#include <QElapsedTimer>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Workload {
    const char* name;
    std::string definition;
};

// Release notes of count lines, each of the length given and without blanks.
std::string Notes(int count, std::size_t length) {
    std::string notes = "[ReleaseNotes]\r\nCount=" + std::to_string(count) + "\r\n";
    for (int line = 1; line <= count; ++line)
        notes += std::to_string(line) + "=" + std::string(length, 'x') + "\r\n";
    return notes;
}

std::vector<Workload> Workloads() {
    const std::size_t big = HttpMaxBodyBytes - 100;
    return {
        {"one note line of 1 MB", Notes(1, big)},
        {"330 note lines of 3,000 characters", Notes(330, 3000)},
        {"10,000 note lines of 90 characters", Notes(10000, 90)},
        {"a Version of 1 MB", "[Header]\r\nVersion=" + std::string(big, '9') + "\r\n"},
        {"a URL of 1 MB", "[Header]\r\nURL=http://" + std::string(big, 'x') + "\r\n"},
    };
}

double CheckMilliseconds(const std::string& url) {
    TfrmDLGAbout about(nullptr, [](const std::string&) {});
    about.SetUpdateFileURL(url);
    about.show();
    about.findChild<QStackedWidget*>("nbAbout")->setCurrentIndex(5);
    auto* check = about.findChild<QToolButton*>("SpeedButton3");
    while (!check->isEnabled()) // the automatic check of the first show
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QElapsedTimer clock;
    clock.start();
    check->click();
    while (!check->isEnabled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    about.grab();
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZentrelApplication app(argc, argv);
    std::printf("%-38s %12s %12s\n", "definition file", "median ms", "worst ms");
    bool allUnderASecond = true;
    for (const Workload& workload : Workloads()) {
        const ScriptedHttpServer server({{"/u", {OkReply(workload.definition)}}});
        std::vector<double> times;
        for (int run = 0; run < runs; ++run)
            times.push_back(CheckMilliseconds(server.Url("/u")));
        std::sort(times.begin(), times.end());
        std::printf("%-38s %12.1f %12.1f\n", workload.name, times[times.size() / 2], times.back());
        allUnderASecond &= times.back() < 1000;
    }
    std::printf("%s\n", allUnderASecond ? "every check under a second" : "TARGET MISSED");
    return allUnderASecond ? 0 : 1;
}
