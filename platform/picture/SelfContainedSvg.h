#pragma once
// An SVG drawing from outside, made to draw only what it holds. The renderers
// open what a drawing names elsewhere: QtSvg reads a picture whose <image>
// names a plain path (absolute, or relative to the working folder) and a style
// sheet an xml-stylesheet instruction names, and a picture hidden under an
// opaque shape went into every PDF unseen. Every renderer is given this
// markup instead of the bytes it came as: read as XML and written back with
// nothing that reaches outside the drawing:
// - no document type (its entities are already expanded in place), no
//   processing instruction, no comment, no entity left unexpanded;
// - an href of any namespace (xlink:href, plain href, another prefix) keeps
//   only a reference into the drawing ("#id"), or, on a picture element
//   (image, feImage), a data: URL of a PNG, JPEG or GIF picture, or of an SVG
//   drawing made self-contained in turn; its kind is told from its bytes and
//   it is written again in base64 under that kind's media type. Any other
//   href goes, and so does xml:base;
// - style sheets (style elements and attributes) lose their @import rules
//   and every url() that does not name "#id"; a style, or an attribute, that
//   holds a CSS escape goes whole (an escape can spell either); an attribute
//   whose url() names anything but "#id" becomes "none".

#include <QByteArray>
#include <QString>

#include <optional>

namespace sw::SelfContainedSvg {

// The markup, UTF-8; none, with the reason, for bytes that are no well-formed XML.
std::optional<QByteArray> markup(const QByteArray& svg, QString* error = nullptr);

} // namespace sw::SelfContainedSvg
