// The cursors of CAEnvironment, drawn here: 16 x 16 images with a white halo so
// that they stay visible on dark designs; hot spots in image pixels from the
// top-left corner.
#include "foundation/CAEnvironment.h"

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>

namespace {

constexpr int kSize = 16;

// Strokes the path twice: a wide white halo, then the black line.
void outline(QPainter& p, const QPainterPath& path, bool fillBlack = false)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (fillBlack)
        p.setBrush(Qt::black);
    p.drawPath(path);
}

// A double-headed arrow through the centre, turned by the angle in degrees.
QPainterPath doubleArrow(qreal degrees)
{
    QPainterPath path;
    path.moveTo(-6, 0);
    path.lineTo(6, 0);
    for (qreal side : {-1.0, 1.0}) {
        path.moveTo(side * 6, 0);
        path.lineTo(side * 3, -3);
        path.moveTo(side * 6, 0);
        path.lineTo(side * 3, 3);
    }
    QTransform t;
    t.translate(7.5, 7.5);
    t.rotate(degrees);
    return t.map(path);
}

// A cross hair centred on pixel (x, y).
QPainterPath crossAt(int px, int py, qreal arm)
{
    const qreal x = px + 0.5, y = py + 0.5;
    QPainterPath path;
    path.moveTo(x - arm, y);
    path.lineTo(x + arm, y);
    path.moveTo(x, y - arm);
    path.lineTo(x, y + arm);
    return path;
}

QPainterPath arrowAt(qreal x, qreal y)
{
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x, y + 10);
    path.lineTo(x + 3, y + 7);
    path.lineTo(x + 7, y + 7);
    path.closeSubpath();
    return path;
}

QPainterPath hand(bool closed)
{
    QPainterPath path;
    if (closed) {
        path.addRoundedRect(QRectF(2.5, 5.5, 10, 7), 2, 2);
        for (qreal x : {5.0, 7.5, 10.0}) {
            path.moveTo(x, 5.5);
            path.lineTo(x, 7.5);
        }
    } else {
        path.addRoundedRect(QRectF(3.5, 7.5, 9, 6), 2, 2);
        for (qreal x : {4.5, 7.0, 9.5, 12.0}) {
            path.moveTo(x, 7.5);
            path.lineTo(x, 2.5);
        }
        path.moveTo(3.5, 10);
        path.lineTo(1.5, 8);
    }
    return path;
}

QImage drawCursorImage(int kind)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case 0:
        outline(p, doubleArrow(0));
        break;
    case 1:
        outline(p, doubleArrow(90));
        break;
    case 2:
        outline(p, doubleArrow(45));
        break;
    case 3:
        outline(p, doubleArrow(-45));
        break;
    case 4: { // box: a cross hair beside a small frame
        QPainterPath path = crossAt(5, 6, 4);
        path.addRect(QRectF(9.5, 10.5, 5, 4));
        outline(p, path);
        break;
    }
    case 5: { // separator line: a cross hair on a slanted line
        QPainterPath path = crossAt(6, 6, 5);
        path.moveTo(9, 15);
        path.lineTo(15, 9);
        outline(p, path);
        break;
    }
    case 8:
        outline(p, hand(false));
        break;
    case 9:
        outline(p, hand(true));
        break;
    case 10: { // text continue: an arrow and three lines of text
        QPainterPath path = arrowAt(0.5, 0.5);
        for (qreal y : {9.5, 12.0, 14.5}) {
            path.moveTo(9, y);
            path.lineTo(15, y);
        }
        outline(p, path);
        break;
    }
    case 11: { // circle text continue: an arrow and a ring
        QPainterPath path = arrowAt(0.5, 0.5);
        path.addEllipse(QRectF(8.5, 8.5, 6, 6));
        outline(p, path);
        break;
    }
    case 12: { // cloud: where a picture comes from the web
        QPainterPath small, large, base;
        small.addEllipse(QRectF(2.5, 5.5, 7, 6));
        large.addEllipse(QRectF(6.5, 2.5, 8, 8));
        base.addRoundedRect(QRectF(1.5, 8.5, 14, 5), 2.5, 2.5);
        outline(p, small.united(large).united(base));
        break;
    }
    case 13: { // ban: a ring crossed out
        QPainterPath path;
        path.addEllipse(QRectF(0.5, 0.5, 7, 7));
        path.moveTo(1.5, 6.5);
        path.lineTo(6.5, 1.5);
        outline(p, path);
        break;
    }
    case 14: { // circle: a cross hair on a ring
        QPainterPath path = crossAt(6, 6, 3);
        path.addEllipse(QRectF(1.5, 1.5, 9, 9));
        outline(p, path);
        break;
    }
    default:
        break;
    }
    return image;
}

QCursor makeCursor(int kind)
{
    struct HotSpot
    {
        int x, y;
    };
    static const std::map<int, HotSpot> hotSpots{
        {0, {7, 7}}, {1, {7, 7}},  {2, {7, 7}},  {3, {7, 7}},   {4, {5, 6}},  {5, {6, 6}}, {8, {5, 6}},
        {9, {5, 6}}, {10, {0, 0}}, {11, {0, 0}}, {12, {11, 4}}, {13, {4, 4}}, {14, {6, 6}}};
    if (kind == 6)
        return QCursor(Qt::IBeamCursor);
    const auto it = hotSpots.find(kind);
    if (it == hotSpots.end())
        return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(drawCursorImage(kind)), it->second.x, it->second.y);
}

} // namespace

const QCursor& CAEnvironment::cursorFromType(int kind)
{
    // Every kind without a cursor of its own shares the arrow's entry.
    if (kind < 0 || kind > 14)
        kind = 7;
    static std::map<int, QCursor> cache;
    auto it = cache.find(kind);
    if (it == cache.end())
        it = cache.emplace(kind, makeCursor(kind)).first;
    return it->second;
}
