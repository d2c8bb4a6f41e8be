#include "platform/ProcessHeap.h"

#include "platform/HugePages.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>

namespace sw::ProcessHeap {

namespace {

constexpr int kMiB = 1024 * 1024;

} // namespace

void prepareForImages()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    mallopt(M_MMAP_THRESHOLD, 64 * kMiB);
    mallopt(M_TRIM_THRESHOLD, 128 * kMiB);
    mallopt(M_TOP_PAD, 32 * kMiB);
    // Grow the heap now, by the block and the pad, so that the stretch the work
    // will use exists to be marked.
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Volatile: a block nothing reads would be taken out with its free.
    void* volatile block = std::malloc(8 * kMiB);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(block);
    if (block && after > before)
        HugePages::advise(reinterpret_cast<void*>(before), after - before);
}

} // namespace sw::ProcessHeap
