#pragma once
// The track lists of the disc-burning programs Linux users keep their audio
// discs in: Brasero's projects (".brasero", XML) and K3b's (".k3b", a ZIP
// archive whose "maindata.xml" holds the project). Read only and without
// trusting the file: a document type declaration, another program's file, a
// data or video project, or a broken one is refused with a message.
//
// Each track gives one record: "PlayList Name" (the disc's name: Brasero's
// label, K3b's CD-Text title), "Name" (the track's title, else its file name
// without extension), "Total Time" (its length as a duration text; absent when
// unknown) and "Artist" when the project names one. A length the project does
// not give (a track to the end of its file) is taken from the file's tags.

#include <QString>
#include <QVariantList>

#include <optional>

namespace sw {

class DiscBurningProject
{
public:
    static constexpr qint64 kMaxProjectBytes = 16 * 1024 * 1024;

    // The file types the open panel offers.
    static QStringList fileTypes();
    // The records of the project at `path`; none when it cannot be read or
    // holds no audio track (*error says why).
    static std::optional<QVariantList> read(const QString& path, QString* error = nullptr);
    // The same for a project's bytes, of the kind its file name ends with.
    static std::optional<QVariantList> fromBytes(const QByteArray& bytes, const QString& fileName,
                                                 QString* error = nullptr);
};

} // namespace sw
