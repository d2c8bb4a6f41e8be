/*
 * Answers picture requests inside the test process and can make them wait until a test lets them
 * go. Requests pass through a forwarder to the serve function set last. HeldHelper installs one
 * that counts the request, may block it on a condition variable, then hands it to the wrapped
 * function. The wait blocks the thread making the request, so the release has to come from
 * another.
 */
#include "HeldHelper.h"

#include "platform/picture/PictureDifference.h"
#include "platform/picture/PictureWork.h"

#include <QImage>
#include <QTest>

namespace sw::test {

void serveInProcess(PictureHelper::Serve serve)
{
    // A slot keeps the server it made first for the rest of the process, so each asks whatever is set now.
    static std::mutex mutex;
    static PictureHelper::Serve current;
    {
        const std::lock_guard lock(mutex);
        current = std::move(serve);
    }
    PictureHelper::setInProcess(!current ? std::function<PictureHelper::Serve()>() : [] {
        return [](const PictureProtocol::Request& request) {
            // Copied under the lock, called outside it: a serve function may block for long, and
            // would otherwise stall other requests and the next serveInProcess().
            PictureHelper::Serve now;
            {
                const std::lock_guard lock(mutex);
                now = current;
            }
            return now(request);
        };
    });
}

PictureProtocol::Reply redPicture(const PictureProtocol::Request& request)
{
    PictureProtocol::Reply reply;
    reply.done = true;
    const auto red = [](const QSize& pixels) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        return image;
    };
    switch (request.op) {
    case PictureProtocol::Op::Open:
        reply.size = QSizeF(30, 20);
        if (request.firstLook)
            reply.image = red(PictureDifference::cellComparisonSize(reply.size));
        break;
    case PictureProtocol::Op::Rasterize:
        reply.image = red(request.pixels);
        break;
    case PictureProtocol::Op::Vectors:
        break; // none
    default:
        reply.done = false;
        break;
    }
    return reply;
}

HeldHelper::HeldHelper(PictureHelper::Serve serve, Holds holds)
{
    serveInProcess([this, serve = std::move(serve), holds](const PictureProtocol::Request& request) {
        const bool opening = request.op == PictureProtocol::Op::Open;
        if (opening)
            ++m_opened;
        else if (request.op != PictureProtocol::Op::Close)
            ++m_otherwise;
        if (opening || (holds == Holds::Everything && request.op != PictureProtocol::Op::Close)) {
            std::unique_lock lock(m_mutex);
            // Tickets start at 1: with two requests held, releaseHeld() sets m_letGo to 2 and both
            // go on, while the next takes ticket 3 and waits.
            const quint64 held = ++m_held;
            m_changed.wait(lock, [this, held] { return m_released || held <= m_letGo; });
        }
        return serve(request);
    });
}

HeldHelper::~HeldHelper()
{
    // Released first, as held requests would keep work pending; the wait ends after about 20 s at
    // most.
    release();
    for (int i = 0; i < 2000 && PictureWork::pending() > 0; ++i)
        QTest::qWait(10);
    serveInProcess(nullptr);
}

void HeldHelper::release()
{
    {
        const std::lock_guard lock(m_mutex);
        // Never set back, so later requests pass the wait at once.
        m_released = true;
    }
    m_changed.notify_all();
}

void HeldHelper::releaseHeld()
{
    {
        const std::lock_guard lock(m_mutex);
        m_letGo = m_held;
    }
    m_changed.notify_all();
}

} // namespace sw::test
