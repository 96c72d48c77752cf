#include "LargeBuffer.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t PopulatedFrom = size_t{64} << 10;
constexpr size_t HugePage = size_t{2} << 20;

} // namespace

void TLargeFree::operator()(char* Block) const {
    if (Mapped == 0)
        ::operator delete(Block);
    else
        munmap(Block, Mapped);
}

TLargeBytes AllocateLarge(size_t Size) {
    if (Size < PopulatedFrom)
        return TLargeBytes(static_cast<char*>(::operator new(Size == 0 ? 1 : Size)));
    static const auto pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t size = (Size + pageSize - 1) / pageSize * pageSize;
    if (Size < HugePage) {
        // Every page in one call: a fault for each would cost more than the bytes put there.
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        return TLargeBytes(static_cast<char*>(mapped), TLargeFree{size});
    }
    // Map one huge page more than needed and give back the parts outside a 2 MiB boundary,
    // so that every whole 2 MiB of the block can be one page.
    void* mapped = mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + HugePage - 1) & ~(HugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const uintptr_t tail = aligned + size;
    const uintptr_t end = start + size + HugePage;
    if (end > tail)
        munmap(reinterpret_cast<void*>(tail), end - tail);
    char* block = reinterpret_cast<char*>(aligned);
    // Only a hint: where the kernel has no huge pages the block simply has small ones.
    madvise(block, size, MADV_HUGEPAGE);
    return TLargeBytes(block, TLargeFree{size});
}

TLargeBytes AllocateLargeZeroed(size_t Size) {
    TLargeBytes block = AllocateLarge(Size);
    if (block.get_deleter().Mapped == 0)
        std::memset(block.get(), 0, Size);
    return block;
}
