#include "printing/LabelFlashGeometry.h"

#include <cmath>
#include <numbers>

uint8_t GammaCorrection(double value, double gamma)
{
    return uint8_t(int64_t(std::pow(value / 255.0, gamma) * 255.0));
}

uint8_t CalcGrey(const uint8_t* pixel)
{
    return uint8_t(int64_t(pixel[2] * 0.299 + pixel[1] * 0.587 + pixel[0] * 0.114));
}

uint8_t CalcMonoTone(const uint8_t* pixel, double gamma)
{
    return GammaCorrection(CalcGrey(pixel), gamma);
}

int CalcTracks(double inner, double outer, double pitch)
{
    return int((outer - inner) / pitch * 1000.0);
}

bool CalcStartSector(double inner, double outer, unsigned int* sector)
{
    if (inner >= outer || inner < 22.0 || inner > 59.0 || outer < 22.0 || outer > 59.0)
        return false;
    *sector = unsigned(1000.0 * std::numbers::pi * (inner * inner - 576.0) / LabelFlash::DvdTrackPitch /
                           LabelFlash::SectorLength +
                       196608.0);
    return true;
}

double CalcGamma(double pitch)
{
    if (!(pitch > 0) || !std::isfinite(pitch))
        return 0.0;
    const int64_t hundredfold = int64_t((std::log(pitch) * -0.5 + 1.5) * 100.0);
    // Past about 19.7 µm the exponent truncates to 0 or goes negative; the old
    // unsigned wrap turned that into an exponent in the millions.
    return hundredfold > 0 ? double(hundredfold) / 100.0 : 0.0;
}

double CalcFeedStepLength(bool microStep, double divider, double resolution)
{
    return microStep ? resolution / divider : resolution;
}

bool CalcEFMframes(double speed, double factor, unsigned int* frames)
{
    if (speed == 0.0)
        return false;
    const double count = factor * 441000.0 / speed;
    // A page whose ratios give no frames or an absurd number of them is no geometry.
    if (!(count >= 0) || count > LabelFlash::MaxEFMFrames)
        return false;
    *frames = unsigned(count);
    return true;
}
