#pragma once
// A point of the wrapping routines: single precision, as the routines measure
// and compare in it.

struct WrapPoint
{
    float x = 0;
    float y = 0;

    friend bool operator==(const WrapPoint&, const WrapPoint&) = default;
};
