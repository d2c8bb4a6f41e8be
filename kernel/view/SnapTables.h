#pragma once
// The positions a drag step snaps with: for each axis the edges of what moves
// ("From") and the edges it may snap to ("To"), each value tagged with the
// object that offered it. Rebuilt at every step into storage that is kept, so
// a step allocates nothing once the tables have grown to the side's size.

#include <vector>

class CFTSnapObject;

// Consecutive values of one object.
struct SnapRun
{
    const CFTSnapObject* object = nullptr;
    int count = 0;
};

struct SnapTable
{
    std::vector<float> values;
    std::vector<SnapRun> runs; // in the order the values were filled; no empty runs

    void clear()
    {
        values.clear();
        runs.clear();
    }
    int count() const { return int(values.size()); }
};

struct SnapTables
{
    SnapTable xFrom, yFrom, xTo, yTo;

    void clear()
    {
        xFrom.clear();
        yFrom.clear();
        xTo.clear();
        yTo.clear();
    }
};
