#pragma once
// One answer about a picture from outside that is decided once, beside the
// window: its look, its vectors. It is unasked, asked for (work queued on a
// picture thread), being decided by a thread, or decided. What is at hand is
// read without waiting; asking starts the work unless it is under way; a
// thread that needs the answer decides it itself on a picture thread, or asks
// and waits for it by name. Work the user stopped leaves it unasked, to be
// asked again when it is next needed. Thread-safe.

#include "platform/picture/PictureWork.h"

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace sw {

template <typename T> class PicturePart
{
public:
    // What is decided; nothing while it is not. Never waits.
    std::optional<T> atHand() const
    {
        const std::lock_guard lock(m_mutex);
        return m_step == Step::Decided ? m_value : std::nullopt;
    }
    bool decided() const
    {
        const std::lock_guard lock(m_mutex);
        return m_step == Step::Decided;
    }
    // Asked for and not decided yet.
    bool pending() const
    {
        const std::lock_guard lock(m_mutex);
        return m_step == Step::Queued || m_step == Step::Deciding;
    }

    // Starts `decide` on a picture thread unless the answer is decided or under way.
    void ask(std::function<void()> decide)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_step != Step::Unasked)
                return;
            m_step = Step::Queued;
        }
        // A queued answer is decided by whoever comes first: this work, or a thread that needs it.
        PictureWork::start(std::move(decide));
    }

    // On a picture thread, before deciding: true when this thread is to decide
    // it; false when it is decided (it waits while another thread decides it).
    bool claim()
    {
        std::unique_lock lock(m_mutex);
        while (m_step == Step::Deciding) {
            lock.unlock();
            PictureWork::waitUntil([this] { return !deciding(); }, QString());
            lock.lock();
        }
        if (m_step == Step::Decided)
            return false;
        m_step = Step::Deciding;
        return true;
    }
    // The claimed answer.
    void settle(T value)
    {
        const std::lock_guard lock(m_mutex);
        m_value = std::move(value);
        m_step = Step::Decided;
    }
    // The claimed work was stopped: nothing is decided, and the answer is asked again when needed.
    void unclaim()
    {
        const std::lock_guard lock(m_mutex);
        if (m_step == Step::Deciding)
            m_step = Step::Unasked;
    }

    // What was decided can no longer be had: it is asked again when it is next needed.
    void forget()
    {
        const std::lock_guard lock(m_mutex);
        if (m_step == Step::Decided) {
            m_step = Step::Unasked;
            m_value.reset();
        }
    }

    // Asks (with `decide`) and waits by name until it is decided: a command's or
    // an output's need. False when the wait was stopped.
    bool await(std::function<void()> decide, const QString& what, const PictureWork::StopPtr& stop)
    {
        if (PictureWork::onPictureThread()) {
            decide();
            return decided();
        }
        const auto settled = [this] { return decided(); };
        // A stopped wait's work, or the user's Stop in a window's strip, leaves it unasked: asked again here.
        return PictureWork::waitUntil(
            [&] {
                if (settled())
                    return true;
                ask(decide);
                return false;
            },
            what, stop);
    }

private:
    enum class Step { Unasked, Queued, Deciding, Decided };

    bool deciding() const
    {
        const std::lock_guard lock(m_mutex);
        return m_step == Step::Deciding;
    }

    mutable std::mutex m_mutex;
    Step m_step = Step::Unasked;
    std::optional<T> m_value;
};

} // namespace sw
