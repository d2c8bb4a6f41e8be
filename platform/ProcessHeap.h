#pragma once
// The process's heap set up for image work. A fresh 4 KiB page costs a fault
// (25-40 us on virtual machines), and a drawing touches megabytes at a time:
// a decoded photo, its encoder's buffers, the compressor's tables. Called once
// by a program's main before the work starts.

#include <cstddef>

namespace sw::ProcessHeap {

// Large blocks come from the heap and are reused after they are freed rather
// than mapped afresh each time; the heap grows in large steps, is not given
// back below a bound, and its first stretch asks for transparent huge pages
// (one fault for 2 MiB where the kernel grants them on request).
void prepareForImages();

// While it lives, the heap holds a stretch of about `bytes` asked for huge pages, for a
// tree of small blocks about to be made (a large property list's QVariant tree: a block a
// map entry). The main thread's heap only; others' are left as they are. The heap's pad
// goes back to what it was when the last stretch ends. None for 0 bytes.
class Stretch
{
public:
    explicit Stretch(std::size_t bytes);
    ~Stretch();
    Stretch(const Stretch&) = delete;
    Stretch& operator=(const Stretch&) = delete;

private:
    std::size_t m_bytes = 0;
};

} // namespace sw::ProcessHeap
