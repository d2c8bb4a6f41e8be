#pragma once
// One cell of the design-element matrix: the element's thumbnail fitted into
// the cell, centred, aspect kept.

#include <QImage>
#include <QRectF>

class CFTCDDocument;
class QPainter;

class CCDDesignElementCell
{
public:
    static constexpr double kWidth = 100;
    static constexpr double kHeight = 75;

    void setDesignElement(CFTCDDocument* element);
    bool isEmpty() const { return m_image.isNull(); }
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;

private:
    QImage m_image;
};
