/*
 * Converts between the model's float colour and the platform's, and hands it to a painter. The
 * flag for holding a colour rules the rest: conversion, painting, opacity changes and comparison
 * each test it before they look at the components. Components are kept as given and limited to
 * 0...1 only on the way out to a QColor.
 */
#include "foundation/CDDColor.h"

#include <QColor>
#include <QPainter>

CDDColor::CDDColor() = default;

CDDColor::CDDColor(float r, float g, float b, float a) : mRed(r), mGreen(g), mBlue(b), mAlpha(a) {}

CDDColor::CDDColor(const QColor& color)
{
    if (!color.isValid()) {
        *this = noColor();
        return;
    }
    const QColor rgb = color.toRgb();
    setRGBA(float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), float(rgb.alphaF()));
}

CDDColor CDDColor::noColor()
{
    CDDColor color(0, 0, 0, 0);
    color.mHasColor = false;
    return color;
}

QColor CDDColor::toQColor() const
{
    if (!mHasColor)
        return QColor();
    // QColor clamps; archived values outside 0...1 keep their own floats here.
    return QColor::fromRgbF(qBound(0.0f, mRed, 1.0f), qBound(0.0f, mGreen, 1.0f), qBound(0.0f, mBlue, 1.0f),
                            qBound(0.0f, mAlpha, 1.0f));
}

void CDDColor::set(QPainter* painter) const
{
    if (!painter || !mHasColor)
        return;
    const QColor color = toQColor();
    QPen pen = painter->pen();
    pen.setColor(color);
    painter->setPen(pen);
    painter->setBrush(color);
}

// Also turns a value without colour into one that has a colour.
void CDDColor::setRGBA(float r, float g, float b, float a)
{
    mHasColor = true;
    mRed = r;
    mGreen = g;
    mBlue = b;
    mAlpha = a;
}

void CDDColor::setOpacity(float alpha)
{
    if (mHasColor)
        mAlpha = alpha;
}

void CDDColor::copy(const CDDColor* other)
{
    *this = other ? *other : noColor();
}

bool CDDColor::operator==(const CDDColor& other) const
{
    if (mHasColor != other.mHasColor)
        return false;
    // Two values without colour are equal whatever their components. Otherwise the floats must
    // match exactly.
    return !mHasColor ||
           (mRed == other.mRed && mGreen == other.mGreen && mBlue == other.mBlue && mAlpha == other.mAlpha);
}
