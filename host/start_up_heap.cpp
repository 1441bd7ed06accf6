#include "start_up_heap.h"

#include <cstdlib> // tells whether the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace corvane::host {

#if defined(__GLIBC__)

namespace {

// glibc's largest threshold for serving a block from its own mapping.
constexpr int kLargeBlocksFromHeap = 32 << 20;
// The heap grown ahead for start-up, and the most it keeps free at its top.
constexpr int kHeapAhead = 24 << 20;

void adviseHugePages(void *block, size_t size)
{
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (uintptr_t(block) + page - 1) & ~(page - 1);
    const uintptr_t to = (uintptr_t(block) + size) & ~(page - 1);
    // Refused where the kernel has no huge pages: start-up is then as slow as before.
    if (from < to)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

} // namespace

void prepareHeapForStartUp()
{
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, kLargeBlocksFromHeap);
    // Keeps the piece below at the top of the heap once it is freed.
    mallopt(M_TOP_PAD, kHeapAhead);
    // Grows the heap by the piece, which the next blocks are cut from.
    void *piece = std::malloc(kHeapAhead);
    if (!piece)
        return;
    adviseHugePages(piece, kHeapAhead);
    std::free(piece);
}

#else

void prepareHeapForStartUp() { }

#endif

} // namespace corvane::host
