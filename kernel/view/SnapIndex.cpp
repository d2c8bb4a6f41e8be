#include "kernel/view/SnapIndex.h"

#include "kernel/view/SnapTables.h"

#include <algorithm>
#include <cmath>

void SnapIndex::build(const SnapTable& table)
{
    mEntries.clear();
    int order = 0;
    table.forEach([&](float value, const CFTSnapObject* object) {
        // A value that is not a number is never in reach, and would break the sort.
        if (!std::isnan(value))
            mEntries.push_back({value, order, object});
        ++order;
    });
    std::sort(mEntries.begin(), mEntries.end(), [](const Entry& a, const Entry& b) {
        return a.value < b.value || (a.value == b.value && a.order < b.order);
    });
}

float SnapIndex::find(float value, float tolerance, const CFTSnapObject** hit) const
{
    float best = 0;
    const Entry* found = nullptr;
    // The same test and choice as the linear search, on the entries around the
    // value; each half of the window test only fails further out once it fails.
    const auto consider = [&](const Entry& e) {
        const float d = e.value - value;
        if (!found || std::fabs(d) < std::fabs(best) ||
            (std::fabs(d) == std::fabs(best) && e.order < found->order)) {
            best = d;
            found = &e;
        }
    };
    if (tolerance > 0) {
        const auto from = std::lower_bound(mEntries.begin(), mEntries.end(), value,
                                           [](const Entry& e, float v) { return e.value < v; });
        for (auto e = from; e != mEntries.end() && e->value - tolerance < value; ++e)
            if (value < e->value + tolerance)
                consider(*e);
        for (auto e = from; e != mEntries.begin() && value < (e - 1)->value + tolerance; --e)
            if ((e - 1)->value - tolerance < value)
                consider(*(e - 1));
    }
    if (hit)
        *hit = found ? found->object : nullptr;
    return best;
}
