/*
 * Turns burn levels into mark bytes and reorders those bytes across neighbouring blocks. The
 * pattern tables are built once, at static initialization, and then only read. fillBlock looks up
 * one pattern per sample and lowers the caller's levels as it goes, so a further pass over the
 * same levels burns what is left. deinterleave works later, on three blocks already filled.
 */
#include "printing/LabelFlashPatterns.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace LabelFlash {

namespace {

constexpr uint8_t T = 0x54;
constexpr uint8_t J = 0x4A;

struct Run
{
    // Both ends are inclusive: {12, 12} marks one byte.
    int first, last;
};

// The 'T' runs of levels 1 up; level 0 is all 'J'.
constexpr Run kNonEvenRuns[30] = {
    {12, 12}, {12, 13}, {12, 14}, {12, 15}, {11, 11}, {10, 11}, {10, 12}, {10, 13}, {9, 13}, {9, 14},
    {8, 14},  {8, 15},  {7, 15},  {7, 16},  {6, 16},  {6, 17},  {5, 17},  {5, 18},  {4, 18}, {4, 19},
    {3, 19},  {3, 20},  {2, 20},  {2, 21},  {1, 21},  {1, 22},  {0, 22},  {2, 23},  {1, 23}, {0, 23}};
constexpr Run kEvenDoubleRuns[12] = {{6, 6}, {5, 6}, {5, 7}, {4, 7},  {4, 8},  {3, 8},
                                     {3, 9}, {2, 9}, {1, 9}, {1, 10}, {0, 10}, {0, 11}};

template <int Levels, int Bytes> struct Table
{
    std::array<std::array<uint8_t, Bytes>, Levels + 1> patterns;

    explicit Table(auto runOf)
    {
        for (int level = 0; level <= Levels; ++level) {
            patterns[size_t(level)].fill(J);
            if (level == 0)
                continue;
            const Run run = runOf(level);
            std::fill(patterns[size_t(level)].begin() + run.first,
                      patterns[size_t(level)].begin() + run.last + 1, T);
        }
    }
};

const Table<30, 24> kNonEven([](int level) { return kNonEvenRuns[level - 1]; });
// Each run is as long as its level and sits around the middle: level 3 covers bytes 11 to 13,
// level 24 covers 0 to 23.
const Table<24, 24> kEven([](int level) { return Run{12 - level / 2, 12 - level / 2 + level - 1}; });
const Table<12, 12> kEvenDouble([](int level) { return kEvenDoubleRuns[level - 1]; });

const std::array<uint8_t, TailBytes> kTail = [] {
    std::array<uint8_t, TailBytes> tail;
    for (int i = 0; i < TailBytes; ++i)
        tail[size_t(i)] = i % 2 == 0 ? T : J;
    return tail;
}();

} // namespace

const int DeIntlvTable[24] = {145,  71,   725,  651,  1641, 1567, 2221, 2147, 331,  257,  911,  837,
                              1827, 1753, 2407, 2333, 517,  443,  1097, 1023, 2013, 1939, 2593, 2519};

int patternLevels(PatternTable table)
{
    switch (table) {
    case PatternTable::NonEven:
        return 30;
    case PatternTable::Even:
        return 24;
    case PatternTable::EvenDouble:
        return 12;
    }
    return 0;
}

int patternBytes(PatternTable table)
{
    return table == PatternTable::EvenDouble ? 12 : 24;
}

const uint8_t* pattern(PatternTable table, int level)
{
    // Levels past the table's end use its strongest pattern; negative ones use level 0.
    level = std::clamp(level, 0, patternLevels(table));
    switch (table) {
    case PatternTable::NonEven:
        return kNonEven.patterns[size_t(level)].data();
    case PatternTable::Even:
        return kEven.patterns[size_t(level)].data();
    case PatternTable::EvenDouble:
        return kEvenDouble.patterns[size_t(level)].data();
    }
    return nullptr;
}

void fillBlock(std::span<uint32_t> levels, size_t* sample, uint32_t gradMax, PatternTable table,
               uint8_t* block)
{
    const int bytes = patternBytes(table);
    const int perFrame = FrameBytes / bytes;
    uint8_t* out = block;
    size_t s = *sample;
    for (int frame = 0; frame < FramesPerBlock; ++frame) {
        for (int k = 0; k < perFrame; ++k, ++s) {
            uint32_t take = 0;
            // Samples past the end burn nothing but still advance the cursor, so the last block is
            // padded to full length with level 0 patterns.
            if (s < levels.size()) {
                // With gradMax 12, a level of 30 burns 12, 12 and 6 over three passes. Keep
                // gradMax within patternLevels(table), since pattern() caps the mark but not what
                // is taken off.
                take = std::min(gradMax, levels[s]);
                levels[s] -= take;
            }
            std::memcpy(out, pattern(table, int(take)), size_t(bytes));
            out += bytes;
        }
    }
    std::memcpy(out, kTail.data(), kTail.size());
    *sample = s;
}

void deinterleave(const uint8_t* window, uint8_t* out)
{
    for (int p = 0; p < PatternBytes; ++p) {
        // Counts pattern bytes across the three blocks, skipping their tails.
        int src = p + DeIntlvTable[p % 24];
        if (src >= PatternBytes)
            src += TailBytes;
        // Tests the already shifted position, so it must come second: the middle block's tail
        // starts at 2448 + 2352 = 4800. For p = 2350 the offset 2593 gives 4943, then 5039, then
        // 5135, which is byte 239 of the third block.
        if (src >= 4800)
            src += TailBytes;
        out[p] = window[src];
    }
    std::memcpy(out + PatternBytes, window + PatternBytes, TailBytes);
}

} // namespace LabelFlash
