#pragma once
// An image that keeps its own screen bitmap: on screen it is drawn from a
// bitmap of the target's device-pixel size, made again only when that size
// changes; when printing it draws its picture directly (vectors stay vectors).
// The print sheet's design-element containers hold their previews as these.

#include <QImage>
#include <QRectF>

#include <memory>

class QByteArray;
class QPainter;
namespace sw {
class Image;
}

class CCDImageEx
{
public:
    // Null for bytes that are no picture.
    static std::unique_ptr<CCDImageEx> initWithData(const QByteArray& data);
    explicit CCDImageEx(std::shared_ptr<sw::Image> image);

    const std::shared_ptr<sw::Image>& image() const { return m_image; }

    // The source rectangle, operation and fraction are accepted for the
    // platform's signature and not used.
    void drawInRect(QPainter& painter, const QRectF& target, const QRectF& fromRect = QRectF(),
                    int operation = 0, float fraction = 1.0f);

    int lastCachedWidth() const { return _lastCachedWidth; }
    int lastCachedHeight() const { return _lastCachedHeight; }

private:
    std::shared_ptr<sw::Image> m_image;
    QImage _bitmapImageRep;
    int _lastCachedWidth = 0;
    int _lastCachedHeight = 0;
};
