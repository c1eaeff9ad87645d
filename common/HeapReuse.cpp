#include "common/HeapReuse.h"

// Any C library header says which C library this is; without one, the test
// below would never see glibc and the function would do nothing.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

bool keepFreedHeapPages()
{
#ifdef __GLIBC__
    return mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024) == 1 && mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024) == 1;
#else
    return false;
#endif
}
