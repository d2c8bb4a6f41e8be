// Picking on a crowded side: the topmost component under a point, walking the
// list from the end with PickMe as the editing view does, among 1,000
// components of mixed sizes, a third of them turned. A hit on the bottom one
// and a miss both walk the whole list.
#include "kernel/components/CFTComponent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Side
{
    std::vector<std::unique_ptr<CFTComponent>> owned;
    std::vector<CFTComponent*> list;

    Side()
    {
        // The bottom one: its left edge at x = 5 is hit at (5, 50); nothing else reaches there.
        add(5, 40, 30, 30, 0);
        for (int i = 1; i < 1000; ++i) {
            const double w = 10 + (i * 37) % 120, h = 8 + (i * 53) % 90;
            add(100 + (i * 71) % 600, 100 + (i * 29) % 500, w, h, i % 3 == 0 ? 0.1 * (i % 31) : 0);
        }
    }
    void add(double x, double y, double w, double h, double angle)
    {
        owned.push_back(std::make_unique<CFTComponent>(x, y, w, h));
        owned.back()->SetAngle(angle);
        list.push_back(owned.back().get());
    }
    CFTComponent* topmostAt(double x, double y) const
    {
        bool selected = false;
        actionType action = kActionBody;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (CFTComponent* hit = (*it)->PickMe(x, y, selected, 3, action, 0))
                return hit;
        }
        return nullptr;
    }
};

void BM_PickBottomOfThousand(benchmark::State& state)
{
    const Side side;
    for (auto _ : state)
        benchmark::DoNotOptimize(side.topmostAt(5, 50));
    if (side.topmostAt(5, 50) != side.list.front())
        state.SkipWithError("the bottom component was not hit");
}
BENCHMARK(BM_PickBottomOfThousand)->Unit(benchmark::kMicrosecond);

void BM_PickMissAmongThousand(benchmark::State& state)
{
    const Side side;
    for (auto _ : state)
        benchmark::DoNotOptimize(side.topmostAt(2000, 2000));
    if (side.topmostAt(2000, 2000))
        state.SkipWithError("a component was hit where none lies");
}
BENCHMARK(BM_PickMissAmongThousand)->Unit(benchmark::kMicrosecond);

} // namespace
