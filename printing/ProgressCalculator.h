#pragma once
// The remaining-time estimate of a LightScribe copy: the library's estimate
// blended with the time the elapsed progress projects.

#include <QString>

#include <functional>

class ProgressCalculator
{
public:
    // now(): seconds since the epoch.
    explicit ProgressCalculator(std::function<double()> now);

    void set(int current, int total, int estimate, int start);
    void setCurrent(int current) { mCurrent = current; }
    void restartClock();

    int getTimeRemaining() const;
    // "N minutes remaining" or "Less than 1 minute remaining".
    QString getFuzzyEstimate() const;

private:
    int nowSeconds() const { return int(mNow()); }

    std::function<double()> mNow;
    int mCurrent = 0;
    int mTotal = 0;
    int mEstimate = 0;
    int mStart = 0;
};
