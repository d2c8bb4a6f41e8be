#pragma once
// Every picture thread held until release(): work on pictures from outside
// asked for meanwhile waits its turn behind the hold, so a picture made while
// it lives is surely not read yet, by the real helpers once it ends.

#include "platform/picture/PictureHelper.h"
#include "platform/picture/PictureWork.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace sw::test {

class HeldPictureThreads
{
public:
    HeldPictureThreads()
    {
        // The picture threads take work in the order it comes: whatever comes after these waits.
        for (int thread = 0; thread < sw::PictureHelper::count(); ++thread)
            sw::PictureWork::start([state = m_state] {
                std::unique_lock lock(state->mutex);
                state->changed.wait(lock, [&state] { return state->released; });
            });
    }
    ~HeldPictureThreads() { release(); }
    HeldPictureThreads(const HeldPictureThreads&) = delete;
    HeldPictureThreads& operator=(const HeldPictureThreads&) = delete;

    void release()
    {
        {
            const std::lock_guard lock(m_state->mutex);
            m_state->released = true;
        }
        m_state->changed.notify_all();
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
    };
    // Shared with the held work, which may wake after the hold is gone.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace sw::test
