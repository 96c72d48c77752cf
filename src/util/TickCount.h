#pragma once
#include <cstdint>

// Milliseconds since the system started, counting time spent suspended; never decreases.
std::uint64_t MillisecondsSinceBoot();
