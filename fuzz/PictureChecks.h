#pragma once
// What the picture targets do with a picture that was read, and how they see
// the picture helper's end. Pictures from outside are read in the helper,
// built with the same sanitizers: a helper that ends otherwise than at its
// bounds (a crash, an abort, a sanitizer's report, an answer that cannot be
// read) is a finding, as a crash of the target itself is.

#include "platform/picture/Image.h"
#include "platform/picture/PictureHelper.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace sw::fuzz {

// Called after each input that handed pictures to the helper.
inline void stopWhereTheHelperFailed()
{
    const QString failure = PictureHelper::takeLastFailure();
    if (failure.isEmpty())
        return;
    std::fprintf(stderr, "==picture helper== %s\n", qPrintable(failure));
    std::abort();
}

// What `draw` paints onto a small PDF page, 24 points a side.
inline void drawIntoPdf(const std::function<void(QPainter&)>& draw)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(24, 24), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    draw(painter);
}

// The picture drawn small into a PDF: its vectors, where it has any, else its pixels.
inline void drawIntoPdf(const Image& image)
{
    drawIntoPdf([&image](QPainter& painter) { image.draw(painter, QRectF(0, 0, 24, 24)); });
}

} // namespace sw::fuzz
