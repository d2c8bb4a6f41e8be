// A heap stretch holds its bytes at the main heap's free end while it lives, and the heap
// grows in its usual small steps again once it ends.
#include "TestSupport.h"
#include "platform/ProcessHeap.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

// How far the heap's end moves when the free end no longer holds the next block.
std::size_t nextGrowth()
{
    malloc_trim(0);
    std::vector<void*> blocks;
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    auto after = before;
    while (after == before && blocks.size() < 4096) {
        blocks.push_back(std::malloc(64 * 1024));
        after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    }
    for (void* block : blocks)
        std::free(block);
    return after - before;
}

} // namespace

class TestProcessHeap : public QObject
{
    Q_OBJECT
private slots:
    void stretchHoldsItsBytesThenEnds()
    {
        {
            const sw::ProcessHeap::Stretch stretch(64 * kMiB);
            QVERIFY(mallinfo2().keepcost >= 64 * kMiB);
            const sw::ProcessHeap::Stretch inner(0);
        }
        QVERIFY2(nextGrowth() < 4 * kMiB, "the heap's pad stayed raised");
    }
};

SW_TEST(TestProcessHeap)
#include "tst_processheap.moc"
