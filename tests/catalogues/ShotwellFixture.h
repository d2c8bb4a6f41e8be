#pragma once
// A Shotwell library the tests write: the tables Shotwell 0.30.17 created in
// an empty photo.db (their CREATE statements copied from it) with rows written
// by hand: events "Beach", an unnamed one, "Empty" (no photos) and "Hike";
// photos with and without titles, one in the trash, one in no event. And the
// library Shotwell wrote itself, moved where a test wants it.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace sw::test::shotwell {

// As Shotwell 0.30.17 creates them (schema version 20).
inline constexpr const char* kShotwellSchema =
    "CREATE TABLE PhotoTable (id INTEGER PRIMARY KEY, filename TEXT UNIQUE NOT NULL, width INTEGER, "
    "height INTEGER, filesize INTEGER, timestamp INTEGER, exposure_time INTEGER, orientation INTEGER, "
    "original_orientation INTEGER, import_id INTEGER, event_id INTEGER, transformations TEXT, md5 TEXT, "
    "thumbnail_md5 TEXT, exif_md5 TEXT, time_created INTEGER, flags INTEGER DEFAULT 0, rating INTEGER "
    "DEFAULT 0, file_format INTEGER DEFAULT 0, title TEXT, backlinks TEXT, time_reimported INTEGER, "
    "editable_id INTEGER DEFAULT -1, metadata_dirty INTEGER DEFAULT 0, developer TEXT, develop_shotwell_id "
    "INTEGER DEFAULT -1, develop_camera_id INTEGER DEFAULT -1, develop_embedded_id INTEGER DEFAULT -1, "
    "comment "
    "TEXT);"
    "CREATE INDEX PhotoEventIDIndex ON PhotoTable (event_id);"
    "CREATE TABLE EventTable (id INTEGER PRIMARY KEY, name TEXT, primary_photo_id INTEGER, time_created "
    "INTEGER,primary_source_id TEXT,comment TEXT);"
    "CREATE TABLE VersionTable (id INTEGER PRIMARY KEY, schema_version INTEGER, app_version TEXT, user_data "
    "TEXT NULL);"
    "INSERT INTO VersionTable VALUES (1, 20, '0.30.17', NULL);";

// 2024-06-01 12:00 UTC and on.
inline constexpr qint64 kJune = 1717243200;

// The rows, the photos' files under `folder`.
inline QString rows(const QString& folder = QStringLiteral("/photos"))
{
    return QStringLiteral("INSERT INTO EventTable (id, name, time_created) VALUES (1, 'Beach', 1), (2, NULL, "
                          "2), (3, 'Empty', 3), "
                          "(4, 'Hike', 4);"
                          "INSERT INTO PhotoTable (id, filename, width, height, filesize, timestamp, "
                          "exposure_time, event_id, "
                          "flags, title) VALUES "
                          "(1, '%7/beach/b.jpg', 800, 600, 1000, %1, %2, 1, 0, NULL),"
                          "(2, '%7/beach/a.jpg', 800, 600, 1000, %1, %3, 1, 0, 'Sunset'),"
                          "(3, '%7/garden/rose.png', 640, 480, 900, %1, %4, 2, 0, ''),"
                          "(4, '%7/trash/gone.jpg', 640, 480, 900, %1, %4, 2, 4, 'Gone'),"
                          "(5, '%7/hike/summit.jpg', 640, 480, 900, %5, 0, 4, 0, 'Summit'),"
                          "(6, '%7/loose.jpg', 640, 480, 900, %1, %6, NULL, 0, NULL);")
        .arg(kJune)
        .arg(kJune + 200)
        .arg(kJune + 100)
        .arg(kJune + 86400 * 30)
        .arg(kJune - 86400)
        .arg(kJune + 50)
        .arg(folder);
}

inline bool makeDatabase(const QString& path, const QString& sql)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace sw::test::shotwell

namespace sw::test::shotwell {

// A library Shotwell 0.30.17 wrote itself: its photo.db, the folder its paths
// name the photos in (where they lay then), the thumbnails it cached in
// thumbs360 and the photos whose files were gone when it last ran.
struct WrittenLibrary
{
    QString database; // under tests/fixtures
    QString pictures;
    QStringList thumbnails;
    QStringList missing; // relative to `pictures`
};

// tests/fixtures/shotwell: the photos of make-photos.sh imported from
// ~/Pictures, one event renamed.
inline const WrittenLibrary& firstLibrary()
{
    static const WrittenLibrary library{
        "shotwell/photo.db",
        "/tmp/swfix/home/Pictures",
        {"thumb0000000000000001.jpg", "thumb0000000000000002.jpg", "thumb0000000000000003.jpg",
         "thumb0000000000000004.bmp", "thumb0000000000000005.jpg", "thumb0000000000000006.png",
         "thumb0000000000000007.jpg", "thumb0000000000000008.tif", "thumb0000000000000009.png"},
        {}};
    return library;
}

// tests/fixtures/shotwell/offline: three photos imported, then one moved away
// before Shotwell ran again and marked it offline.
inline const WrittenLibrary& offlineLibrary()
{
    static const WrittenLibrary library{
        "shotwell/offline/photo.db",
        "/tmp/sw94/home/Pictures",
        {"thumb0000000000000001.jpg", "thumb0000000000000002.jpg", "thumb0000000000000003.jpg"},
        {"trip/market.jpg"}};
    return library;
}

// Small pictures at `paths`, in their formats where Qt writes them.
inline bool makePictures(const QString& folder, const QStringList& paths)
{
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (const QString& path : paths) {
        const QString file = QDir(folder).filePath(path);
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!picture.save(file) && !picture.save(file, "PNG"))
            return false;
    }
    return true;
}

// The library moved to `folder`: photo.db in data/, the photos in Pictures/
// (but the missing ones), Shotwell's thumbnails in thumbs/. The path of
// photo.db; empty on failure.
inline QString writtenLibrary(const QString& folder, const WrittenLibrary& written = firstLibrary())
{
    const QString database = QDir(folder).filePath("data/photo.db");
    QDir().mkpath(QFileInfo(database).absolutePath());
    QFile::remove(database);
    if (!QFile::copy(fixturePath(written.database), database) ||
        !QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner))
        return QString();
    const QString pictures = QDir(folder).filePath("Pictures");
    sqlite3* db = nullptr;
    QStringList paths;
    bool ok = sqlite3_open(database.toUtf8().constData(), &db) == SQLITE_OK;
    sqlite3_stmt* moved = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(db, "UPDATE PhotoTable SET filename = ?1 || substr(filename, length(?2) + 1)", -1,
                            &moved, nullptr) == SQLITE_OK;
    const QByteArray to = pictures.toUtf8();
    const QByteArray from = written.pictures.toUtf8();
    ok = ok && sqlite3_bind_text(moved, 1, to.constData(), -1, SQLITE_STATIC) == SQLITE_OK &&
         sqlite3_bind_text(moved, 2, from.constData(), -1, SQLITE_STATIC) == SQLITE_OK &&
         sqlite3_step(moved) == SQLITE_DONE;
    sqlite3_finalize(moved);
    sqlite3_stmt* files = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT filename FROM PhotoTable", -1, &files, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(files) == SQLITE_ROW)
        paths.append(QDir(pictures).relativeFilePath(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(files, 0)))));
    sqlite3_finalize(files);
    sqlite3_close(db);
    for (const QString& gone : written.missing)
        paths.removeAll(gone);
    if (!ok || !makePictures(pictures, paths) ||
        !makePictures(QDir(folder).filePath("thumbs"), written.thumbnails))
        return QString();
    return database;
}

} // namespace sw::test::shotwell
