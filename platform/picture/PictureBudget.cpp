/*
 * Weighs the seconds spent on a document's pictures against an allowance that grows with their
 * bytes, and passes stops and counts to the pictures still alive. The totals are atomics; a mutex
 * guards the member list alone. Scope swaps a thread-local pointer that current() reads.
 */
#include "platform/picture/PictureBudget.h"

namespace sw {

namespace {

thread_local std::shared_ptr<PictureBudget> t_current;

} // namespace

void PictureBudget::add(qint64 bytes)
{
    m_bytes += bytes;
}

void PictureBudget::spend(double seconds)
{
    double wasted = m_wasted.load();
    // A failed exchange reloads wasted, so the retry adds to the newest total and no thread's
    // seconds are lost.
    while (!m_wasted.compare_exchange_weak(wasted, wasted + seconds)) {
    }
}

bool PictureBudget::spent() const
{
    // By default 3 MB allow 20 + 10 * 3 = 50 seconds; exactly 50 is spent.
    return m_wasted.load() >= m_seconds + kSecondsPerMegabyte * double(m_bytes.load()) / (1024 * 1024);
}

void PictureBudget::join(std::weak_ptr<Member> member)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_members, [](const std::weak_ptr<Member>& gone) { return gone.expired(); });
    m_members.push_back(std::move(member));
}

std::vector<std::shared_ptr<PictureBudget::Member>> PictureBudget::living() const
{
    std::vector<std::shared_ptr<Member>> alive;
    // Held only for the copy: callers then call members unlocked, so one may join() without
    // deadlock.
    const std::lock_guard lock(m_mutex);
    for (const std::weak_ptr<Member>& member : m_members)
        if (std::shared_ptr<Member> held = member.lock())
            alive.push_back(std::move(held));
    return alive;
}

void PictureBudget::stopReading()
{
    for (const std::shared_ptr<Member>& member : living())
        member->stopReading();
}

int PictureBudget::unread() const
{
    int count = 0;
    for (const std::shared_ptr<Member>& member : living())
        count += member->beingRead() ? 1 : 0;
    return count;
}

int PictureBudget::notRead() const
{
    int count = 0;
    for (const std::shared_ptr<Member>& member : living())
        count += member->notRead() ? 1 : 0;
    return count;
}

PictureBudget::Scope::Scope(std::shared_ptr<PictureBudget> budget) : m_outer(std::move(t_current))
{
    t_current = std::move(budget);
}

PictureBudget::Scope::~Scope()
{
    // Nested scopes must end in reverse order, on their own thread, to restore the right budget.
    t_current = std::move(m_outer);
}

std::shared_ptr<PictureBudget> PictureBudget::current()
{
    return t_current;
}

} // namespace sw
