#include "platform/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace sw::HugePages {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// Zero when the rounded size, or the huge page map() reserves beyond it, would not fit a size_t.
std::size_t roundUp(std::size_t bytes)
{
    if (bytes > SIZE_MAX - 2 * kHugePage)
        return 0;
    return (bytes + kHugePage - 1) & ~std::size_t(kHugePage - 1);
}

} // namespace

void advise(void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void* map(std::size_t bytes)
{
    const std::size_t size = roundUp(bytes);
    if (size == 0)
        return nullptr;
    // Over-allocated by a huge page so that the block can start on one; the ends are given back.
    const std::size_t reserved = size + kHugePage;
    void* raw = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t base = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (base > start)
        ::munmap(raw, base - start);
    if (start + reserved > base + size)
        ::munmap(reinterpret_cast<void*>(base + size), start + reserved - (base + size));
    advise(reinterpret_cast<void*>(base), size);
    return reinterpret_cast<void*>(base);
}

void release(void* block, std::size_t bytes)
{
    if (block && roundUp(bytes))
        ::munmap(block, roundUp(bytes));
}

} // namespace sw::HugePages
