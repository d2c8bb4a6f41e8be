// Reading Platterly's catalogue store: the records in store order, values the
// store does not really hold, broken stores, and a store its program is using.
#include "PlatterlyStoreFixture.h"
#include "TestSupport.h"
#include "plugin/PlatterlyStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <limits>

using cipx::PlatterlyStore;
using cipx::PlatterlyStoreLimits;
using sw::test::platterlyDate;
using sw::test::PlatterlyFixtureStore;

namespace {

QVariantList discsOf(const QVariantMap& catalogue)
{
    return catalogue.value("Discs List").toList();
}
// Files List runs parallel to Discs List: entry n holds the files of the disc at position n,
// counted from 0, not of the disc with key n. A position past the end gives an empty list.
QVariantList filesOf(const QVariantMap& catalogue, int disc)
{
    return catalogue.value("Files List").toList().value(disc).toList();
}

} // namespace

// The tests build a store at m_path, read it back with PlatterlyStore::read and compare the
// resulting maps. A store that is refused comes back as an empty optional, which is different from
// a catalogue with empty lists.
class TestPlatterlyStore : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;

    // A store holding one disc "Disc" with one file "a.txt" at "/a.txt", dated
    // 1 and 2, except for the one column value given.
    bool writeOneFile(const QString& column, const QVariant& value)
    {
        PlatterlyFixtureStore store(m_path);
        // ZNAME exists in both tables, so the disc's column is given as ZDISC.ZNAME and a bare
        // ZNAME means the file's. A column name that matches none of these leaves all the defaults
        // in place.
        store.createTables()
            .disc(1, column == "ZDISC.ZNAME" ? value : QVariant("Disc"))
            .file(1, 1, column == "ZNAME" ? value : QVariant("a.txt"),
                  column == "ZPATH" ? value : QVariant("/a.txt"),
                  column == "ZCREATIONDATE" ? value : QVariant(1.0),
                  column == "ZMODIFICATIONDATE" ? value : QVariant(2.0));
        return store.ok();
    }

private slots:
    void init()
    {
        // QtTest calls init() for each data row too, so no row sees the store of the row before.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath("Spinfolio.sqlite");
    }
    void cleanup() { m_dir.reset(); }

    void readsDiscsAndFilesInStoreOrder()
    {
        QVERIFY(sw::test::writeThreeDiscCatalogue(m_path));
        const std::optional<QVariantMap> catalogue = PlatterlyStore::read(m_path);
        QVERIFY(catalogue);
        QCOMPARE(*catalogue, sw::test::threeDiscCatalogue());
        // Every call reads afresh.
        PlatterlyFixtureStore(m_path).disc(4, QStringLiteral("Late"));
        QCOMPARE(discsOf(*PlatterlyStore::read(m_path)).size(), 4);
    }

    void userStoreIsInTheHomeFolder()
    {
        QCOMPARE(PlatterlyStore::userStorePath(),
                 sw::test::homePath() + "/Library/Application Support/Platterly/Spinfolio.sqlite");
    }

    void fileNamesLoseTheirLastExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("extension");
        QTest::newRow("several dots") << "archive.tar.gz"
                                      << "archive.tar"
                                      << "gz";
        QTest::newRow("no dot") << "README"
                                << "README"
                                << "";
        QTest::newRow("dot at the end") << "notes."
                                        << "notes"
                                        << "";
        QTest::newRow("hidden file") << ".profile"
                                     << ".profile"
                                     << "";
        QTest::newRow("hidden file with extension") << ".config.bak"
                                                    << ".config"
                                                    << "bak";
        QTest::newRow("empty name") << ""
                                    << ""
                                    << "";
    }
    void fileNamesLoseTheirLastExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QFETCH(QString, extension);
        QVERIFY(writeOneFile("ZNAME", name));
        const QVariantMap record = filesOf(*PlatterlyStore::read(m_path), 0).value(0).toMap();
        QCOMPARE(record.value("File Name With Ext"), QVariant(name));
        QCOMPARE(record.value("File Name"), QVariant(fileName));
        // Compared with a string value, so a name without an extension must carry an empty string
        // here. A missing entry would be an invalid QVariant and fail.
        QCOMPARE(record.value("File Extension"), QVariant(extension));
    }

    // A value of the wrong kind or size is left out, as a value the store does
    // not hold; a file without a usable path is an empty record.
    void valuesTheStoreDoesNotHold_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("kept");
        // 65536 ASCII characters, which are also 65536 bytes in UTF-8: exactly the longest text
        // that is kept. One more character is one too many.
        const QString longest(64 * 1024, QLatin1Char('n'));
        QTest::newRow("name absent") << "ZNAME" << QVariant() << false;
        QTest::newRow("name as a blob") << "ZNAME" << QVariant(QByteArray("a.txt")) << false;
        QTest::newRow("name of 64 KiB") << "ZNAME" << QVariant(longest) << true;
        QTest::newRow("name over 64 KiB") << "ZNAME" << QVariant(longest + "n") << false;
        // The limit counts bytes, not characters: 32769 times é is far below 65536 characters, but
        // at two bytes each it makes 65538 bytes.
        QTest::newRow("name of 64 KiB in UTF-8 bytes")
            << "ZNAME" << QVariant(QString(32 * 1024 + 1, QChar(0x00E9))) << false;
        QTest::newRow("path absent") << "ZPATH" << QVariant() << false;
        QTest::newRow("path as a blob") << "ZPATH" << QVariant(QByteArray("/a.txt")) << false;
        QTest::newRow("path over 64 KiB") << "ZPATH" << QVariant(longest + "p") << false;
        QTest::newRow("date absent") << "ZCREATIONDATE" << QVariant() << false;
        QTest::newRow("date as text") << "ZCREATIONDATE" << QVariant("2020-01-01") << false;
        QTest::newRow("date as a blob") << "ZMODIFICATIONDATE" << QVariant(QByteArray("\1\2")) << false;
        QTest::newRow("date infinite")
            << "ZMODIFICATIONDATE" << QVariant(std::numeric_limits<double>::infinity()) << false;
        QTest::newRow("date past any calendar") << "ZCREATIONDATE" << QVariant(1e300) << false;
        QTest::newRow("date as an integer") << "ZCREATIONDATE" << QVariant(qint64(60)) << true;
        QTest::newRow("date before the reference date") << "ZMODIFICATIONDATE" << QVariant(-86400.25) << true;
        QTest::newRow("disc name absent") << "ZDISC.ZNAME" << QVariant() << false;
        QTest::newRow("disc name as a blob") << "ZDISC.ZNAME" << QVariant(QByteArray("Disc")) << false;
    }
    void valuesTheStoreDoesNotHold()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, kept);
        QVERIFY(writeOneFile(column, value));
        const std::optional<QVariantMap> catalogue = PlatterlyStore::read(m_path);
        QVERIFY(catalogue);
        const QVariantMap disc = discsOf(*catalogue).value(0).toMap();
        const QVariantMap file = filesOf(*catalogue, 0).value(0).toMap();
        QCOMPARE(filesOf(*catalogue, 0).size(), 1);
        if (column == "ZDISC.ZNAME") {
            // The disc's name is copied into each of its files, so losing it must show in both
            // records, while the file keeps its path.
            QCOMPARE(disc.contains("Folder Name"), kept);
            QCOMPARE(file.contains("Folder Name"), kept);
            QCOMPARE(file.value("Path"), QVariant("/a.txt"));
        } else if (column == "ZNAME") {
            QCOMPARE(file.value("File Name With Ext"), kept ? value : QVariant());
            // Both parts are derived from the full name and must go with it, instead of staying
            // behind as empty strings.
            QCOMPARE(file.contains("File Name"), kept);
            QCOMPARE(file.contains("File Extension"), kept);
            QCOMPARE(file.value("Path"), QVariant("/a.txt"));
        } else if (column == "ZPATH") {
            // Nothing of the file survives without its path, not even the valid name and dates
            // that writeOneFile() put in the same row.
            QCOMPARE(file, QVariantMap());
        } else {
            const QString key = column == "ZCREATIONDATE" ? "Date Created" : "Date Modified";
            QCOMPARE(file.value(key), kept ? QVariant(platterlyDate(value.toDouble())) : QVariant());
            QCOMPARE(file.value("File Name"), QVariant("a"));
        }
    }

    void brokenStores_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<int>("discs"); // -1: no catalogue; otherwise discs, all without files
        QTest::newRow("none") << "none" << -1;
        QTest::newRow("a folder") << "folder" << -1;
        QTest::newRow("0 bytes") << "empty" << -1;
        QTest::newRow("random bytes") << "random" << -1;
        QTest::newRow("cut inside its first page") << "cut" << -1;
        QTest::newRow("no ZDISC") << "no ZDISC" << -1;
        QTest::newRow("ZDISC without ZNAME") << "no ZDISC.ZNAME" << -1;
        // ZDISC and its name column are required, while ZFILE is not: without it, or without its
        // path column, both discs are still listed.
        QTest::newRow("no ZFILE") << "no ZFILE" << 2;
        QTest::newRow("ZFILE without ZPATH") << "no ZFILE.ZPATH" << 2;
    }
    void brokenStores()
    {
        QFETCH(QString, store);
        QFETCH(int, discs);
        // QVERIFY returns from the lambda, not from the test, and needs a void function to do so.
        // Opening with WriteOnly empties an existing file first, which the cut store relies on:
        // otherwise the old bytes after the first 1000 would remain.
        auto writeFile = [&](const QByteArray& bytes) {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        if (store == "folder") {
            QVERIFY(QDir().mkpath(m_path));
        } else if (store == "empty") {
            writeFile({});
        } else if (store == "random") {
            QByteArray bytes(8192, '\0');
            // The fixed seed gives the same bytes on each run, so a failure can be repeated.
            QRandomGenerator generator(27);
            for (char& byte : bytes)
                byte = char(generator.bounded(256));
            writeFile(bytes);
        } else if (store == "cut") {
            // Starts from a real store: its first 1000 bytes include the 100-byte SQLite header,
            // so the file looks genuine at the front and then breaks off.
            QVERIFY(sw::test::writeThreeDiscCatalogue(m_path));
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray head = file.read(1000);
            file.close();
            writeFile(head);
        } else if (store != "none") {
            PlatterlyFixtureStore fixture(m_path);
            const bool hasDiscs = store != "no ZDISC";
            fixture.exec(store == "no ZDISC.ZNAME"
                             ? "CREATE TABLE ZDISC (Z_PK INTEGER PRIMARY KEY, ZTITLE VARCHAR)"
                         : hasDiscs ? "CREATE TABLE ZDISC (Z_PK INTEGER PRIMARY KEY, ZNAME VARCHAR)"
                                    : "CREATE TABLE ZOTHER (Z_PK INTEGER PRIMARY KEY)");
            // The row belongs to disc 1, so the empty lists expected later come from the missing
            // ZPATH and not from a table without rows.
            if (store == "no ZFILE.ZPATH")
                fixture.exec("CREATE TABLE ZFILE (Z_PK INTEGER PRIMARY KEY, ZDISC INTEGER, ZNAME VARCHAR)")
                    .exec("INSERT INTO ZFILE VALUES (1, 1, 'a.txt')");
            // The values go in by position, so the same statement fills ZTITLE where ZNAME is
            // absent. That store has rows and fails for its missing column alone.
            if (hasDiscs)
                fixture.exec("INSERT INTO ZDISC VALUES (1, 'A'), (2, 'B')");
            QVERIFY2(fixture.ok(), qPrintable(fixture.error()));
        }

        const std::optional<QVariantMap> catalogue = PlatterlyStore::read(m_path);
        if (discs < 0) {
            QVERIFY(!catalogue);
            return;
        }
        QVERIFY(catalogue);
        QCOMPARE(discsOf(*catalogue).size(), discs);
        // One empty list per disc is required, here two of them. Checked on the raw entry because
        // filesOf() would give an empty list for a missing one too.
        QCOMPARE(catalogue->value("Files List").toList(), QVariantList(discs, QVariantList()));
    }

    // Disc keys travel as bound values; a name written as SQL stays a name.
    void discNamesAreNeverSql()
    {
        // Pasted between quotes in a statement, the first character would close the text and OR
        // 1=1 would match all rows, giving the first disc both files.
        const QString trick = QStringLiteral("' OR 1=1 --");
        PlatterlyFixtureStore store(m_path);
        store.createTables()
            .disc(1, trick)
            .disc(2, QStringLiteral("Other"))
            .file(1, 1, trick + ".txt", QStringLiteral("/own"))
            .file(2, 2, QStringLiteral("x.txt"), QStringLiteral("/other"));
        QVERIFY(store.ok());
        const std::optional<QVariantMap> catalogue = PlatterlyStore::read(m_path);
        QVERIFY(catalogue);
        QCOMPARE(discsOf(*catalogue).value(0).toMap().value("Folder Name"), QVariant(trick));
        QCOMPARE(filesOf(*catalogue, 0).size(), 1);
        QCOMPARE(filesOf(*catalogue, 0).value(0).toMap().value("Path"), QVariant("/own"));
        QCOMPARE(filesOf(*catalogue, 1).value(0).toMap().value("Path"), QVariant("/other"));
    }

    void readingChangesNothing()
    {
        QVERIFY(sw::test::writeThreeDiscCatalogue(m_path));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        // A moment long past, so a write during the read would move the time visibly. The file
        // must be open for setFileTime() to work.
        const QDateTime stamp(QDate(2020, 5, 17), QTime(8, 30), Qt::UTC);
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        file.close();

        QVERIFY(PlatterlyStore::read(m_path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        QCOMPARE(QFileInfo(m_path).lastModified().toUTC(), stamp);
        // Hidden entries are included, so a journal, -wal or -shm file left beside the store would
        // make the list longer than one.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{"Spinfolio.sqlite"});
    }

    void lockedStoreAnswersNothingUntilReleased()
    {
        QVERIFY(sw::test::writeThreeDiscCatalogue(m_path));
        PlatterlyFixtureStore writer(m_path);
        writer.exec("BEGIN EXCLUSIVE").disc(9, QStringLiteral("Being written"));
        QVERIFY(writer.ok());
        // The short timeout bounds the wait: the read gives up and returns nothing, rather than a
        // catalogue without the row still being written.
        QVERIFY(!PlatterlyStore::read(m_path, {.busyTimeoutMs = 100}));
        writer.exec("COMMIT");
        // The writer is still connected here, so it is the lock that stopped the first read and
        // not the open connection. Three discs and disc 9 make 4.
        const std::optional<QVariantMap> catalogue = PlatterlyStore::read(m_path, {.busyTimeoutMs = 100});
        QVERIFY(catalogue);
        QCOMPARE(discsOf(*catalogue).size(), 4);
    }

    // Rows a running program committed to its write-ahead log, not yet copied
    // into the store itself, are part of the catalogue.
    void committedRowsOfAnOpenWriterAreListed()
    {
        PlatterlyFixtureStore writer(m_path);
        // With automatic checkpoints off, the rows stay in the log. The writer also has to stay
        // open through both reads, since SQLite copies the log into the store and removes it when
        // the last connection closes.
        writer.exec("PRAGMA journal_mode=WAL").exec("PRAGMA wal_autocheckpoint=0").createTables();
        writer.disc(1, QStringLiteral("First")).file(1, 1, QStringLiteral("a.txt"), QStringLiteral("/a.txt"));
        QVERIFY2(writer.ok(), qPrintable(writer.error()));
        QVERIFY(QFileInfo::exists(m_path + "-wal"));

        std::optional<QVariantMap> catalogue = PlatterlyStore::read(m_path);
        QVERIFY(catalogue);
        const QVariantList expected{QVariantMap{{"Folder Name", "First"}}};
        QCOMPARE(discsOf(*catalogue), expected);
        QCOMPARE(filesOf(*catalogue, 0).value(0).toMap().value("Path"), QVariant("/a.txt"));

        writer.disc(2, QStringLiteral("Second"));
        catalogue = PlatterlyStore::read(m_path);
        QVERIFY(catalogue);
        QCOMPARE(discsOf(*catalogue).size(), 2);
    }

    // The three-disc catalogue holds 7 rows and 95 bytes of names and paths.
    // A store made to harm its reader is refused, at once and with the reason:
    // views standing in for tables (one that never ends, one that builds
    // gigabytes), a value built past the limit, a read past its deadline.
    void hostileStoresAreRefused_data()
    {
        QTest::addColumn<QStringList>("schema");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<QString>("reason");
        const QString files = "CREATE TABLE ZFILE (Z_PK INTEGER PRIMARY KEY, ZDISC INTEGER, ZNAME VARCHAR, "
                              "ZPATH VARCHAR, ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP)";
        // The recursion has no end condition and counts Z_PK up forever. The expected reason is
        // the view, not the 10000 ms deadline, so the store has to be turned down before the view
        // is run.
        QTest::newRow("recursive view as ZDISC")
            << QStringList{"CREATE VIEW ZDISC AS WITH RECURSIVE r(Z_PK, ZNAME) AS (SELECT 1, 'x' UNION ALL "
                           "SELECT Z_PK + 1, ZNAME FROM r) SELECT Z_PK, ZNAME FROM r",
                           files}
            << 10000 << "ZDISC is a view, not a table";
        // The view offers the same columns as a proper ZFILE, so its kind is what gives it away.
        // hex() writes two characters per byte: 1000000000 bytes would become a path of 2000000000
        // characters.
        QTest::newRow("view as ZFILE building gigabytes")
            << QStringList{"CREATE TABLE ZDISC (Z_PK INTEGER PRIMARY KEY, ZNAME VARCHAR)",
                           "INSERT INTO ZDISC VALUES (1, 'A')",
                           "CREATE VIEW ZFILE AS SELECT 1 AS Z_PK, 1 AS ZDISC, 'a' AS ZNAME, "
                           "hex(zeroblob(1000000000)) AS ZPATH, 0 AS ZCREATIONDATE, 0 AS ZMODIFICATIONDATE"}
            << 10000 << "ZFILE is a view, not a table";
        // This generated column is computed when it is read, so the insert stores just the size.
        // hex() then turns 10000000 bytes into 20000000 characters, past the limit of 16777216.
        // The insert names its columns because a generated one cannot be given a value.
        QTest::newRow("value built past the limit")
            << QStringList{"CREATE TABLE ZDISC (Z_PK INTEGER PRIMARY KEY, ZSIZE INTEGER, "
                           "ZNAME GENERATED ALWAYS AS (hex(zeroblob(ZSIZE))))",
                           "INSERT INTO ZDISC (Z_PK, ZSIZE) VALUES (1, 10000000)", files}
            << 10000 << "a value of the store is larger than 16777216 bytes";
        // Nothing is wrong with this store; a deadline of 0 ms is over as soon as reading starts,
        // and the reason repeats the limit that was passed in.
        QTest::newRow("read past its deadline")
            << QStringList{"CREATE TABLE ZDISC (Z_PK INTEGER PRIMARY KEY, ZNAME VARCHAR)",
                           "INSERT INTO ZDISC VALUES (1, 'A')", files}
            << 0 << "reading the store took longer than 0 ms";
    }
    void hostileStoresAreRefused()
    {
        QFETCH(QStringList, schema);
        QFETCH(int, deadlineMs);
        QFETCH(QString, reason);
        {
            // The block ends the fixture's life before the read, so its connection cannot be what
            // makes the read fail.
            PlatterlyFixtureStore fixture(m_path);
            for (const QString& statement : schema)
                fixture.exec(statement.toUtf8().constData());
            QVERIFY2(fixture.ok(), qPrintable(fixture.error()));
        }
        QString error;
        QVERIFY(!PlatterlyStore::read(m_path, {.deadlineMs = deadlineMs}, &error));
        // The exact text is compared, so a store refused for another cause fails the test. New
        // wording in PlatterlyStore has to be matched in the rows.
        QCOMPARE(error, reason);
    }

    void limitsBoundTheCatalogue_data()
    {
        QTest::addColumn<qsizetype>("maxRows");
        QTest::addColumn<qsizetype>("maxTotalTextBytes");
        QTest::addColumn<bool>("read");
        // The rows vary one cap and leave the other roomy: 1000 bytes is well above 95, and 100
        // rows well above 7.
        QTest::newRow("rows at the cap") << qsizetype(7) << qsizetype(1000) << true;
        QTest::newRow("rows over the cap") << qsizetype(6) << qsizetype(1000) << false;
        // Discs count towards the row cap as well: three are already over 2 before a file is
        // counted.
        QTest::newRow("discs alone over the cap") << qsizetype(2) << qsizetype(1000) << false;
        QTest::newRow("text at the cap") << qsizetype(100) << qsizetype(95) << true;
        QTest::newRow("text over the cap") << qsizetype(100) << qsizetype(94) << false;
    }
    void limitsBoundTheCatalogue()
    {
        QFETCH(qsizetype, maxRows);
        QFETCH(qsizetype, maxTotalTextBytes);
        QFETCH(bool, read);
        QVERIFY(sw::test::writeThreeDiscCatalogue(m_path));
        const std::optional<QVariantMap> catalogue =
            PlatterlyStore::read(m_path, {.maxRows = maxRows, .maxTotalTextBytes = maxTotalTextBytes});
        // Passing a cap gives no catalogue at all, not one cut short; a cap that is exactly met
        // changes nothing in the result.
        QCOMPARE(catalogue.has_value(), read);
        if (read)
            QCOMPARE(*catalogue, sw::test::threeDiscCatalogue());
    }
};

SW_TEST(TestPlatterlyStore)
#include "tst_platterlystore.moc"
