#include "platform/text/RunArray.h"

#include <algorithm>

namespace sw {

int RunArray::indexAt(int position) const
{
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), position,
                               [](int pos, const Run& run) { return pos < run.start; });
    return std::max(0, int(it - m_runs.begin()) - 1);
}

std::vector<RunArray::Run> RunArray::slice(const TextRange& range) const
{
    std::vector<Run> result;
    if (range.isEmpty() || m_runs.empty())
        return result;
    for (int i = indexAt(range.location); i < count() && at(i).start < range.end(); ++i)
        result.push_back(Run{std::max(at(i).start, range.location) - range.location, at(i).attributes});
    return result;
}

int RunArray::splitAt(int position)
{
    if (position <= 0)
        return 0;
    if (position >= m_length)
        return count();
    const int i = indexAt(position);
    if (m_runs[size_t(i)].start == position)
        return i;
    m_runs.insert(m_runs.begin() + i + 1, Run{position, m_runs[size_t(i)].attributes});
    return i + 1;
}

void RunArray::coalesce(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, count() - 1);
    if (first >= last)
        return;
    int kept = first;
    for (int i = first + 1; i <= last; ++i) {
        if (m_runs[size_t(i)].attributes == m_runs[size_t(kept)].attributes)
            continue;
        ++kept;
        if (kept != i)
            m_runs[size_t(kept)] = std::move(m_runs[size_t(i)]);
    }
    m_runs.erase(m_runs.begin() + kept + 1, m_runs.begin() + last + 1);
}

void RunArray::replace(const TextRange& range, std::vector<Run> replacement, int replacementLength)
{
    const int first = splitAt(range.location);
    const int last = splitAt(range.end());
    const int delta = replacementLength - range.length;
    for (auto it = m_runs.begin() + last; it != m_runs.end(); ++it)
        it->start += delta;

    // Drop empty runs of the replacement, place the rest.
    std::vector<Run> placed;
    placed.reserve(replacement.size());
    for (size_t i = 0; i < replacement.size(); ++i) {
        const int end = i + 1 < replacement.size() ? replacement[i + 1].start : replacementLength;
        if (end > replacement[i].start)
            placed.push_back(Run{range.location + replacement[i].start, std::move(replacement[i].attributes)});
    }
    const int inserted = int(placed.size());
    const int removed = last - first;
    const int common = std::min(inserted, removed);
    std::move(placed.begin(), placed.begin() + common, m_runs.begin() + first);
    if (removed > inserted)
        m_runs.erase(m_runs.begin() + first + common, m_runs.begin() + last);
    else if (inserted > removed)
        m_runs.insert(m_runs.begin() + first + common, std::make_move_iterator(placed.begin() + common),
                      std::make_move_iterator(placed.end()));
    m_length += delta;
    coalesce(first - 1, first + inserted);
}

void RunArray::replace(const TextRange& range, int length, const TextAttributes& attributes)
{
    std::vector<Run> one;
    if (length > 0)
        one.push_back(Run{0, attributes});
    replace(range, std::move(one), length);
}

void RunArray::modify(const TextRange& range, const std::function<void(TextAttributes&)>& change)
{
    if (range.isEmpty())
        return;
    const int first = splitAt(range.location);
    const int last = splitAt(range.end());
    for (int i = first; i < last; ++i)
        change(m_runs[size_t(i)].attributes);
    coalesce(first - 1, last);
}

} // namespace sw
