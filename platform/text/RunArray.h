#pragma once
// The attribute runs of an attributed string: contiguous runs covering the
// whole text, none empty, no two neighbours with equal attributes.
//
// Runs are kept in blocks of at most MaxBlockRuns, each block knowing where it
// starts, so that a position is found by a binary search over the blocks and a
// short walk inside one, and a change costs the runs it touches plus one block
// and a pass over the block starts: long texts with many runs stay cheap to
// edit run by run or paragraph by paragraph.

#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

#include <functional>
#include <vector>

namespace sw {

class RunArray
{
public:
    struct Run
    {
        int length = 0;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };
    // Visitors answer whether to go on.
    using Visitor = std::function<bool(const TextAttributes& attributes, const TextRange& runRange)>;

    int length() const { return m_length; }
    int count() const { return m_count; }

    // The attributes of the run holding position (0 <= position < length) and
    // that run's range.
    const TextAttributes& attributesAt(int position, TextRange* runRange = nullptr) const;
    // Visits the runs from the one holding position towards the end, or
    // towards the start, each with its whole range.
    void visitForward(int position, const Visitor& visit) const;
    void visitBackward(int position, const Visitor& visit) const;

    // The runs of range, clipped to it.
    std::vector<Run> slice(const TextRange& range) const;
    // Replaces the characters of range (inside the text) by the given runs
    // (their lengths add up to the new characters; empty runs are dropped).
    void replace(const TextRange& range, std::vector<Run> replacement);
    // Calls change on the attributes of each run inside range (split at its ends).
    void modify(const TextRange& range, const std::function<void(TextAttributes&)>& change);

    friend bool operator==(const RunArray& a, const RunArray& b);

    static constexpr int MaxBlockRuns = 128;

private:
    struct Block
    {
        int start = 0;
        int length = 0;
        std::vector<Run> runs;
    };
    struct Place
    {
        int block = 0;
        int run = 0;
        int start = 0; // where the run starts in the text
    };

    Place find(int position) const;
    // Replaces the runs from first to last (inclusive) by runs; the text's
    // length changes by delta.
    void splice(const Place& first, const Place& last, std::vector<Run> runs, int delta);
    // Splits the block into blocks of at most MaxBlockRuns runs, or drops it
    // when it is empty; answers how many blocks now stand in its place.
    int rebalance(int block);
    // Sums the lengths of the blocks from block on that changed, then sets the
    // starts of all blocks from block on.
    void refresh(int block, int changed);

    std::vector<Block> m_blocks;
    int m_length = 0;
    int m_count = 0;
};

} // namespace sw
