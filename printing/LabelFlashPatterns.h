#pragma once
// The data blocks of a LabelFlash label: mark patterns by burn level, the
// 2448-byte block of 98 frames and a tail, and the de-interleaving of three
// consecutive blocks into one.

#include <cstddef>
#include <cstdint>
#include <span>

namespace LabelFlash {

inline constexpr int BlockBytes = 2448;
inline constexpr int FramesPerBlock = 98;
inline constexpr int FrameBytes = 24;
inline constexpr int PatternBytes = FramesPerBlock * FrameBytes; // 2352
inline constexpr int TailBytes = 96;

enum class PatternTable { NonEven, Even, EvenDouble };

// Levels 0 to 30, 24 and 12; bytes 'T' (54h) inside 'J' (4Ah).
int patternLevels(PatternTable table);
int patternBytes(PatternTable table);
const uint8_t* pattern(PatternTable table, int level);
extern const int DeIntlvTable[24];

// Fills one block from the burn levels starting at *sample: each sample burns
// at most gradMax of its level in this pass (what is burnt is taken off the
// level), two samples a frame with the 12-byte table. Advances *sample.
void fillBlock(std::span<uint32_t> levels, size_t* sample, uint32_t gradMax, PatternTable table,
               uint8_t* block);

// One output block from a window of three blocks (7344 bytes).
void deinterleave(const uint8_t* window, uint8_t* out);

} // namespace LabelFlash
