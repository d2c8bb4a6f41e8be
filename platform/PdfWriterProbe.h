#pragma once
// What Qt's PDF writer (6.4) cannot put into a PDF as a screen shows it: a
// gradient whose stops differ in opacity comes out opaque (a sun fading into
// the sky prints as a hard disc), on a fill as on a stroke, and every
// composition mode but source-over is dropped. A drawing is tried once on a
// probe that paints nothing and answers whether it uses any of these; the
// probe takes the writer's features, so the calls it sees are the ones the
// writer would see. Main thread only.

#include <QSizeF>

#include <functional>

class QPainter;

class PdfWriterProbe
{
public:
    // Whether everything the drawing paints keeps its look in a PDF; the
    // drawing paints in points onto a page of this size.
    static bool keepsLook(const std::function<void(QPainter&)>& draw, const QSizeF& size);
    // Whether the painter writes PDF: an export, or a print job (Qt prints
    // through its PDF writer).
    static bool writesPdf(const QPainter& painter);
};
