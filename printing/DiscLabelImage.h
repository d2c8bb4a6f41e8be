#pragma once
// The picture a disc drive burns: side 0 of a design element rendered at
// 300 dpi over white, clipped to the element's printable outline with the
// even-odd rule (the centre hole stays white) and mirrored top to bottom, as
// the label side faces the laser. Both disc print jobs burn it.

#include <QImage>
#include <QPainterPath>
#include <QSizeF>

#include <vector>

class CDDDrawableComponent;
class CDDRenderableDocument;
class QString;

struct DiscLabelImageRequest
{
    const CDDRenderableDocument* document = nullptr;
    // The design element's size, points.
    QSizeF elementSize = {};
    // The label's size (the first label of the disc format), points; the
    // window onto the element is centred on it.
    QSizeF labelSize = {};
    // The element's printable outline in its own coordinates, for the centred window.
    QPainterPath outline = {};
    double dpi = 300;
    // Only these components instead of side 0's two lists (borrowed; null: side 0).
    const std::vector<CDDDrawableComponent*>* components = nullptr;
};

class DiscLabelImage
{
public:
    // Format_RGB32 of labelSize × dpi / 72 pixels; null without a document or
    // with an empty size, or when the user would not have it made as its
    // pictures from outside came out (why, as a sentence, in *refusal).
    static QImage render(const DiscLabelImageRequest& request, QString* refusal = nullptr);
};
