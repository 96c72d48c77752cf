#include "TickCount.h"

#include <cerrno>
#include <ctime>
#include <system_error>

std::uint64_t MillisecondsSinceBoot() {
    timespec now{};
    // Kernels without the boot-time clock still have the monotonic one, which only leaves out
    // suspended time.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0 && clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        throw std::system_error(errno, std::generic_category(), "clock_gettime");
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}
