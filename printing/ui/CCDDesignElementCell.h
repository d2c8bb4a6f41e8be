#pragma once
// One cell of the design-element matrix: the element's thumbnail fitted into
// the cell, centred, aspect kept. The thumbnail is made the first time the
// cell is drawn: a document of thousands of labels shows a few at a time.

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
    bool isEmpty() const { return !m_element; }
    void drawWithFrame(QPainter& painter, const QRectF& frame);
    bool hasThumbnail() const { return m_made; }
    // Made again when next drawn: a picture from outside it drew as it was at hand has come since.
    void pictureArrived() { m_stale = m_made; }

private:
    CFTCDDocument* m_element = nullptr;
    QImage m_image;
    bool m_made = false;
    bool m_stale = false;
};
