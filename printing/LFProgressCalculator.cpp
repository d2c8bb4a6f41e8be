/*
 * Estimates a burn's remaining time by taking half the elapsed time off a prediction fixed in
 * setup, then words it for display. Call setup before each job: it also resets the remembered
 * minutes, which restartClock does not.
 */
#include "printing/LFProgressCalculator.h"

#include "platform/Strings.h"

#include <algorithm>
#include <cmath>

LFProgressCalculator::LFProgressCalculator(std::function<double()> now) : mNow(std::move(now))
{
    restartClock();
}

void LFProgressCalculator::restartClock()
{
    mStart = mNow();
}

void LFProgressCalculator::setup(int total, int estimate, int tracks, int speed)
{
    mTotal = total;
    mEstimate = estimate;
    mStart = mNow();
    // A page without a speed predicts nothing rather than dividing by zero.
    mPredicted = speed > 0 ? double(float(tracks) / float(speed)) * 60.0 : 0.0;
    mLastMinutes = 100;
}

double LFProgressCalculator::getTimeRemaining() const
{
    const double elapsed = mNow() - mStart;
    // With 600 seconds predicted, 200 elapsed leave 500. The clamps keep the result between 0 and
    // the prediction, even if the clock steps back.
    return mPredicted - std::min(mPredicted, std::max(0.0, elapsed * 0.5));
}

QString LFProgressCalculator::getFuzzyEstimate()
{
    const double t = getTimeRemaining();
    QString text;
    if (t > 60) {
        const int minutes = int(std::floor(t / 60 + 0.5));
        // An unchanged or larger minute count gives an empty text, so 500 seconds show "8 minutes"
        // once.
        if (minutes >= mLastMinutes)
            return QString();
        mLastMinutes = minutes;
        text = QString::number(minutes) + swTr(" minutes");
    } else if (t > 50 && t < 60) {
        text = swTr("Less than 1 minute");
    } else {
        return QString();
    }
    return text + swTr(" remaining");
}
