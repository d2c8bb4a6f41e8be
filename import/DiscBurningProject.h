#pragma once
// The track lists of the disc-burning programs Linux users keep their audio
// discs in: Brasero's projects (".brasero", XML) and K3b's (".k3b", a ZIP
// archive whose "maindata.xml" holds the project). Read only and without
// trusting the file: a document type declaration (but a bare one naming a
// project's root, as each program writes), another program's file, a data or
// video project, or a broken one is refused with a message.
//
// Each track gives one record: "PlayList Name" (the disc's name: Brasero's
// label, K3b's CD-Text title, else the name K3b shows for the project: its
// file name without the extension), "Name" (the track's title; for K3b, else the
// title of its file's tags; else its file name without extension), "Total Time"
// (its length as a duration text; absent when unknown or under a second) and
// "Artist" (the project's, for K3b else the file's tags') when known. A length
// the project does not give (a track to the end of its file) is taken from the
// file's audio header, each file read once however the project spells its path
// (one device and inode), at most kMaxLengthBytes of it for its length and as
// much for its tags (audio whose header does not count its frames has them
// counted, up to kMaxCountedBytes of it: MPEG frames, MP4 fragments, chained
// Ogg streams). The work is
// bounded: at most kMaxTracks tracks and kMaxSources sources, elements nested
// at most kMaxNesting deep; the files are measured with progress and stop.

#include "import/AudioTagReader.h"
#include "import/ImportStop.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace sw {

class DiscBurningProject
{
public:
    static constexpr qint64 kMaxProjectBytes = 16 * 1024 * 1024;
    static constexpr int kMaxTracks = 999;
    static constexpr int kMaxSources = 999;
    static constexpr int kMaxNesting = 64;
    static constexpr qint64 kMaxLengthBytes = 1024 * 1024;
    static constexpr qint64 kMaxCountedBytes = kMaxCountedAudioBytes;

    // How the audio files are measured: `stop` is polled before each file and
    // while one's frames, fragments or chained streams are counted (empty: the
    // environment's stop flag), `progress` told the files measured
    // so far and their count.
    struct Polling
    {
        ImportStop stop;
        std::function<void(int done, int count)> progress;
    };

    // The file types the open panel offers.
    static QStringList fileTypes();
    // The records of the project at `path`; none when it cannot be read, holds
    // no audio track or the reading was stopped (*error says why).
    static std::optional<QVariantList> read(const QString& path, QString* error = nullptr,
                                            const Polling& polling = {});
    // The same for a project's bytes, of the kind its file name ends with.
    static std::optional<QVariantList> fromBytes(const QByteArray& bytes, const QString& fileName,
                                                 QString* error = nullptr, const Polling& polling = {});
};

} // namespace sw
