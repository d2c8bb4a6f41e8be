#pragma once
// Small fixture makers shared by the catalogue tests.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

namespace sw::test {

// A PNG file's bytes: one colour.
inline QByteArray pngBytes(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One result of an image-search result page, in the markup the page reader looks for.
inline QByteArray imageSearchResult(const QString& image, const QString& site, const QString& thumbnail)
{
    return ("<a href=/imgres?imgurl=" + image + "&imgrefurl=" + site + "&h=1><img src=" + thumbnail +
            " width=10></a>\n")
        .toLatin1();
}

// Writes the file, making its folder; false when it cannot.
inline bool writeTestFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Copies every file below from into to, making folders.
inline void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(path, target);
    }
}

} // namespace sw::test
