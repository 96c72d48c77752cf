#pragma once
// Memory for a whole file or a table as large as one. Blocks of 2 MiB and more are mapped on
// their own and asked to be backed by 2 MiB pages; blocks from 64 KiB are mapped with all their
// pages at once. Taking a page fault for every 4 KiB of a file costs more than reading it.
#include <cstddef>
#include <memory>

struct TLargeFree {
    size_t Mapped = 0; // bytes mapped; 0 when the block came from operator new
    void operator()(char* Block) const;
};
using TLargeBytes = std::unique_ptr<char[], TLargeFree>;

// Size uninitialised bytes, aligned for any object type. Throws std::bad_alloc.
TLargeBytes AllocateLarge(size_t Size);
// The same, all zero: fresh mapped pages already are, so large blocks cost no pass to clear.
TLargeBytes AllocateLargeZeroed(size_t Size);
