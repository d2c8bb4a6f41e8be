#pragma once
// The remaining-time estimate of a LabelFlash job: the predicted burn time
// from tracks and spindle speed, counted down at half the elapsed time, shown
// in whole minutes that never grow back.

#include <QString>

#include <functional>

class LFProgressCalculator
{
public:
    // now(): seconds since the epoch.
    explicit LFProgressCalculator(std::function<double()> now);

    void setup(int total, int estimate, int tracks, int speed);
    void setCurrent(int current) { mCurrent = current; }
    // Restarts the clock (program load and the first progress of each job).
    void restartClock();

    double getTimeRemaining() const;
    // "N minutes remaining", "Less than 1 minute remaining", or empty.
    QString getFuzzyEstimate();

    int current() const { return mCurrent; }
    int total() const { return mTotal; }
    double predictedSeconds() const { return mPredicted; }

private:
    std::function<double()> mNow;
    int mCurrent = 0;
    int mTotal = 0;
    int mEstimate = 0;
    double mStart = 0;
    double mPredicted = 0;
    int mLastMinutes = 100;
};
