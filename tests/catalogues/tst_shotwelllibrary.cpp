// Shotwell's library as the photo library: the photo.db Shotwell 0.30.17 wrote
// itself (tests/fixtures/shotwell), listed as Shotwell shows it, and databases
// made here with the tables Shotwell created in an empty photo.db (their CREATE
// statements copied from it) and rows written by hand: three events (one
// without a name), photos with and without titles, one in the trash, one in no
// event; and a library Shotwell wrote after a photo's file went missing. The
// shared reader prefers the album file when there is one. Databases
// made to harm their reader are refused with a message.
#include "ShotwellFixture.h"
#include "TestSupport.h"
#include "catalogues/CiPhoto.h"
#include "catalogues/ShotwellLibrary.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace sw::test::shotwell;

namespace {

QStringList albumNames(const sw::CiPhotoLibrary& library)
{
    QStringList names;
    for (const sw::CiPhotoAlbum& album : library.albums)
        names.append(album.name);
    return names;
}

QStringList captions(const sw::CiPhotoLibrary& library, int album)
{
    QStringList out;
    for (const QString& key : library.albums[std::size_t(album)].keyList.value_or(QStringList()))
        out.append(library.images.value(key).caption);
    return out;
}

} // namespace

class TestShotwellLibrary : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // The library Shotwell wrote, moved into m_dir.
    std::shared_ptr<const sw::CiPhotoLibrary> written()
    {
        const QString folder = m_dir.filePath("written");
        const QString path = QFileInfo::exists(folder) ? folder + "/data/photo.db" : writtenLibrary(folder);
        QString error;
        auto library = sw::ShotwellLibrary::load(path, folder + "/thumbs", {}, &error);
        if (!library)
            qWarning("%s", qPrintable(error));
        return library;
    }
    static QString harbour() { return QString::fromUtf8("Hafen « Süd » & <Kai>"); }

private slots:
    // Shotwell's own long date form, in English.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    // Each as Shotwell showed it.
    void writtenEvents()
    {
        const auto library = written();
        QVERIFY(library);
        // Shotwell: "Sun Jul 16, 2023", "Fri Jul 14, 2023" and the renamed one, newest first.
        QCOMPARE(albumNames(*library), QStringList({"Photos", "Sun Jul 16, 2023", "Fri Jul 14, 2023",
                                                    QString::fromUtf8("Frühling & <Ostern>")}));
        // An event's photos oldest first, the rejected one (rated -1) left out.
        QCOMPARE(captions(*library, 2), QStringList({harbour(), "market"}));
        QCOMPARE(captions(*library, 3), QStringList({"spring", "page"}));
    }

    void writtenPhotos()
    {
        const auto library = written();
        QVERIFY(library);
        QVERIFY(!library->images.contains("2"));
        // Newest first; the photos without a date (in no event) after the oldest, by file name.
        QCOMPARE(captions(*library, 0),
                 QStringList({"dock", "market", harbour(), "page", "spring", "undated", "scan", "icon"}));
        QCOMPARE(library->images.value("1").imagePath, m_dir.filePath("written/Pictures/trip/harbour.jpg"));
    }

    // The library Shotwell wrote after a photo's file was moved away: Shotwell
    // marked it offline and lists it only under "Missing Files" (its thumbnail
    // stays cached); its Photos view and its events show the two others.
    void writtenOffline()
    {
        const QString folder = m_dir.filePath("offline");
        const QString path = writtenLibrary(folder, offlineLibrary());
        QVERIFY(!path.isEmpty());
        QVERIFY(QFileInfo::exists(folder + "/thumbs/thumb0000000000000001.jpg"));
        QString error;
        const auto library = sw::ShotwellLibrary::load(path, folder + "/thumbs", {}, &error);
        QVERIFY2(library, qPrintable(error));
        QVERIFY(!library->images.contains("1"));
        QCOMPARE(captions(*library, 0), QStringList({"harbour", "spring"}));
        QCOMPARE(albumNames(*library), QStringList({"Photos", "Fri Jul 14, 2023", "Sun Apr 3, 2022"}));
    }

    // The thumbnails Shotwell cached, in the photos' own formats.
    void writtenThumbnails()
    {
        const auto library = written();
        QVERIFY(library);
        const QString thumbs = m_dir.filePath("written/thumbs/");
        QCOMPARE(library->images.value("6").thumbPath, thumbs + "thumb0000000000000006.png");
        QCOMPARE(library->images.value("8").thumbPath, thumbs + "thumb0000000000000008.tif");
        QCOMPARE(library->images.value("4").thumbPath, thumbs + "thumb0000000000000004.bmp");
        QCOMPARE(library->images.value("1").thumbPath, thumbs + "thumb0000000000000001.jpg");
    }

    void paths()
    {
        QCOMPARE(sw::ShotwellLibrary::databasePath(),
                 sw::test::homePath() + "/.local/share/shotwell/data/photo.db");
        QCOMPARE(sw::ShotwellLibrary::thumbnailFolder(),
                 sw::test::homePath() + "/.cache/shotwell/thumbs/thumbs360");
    }

    void eventsAsAlbums()
    {
        const QString path = m_dir.filePath("events/photo.db");
        QVERIFY(makeDatabase(path, QString(kShotwellSchema) + rows()));
        const QString thumbs = m_dir.filePath("thumbs");
        QDir().mkpath(thumbs);
        QFile thumb(thumbs + "/thumb0000000000000002.jpg");
        QVERIFY(thumb.open(QIODevice::WriteOnly));
        thumb.close();

        QString error;
        const auto library = sw::ShotwellLibrary::load(path, thumbs, {}, &error);
        QVERIFY2(library, qPrintable(error));
        // The library first, then the events with photos, newest first (one of
        // undated photos last); the unnamed one by the day of its first photo.
        QCOMPARE(albumNames(*library), QStringList({"Photos", "Mon Jul 1, 2024", "Beach", "Hike"}));
        QVERIFY(library->albums[0].albumType.isNull());
        QCOMPARE(library->albums[2].albumType, QString("Special Roll"));
        QCOMPARE(library->topLevel.size(), std::size_t(4));
        // Newest first, the one without a date last, the trash left out; an event's oldest first.
        QCOMPARE(captions(*library, 0), QStringList({"rose", "b", "Sunset", "loose", "Summit"}));
        QCOMPARE(captions(*library, 2), QStringList({"Sunset", "b"}));
        QCOMPARE(captions(*library, 1), QStringList({"rose"}));
        QCOMPARE(library->albums[2].keyList, QStringList({"2", "1"}));
        QCOMPARE(library->images.value("2").imagePath, QString("/photos/beach/a.jpg"));
        QCOMPARE(library->images.value("2").thumbPath, thumbs + "/thumb0000000000000002.jpg");
        // No thumbnail cached: the photo itself.
        QCOMPARE(library->images.value("1").thumbPath, QString("/photos/beach/b.jpg"));
        QVERIFY(!library->images.contains("4"));
    }

    // Unnamed events, each of photos taken at these times (UTC; 0: no date),
    // named as Shotwell 0.30.17 named the same rows (LANG=C.UTF-8, TZ=UTC).
    void unnamedEvents_data()
    {
        QTest::addColumn<QList<qint64>>("taken");
        QTest::addColumn<QString>("name");
        const auto at = [](int year, int month, int day, int hour = 12) {
            return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC).toSecsSinceEpoch();
        };
        QTest::newRow("one day") << QList<qint64>{at(2023, 5, 1)} << "Mon May 1, 2023";
        QTest::newRow("one day, two photos")
            << QList<qint64>{at(2022, 8, 2), at(2022, 8, 2, 23)} << "Tue Aug 2, 2022";
        QTest::newRow("1950") << QList<qint64>{at(1950, 5, 1)} << "Mon May 1, 1950";
        QTest::newRow("the last hour before 1970")
            << QList<qint64>{at(1969, 12, 31, 23)} << "Wed Dec 31, 1969";
        QTest::newRow("2038") << QList<qint64>{at(2038, 1, 19, 4), at(2038, 1, 20)}
                              << "Tue Jan 19 - 20, 2038";
        QTest::newRow("2050") << QList<qint64>{at(2050, 6, 1)} << "Wed Jun 1, 2050";
        QTest::newRow("two days") << QList<qint64>{at(2022, 8, 2), at(2022, 8, 3)} << "Tue Aug 2 - 3, 2022";
        QTest::newRow("days apart") << QList<qint64>{at(2022, 8, 2), at(2022, 8, 5)}
                                    << "Tue Aug 2 - Fri Aug 5, 2022";
        QTest::newRow("two months") << QList<qint64>{at(2022, 7, 30), at(2022, 8, 2)}
                                    << "Sat Jul 30 - Tue Aug 2, 2022";
        QTest::newRow("two years") << QList<qint64>{at(2021, 12, 30), at(2022, 1, 2)}
                                   << "Thu Dec 30, 2021 - Sun Jan 2, 2022";
        // Shotwell compares day and month only and names this one "Sat May 1,
        // 2021", as if it were one day; a label says the year it spans.
        QTest::newRow("a year to the day")
            << QList<qint64>{at(2021, 5, 1), at(2022, 5, 1)} << "Sat May 1, 2021 - Sun May 1, 2022";
        // Events merged in Shotwell: photos of days years apart, before 1970 too.
        QTest::newRow("merged before 1970") << QList<qint64>{at(1950, 5, 1, 14), at(1969, 12, 31, 22)}
                                            << "Mon May 1, 1950 - Wed Dec 31, 1969";
        QTest::newRow("merged across 1970") << QList<qint64>{at(1969, 12, 31, 10), 0, at(1970, 1, 1, 10)}
                                            << "Wed Dec 31, 1969 - Thu Jan 1, 1970";
        // Shotwell's last photo is its end, and an undated one (0) sorts after
        // those of 1969: the start alone names the event.
        QTest::newRow("1969 and undated") << QList<qint64>{at(1969, 12, 31, 23), 0} << "Wed Dec 31, 1969";
        QTest::newRow("undated") << QList<qint64>{0, 0} << "Event 1";
    }
    void unnamedEvents()
    {
        QFETCH(QList<qint64>, taken);
        QFETCH(QString, name);
        const QString path = m_dir.filePath(QString("unnamed/%1.db").arg(QTest::currentDataTag()));
        QString sql = QString(kShotwellSchema) + "INSERT INTO EventTable (id, name) VALUES (1, NULL);";
        for (qsizetype i = 0; i < taken.size(); ++i)
            sql += QString("INSERT INTO PhotoTable (id, filename, exposure_time, event_id) VALUES "
                           "(%1, '/photos/%1.jpg', %2, 1);")
                       .arg(i + 1)
                       .arg(taken[i]);
        QVERIFY(makeDatabase(path, sql));
        QString error;
        const auto library = sw::ShotwellLibrary::load(path, QString(), {}, &error);
        QVERIFY2(library, qPrintable(error));
        QCOMPARE(albumNames(*library), QStringList({"Photos", name}));
    }

    // Photos before 1970 have their dates: Shotwell lists them by it, newest
    // first, after the undated ones, as it compares their times.
    void photosBefore1970()
    {
        const QString path = m_dir.filePath("before1970/photo.db");
        const qint64 may1950 = QDateTime(QDate(1950, 5, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
        QVERIFY(
            makeDatabase(path, QString(kShotwellSchema) +
                                   "INSERT INTO EventTable (id, name) VALUES (1, NULL), (2, NULL);"
                                   "INSERT INTO PhotoTable (id, filename, exposure_time, event_id) VALUES "
                                   "(1, '/p/old.jpg', " +
                                   QString::number(may1950) +
                                   ", 1), (2, '/p/eve.jpg', -3600, 2), (3, '/p/undated.jpg', 0, NULL), "
                                   "(4, '/p/new.jpg', 86400, 2);"));
        QString error;
        const auto library = sw::ShotwellLibrary::load(path, QString(), {}, &error);
        QVERIFY2(library, qPrintable(error));
        QCOMPARE(captions(*library, 0), QStringList({"new", "undated", "eve", "old"}));
        QCOMPARE(albumNames(*library),
                 QStringList({"Photos", "Wed Dec 31, 1969 - Fri Jan 2, 1970", "Mon May 1, 1950"}));
        QCOMPARE(captions(*library, 1), QStringList({"eve", "new"}));
    }

    void theSharedReaderPrefersTheAlbumFile()
    {
        const auto restore = qScopeGuard([] { sw::CiPhoto::deleteSharedInstance(); });
        QVERIFY(makeDatabase(sw::ShotwellLibrary::databasePath(), QString(kShotwellSchema) + rows()));
        QVERIFY(sw::CiPhoto::missingLibraryText().isEmpty());
        sw::CiPhoto reader;
        QCOMPARE(reader.albumsCount(), 4);
        QCOMPARE(reader.albumName(2), QString("Beach"));
        QCOMPARE(reader.captionForKey("2"), QString("Sunset"));
        QCOMPARE(reader.imagePathForKey("5"), QString("/photos/hike/summit.jpg"));

        const QString albumFile = sw::CiPhoto::databasePath();
        QDir().mkpath(QFileInfo(albumFile).absolutePath());
        const QVariantMap database{{"List of Albums", QVariantList{QVariantMap{{"AlbumName", "From the Mac"},
                                                                               {"KeyList", QVariantList{}}}}},
                                   {"Master Image List", QVariantMap{}}};
        QFile file(albumFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sw::PropertyList::writeXml(database));
        file.close();
        reader.reloadData();
        QCOMPARE(reader.albumsCount(), 1);
        QCOMPARE(reader.albumName(0), QString("From the Mac"));

        QVERIFY(QFile::remove(albumFile));
        QVERIFY(QFile::remove(sw::ShotwellLibrary::databasePath()));
        reader.reloadData();
        QCOMPARE(reader.albumsCount(), 0);
        QVERIFY(reader.loadError().isEmpty());
        QVERIFY(sw::CiPhoto::missingLibraryText().contains(sw::ShotwellLibrary::databasePath()));
        QVERIFY(sw::CiPhoto::missingLibraryText().contains(albumFile));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("why");
        QTest::newRow("a view") << QString(
                                       "CREATE TABLE EventTable (id INTEGER PRIMARY KEY, name TEXT);"
                                       "CREATE VIEW PhotoTable AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                                       "SELECT x + 1 FROM n) SELECT x AS id, 'f' AS filename FROM n;")
                                << "PhotoTable is a view, not a table";
        QTest::newRow("another program's database")
            << QString("CREATE TABLE Other (x);") << "no Shotwell library";
        QTest::newRow("more rows than allowed") << QString(kShotwellSchema) + rows() << "more than 3 rows";
    }
    void refused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, why);
        const QString path = m_dir.filePath(QString("refused/%1.db").arg(QTest::currentDataTag()));
        QVERIFY(makeDatabase(path, sql));
        sw::ShotwellLimits limits;
        if (why.startsWith("more than"))
            limits.maxRows = 3;
        QString error;
        const auto library = sw::ShotwellLibrary::load(path, QString(), limits, &error);
        QVERIFY(!library);
        QVERIFY2(error.contains(why), qPrintable(error));
    }

    // Found by fuzzing: a damaged table gave every photo a null id, and the
    // library listed one photo under one key once per row.
    void damagedIdsListEachPhotoOnce()
    {
        const QString path = m_dir.filePath("damaged/photo.db");
        QVERIFY(makeDatabase(
            path, "CREATE TABLE EventTable (id, name TEXT);"
                  "CREATE TABLE PhotoTable (id, filename TEXT, title TEXT, event_id INTEGER, "
                  "exposure_time INTEGER, timestamp INTEGER, flags INTEGER, rating INTEGER, "
                  "file_format INTEGER);"
                  "INSERT INTO EventTable VALUES (1, 'Beach'), (1, 'Again'), (NULL, 'None');"
                  "INSERT INTO PhotoTable VALUES (NULL, '/p/a.jpg', 'A', 1, 1, 1, 0, 0, 0),"
                  "(NULL, '/p/b.jpg', 'B', 1, 2, 2, 0, 0, 0), (7, '/p/c.jpg', 'C', 1, 3, 3, 0, 0, 0),"
                  "(7, '/p/d.jpg', 'D', 1, 4, 4, 0, 0, 0), ('7', '/p/e.jpg', 'E', 1, 5, 5, 0, 0, 0);"));
        QString error;
        const auto library = sw::ShotwellLibrary::load(path, QString(), {}, &error);
        QVERIFY2(library, qPrintable(error));
        QCOMPARE(albumNames(*library), QStringList({"Photos", "Beach"}));
        QCOMPARE(captions(*library, 0), QStringList({"C"}));
        QCOMPARE(captions(*library, 1), QStringList({"C"}));
        QCOMPARE(library->images.size(), 1);
    }

    void notADatabase()
    {
        const QString path = m_dir.filePath("text/photo.db");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QString error;
        QVERIFY(!sw::ShotwellLibrary::load(path, QString(), {}, &error));
        QVERIFY(!error.isEmpty());
        // The file is never changed by reading it.
        QCOMPARE(QFileInfo(path).size(), 4096);
        QVERIFY(!QFileInfo::exists(path + "-journal"));
    }

    void noDatabase()
    {
        QString error = "unchanged";
        QVERIFY(!sw::ShotwellLibrary::load(m_dir.filePath("none.db"), QString(), {}, &error));
        QVERIFY(error.isEmpty());
    }
};

SW_TEST(TestShotwellLibrary)
#include "tst_shotwelllibrary.moc"
