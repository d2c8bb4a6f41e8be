#pragma once
// The process's heap set up for image work. A fresh 4 KiB page costs a fault
// (25-40 us on virtual machines), and a drawing touches megabytes at a time:
// a decoded photo, its encoder's buffers, the compressor's tables. Called once
// by a program's main before the work starts.

namespace sw::ProcessHeap {

// Large blocks come from the heap and are reused after they are freed rather
// than mapped afresh each time; the heap grows in large steps, is not given
// back below a bound, and its first stretch asks for transparent huge pages
// (one fault for 2 MiB where the kernel grants them on request).
void prepareForImages();

} // namespace sw::ProcessHeap
