#pragma once
// A cover picture of an audio file named without reading the file: the
// index-th picture of the file's tag. A music library lists hundreds of tracks
// with covers; each is read only when it is shown or dragged.

#include "import/TagPicture.h"

#include <QMetaType>
#include <QString>

#include <memory>

namespace sw {

class Image;

class AudioFileCover
{
public:
    AudioFileCover() = default;
    AudioFileCover(const QString& path, int index) : m_path(path), m_index(index) {}

    bool isNull() const { return m_path.isEmpty() || m_index < 0; }
    QString filePath() const { return m_path; }
    int index() const { return m_index; }

    // Reads the file's tag now; a null picture when it holds no such cover.
    TagPicture picture() const;
    // The cover's encoded bytes; empty when the file does not give them.
    QByteArray data() const { return picture().data(); }

    // Lets the readers of artwork records take the cover as the picture it
    // holds (QVariant::value<std::shared_ptr<Image>>), read then.
    static void registerImageConversion();

    friend bool operator==(const AudioFileCover&, const AudioFileCover&) = default;

private:
    QString m_path;
    int m_index = -1;
};

} // namespace sw

Q_DECLARE_METATYPE(sw::AudioFileCover)
