#pragma once
// The files of a music folder the tests write: any bytes under a path whose
// folders are made on the way, and small tagged MP3 and MP4 files.
#include "AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sw::test::audio {

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An MP3 file with this title, from 2004.
inline QByteArray titledMp3(const QString& title)
{
    return tag(3, {textFrame(3, "TIT2", title), textFrame(3, "TYER", "2004")}) + mpegFrame({});
}

// An MP4 file with this title.
inline QByteArray titledMp4(const QString& title)
{
    return mp4File({item("nam", title.toUtf8())});
}

// A folder of music files at `root`: a.MP3 and b.M4P, which the folder scan
// reads, c.m4a and d.wav, which it does not, "Rock" with e.mp3 (no title) and
// "Rock/Deep" with g.mp3 and a link back to the top, and "Rock Classics" with f.mp3.
inline bool writeSampleFolder(const QString& root)
{
    return writeFile(root + "/a.MP3", titledMp3("Song A")) &&
           writeFile(root + "/b.M4P", titledMp4("Song B")) &&
           writeFile(root + "/c.m4a", titledMp4("Song C")) &&
           writeFile(root + "/d.wav", QByteArray("RIFF")) && writeFile(root + "/Rock/e.mp3", titledMp3("")) &&
           writeFile(root + "/Rock Classics/f.mp3", titledMp3("Song F")) &&
           writeFile(root + "/Rock/Deep/g.mp3", titledMp3("Song G")) &&
           QFile::link(root, root + "/Rock/Deep/loop");
}

} // namespace sw::test::audio
