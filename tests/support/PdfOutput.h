#pragma once
// A page of 30 x 20 points as PDF at 300 dpi, drawn as an export draws: its
// pictures from outside made first, then the page.

#include "platform/picture/PictureHelper.h"
#include "platform/picture/PictureOutput.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <functional>

namespace sw::test {

struct PdfOutput
{
    int* drawingAsked = nullptr; // the requests the page's own drawing made
    PictureOutput::Outcome* outcome = nullptr;
    std::function<void()> beforeDrawing; // once looked over, before the page is drawn
};

// Empty, and nothing drawn, when making its pictures was stopped or cancelled.
inline QByteArray pdfOf(const std::function<void(QPainter&)>& draw, const PdfOutput& output = {})
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(30, 20), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    const auto inPoints = [&draw](QPainter& painter) {
        painter.scale(300.0 / 72, 300.0 / 72);
        draw(painter);
    };
    const PictureOutput prepared = PictureOutput::prepare(writer, inPoints, QStringLiteral("the test"));
    if (output.outcome)
        *output.outcome = prepared.outcome();
    if (!prepared.ready())
        return {};
    if (output.beforeDrawing)
        output.beforeDrawing();
    const int asked = PictureHelper::requests();
    QPainter painter(&writer);
    inPoints(painter);
    painter.end();
    if (output.drawingAsked)
        *output.drawingAsked = PictureHelper::requests() - asked;
    return pdf;
}

} // namespace sw::test
