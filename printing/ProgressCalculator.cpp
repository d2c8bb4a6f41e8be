/*
 * Estimates the seconds a copy still needs from an injected clock and words them for the user.
 */
#include "printing/ProgressCalculator.h"

#include "platform/Strings.h"

#include <algorithm>
#include <cmath>

ProgressCalculator::ProgressCalculator(std::function<double()> now) : mNow(std::move(now))
{
    restartClock();
}

void ProgressCalculator::restartClock()
{
    mStart = nowSeconds();
}

void ProgressCalculator::set(int current, int total, int estimate, int start)
{
    mCurrent = current;
    mTotal = total;
    mEstimate = estimate;
    mStart = start;
}

int ProgressCalculator::getTimeRemaining() const
{
    const int elapsed = nowSeconds() - mStart;
    const float f = mTotal > 0 ? float(mCurrent) / float(mTotal) : 0.0f;
    double r = 0;
    if (f > 0) {
        const double projected = elapsed / f;
        // The projection weighs more as the work advances. With an estimate of 100, 30 seconds
        // elapsed and a quarter done, it projects 120, the blend is 105 and 75 remain. A missing
        // or overrun estimate is ignored.
        r = mEstimate == 0 || mEstimate <= elapsed ? projected : mEstimate * (1 - f) + f * projected;
    } else {
        // Nothing done yet projects nothing: the library's estimate, if it still holds.
        r = mEstimate > elapsed ? mEstimate : elapsed;
    }
    // Capped before the cast, since a tiny fraction done can project more than an int holds.
    return int(std::min(r, 1.0e9)) - elapsed;
}

QString ProgressCalculator::getFuzzyEstimate() const
{
    const int t = getTimeRemaining();
    const QString text = t <= 60 ? swTr("Less than 1 minute")
                                 : QString::number(int(std::floor(t / 60.0 + 0.5))) + swTr(" minutes");
    return text + swTr(" remaining");
}
