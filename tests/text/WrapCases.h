#pragma once
// The outlines a wrapping test places, shared by the routines' and the container's tests.

#include "text/WrappingGeometry.h"

#include <QMetaType>
#include <QPainterPath>

#include <numbers>
#include <vector>

namespace sw::test {

constexpr double kPi = std::numbers::pi;

struct Outline
{
    QPainterPath path;
    int mode;
};
using Outlines = std::vector<Outline>;

const int kLeftOnly = WrapOutline::kTextOnLeft;
const int kRightOnly = WrapOutline::kTextOnRight;
const int kNoBeside = WrapOutline::kNoTextBeside;

} // namespace sw::test

Q_DECLARE_METATYPE(sw::test::Outlines)
