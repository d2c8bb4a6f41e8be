#pragma once
// Pictures made by the tests: bitmaps of coloured bands, their encoded bytes,
// small PDF and SVG documents, and drawing a picture through a drawer onto a
// bitmap or into PDF.

#include "foundation/CAEnvironment.h"
#include "foundation/CDDDrawer.h"
#include "platform/picture/ImageRegistry.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <functional>

namespace picturetest {

// Vertical bands of equal width, left to right.
inline QImage bands(int w, int h, const QList<QColor>& colors)
{
    QImage image(w, h, QImage::Format_ARGB32);
    QPainter painter(&image);
    const double band = double(w) / colors.size();
    for (int i = 0; i < colors.size(); ++i)
        painter.fillRect(QRectF(i * band, 0, band, h), colors[i]);
    return image;
}

inline QImage filled(int w, int h, const QColor& color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

inline QByteArray encode(const QImage& image, const char* format = "png")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

using PagePainter = std::function<void(QPainter&)>;

// A one-page PDF of w x h points; the painter works in points.
inline QByteArray pdf(double w, double h, const PagePainter& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    writer.setResolution(72);
    QPainter painter(&writer);
    paint(painter);
    painter.end();
    return bytes;
}

// A PDF of vertical bands.
inline QByteArray pdfBands(double w, double h, const QList<QColor>& colors)
{
    return pdf(w, h, [&](QPainter& painter) {
        const double band = w / colors.size();
        for (int i = 0; i < colors.size(); ++i)
            painter.fillRect(QRectF(i * band, 0, band, h), colors[i]);
    });
}

inline QByteArray svgBands(int w, int h, const QList<QColor>& colors)
{
    QByteArray svg =
        QByteArray("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") +
        QByteArray::number(w) + "\" height=\"" + QByteArray::number(h) + "\">";
    const double band = double(w) / colors.size();
    for (int i = 0; i < colors.size(); ++i)
        svg += "<rect x=\"" + QByteArray::number(i * band) + "\" y=\"0\" width=\"" +
               QByteArray::number(band) + "\" height=\"" + QByteArray::number(h) + "\" fill=\"" +
               colors[i].name().toLatin1() + "\"/>";
    return svg + "</svg>";
}

using DrawerOp = std::function<void(CDDDrawer&)>;

// A transparent bitmap of w x h points at the scale, drawn through a drawer.
inline QImage paint(double scale, double w, double h, const DrawerOp& op, bool onScreen = true)
{
    QImage image(int(std::ceil(w * scale)), int(std::ceil(h * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    CDDDrawer drawer(onScreen, &painter);
    drawer.m_dScale = scale;
    op(drawer);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// One PDF page of w x h points drawn through an off-screen drawer.
inline QByteArray paintPdf(double w, double h, const DrawerOp& op)
{
    return pdf(w, h, [&](QPainter& painter) {
        CDDDrawer drawer(false, &painter);
        drawer.m_dScale = 1;
        op(drawer);
    });
}

// Colours compared with some tolerance for smoothing and colour conversion.
inline bool near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The bounding box of every pixel that is not white (empty when there is none).
inline QRect inkBounds(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A temporary content library and resource folder for one test class; start()
// in init(), stop() in cleanup().
class LibraryFolders
{
public:
    void start()
    {
        sw::ImageRegistry::reset();
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = m_dir.filePath("Library");
        roots.resources = m_dir.filePath("Resources");
        CAEnvironment::setRoots(roots);
    }
    void stop() { CAEnvironment::resetRoots(); }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }
    // Writes the file (folders made as needed) and answers its path.
    QString file(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        writeFile(path, bytes);
        return path;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace picturetest
