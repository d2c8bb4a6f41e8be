#include "platform/ProcessHeap.h"

#include "platform/HugePages.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace sw::ProcessHeap {

namespace {

constexpr int kMiB = 1024 * 1024;
constexpr int kImagesTopPad = 32 * kMiB;
// glibc's own.
constexpr int kDefaultTopPad = 128 * 1024;

std::mutex stretchMutex;
int stretches = 0;
int topPad = kDefaultTopPad;

} // namespace

void prepareForImages()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    mallopt(M_MMAP_THRESHOLD, 64 * kMiB);
    mallopt(M_TRIM_THRESHOLD, 128 * kMiB);
    {
        const std::lock_guard lock(stretchMutex);
        topPad = kImagesTopPad;
        if (stretches == 0)
            mallopt(M_TOP_PAD, topPad);
    }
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

Stretch::Stretch(std::size_t bytes)
{
    if (bytes == 0)
        return;
    const std::lock_guard lock(stretchMutex);
    m_bytes = bytes;
    if (stretches++ > 0 || bytes > std::size_t(INT_MAX))
        return;
    // The pad stays raised while the tree is made: a free meanwhile would trim the heap
    // back to the pad, stretch and all.
    mallopt(M_TOP_PAD, int(bytes));
    const std::size_t top = mallinfo2().keepcost; // the main heap's free end
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (top >= bytes) {
        HugePages::advise(reinterpret_cast<void*>(before - top), top);
        return;
    }
    // Blocks the free end cannot hold make malloc extend the heap by the pad. Each small
    // enough to come from the heap rather than a mapping of its own; on another thread's
    // heap they leave the main heap as it is.
    constexpr std::size_t kBlock = 64 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(top / kBlock + 2);
    auto after = before;
    while (after == before && blocks.size() < blocks.capacity()) {
        blocks.push_back(std::malloc(kBlock));
        after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    }
    for (void* block : blocks)
        std::free(block);
    if (after > before)
        HugePages::advise(reinterpret_cast<void*>(before), after - before);
}

Stretch::~Stretch()
{
    if (m_bytes == 0)
        return;
    const std::lock_guard lock(stretchMutex);
    if (--stretches == 0)
        mallopt(M_TOP_PAD, topPad);
}

} // namespace sw::ProcessHeap
