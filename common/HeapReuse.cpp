#include "common/HeapReuse.h"

// Any C library header says which C library this is; without one, the test
// below would never see glibc and the function would do nothing.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#endif

namespace {

#ifdef __GLIBC__
constexpr size_t kKeptBelow = size_t(256) << 20; // blocks below this come from the heap
constexpr size_t kLargePageRun = size_t(192) << 20;
constexpr uintptr_t kLargePage = uintptr_t(2) << 20;

// Grows the heap by one large block of address space, marks it for large
// pages and gives it back: nothing is touched, so nothing is resident yet,
// and the blocks later carved from it are faulted in 2 MB at a time. Best
// effort: where the kernel has no large pages the advice changes nothing.
void adviseLargePages()
{
    void* block = std::malloc(kLargePageRun);
    if (!block)
        return;
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t from = (start + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t to = (start + kLargePageRun) & ~(kLargePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    std::free(block);
}
#endif

} // namespace

bool keepFreedHeapPages()
{
#ifdef __GLIBC__
    // The trim threshold above the block keeps it on the heap once freed.
    // One arena: the window's worker thread then allocates from the same
    // heap, under the same rules, as the command line's one thread.
    if (mallopt(M_MMAP_THRESHOLD, int(kKeptBelow)) != 1 || mallopt(M_TRIM_THRESHOLD, int(2 * kKeptBelow)) != 1
        || mallopt(M_ARENA_MAX, 1) != 1)
        return false;
    adviseLargePages();
    return true;
#else
    return false;
#endif
}
