#pragma once
// A range of characters (UTF-16 code units) in a text: a location and a length,
// as the text kit passes them everywhere.

#include <algorithm>

namespace sw {

struct TextRange
{
    int location = 0;
    int length = 0;

    constexpr TextRange() = default;
    constexpr TextRange(int loc, int len) : location(loc), length(len) {}
    // The range from start up to (not including) end.
    static constexpr TextRange fromTo(int start, int end) { return TextRange(start, end - start); }

    constexpr int end() const { return location + length; }
    constexpr bool isEmpty() const { return length <= 0; }
    // Whether index lies inside the range (an empty range contains nothing).
    constexpr bool contains(int index) const { return index >= location && index < end(); }
    // Whether both ranges share at least one character.
    constexpr bool intersects(const TextRange& other) const
    {
        return location < other.end() && other.location < end();
    }
    // The common part; an empty range at the later start when they do not meet.
    constexpr TextRange intersected(const TextRange& other) const
    {
        const int start = std::max(location, other.location);
        return TextRange(start, std::max(0, std::min(end(), other.end()) - start));
    }
    // The smallest range that holds both.
    constexpr TextRange united(const TextRange& other) const
    {
        return fromTo(std::min(location, other.location), std::max(end(), other.end()));
    }
    // The range limited to [0, textLength].
    constexpr TextRange clamped(int textLength) const
    {
        const int start = std::clamp(location, 0, textLength);
        const long long stop = static_cast<long long>(location) + length;
        return fromTo(start, static_cast<int>(std::clamp<long long>(stop, start, textLength)));
    }

    friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};

} // namespace sw
