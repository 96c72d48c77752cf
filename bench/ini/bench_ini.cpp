// Times the INI storage against SimpleIni, inih with a std::map and plain `cp` (the floor) on
// generated files of about 1 MB and 20 MB, each run in its own process so its peak memory can
// be told apart; then times numbered lists of 10,000 and 100,000 entries, and files of 4 MB
// holding one name over and over against files of the same size with distinct names.
// Usage: bench_ini [FOLDER]   (the files are generated there; default: the temporary folder)
#include "IniWorkloads.h"
#include "uBigIni.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// Result of one timed run. PeakKilobytes comes from ru_maxrss, and LoadAndRead leaves it 0 because
// it does not measure memory.
struct TRun {
    double Milliseconds;
    double CpuMilliseconds;
    long PeakKilobytes;
};

// Joins seconds and microseconds, so 1 s and 500000 µs give 1500 ms.
double Milliseconds(const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; }

// Runs Job in a child process; its wall time from fork to exit, its processor time (user and
// system: on a machine shared with other work it varies far less than the wall time) and its
// peak resident memory.
TRun RunInChild(const std::function<void()>& job) {
    // Flushes first, so text still buffered in the parent is not printed a second time by the
    // child's copy of the buffer.
    std::fflush(nullptr);
    const auto start = TClock::now();
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    // The child leaves through _exit, so none of the parent's exit handlers or stdio buffers run
    // twice; an exception becomes status 1, which the parent turns into a throw.
    if (child == 0) {
        try {
            job();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    // wait4 collects the child's own resource usage. A signal or any nonzero status fails the
    // whole benchmark.
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        throw std::runtime_error("benchmark child failed");
    const std::chrono::duration<double, std::milli> elapsed = TClock::now() - start;
    return {elapsed.count(), Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime),
            usage.ru_maxrss};
}

// Values count up across the whole file: 1000 sections of 50 keys end at Value0050000. Returns the
// size on disk, which later scales the memory column.
size_t Generate(const std::string& path, TIniShape shape) {
    std::ofstream out(path, std::ios::binary);
    char line[64];
    long value = 0;
    for (int s = 1; s <= shape.Sections; ++s) {
        out << '[' << SectionName(s) << "]\r\n";
        for (int k = 1; k <= shape.Keys; ++k) {
            std::snprintf(line, sizeof line, "%s=Value%07ld\r\n", KeyName(k).c_str(), ++value);
            out << line;
        }
        out << "\r\n";
    }
    out.close();
    return std::filesystem::file_size(path);
}

struct TContestant {
    const char* Name;
    // Receives the working file, a copy target used only by cp, and the shape.
    std::function<void(const std::string& path, const std::string& copy, TIniShape shape)> Job;
};

void CompareOnFile(const std::string& folder, const char* label, TIniShape shape, int repeats) {
    const std::string original = folder + "/original.ini";
    const std::string work = folder + "/work.ini";
    const std::string copy = folder + "/copy.ini";
    const double size = static_cast<double>(Generate(original, shape));

    const std::vector<TContestant> contestants{
        {"cp (floor)",
         [](const std::string& path, const std::string& target, TIniShape) {
             // cp runs in place of the forked child. If exec fails, status 127 makes RunInChild
             // throw.
             execlp("cp", "cp", path.c_str(), target.c_str(), static_cast<char*>(nullptr));
             _exit(127);
         }},
        {"TBigIniFile", [](const std::string& path, const std::string&,
                           TIniShape s) { RunZentrel(path, s); }},
        {"SimpleIni", [](const std::string& path, const std::string&,
                         TIniShape s) { RunSimpleIni(path, s); }},
        {"inih + std::map", [](const std::string& path, const std::string&,
                               TIniShape s) { RunInihWithMap(path, s); }},
    };

    // Peak memory of an empty forked child, the largest of three tries. It is subtracted so the
    // column shows only what a contestant adds above the benchmark process itself.
    long baseKilobytes = 0;
    for (int i = 0; i < 3; ++i)
        baseKilobytes = std::max(baseKilobytes, RunInChild([] {}).PeakKilobytes);

    std::printf("\n%s file: %.1f MB, %d sections of %d keys, median of %d runs\n", label,
                size / 1e6, shape.Sections, shape.Keys, repeats);
    std::printf("  %-16s %10s %8s %10s %8s %16s %10s\n", "", "time ms", "x floor", "cpu ms",
                "x floor", "peak MB > base", "x file");
    double floor = 0;
    double cpuFloor = 0;
    // The first contestant sets the floor that every ratio divides by, so cp must stay first in
    // the list.
    for (const TContestant& contestant : contestants) {
        std::vector<double> times;
        std::vector<double> cpuTimes;
        long peak = 0;
        for (int r = 0; r < repeats; ++r) {
            // Restores the untouched file before each repeat, because every contestant writes its
            // change back.
            std::filesystem::copy_file(original, work,
                                       std::filesystem::copy_options::overwrite_existing);
            const TRun run = RunInChild([&] { contestant.Job(work, copy, shape); });
            times.push_back(run.Milliseconds);
            cpuTimes.push_back(run.CpuMilliseconds);
            peak = std::max(peak, run.PeakKilobytes);
        }
        std::sort(times.begin(), times.end());
        std::sort(cpuTimes.begin(), cpuTimes.end());
        // After sorting this is the middle element; the repeat counts used (11, 5) are odd, so it
        // is the true median.
        const double median = times[times.size() / 2];
        const double cpu = cpuTimes[cpuTimes.size() / 2];
        if (floor == 0) {
            floor = median;
            cpuFloor = cpu;
        }
        // This test holds only while "cp (floor)" is the only name starting with 'c'. Renaming
        // another contestant that way would hide its memory.
        const bool forked = contestant.Name[0] != 'c'; // cp is a fresh program, not a fork
        // Kilobytes over the base, turned into bytes. Dividing by the file size gives bytes held
        // per file byte: 20 MB above base on a 10 MB file shows 2.00.
        const double above = forked ? static_cast<double>(peak - baseKilobytes) * 1024.0 : 0.0;
        if (forked)
            std::printf("  %-16s %10.1f %8.1f %10.1f %8.1f %16.1f %10.2f\n", contestant.Name,
                        median, median / floor, cpu, cpu / cpuFloor, above / 1e6, above / size);
        else
            std::printf("  %-16s %10.1f %8.1f %10.1f %8.1f %16s %10s\n", contestant.Name, median,
                        1.0, cpu, 1.0, "-", "-");
    }
    std::filesystem::remove(original);
    std::filesystem::remove(work);
    std::filesystem::remove(copy);
}

// Rewrites a stored list of Count entries with its last entry changed and writes the file.
double NumberedListMilliseconds(const std::string& folder, int count, int repeats) {
    const std::string path = folder + "/save.ztsf";
    // Starts from no file, so the setup writes the list into an empty store.
    std::filesystem::remove(path);
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back("WORD" + std::to_string(i));
    {
        // The inner scope closes this TBigIniFile before the timed loop opens the same path.
        TBigIniFile ini(path);
        ini.WriteString("Header", "Player", "Ann");
        ini.WriteNumberedList("Found", TStringList(entries));
    }
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        // A different last entry each repeat, so every save has a real change to write.
        entries.back() = "LAST" + std::to_string(r);
        const TStringList list(entries);
        // The clock covers opening, rewriting, UpdateFile and closing; building the TStringList
        // stays outside it.
        const auto start = TClock::now();
        {
            TBigIniFile ini(path);
            ini.WriteNumberedList("Found", list);
            ini.UpdateFile();
        }
        times.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
    }
    std::filesystem::remove(path);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A file of the given number of lines, line(i) for i from 0, each ended by CR LF.
size_t GenerateLines(const std::string& path, int lines,
                     const std::function<std::string(int)>& line) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < lines; ++i)
        out << line(i) << "\r\n";
    out.close();
    return std::filesystem::file_size(path);
}

// For example, "[%06d]" with 42 gives "[000042]", and "K%05X=A" with 255 gives "K000FF=A".
std::string Formatted(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// CPU time of this whole process. LoadAndRead runs in-process, not in a forked child, so rusage of
// a child is not available here.
double ProcessCpuMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

// Median wall and processor milliseconds of loading the file and reading a key, a missing key
// and a missing section.
TRun LoadAndRead(const std::string& path, const std::string& section, const std::string& key,
                 int repeats) {
    std::vector<double> times;
    std::vector<double> cpuTimes;
    for (int r = 0; r < repeats; ++r) {
        const auto start = TClock::now();
        const double cpuStart = ProcessCpuMilliseconds();
        TBigIniFile ini(path);
        ini.ReadString(section, key, "");
        ini.ReadString(section, "Missing", "");
        ini.ReadString("Missing", key, "");
        cpuTimes.push_back(ProcessCpuMilliseconds() - cpuStart);
        times.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    // The memory field is left 0; only the times are measured.
    return {times[times.size() / 2], cpuTimes[cpuTimes.size() / 2], 0};
}

// Files of one name over and over against files of the same size whose names all differ.
void CompareEqualNames(const std::string& folder, int repeats) {
    // Each line of either kind is 10 bytes with CR LF: "[Header]", "[000001]", "Word=ABC" and
    // "K00001=A". Equal and distinct files are therefore the same 4 MB. Five hex digits reach
    // 0xFFFFF, more than 400,000, so every key stays unique.
    constexpr int Lines = 400'000; // 4 MB
    struct TPair {
        const char* Label;
        std::function<std::string(int)> Equal, Distinct;
        std::string Section, Key;
    };
    const std::vector<TPair> pairs{
        {"repeated [Header] lines", [](int) { return std::string("[Header]"); },
         [](int i) { return Formatted("[%06d]", i); }, "Header", "Word"},
        {"one section repeating one key",
         [](int i) { return std::string(i == 0 ? "[Found]" : "Word=ABC"); },
         [](int i) { return i == 0 ? std::string("[Found]") : Formatted("K%05X=A", i); }, "Found",
         "Word"},
    };
    std::printf("\nEqual names: load, read a key, a missing key and a missing section; median of "
                "%d runs\n",
                repeats);
    const std::string path = folder + "/names.ini";
    for (const TPair& pair : pairs) {
        const double size = static_cast<double>(GenerateLines(path, Lines, pair.Equal));
        const TRun equal = LoadAndRead(path, pair.Section, pair.Key, repeats);
        // Overwrites the same path. Its size equals the first file's, so it is not measured again.
        GenerateLines(path, Lines, pair.Distinct);
        const TRun distinct = LoadAndRead(path, pair.Section, pair.Key, repeats);
        std::printf("  %-30s %4.1f MB %8.1f ms (cpu %7.1f ms), distinct names %8.1f ms (cpu "
                    "%7.1f ms): x %.2f (cpu x %.2f)\n",
                    pair.Label, size / 1e6, equal.Milliseconds, equal.CpuMilliseconds,
                    distinct.Milliseconds, distinct.CpuMilliseconds,
                    equal.Milliseconds / distinct.Milliseconds,
                    equal.CpuMilliseconds / distinct.CpuMilliseconds);
    }
    std::filesystem::remove(path);
}

} // namespace

int main(int argc, char** argv) {
    // The trailing XXXXXX is the pattern that mkdtemp replaces in place through the string's
    // writable buffer.
    std::string folder =
        (argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path()) /
        "bench-ini-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("bench_ini: cannot create a folder");
        return 1;
    }
    try {
        // No newline here; each section that follows prints one before its own output.
        std::printf("INI storage: load, read every key once, change one value, write back");
        CompareOnFile(folder, "Small", {1000, 50}, 11);
        CompareOnFile(folder, "Large", {20000, 50}, 5);

        const double small = NumberedListMilliseconds(folder, 10000, 7);
        const double large = NumberedListMilliseconds(folder, 100000, 7);
        std::printf("\nNumbered list rewrite and save: 10,000 entries %.1f ms, 100,000 entries "
                    "%.1f ms (x %.1f)\n",
                    small, large, large / small);
        CompareEqualNames(folder, 7);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_ini: %s\n", error.what());
        // The generated folder is removed on failure as well as on success.
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
