#pragma once
// A cover picture found in an audio file's tag. A folder scan reads thousands of
// files on a worker thread, so the picture is not decoded there: it keeps its
// pixel size (from the image header) and either its bytes or, when the file
// stores them plainly, only where they lie in the file. It is decoded when shown,
// on the main thread.

#include <QByteArray>
#include <QMetaType>
#include <QSize>
#include <QString>

#include <memory>

namespace sw {

class Image;

class TagPicture
{
public:
    // Pictures beyond these are skipped by the tag reader.
    static constexpr qint64 kMaxBytes = 16LL * 1024 * 1024;
    static constexpr int kMaxPixelsPerSide = 16384;

    TagPicture() = default;
    // The picture in these bytes, or a null picture when their header gives no
    // size within the limits.
    static TagPicture fromBytes(const QByteArray& bytes);
    // The same, remembering that the bytes are [offset, offset + size) of the file.
    static TagPicture fromFileRange(const QByteArray& bytes, const QString& path, qint64 offset);

    bool isNull() const { return m_pixelSize.isEmpty(); }
    QSize pixelSize() const { return m_pixelSize; }
    qint64 byteCount() const { return m_byteCount; }
    bool isStoredInFile() const { return !m_path.isEmpty(); }
    QString filePath() const { return m_path; }
    qint64 fileOffset() const { return m_offset; }

    // The encoded bytes, read from the file when only their range is kept; empty
    // when the file no longer holds them.
    QByteArray data() const;
    // Decodes the picture (main thread: images are shown there); null with the
    // reason in *error when it cannot.
    std::shared_ptr<Image> toImage(QString* error = nullptr) const;

    // Lets the readers of artwork records take a cover as the picture it holds
    // (QVariant::value<std::shared_ptr<Image>>), decoded then.
    static void registerImageConversion();

    friend bool operator==(const TagPicture& a, const TagPicture& b)
    {
        return a.m_pixelSize == b.m_pixelSize && a.m_byteCount == b.m_byteCount && a.m_path == b.m_path &&
               a.m_offset == b.m_offset && a.m_bytes == b.m_bytes;
    }

private:
    QSize m_pixelSize;
    qint64 m_byteCount = 0;
    QByteArray m_bytes; // empty when the picture is stored in the file
    QString m_path;
    qint64 m_offset = -1;
};

} // namespace sw

Q_DECLARE_METATYPE(sw::TagPicture)
