#pragma once
// The burning geometry of a LabelFlash label: tone curve, grey levels, tracks,
// start sector, frames per revolution. Conversions to integers truncate toward
// zero, as the drive's data format was defined with them.

#include <cstdint>

namespace LabelFlash {

inline constexpr double DvdStartRadius = 24.0; // mm
inline constexpr double DvdEndRadius = 58.0;   // mm
inline constexpr double DvdTrackPitch = 0.74;  // µm
inline constexpr double SectorLength = 5.1584; // mm
inline constexpr double FeedStepLength = 95.0;
// Far above any drive's frames per revolution (2646 by default).
inline constexpr double MaxEFMFrames = 1.0e6;

} // namespace LabelFlash

uint8_t GammaCorrection(double value, double gamma);
// Grey of a pixel given as its first three bytes in memory order (blue, green,
// red), before and after the tone curve.
uint8_t CalcGrey(const uint8_t* pixel);
uint8_t CalcMonoTone(const uint8_t* pixel, double gamma);
int CalcTracks(double inner, double outer, double pitch);
// False for radii outside 22 to 59 mm or an empty annulus.
bool CalcStartSector(double inner, double outer, unsigned int* sector);
// The tone-curve exponent for a track pitch in µm; 0.0 when the pitch gives no
// positive exponent (pitches of about 19.7 µm and more, or none at all).
double CalcGamma(double pitch);
double CalcFeedStepLength(bool microStep, double divider, double resolution);
// False for a speed of 0 and for frame counts past MaxEFMFrames.
bool CalcEFMframes(double speed, double factor, unsigned int* frames);
