#pragma once
// A source of snapping edges. "From" edges are those of an object being moved,
// "To" edges those other objects snap to. The array queries write into the
// caller's array (room for at least two values) and answer how many they wrote,
// 0 for a null array.

class CFTSnapObject
{
public:
    virtual ~CFTSnapObject() = default;

    virtual int getXSnapArrayFrom(float* values) const = 0;
    virtual int getYSnapArrayFrom(float* values) const = 0;
    virtual int getXSnapArrayTo(float* values) const = 0;
    virtual int getYSnapArrayTo(float* values) const = 0;
    virtual float getMinSnapYTo() const = 0;
    virtual float getMaxSnapYTo() const = 0;
    virtual float getMinSnapXTo() const = 0;
    virtual float getMaxSnapXTo() const = 0;
    virtual float getMinSnapYFrom() const = 0;
    virtual float getMaxSnapYFrom() const = 0;
    virtual float getMinSnapXFrom() const = 0;
    virtual float getMaxSnapXFrom() const = 0;
};
