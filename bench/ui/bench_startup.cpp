// Starts the game and a bare Qt program in turn, each until its window first shows, and
// compares the median start-up time and the peak memory. Usage: bench_startup [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// One start-up: milliseconds until the first show, and peak resident memory in megabytes.
struct Sample {
    double Milliseconds;
    double PeakMegabytes;
};

long long NowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

// The child's stdout goes into a pipe, and the parent's monotonic start time in microseconds is
// passed as argv[1]. The program is expected to print the elapsed microseconds once and exit 0;
// anything else, including status 127 from a failed exec, aborts the benchmark. One read of at
// most 63 bytes is taken as the whole answer.
Sample RunOnce(const std::string& program) {
    int output[2];
    if (pipe(output) != 0)
        std::exit(1);
    const std::string start = std::to_string(NowMicroseconds());
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        execl(program.c_str(), program.c_str(), start.c_str(), nullptr);
        _exit(127);
    }
    close(output[1]);
    char text[64] = {};
    const ssize_t got = read(output[0], text, sizeof text - 1);
    close(output[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not reach its first show\n", program.c_str());
        std::exit(1);
    }
    // Microseconds divided by 1000 give ms; ru_maxrss in kilobytes divided by 1024 gives MB.
    return {std::atoll(text) / 1000.0, usage.ru_maxrss / 1024.0};
}

Sample Median(std::vector<Sample> samples) {
    // Takes a pointer to a member of Sample. Each field's median is found on its own, so the time
    // and the memory may come from different runs.
    auto middle = [&](auto field) {
        std::vector<double> values;
        for (const auto& s : samples)
            values.push_back(s.*field);
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    return {middle(&Sample::Milliseconds), middle(&Sample::PeakMegabytes)};
}

} // namespace

int main(int argc, char** argv) {
    // At least one run, even when the argument is 0 or not a number.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // Both programs are taken from the folder holding this executable.
    const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    // Defaults to the offscreen platform, and the child processes inherit it, unless the caller
    // already chose one.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<Sample> game, bare;
    for (int i = 0; i < runs; ++i) { // interleaved, so both see the same machine
        bare.push_back(RunOnce(folder / "startup_bare"));
        game.push_back(RunOnce(folder / "startup_zentrel"));
    }
    const Sample g = Median(game), b = Median(bare);
    std::printf("platform %s, %d runs each, medians\n", getenv("QT_QPA_PLATFORM"), runs);
    std::printf("bare Qt 8x8 table: %7.1f ms  peak %6.1f MB\n", b.Milliseconds, b.PeakMegabytes);
    std::printf("Zentrel:           %7.1f ms  peak %6.1f MB\n", g.Milliseconds, g.PeakMegabytes);
    std::printf("ratio %.2fx (target <= 1.5x), memory %+.1f MB (target <= +15 MB)\n",
                g.Milliseconds / b.Milliseconds, g.PeakMegabytes - b.PeakMegabytes);
    return 0;
}
