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
    while (!m_wasted.compare_exchange_weak(wasted, wasted + seconds)) {
    }
}

bool PictureBudget::spent() const
{
    return m_wasted.load() >= m_seconds + kSecondsPerMegabyte * double(m_bytes.load()) / (1024 * 1024);
}

PictureBudget::Scope::Scope(std::shared_ptr<PictureBudget> budget) : m_outer(std::move(t_current))
{
    t_current = std::move(budget);
}

PictureBudget::Scope::~Scope()
{
    t_current = std::move(m_outer);
}

std::shared_ptr<PictureBudget> PictureBudget::current()
{
    return t_current;
}

} // namespace sw
