/*
 * Hands out QImages over memory mapped by this code, with a cleanup function that gives the memory
 * back when the last copy of the image goes. Small bitmaps are carved one after another from the
 * current span under a mutex; large ones, those that ask for it, and those for which no span can
 * be mapped get a mapping of their own.
 */
#include "platform/ClearedBitmaps.h"

#include "platform/HugePages.h"

#include <QMutex>

#include <cstdint>
#include <limits>

#include <sys/mman.h>

namespace sw::ClearedBitmaps {

namespace {

constexpr std::size_t kSpanBytes = std::size_t(8) << 20;
// Larger bitmaps take pages of their own: a span would waste the tail they leave.
constexpr std::size_t kLargestShared = kSpanBytes / 4;
constexpr std::size_t kAlignment = 64;

struct Span
{
    char* base;
    int users; // bitmaps alive, and one while the span is the current one
};

struct Spans
{
    QMutex mutex;
    Span* current = nullptr;
    std::size_t used = 0;
};

Spans& spans()
{
    // Never destroyed: a bitmap held by another static may be let go after this one's end.
    static Spans* const instance = new Spans;
    return *instance;
}

// Call with the mutex held.
void letGo(Span* span)
{
    // The current span counts itself as a user, so it stays mapped even when its bitmaps have
    // gone.
    if (--span->users == 0) {
        HugePages::release(span->base, kSpanBytes);
        delete span;
    }
}

void releaseShared(void* info)
{
    Spans& all = spans();
    const QMutexLocker locked(&all.mutex);
    letGo(static_cast<Span*>(info));
}

struct Own
{
    void* base;
    std::size_t bytes;
};

void releaseOwn(void* info)
{
    auto* own = static_cast<Own*>(info);
    ::munmap(own->base, own->bytes);
    delete own;
}

QImage onOwnPages(const QSize& size, qsizetype line, std::size_t bytes)
{
    void* pixels = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pixels == MAP_FAILED)
        return QImage();
    return QImage(static_cast<uchar*>(pixels), size.width(), size.height(), line,
                  QImage::Format_ARGB32_Premultiplied, releaseOwn, new Own{pixels, bytes});
}

} // namespace

QImage transparent(const QSize& size, Placement placement)
{
    // The width limit keeps the bytes of a line, four per pixel, within an int.
    if (size.isEmpty() || size.width() > std::numeric_limits<int>::max() / 4)
        return QImage();
    const qsizetype line = qsizetype(size.width()) * 4;
    const std::size_t bytes = std::size_t(line) * std::size_t(size.height());
    if (bytes / std::size_t(line) != std::size_t(size.height()))
        return QImage();
    if (placement == Placement::OwnPages || bytes > kLargestShared)
        return onOwnPages(size, line, bytes);
    // Rounded up so that the next bitmap starts on a multiple of 64: 10 by 3 pixels need 120 bytes
    // and take 128.
    const std::size_t taken = (bytes + kAlignment - 1) & ~(kAlignment - 1);
    Spans& all = spans();
    const QMutexLocker locked(&all.mutex);
    if (!all.current || all.used + taken > kSpanBytes) {
        char* base = static_cast<char*>(HugePages::map(kSpanBytes));
        if (!base)
            return onOwnPages(size, line, bytes);
        // The old span goes now if it has no bitmaps left, else with its last one.
        if (all.current)
            letGo(all.current);
        all.current = new Span{base, 1};
        all.used = 0;
    }
    Span* span = all.current;
    uchar* pixels = reinterpret_cast<uchar*>(span->base + all.used);
    all.used += taken;
    ++span->users;
    return QImage(pixels, size.width(), size.height(), line, QImage::Format_ARGB32_Premultiplied,
                  releaseShared, span);
}

} // namespace sw::ClearedBitmaps
