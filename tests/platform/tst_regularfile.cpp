// Files named from outside are read only when they are small regular files:
// anything else is refused at once, with the reason, and nothing half read.
// Files of a folder are read only inside it.
#include "NotAFile.h"
#include "TestSupport.h"
#include "platform/MappedFile.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using sw::RegularFile;

Q_DECLARE_METATYPE(RegularFile::Failure)

class TestRegularFile : public QObject
{
    Q_OBJECT
private slots:
    void refusesWhatIsNoSmallRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<RegularFile::Failure>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("endless device")
            << "/dev/zero" << RegularFile::Failure::NotRegular << "not a regular file";
        QTest::newRow("pipe without writer")
            << "fifo" << RegularFile::Failure::NotRegular << "not a regular file";
        QTest::newRow("folder") << "folder" << RegularFile::Failure::NotRegular << "not a regular file";
        QTest::newRow("one byte over the limit")
            << "big" << RegularFile::Failure::TooLarge << "more than 16777216 bytes";
        QTest::newRow("missing")
            << "/nonexistent/file" << RegularFile::Failure::CannotOpen
            << QStringLiteral("cannot open (%1)").arg(QString::fromLocal8Bit(std::strerror(ENOENT)));
        QTest::newRow("no path") << "" << RegularFile::Failure::CannotOpen << "cannot open (no path)";
    }
    void refusesWhatIsNoSmallRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(RegularFile::Failure, failure);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = kind.isEmpty() ? kind : sw::test::notAFile(kind, dir);
        QVERIFY(kind.isEmpty() || !path.isEmpty());
        RegularFile::Failure why = RegularFile::Failure::ReadError;
        QString words;
        QVERIFY(!RegularFile::read(path, 16 * 1024 * 1024, &why, &words));
        QCOMPARE(why, failure);
        QCOMPARE(words, reason);
        // The mapped form refuses the same, in the same words.
        why = RegularFile::Failure::ReadError;
        words.clear();
        QVERIFY(!RegularFile::map(path, 16 * 1024 * 1024, &why, &words));
        QCOMPARE(why, failure);
        QCOMPARE(words, reason);
    }

    void readsAFileOfUpToTheLimitWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("empty") << QByteArray() << qint64(4);
        QTest::newRow("below the limit") << QByteArray("abc") << qint64(4);
        QTest::newRow("exactly the limit") << QByteArray("abcd") << qint64(4);
    }
    void readsAFileOfUpToTheLimitWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, limit);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("data")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        const std::optional<QByteArray> read = RegularFile::read(file.fileName(), limit);
        QVERIFY(read);
        QCOMPARE(*read, bytes);
        const std::unique_ptr<sw::MappedFile> mapped = RegularFile::map(file.fileName(), limit);
        QVERIFY(mapped);
        QCOMPARE(mapped->bytes().toByteArray(), bytes);
    }

    // With links refused a path's last component is read or copied only as a
    // file of its folder; copies stop at the limit and leave nothing behind.
    void refusedLinksAndBoundedCopies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link") << "link" << qint64(100) << "a symbolic link, not a file";
        QTest::newRow("fifo") << "fifo" << qint64(100) << "not a regular file";
        QTest::newRow("over the limit") << "file" << qint64(3) << "more than 3 bytes";
        QTest::newRow("plain file") << "file" << qint64(4) << "";
    }
    void refusedLinksAndBoundedCopies()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, limit);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QFile secret(dir.filePath(QStringLiteral("secret")));
        QVERIFY(secret.open(QIODevice::WriteOnly) && secret.write("abcd") == 4);
        secret.close();
        QString path = dir.filePath(QStringLiteral("item"));
        if (kind == "link")
            QVERIFY(QFile::link(secret.fileName(), path));
        else if (kind == "fifo")
            path = sw::test::notAFile(kind, dir);
        else
            path = secret.fileName();
        const QString target = dir.filePath(QStringLiteral("copy"));
        QString words;
        const auto read = RegularFile::read(path, limit, nullptr, &words, RegularFile::Links::Refuse);
        const bool copied =
            RegularFile::copy(path, target, limit, RegularFile::Links::Refuse, nullptr, &words);
        QCOMPARE(copied, reason.isEmpty());
        QCOMPARE(bool(read), reason.isEmpty());
        QCOMPARE(QFile::exists(target), copied);
        if (copied) {
            QCOMPARE(*read, QByteArray("abcd"));
            QFile copy(target);
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), QByteArray("abcd"));
        } else {
            QCOMPARE(words, reason);
        }
    }

    // A sparse file's copy is sparse too: holes are not written out as zeros.
    void copiesOfSparseFilesStaySparse()
    {
        QTemporaryDir dir;
        QFile sparse(dir.filePath(QStringLiteral("sparse")));
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(64 * 1024 * 1024));
        QVERIFY(sparse.seek(1024 * 1024) && sparse.write("picture") == 7);
        sparse.close();
        const QString target = dir.filePath(QStringLiteral("copy"));
        QVERIFY(RegularFile::copy(sparse.fileName(), target, 64 * 1024 * 1024, RegularFile::Links::Follow));
        struct stat info = {};
        QVERIFY(::stat(QFile::encodeName(target).constData(), &info) == 0);
        QCOMPARE(qint64(info.st_size), qint64(64 * 1024 * 1024));
        QVERIFY2(info.st_blocks * 512 < 1024 * 1024, qPrintable(QString::number(info.st_blocks)));
        QFile copy(target);
        QVERIFY(copy.open(QIODevice::ReadOnly) && copy.seek(1024 * 1024));
        QCOMPARE(copy.read(7), QByteArray("picture"));
    }

    // A file of a folder: only a single name, and never through a link.
    void readsOnlyInsideTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<RegularFile::Failure>("failure");
        QTest::addColumn<bool>("read");
        QTest::newRow("a file of the folder") << "inside" << RegularFile::Failure::ReadError << true;
        QTest::newRow("link to a file outside") << "link" << RegularFile::Failure::NotRegular << false;
        QTest::newRow("path upwards") << "../outside" << RegularFile::Failure::CannotOpen << false;
        QTest::newRow("path into a subfolder") << "sub/inside" << RegularFile::Failure::CannotOpen << false;
        QTest::newRow("dot dot") << ".." << RegularFile::Failure::CannotOpen << false;
        QTest::newRow("missing") << "missing" << RegularFile::Failure::CannotOpen << false;
    }
    void readsOnlyInsideTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(RegularFile::Failure, failure);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
        for (const QString& path :
             {dir.filePath(QStringLiteral("outside")), folder + QStringLiteral("/inside"),
              folder + QStringLiteral("/sub/inside")}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("data");
        }
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside")), folder + QStringLiteral("/link")));
        RegularFile::Failure why = RegularFile::Failure::ReadError;
        const std::optional<QByteArray> bytes = RegularFile::readInFolder(folder, name, 100, &why);
        QCOMPARE(bool(bytes), read);
        QCOMPARE(why, failure);
        why = RegularFile::Failure::ReadError;
        QCOMPARE(bool(RegularFile::mapInFolder(folder, name, 100, &why)), read);
        QCOMPARE(why, failure);
    }

    // A file further down a folder: no link in place of the file or of any
    // folder on the way, and only single names.
    void readsBelowWithoutLinks_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<RegularFile::Failure>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file in a subfolder")
            << QStringList{"sub", "inside"} << RegularFile::Failure::ReadError << QString();
        QTest::newRow("a linked folder on the way")
            << QStringList{"linked", "inside"} << RegularFile::Failure::NotRegular
            << QStringLiteral("“linked” is a symbolic link, not a folder");
        QTest::newRow("a linked file") << QStringList{"sub", "link"} << RegularFile::Failure::NotRegular
                                       << QStringLiteral("a symbolic link, not a file");
        QTest::newRow("a file where a folder is")
            << QStringList{"sub", "inside", "x"} << RegularFile::Failure::CannotOpen
            << QStringLiteral("cannot open (%1)").arg(QString::fromLocal8Bit(std::strerror(ENOTDIR)));
        QTest::newRow("a path as a name") << QStringList{"sub/inside"} << RegularFile::Failure::CannotOpen
                                          << QStringLiteral("cannot open (not a name inside the folder)");
        QTest::newRow("upwards") << QStringList{"sub", ".."} << RegularFile::Failure::CannotOpen
                                 << QStringLiteral("cannot open (not a name inside the folder)");
    }
    void readsBelowWithoutLinks()
    {
        QFETCH(QStringList, names);
        QFETCH(RegularFile::Failure, failure);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")) && QDir().mkpath(dir.filePath("outside")));
        for (const QString& path :
             {dir.filePath(QStringLiteral("outside/inside")), folder + QStringLiteral("/sub/inside")}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("data");
        }
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside")), folder + QStringLiteral("/linked")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside/inside")),
                            folder + QStringLiteral("/sub/link")));
        RegularFile::Failure why = RegularFile::Failure::ReadError;
        QString words;
        const std::optional<QByteArray> bytes = RegularFile::readBelow(folder, names, 100, &why, &words);
        QCOMPARE(bool(bytes), reason.isEmpty());
        QCOMPARE(why, failure);
        QCOMPARE(words, reason);
        if (bytes)
            QCOMPARE(*bytes, QByteArray("data"));
    }
};

SW_TEST(TestRegularFile)
#include "tst_regularfile.moc"
