#pragma once
// The positions a drag step snaps with: for each axis the edges of what moves
// ("From") and the edges it may snap to ("To"), each value tagged with the
// object that offered it. Rebuilt at every step into storage that is kept, so
// a step allocates nothing once the tables have grown to the side's size.

#include "base/CFTSnapObject.h"
#include "kernel/view/SnapIndex.h"

#include <algorithm>
#include <array>
#include <vector>

// Consecutive values of one object.
struct SnapRun
{
    const CFTSnapObject* object = nullptr;
    int count = 0;
};

struct SnapTable
{
    // The snap queries write into the caller's array and cannot be asked for
    // their count first, so each object is read through a scratch buffer this
    // large: the design element's edges and fold lines are the longest answer
    // (a component gives 2 values, a guideline 1).
    static constexpr int kMaxObjectValues = 32;
    using Query = int (CFTSnapObject::*)(float*) const;

    std::vector<float> values;
    std::vector<SnapRun> runs; // in the order the values were filled; no empty runs

    void clear()
    {
        values.clear();
        runs.clear();
    }
    int count() const { return int(values.size()); }

    // Appends the object's answer to the query as one run; nothing when it has none.
    void append(const CFTSnapObject& object, Query query)
    {
        std::array<float, kMaxObjectValues> scratch;
        const int n = std::min((object.*query)(scratch.data()), kMaxObjectValues);
        if (n <= 0)
            return;
        values.insert(values.end(), scratch.begin(), scratch.begin() + n);
        runs.push_back({&object, n});
    }

    // Calls f(value, object) for every value, in table order.
    template <typename F> void forEach(F&& f) const
    {
        auto value = values.begin();
        for (const SnapRun& run : runs)
            for (int i = 0; i < run.count; ++i, ++value)
                f(*value, run.object);
    }
};

struct SnapTables
{
    SnapTable xFrom, yFrom, xTo, yTo;
    SnapIndex xToIndex, yToIndex; // built from xTo and yTo when many edges move

    void clear()
    {
        xFrom.clear();
        yFrom.clear();
        xTo.clear();
        yTo.clear();
    }
};
