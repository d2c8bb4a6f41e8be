#pragma once
// Pictures from outside read by a picture helper in this process
// (PictureHelper::setInProcess) whose answers wait until the test lets them
// go: a picture is surely unread at the moment a test needs it so.

#include "platform/picture/PictureHelper.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace sw::test {

// The helpers' requests answered in this process by `serve`; none: by the helpers again.
void serveInProcess(PictureHelper::Serve serve);

// Every picture 30 x 20 points, drawn red; it has no vectors, so it is drawn as pixels.
PictureProtocol::Reply redPicture(const PictureProtocol::Request& request);

// Serves with `serve`, holding its first looks (openings) or every request until released; it counts
// what it is asked.
class HeldHelper
{
public:
    enum class Holds { FirstLooks, Everything };
    explicit HeldHelper(PictureHelper::Serve serve = &redPicture, Holds holds = Holds::FirstLooks);
    // Released, and the work on pictures ended, before the helpers serve again.
    ~HeldHelper();
    HeldHelper(const HeldHelper&) = delete;
    HeldHelper& operator=(const HeldHelper&) = delete;

    // Lets go what it holds, and from now on what it is asked.
    void release();
    // Lets go what it holds now; what it is asked later it holds again.
    void releaseHeld();
    int opened() const { return m_opened; }
    // Requests but first looks and closings.
    int otherwise() const { return m_otherwise; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    quint64 m_held = 0;  // requests held so far
    quint64 m_letGo = 0; // the first so many of them are let go
    std::atomic<int> m_opened{0}, m_otherwise{0};
};

} // namespace sw::test
