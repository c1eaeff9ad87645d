#include "common/HeapReuse.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// What /proc/self/smaps says of the mapping holding an address: whether its
// pages may be large ones; -1 when the mapping or the field is not found.
int largePagesAllowedAt(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("THPeligible:", 0) == 0)
            return std::stoi(line.substr(12));
    }
    return -1;
}

bool kernelOffersLargePages()
{
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    return std::getline(enabled, modes) && modes.find("[never]") == std::string::npos;
}

// Blocks carved from the heap after start-up may be faulted in as large
// pages, where the kernel has them.
TEST(HeapReuse, TheHeapAfterStartUpMayUseLargePages)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only the GNU C library has the setting";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps pages its own way";
#endif
    if (!kernelOffersLargePages())
        GTEST_SKIP() << "the kernel offers no large pages";
    ASSERT_TRUE(keepFreedHeapPages());
    constexpr size_t size = 16 << 20;
    char* block = static_cast<char*>(std::malloc(size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(largePagesAllowedAt(block + size / 2), 1);
    std::free(block);
    // The window analyses on a worker thread.
    std::thread([&] {
        char* own = static_cast<char*>(std::malloc(size));
        EXPECT_EQ(largePagesAllowedAt(own + size / 2), 1);
        std::free(own);
    }).join();
}

} // namespace
