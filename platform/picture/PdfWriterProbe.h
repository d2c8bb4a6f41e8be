#pragma once
// What Qt's PDF writer (6.4) cannot put into a PDF as a screen shows it: a
// gradient whose stops differ in opacity comes out opaque (a sun fading into
// the sky prints as a hard disc), on a fill as on a stroke, and every
// composition mode but source-over is dropped. A drawing is tried once on a
// probe that paints nothing and answers what it uses of these; the probe takes
// the writer's features, so the calls it sees are the ones the writer would
// see. Main thread only.

#include <QSizeF>

#include <functional>

class QPainter;

class PdfWriterProbe
{
public:
    enum class Loss {
        None,   // the writer keeps all of it as vectors
        Fades,  // fills or strokes that fade, each of which can go in as pixels on its own
        Blends, // composition modes, which need what lies below: only pixels of the whole keep them
    };

    // The worst the drawing loses; it paints in points onto a page of this size.
    static Loss loss(const std::function<void(QPainter&)>& draw, const QSizeF& size);
    // Draws onto a PDF painter a drawing that loses no more than its fades:
    // everything the writer keeps as vectors, and each fading fill or stroke as
    // an image with its transparency, at the resolution its gradient needs (no
    // more than the painter's), inside its outline laid as a vector clip, in
    // the drawing's order.
    static void drawKeepingFades(QPainter& pdf, const std::function<void(QPainter&)>& draw,
                                 const QSizeF& size);
    // Whether the painter writes PDF: an export, or a print job (Qt prints
    // through its PDF writer).
    static bool writesPdf(const QPainter& painter);
};
