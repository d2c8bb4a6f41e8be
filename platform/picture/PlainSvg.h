#pragma once
// SVG markup that QtSvg is known to draw as librsvg does: shapes, paths,
// gradients in fractions or user units defined before they are used, and
// embedded PNG or JPEG pictures filling their boxes. What either draws
// otherwise (percentages, group opacity, clips, masks, filters, styles, text,
// references, aspect ratios kept) is left to the comparison of their pixels.
// The picture helper takes QtSvg's vectors of such a drawing without one.

#include <QByteArray>
#include <QSizeF>

#include <optional>

namespace sw::PlainSvg {

// The drawing's size when its (self-contained) markup is plain; none otherwise.
std::optional<QSizeF> size(const QByteArray& markup);

} // namespace sw::PlainSvg
