#pragma once
// Large blocks of fresh memory on huge pages where the kernel gives them. A fresh 4 KiB
// page costs far more on these machines than the bytes it holds (a fault each, tens of
// microseconds on a busy host); a 2 MiB page costs one fault. Only the pages touched count
// towards a process's memory, so a block may be sized generously.

#include <cstddef>
#include <cstdint>
#include <new>

namespace sw::HugePages {

// From this size on a block is mapped on its own, aligned to huge pages.
constexpr std::size_t kMappedFrom = std::size_t(1) << 20;

// Asks for huge pages under the whole 2 MiB-aligned part of [data, data + bytes), for a
// block nothing has touched yet (pages touched before keep their size).
void advise(void* data, std::size_t bytes);

// A block of at least `bytes`, aligned to a huge page and advised; null when the system
// has no memory, and for 0 or a size too large to round to huge pages. Given back with
// release() and the same size.
void* map(std::size_t bytes);
void release(void* block, std::size_t bytes);

// For containers that may grow large (a row table of a large file): small ones from the
// heap, large ones each a mapping of their own.
template <typename T> struct Allocator
{
    using value_type = T;
    Allocator() = default;
    template <typename U> Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t count)
    {
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kMappedFrom)
            return static_cast<T*>(::operator new(bytes));
        void* block = map(bytes);
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t count) noexcept
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kMappedFrom)
            ::operator delete(block);
        else
            release(block, bytes);
    }
    template <typename U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

} // namespace sw::HugePages
