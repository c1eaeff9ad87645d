#include "common/HeapReuse.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

namespace {

long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A large block freed and asked for again comes back from the heap, its
// pages already in place: a second build of the bases faults nothing in.
TEST(HeapReuse, AFreedLargeBlockIsReusedWithoutFreshPages)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only the GNU C library has the setting";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps pages its own way";
#endif
    ASSERT_TRUE(keepFreedHeapPages());
    constexpr size_t size = 48 << 20;
    const auto touch = [&] {
        auto* block = static_cast<volatile char*>(std::malloc(size));
        for (size_t i = 0; i < size; i += 4096)
            block[i] = 1;
        std::free(const_cast<char*>(block));
    };
    touch();
    const long before = minorFaults();
    touch();
    // Pages are 4 KB: a block mapped afresh would fault about 12,000 times.
    EXPECT_LT(minorFaults() - before, 500);
}

} // namespace
