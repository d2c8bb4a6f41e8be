#pragma once
// The image well's cell: the picture shown and an on state, drawn as a focus
// ring around the picture. A click takes the on state only when it ends inside
// the cell and there is a picture to choose.
#include <QRectF>

#include <memory>

class QPainter;
namespace sw {
class Image;
}

class CCDImageCell
{
public:
    const std::shared_ptr<sw::Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<sw::Image> image) { m_image = std::move(image); }
    int state() const { return m_state; }
    void setState(int state) { m_state = state; }

    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame) const;
    // A mouse-up at `point` ends the click that began in `frame`; answers true
    // in every case, as the click is always taken.
    bool trackMouse(const QPointF& point, const QRectF& frame);

private:
    std::shared_ptr<sw::Image> m_image;
    int m_state = 0;
};
