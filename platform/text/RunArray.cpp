/*
 * Keeps attributes as runs of characters, grouped in blocks so that a position is found by a
 * binary search over block starts and a short walk inside one block. The visits start from find,
 * and slice and the comparison build on the forward visit. An edit goes through replace, which
 * rebuilds the runs around the range and passes them to splice; that swaps them in, joins or
 * splits blocks and has refresh renew lengths and starts. References to attributes and places
 * found earlier don't survive an edit.
 */
#include "platform/text/RunArray.h"

#include <algorithm>

namespace sw {

namespace {

// Appends a run, joining it to the last one when their attributes are equal.
void appendJoined(std::vector<RunArray::Run>& runs, RunArray::Run run)
{
    // Dropping empty pieces here lets replace pass the cut-off parts of runs without testing each
    // one.
    if (run.length <= 0)
        return;
    if (!runs.empty() && runs.back().attributes == run.attributes)
        runs.back().length += run.length;
    else
        runs.push_back(std::move(run));
}

// attributesAt returns a reference, so its empty result has to outlive the call.
const TextAttributes& noAttributes()
{
    static const TextAttributes none;
    return none;
}

} // namespace

// Needs at least one block, and no block without runs. For a block starting at 100 with runs of
// 10, 5 and 20, position 112 is before the middle (117) and the last run (115), so the walk goes
// forward and stops at run 1, start 110. Position 118 is found from the back, in run 2.
RunArray::Place RunArray::find(int position) const
{
    // Finds the first block starting after position; the one before it holds the position.
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), position,
                               [](int pos, const Block& block) { return pos < block.start; });
    Place place;
    place.block = std::max(0, int(it - m_blocks.begin()) - 1);
    const Block& block = m_blocks[size_t(place.block)];
    const int last = int(block.runs.size()) - 1;
    // Texts are mostly built, marked and typed at their end: the last run is
    // checked first, then the block is walked from its nearer end.
    if (last > 0) {
        const int lastStart = block.start + block.length - block.runs[size_t(last)].length;
        if (position >= block.start + block.length / 2 || position >= lastStart) {
            place.run = last;
            place.start = lastStart;
            while (place.run > 0 && position < place.start) {
                --place.run;
                place.start -= block.runs[size_t(place.run)].length;
            }
            return place;
        }
    }
    place.start = block.start;
    while (place.run < last && position >= place.start + block.runs[size_t(place.run)].length) {
        place.start += block.runs[size_t(place.run)].length;
        ++place.run;
    }
    return place;
}

// The range handed out is the whole run, not the part from position on. Outside the text it is an
// empty range at the nearer end, with empty attributes.
const TextAttributes& RunArray::attributesAt(int position, TextRange* runRange) const
{
    if (m_blocks.empty() || position < 0 || position >= m_length) {
        if (runRange)
            *runRange = TextRange(std::clamp(position, 0, m_length), 0);
        return noAttributes();
    }
    const Place place = find(position);
    const Run& run = m_blocks[size_t(place.block)].runs[size_t(place.run)];
    if (runRange)
        *runRange = TextRange(place.start, run.length);
    return run.attributes;
}

// The first run is passed whole even when position is in its middle; callers that need it cut do
// so themselves, as slice does. The visitor returns false to stop, and must not edit the array,
// since the loop holds references into it.
void RunArray::visitForward(int position, const Visitor& visit) const
{
    if (m_blocks.empty() || position < 0 || position >= m_length)
        return;
    Place place = find(position);
    for (size_t b = size_t(place.block); b < m_blocks.size(); ++b) {
        const std::vector<Run>& runs = m_blocks[b].runs;
        for (size_t r = b == size_t(place.block) ? size_t(place.run) : 0; r < runs.size(); ++r) {
            if (!visit(runs[r].attributes, TextRange(place.start, runs[r].length)))
                return;
            place.start += runs[r].length;
        }
    }
}

void RunArray::visitBackward(int position, const Visitor& visit) const
{
    if (m_blocks.empty() || position < 0 || position >= m_length)
        return;
    const Place place = find(position);
    // Going backwards, each run's start comes from its end, so the walk begins at the end of the
    // run holding position.
    int end = place.start + m_blocks[size_t(place.block)].runs[size_t(place.run)].length;
    for (int b = place.block; b >= 0; --b) {
        const std::vector<Run>& runs = m_blocks[size_t(b)].runs;
        for (int r = b == place.block ? place.run : int(runs.size()) - 1; r >= 0; --r) {
            const int start = end - runs[size_t(r)].length;
            if (!visit(runs[size_t(r)].attributes, TextRange::fromTo(start, end)))
                return;
            end = start;
        }
    }
}

std::vector<RunArray::Run> RunArray::slice(const TextRange& range) const
{
    std::vector<Run> result;
    if (range.isEmpty())
        return result;
    // Only the first and last runs can be cut: with runs of 10 and 20, the range from 5 to 15
    // gives 5 and 5. The visit stops at the run that reaches the range's end.
    visitForward(range.location, [&](const TextAttributes& attributes, const TextRange& run) {
        result.push_back(Run{run.intersected(range).length, attributes});
        return run.end() < range.end();
    });
    return result;
}

// The range must lie inside the text, because delta is taken from its full length. An empty range
// inserts: 3 characters put at 5 into a run of 10 give pieces of 5, 3 and 5, which join to one run
// of 13 if equal and stay three runs if not.
void RunArray::replace(const TextRange& range, std::vector<Run> replacement)
{
    int newLength = 0;
    // Negative lengths count as 0, matching appendJoined, which drops such runs.
    for (const Run& run : replacement)
        newLength += std::max(run.length, 0);
    const int delta = newLength - range.length;

    if (m_blocks.empty()) {
        std::vector<Run> runs;
        for (Run& run : replacement)
            appendJoined(runs, std::move(run));
        m_count = int(runs.size());
        m_length = newLength;
        if (!runs.empty()) {
            m_blocks.push_back(Block{0, 0, std::move(runs)});
            refresh(0, rebalance(0));
        }
        return;
    }

    // The runs from the one before the range to the one after it are rebuilt,
    // so that the new runs join their neighbours when they are equal.
    const Place first = find(std::max(range.location - 1, 0));
    // At the end of the text no run follows the range, so the last run is taken; when appending,
    // its part after the range is empty and gets dropped.
    const Place last = find(std::min(range.end(), m_length - 1));
    std::vector<std::pair<TextRange, const TextAttributes*>> window;
    for (Place p = first;;) {
        const Run& run = m_blocks[size_t(p.block)].runs[size_t(p.run)];
        // The window points at attributes still in the blocks, so the blocks must stay untouched
        // until the pieces are copied into runs below.
        window.emplace_back(TextRange(p.start, run.length), &run.attributes);
        if (p.block == last.block && p.run == last.run)
            break;
        p.start += run.length;
        if (++p.run == int(m_blocks[size_t(p.block)].runs.size())) {
            ++p.block;
            p.run = 0;
        }
    }
    std::vector<Run> runs;
    for (const auto& [whole, attributes] : window)
        appendJoined(runs, Run{whole.intersected(TextRange::fromTo(whole.location, range.location)).length,
                               *attributes});
    for (Run& run : replacement)
        appendJoined(runs, std::move(run));
    for (const auto& [whole, attributes] : window)
        appendJoined(runs,
                     Run{whole.intersected(TextRange::fromTo(range.end(), whole.end())).length, *attributes});
    splice(first, last, std::move(runs), delta);
}

// The change is made on copies; putting them back through replace joins runs that have become
// equal, to each other or to their neighbours.
void RunArray::modify(const TextRange& range, const std::function<void(TextAttributes&)>& change)
{
    if (range.isEmpty())
        return;
    std::vector<Run> runs = slice(range);
    for (Run& run : runs)
        change(run.attributes);
    replace(range, std::move(runs));
}

// Replaces the runs from first to last, both included, with runs. The number removed keeps m_count
// right: from run 3 of 5, over a middle block of 4, to run 1 of the last block is 2 + 4 + 2 = 8.
void RunArray::splice(const Place& first, const Place& last, std::vector<Run> runs, int delta)
{
    int removed = 0;
    Block& head = m_blocks[size_t(first.block)];
    if (first.block == last.block) {
        removed = last.run - first.run + 1;
        head.runs.erase(head.runs.begin() + first.run, head.runs.begin() + last.run + 1);
        head.runs.insert(head.runs.begin() + first.run, std::make_move_iterator(runs.begin()),
                         std::make_move_iterator(runs.end()));
    } else {
        // The blocks after the first one up to the last one fold into it.
        removed = int(head.runs.size()) - first.run + last.run + 1;
        for (int b = first.block + 1; b < last.block; ++b)
            removed += int(m_blocks[size_t(b)].runs.size());
        head.runs.erase(head.runs.begin() + first.run, head.runs.end());
        head.runs.insert(head.runs.end(), std::make_move_iterator(runs.begin()),
                         std::make_move_iterator(runs.end()));
        std::vector<Run>& tail = m_blocks[size_t(last.block)].runs;
        head.runs.insert(head.runs.end(), std::make_move_iterator(tail.begin() + last.run + 1),
                         std::make_move_iterator(tail.end()));
        // Erased only after the tail's remaining runs have moved to head, as they would be lost
        // with their block.
        m_blocks.erase(m_blocks.begin() + first.block + 1, m_blocks.begin() + last.block + 1);
    }
    // The runs were moved from, but the vector still has its size.
    m_count += int(runs.size()) - removed;
    m_length += delta;

    // A block that became small joins a neighbour; one that became large splits.
    int b = first.block;
    auto joinable = [this](int left) {
        return left >= 0 && left + 1 < int(m_blocks.size()) &&
               m_blocks[size_t(left)].runs.size() + m_blocks[size_t(left + 1)].runs.size() <=
                   size_t(MaxBlockRuns);
    };
    auto join = [this](int left) {
        std::vector<Run>& next = m_blocks[size_t(left + 1)].runs;
        std::vector<Run>& into = m_blocks[size_t(left)].runs;
        into.insert(into.end(), std::make_move_iterator(next.begin()), std::make_move_iterator(next.end()));
        m_blocks.erase(m_blocks.begin() + left + 1);
    };
    if (joinable(b))
        join(b);
    // The left neighbour is tried second, with b following the merged block, so that rebalance and
    // refresh work on the right one.
    if (joinable(b - 1))
        join(--b);
    refresh(b, rebalance(b));
}

// Returns how many blocks now stand in the place of this one: 0 when it was empty and is removed,
// 1 when it fits, else the number of pieces. refresh needs this count, since new pieces have no
// length or start yet.
int RunArray::rebalance(int block)
{
    std::vector<Run>& runs = m_blocks[size_t(block)].runs;
    if (runs.empty()) {
        m_blocks.erase(m_blocks.begin() + block);
        return 0;
    }
    if (runs.size() <= size_t(MaxBlockRuns))
        return 1;
    // Half-full pieces leave room to grow before the next split.
    constexpr size_t Piece = MaxBlockRuns / 2;
    std::vector<Run> all = std::move(runs);
    std::vector<Block> pieces;
    for (size_t i = 0; i < all.size(); i += Piece) {
        Block piece;
        const size_t end = std::min(all.size(), i + Piece);
        piece.runs.assign(std::make_move_iterator(all.begin() + i),
                          std::make_move_iterator(all.begin() + end));
        pieces.push_back(std::move(piece));
    }
    m_blocks.erase(m_blocks.begin() + block);
    m_blocks.insert(m_blocks.begin() + block, std::make_move_iterator(pieces.begin()),
                    std::make_move_iterator(pieces.end()));
    return int(pieces.size());
}

// Lengths are summed anew only for the changed blocks, but starts are renewed for every block from
// there to the end, as an edit moves them all. The lengths come first because the starts add them
// up.
void RunArray::refresh(int block, int changed)
{
    for (int b = block; b < block + changed; ++b) {
        int length = 0;
        for (const Run& run : m_blocks[size_t(b)].runs)
            length += run.length;
        m_blocks[size_t(b)].length = length;
    }
    int start = 0;
    if (block > 0)
        start = m_blocks[size_t(block - 1)].start + m_blocks[size_t(block - 1)].length;
    for (size_t b = size_t(std::max(block, 0)); b < m_blocks.size(); ++b) {
        m_blocks[b].start = start;
        start += m_blocks[b].length;
    }
}

bool operator==(const RunArray& a, const RunArray& b)
{
    if (a.m_length != b.m_length || a.m_count != b.m_count)
        return false;
    bool equal = true;
    // Two arrays with the same runs may divide them into blocks differently, so the runs are
    // compared in sequence, not block by block.
    std::vector<RunArray::Run> runs = b.slice(TextRange(0, b.m_length));
    size_t i = 0;
    a.visitForward(0, [&](const TextAttributes& attributes, const TextRange& range) {
        equal = i < runs.size() && runs[i].length == range.length && runs[i].attributes == attributes;
        ++i;
        return equal;
    });
    return equal;
}

} // namespace sw
