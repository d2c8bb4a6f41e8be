#pragma once
// How big the text an import preview drags onto a canvas becomes: it keeps the
// canvas's default frame height and shrinks from 10-point type down to no less
// than 4 points to fit it, the width shrinking in proportion; a text lower than
// the default frame keeps its own height.

#include <QPointF>
#include <QSize>
#include <QSizeF>

#include <optional>

struct DragTextSizingRequest
{
    QSizeF viewSize;              // the preview
    QPointF pressPoint;           // where the mouse went down in the preview
    bool responderIsView = false; // the drag window's first responder is a view
    double zoom = 1;              // that view's width of a 1-point size in window coordinates
    // The canvas's default height for a linked text, when the first responder is a canvas.
    std::optional<double> defaultFrameHeight;
    double contentWidth = 0;  // the wider of the preview and its widest line
    double contentHeight = 0; // the height that bounds the laid-out text
};

struct DragTextSizing
{
    double fontSize = 10;
    QSizeF size;       // the new component's frame
    double scale = 1;  // of the drag picture
    QPointF grabPoint; // in the component's coordinates
    QSize pictureSize; // the drag picture, at most 1024 pixels a side
};

DragTextSizing dragTextSizing(const DragTextSizingRequest& request);
