#pragma once
// Ends the process the moment a window is first shown, printing the microseconds since the
// moment the driver passed as argv[1] (CLOCK_MONOTONIC, microseconds).
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

class FirstShowExit : public QObject {
public:
    explicit FirstShowExit(long long startMicroseconds) : Start(startMicroseconds) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long long micros = now.tv_sec * 1000000LL + now.tv_nsec / 1000;
            std::printf("%lld\n", micros - Start);
            std::fflush(stdout);
            _exit(0);
        }
        return false;
    }

private:
    long long Start;
};

inline long long StartFromArguments(int argc, char** argv) {
    return argc > 1 ? std::atoll(argv[1]) : 0;
}
