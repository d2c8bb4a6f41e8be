#pragma once
// The attribute runs of an attributed string: contiguous runs covering the
// whole text, none empty, no two neighbours with equal attributes. Each run
// keeps its start, so a position is found by binary search; a change of length
// shifts the later starts (a pass over the runs after it, no more than the
// string's own move of its characters costs).

#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

#include <functional>
#include <vector>

namespace sw {

class RunArray
{
public:
    struct Run {
        int start = 0;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    int length() const { return m_length; }
    int count() const { return int(m_runs.size()); }
    const Run& at(int index) const { return m_runs[size_t(index)]; }
    int runEnd(int index) const { return index + 1 < count() ? at(index + 1).start : m_length; }
    TextRange runRange(int index) const { return TextRange::fromTo(at(index).start, runEnd(index)); }
    // The run holding position (0 <= position < length).
    int indexAt(int position) const;

    // The runs of range, their starts relative to range's start.
    std::vector<Run> slice(const TextRange& range) const;
    // Replaces the characters of range (which must lie inside the text) by
    // replacementLength characters with the given runs (starts relative to the
    // replacement, covering it).
    void replace(const TextRange& range, std::vector<Run> replacement, int replacementLength);
    // Replaces the characters of range by length characters of one run.
    void replace(const TextRange& range, int length, const TextAttributes& attributes);
    // Calls change on the attributes of each run inside range, splitting runs
    // at its ends and joining equal neighbours afterwards.
    void modify(const TextRange& range, const std::function<void(TextAttributes&)>& change);

    friend bool operator==(const RunArray& a, const RunArray& b)
    {
        return a.m_length == b.m_length && a.m_runs == b.m_runs;
    }

private:
    // Makes position a run start; answers the index of the run starting there
    // (count() at the end).
    int splitAt(int position);
    // Joins equal neighbours among the runs first..last (indices, clamped).
    void coalesce(int first, int last);

    std::vector<Run> m_runs;
    int m_length = 0;
};

} // namespace sw
