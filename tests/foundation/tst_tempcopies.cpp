// Temporary copies of referenced pictures: keyed by source, never by file name alone.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "foundation/TempCopies.h"
#include "platform/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using sw::TempCopies;

namespace {
// Creates missing folders and replaces the content of a file that is already there. Returns the
// path, or an empty string on failure, which callers test for. The file is closed on return, so
// its bytes can be read at once by whoever gets the path.
QString writeTemp(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}
// A missing file and an empty one both give an empty array. The tests therefore write some bytes
// to each file whose content they compare.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The folder for sources belongs to the test object and isn't emptied between tests. They stay
// apart by using different subfolders or names, which a new test must do as well.
class TestTempCopies : public QObject
{
    Q_OBJECT
    QTemporaryDir m_sources;

    // Returns the full path under the sources folder, which is the form in which the copies are
    // later looked up.
    QString source(const QString& relative, const QByteArray& bytes)
    {
        return writeTemp(m_sources.filePath(relative), bytes);
    }

private slots:
    // Qt Test calls this before each test function and each data row. TempCopies works through
    // static functions, so both steps are needed: the first clears the files, and the second
    // clears what is remembered about them, which would otherwise name copies that are gone.
    void init()
    {
        sw::TempFolder::remove();
        TempCopies::reset();
    }

    void freeName_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList() << "a.png"
                              << "a.png";
        // The number goes before the extension, and counting starts at 1 since the plain name
        // stands for the first file.
        QTest::newRow("next after a-1") << QStringList{"a.png", "a-1.png"} << "a.png"
                                        << "a-2.png";
        // In a folder where no number has been given yet, the lowest free one is taken, even if
        // higher ones exist.
        QTest::newRow("gap is used") << QStringList{"a.png", "a-2.png"} << "a.png"
                                     << "a-1.png";
        QTest::newRow("last component only") << QStringList{"a.png"} << "/some/where/a.png"
                                             << "a-1.png";
        // The split is at the last dot, so just .gz counts as the extension.
        QTest::newRow("two dots") << QStringList{"a.tar.gz"} << "a.tar.gz"
                                  << "a.tar-1.gz";
        QTest::newRow("no extension") << QStringList{"README"} << "README"
                                      << "README-1";
        // A dot at the very start doesn't begin an extension. Otherwise the number would come
        // before it, as in -1.hidden.
        QTest::newRow("leading dot is no extension") << QStringList{".hidden"} << ".hidden"
                                                     << ".hidden-1";
        QTest::newRow("empty") << QStringList() << ""
                               << "";
        // A name that could lead out of the folder gives an empty string, as does one without a
        // last component. Callers have to treat empty as no name at all.
        QTest::newRow("dot dot") << QStringList() << "/x/.."
                                 << "";
        QTest::newRow("trailing separator") << QStringList() << "/x/"
                                            << "";
    }
    void freeName()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // A new folder for each row matters, because numbers are remembered by folder and an
        // earlier row would shift the later ones.
        QTemporaryDir dir;
        for (const QString& file : present)
            QVERIFY(!writeTemp(dir.filePath(file), "x").isEmpty());
        QCOMPARE(TempCopies::freeName(name, dir.path()), expected);
    }

    // Pictures named alike take numbers in turn: the next looks on from the last number given
    // in that folder, never at every name taken before it again.
    void numbersGoOnFromTheLastGiven()
    {
        QTemporaryDir dir;
        QVERIFY(!writeTemp(dir.filePath("photo.png"), "x").isEmpty());
        // The file is made in each turn, so photo-1.png to photo-100.png all exist after the loop
        // and the last number given is 100.
        for (int i = 1; i <= 100; ++i) {
            const QString name = TempCopies::freeName("photo.png", dir.path());
            QCOMPARE(name, QStringLiteral("photo-%1.png").arg(i));
            QVERIFY(!writeTemp(dir.filePath(name), "x").isEmpty());
        }
        // Opens a gap at 1. Numbers have already been given in this folder, so the gap isn't
        // filled and the count goes on at 101, unlike in the table's row where the gap is used.
        QVERIFY(QFile::remove(dir.filePath("photo-1.png")));
        QCOMPARE(TempCopies::freeName("photo.png", dir.path()), QStringLiteral("photo-101.png"));
        // A name given but not yet made is not given again.
        QCOMPARE(TempCopies::freeName("photo.png", dir.path()), QStringLiteral("photo-102.png"));
        // Taken meanwhile by another: passed over.
        QVERIFY(!writeTemp(dir.filePath("photo-103.png"), "x").isEmpty());
        QCOMPARE(TempCopies::freeName("photo.png", dir.path()), QStringLiteral("photo-104.png"));
        // Another folder and another name count on their own.
        QTemporaryDir other;
        // The same name in a new folder starts at 1 again, whatever number the first folder has
        // reached.
        QVERIFY(!writeTemp(other.filePath("photo.png"), "x").isEmpty());
        QCOMPARE(TempCopies::freeName("photo.png", other.path()), QStringLiteral("photo-1.png"));
        // The extension is part of the name that is counted. No photo.jpg exists there, so it is
        // given as it is, without a number.
        QCOMPARE(TempCopies::freeName("photo.jpg", dir.path()), QStringLiteral("photo.jpg"));
    }

    void sameNameFromTwoFoldersKeepsBothPictures()
    {
        const QString first = source("one/photo.jpg", "first picture");
        // The two contents differ in length as well as in text, so a copy taken for the other's
        // can't go unnoticed.
        const QString second = source("two/photo.jpg", "second, longer picture");
        const QString copy1 = TempCopies::copyOf(first);
        const QString copy2 = TempCopies::copyOf(second);
        QVERIFY(!copy1.isEmpty());
        QVERIFY(!copy2.isEmpty());
        QVERIFY(copy1 != copy2);
        QCOMPARE(QFileInfo(copy1).absolutePath(), TempCopies::folder());
        QCOMPARE(readFile(copy1), QByteArray("first picture"));
        QCOMPARE(readFile(copy2), QByteArray("second, longer picture"));
        QCOMPARE(TempCopies::find(first), copy1);
        QCOMPARE(TempCopies::find(second), copy2);
        // Asked after both copies were made, so an answer found by file name alone could give the
        // first picture.
        QCOMPARE(TempCopies::currentCopyOf(second), copy2);
    }

    void copyIsReusedOnlyWhileSourceIsUnchanged()
    {
        const QString path = source("photo.png", "version 1");
        const QString copy = TempCopies::copyOf(path);
        QCOMPARE(TempCopies::copyOf(path), copy);
        // The second call must return the same path without leaving another file behind, and
        // counting the files shows that.
        QCOMPARE(QDir(TempCopies::folder()).entryList(QDir::Files).size(), 1);

        writeTemp(path, "version 2 of the picture");
        QFile file(path);
        // The time can be set only on an open file. ReadWrite keeps the content, whereas WriteOnly
        // would empty the file that was just written.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Both writes may fall within one tick of the file system's clock, so the time is pushed a
        // minute ahead to make the change visible for certain.
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        // The old copy is still on disk, but it no longer matches its source and so doesn't count
        // as current.
        QVERIFY(TempCopies::currentCopyOf(path).isEmpty());
        const QString fresh = TempCopies::copyOf(path);
        QVERIFY(!fresh.isEmpty());
        // A changed source gets a copy under a new name. Whoever still refers to the old path goes
        // on seeing the old picture.
        QVERIFY(fresh != copy);
        QCOMPARE(readFile(fresh), QByteArray("version 2 of the picture"));
        QCOMPARE(readFile(copy), QByteArray("version 1")); // an older copy is never overwritten
    }

    void sharedNameIsNotTakenForAnotherSource()
    {
        const QString copied = source("a/logo.png", "copied");
        const QString other = source("b/logo.png", "never copied");
        QVERIFY(!TempCopies::copyOf(copied).isEmpty());
        // A file called logo.png is in the folder by now, but it came from another source and must
        // not be offered for this one.
        QVERIFY(TempCopies::currentCopyOf(other).isEmpty());
        QVERIFY(TempCopies::find(other).isEmpty());
        // Having nothing to remove counts as success. The check after it makes sure that the other
        // source's copy of the same name was spared.
        QVERIFY(TempCopies::remove(other)); // nothing of its own to remove
        QCOMPARE(readFile(TempCopies::find(copied)), QByteArray("copied"));
    }

    void referencesInsideTheFolder()
    {
        const QString copy = TempCopies::copyOf(source("x.png", "bytes"));
        const QString name = QFileInfo(copy).fileName();
        // A reference may also be a bare file name or the full path of the copy itself. Both lead
        // to the same file without any source being known.
        QCOMPARE(TempCopies::find(name), copy);
        QCOMPARE(TempCopies::find(copy), copy);
        QVERIFY(TempCopies::find("missing.png").isEmpty());
        QVERIFY(TempCopies::find("").isEmpty());
        // The parent folder does exist, so a mere test for existence would accept it. It must not
        // be taken for a copy.
        QVERIFY(TempCopies::find("..").isEmpty());
    }

    void copyAsRefusesATakenName()
    {
        const QString first = source("p/pic.png", "first");
        const QString second = source("q/pic.png", "second");
        // Only the last component of the target counts, so the copy lands in the temporary folder
        // as pic.png and not under /anything.
        QVERIFY(TempCopies::copyAs(first, "/anything/pic.png"));
        // Where copyOf would go on to a numbered name, copyAs fails and leaves the present file
        // untouched, since its caller asked for this exact name.
        QVERIFY(!TempCopies::copyAs(second, "pic.png"));
        QCOMPARE(readFile(TempCopies::folder() + "/pic.png"), QByteArray("first"));
        QVERIFY(!TempCopies::copyAs(m_sources.filePath("absent.png"), "absent.png"));
        QVERIFY(!TempCopies::copyAs(first, ".."));
        // A copy made under a given name is remembered for its source too, so later lookups by
        // source find it.
        QVERIFY(TempCopies::currentCopyOf(first).endsWith("/pic.png"));
    }

    void removeDeletesOnlyTheSourcesCopy()
    {
        const QString first = source("r/pic.png", "first");
        const QString second = source("s/pic.png", "second");
        const QString copy1 = TempCopies::copyOf(first);
        const QString copy2 = TempCopies::copyOf(second);
        // Given a source, removal deletes the numbered copy that belongs to it and not the file
        // that merely shares its name.
        QVERIFY(TempCopies::remove(second));
        QVERIFY(!QFileInfo::exists(copy2));
        QVERIFY(QFileInfo::exists(copy1));
        QVERIFY(TempCopies::currentCopyOf(second).isEmpty());
        // A copy can be removed by its own file name as well.
        QVERIFY(TempCopies::remove(QFileInfo(copy1).fileName()));
        QVERIFY(!QFileInfo::exists(copy1));
    }

    void storeWritesUnderFreeNames()
    {
        // Of an address just the last component is used as the name, so the folders in it leave no
        // trace.
        const QString a = TempCopies::store("one", "http://example.com/img/pic.png");
        const QString b = TempCopies::store("two", "pic.png");
        QCOMPARE(QFileInfo(a).fileName(), QStringLiteral("pic.png"));
        QCOMPARE(QFileInfo(b).fileName(), QStringLiteral("pic-1.png"));
        QCOMPARE(readFile(a), QByteArray("one"));
        // The leading steps upwards are cut off in the same way, which keeps the file inside the
        // folder.
        QCOMPARE(QFileInfo(TempCopies::store("x", "../../escape.png")).absolutePath(), TempCopies::folder());
        // No name can be made from an empty string, so nothing is stored and the returned path is
        // empty.
        QVERIFY(TempCopies::store("x", "").isEmpty());
    }

    // The environment's entry points, as pictures and the canvas call them.
    void environmentEntryPoints()
    {
        QTemporaryDir folder;
        writeTemp(folder.filePath("a.png"), "a");
        writeTemp(folder.filePath("a-1.png"), "a1");
        // The number is chosen by looking into the folder passed in, where a.png and a-1.png are
        // taken, yet the path returned lies in the temporary folder.
        QCOMPARE(CAEnvironment::nextTempFileGUIDForPath("a.png", folder.path()),
                 CAEnvironment::tempPath() + "/a-2.png");

        const QString first = source("x/photo.jpg", "first");
        const QString second = source("y/photo.jpg", "second");
        QVERIFY(!CAEnvironment::isValidateTempFileGUID(first));
        QVERIFY(CAEnvironment::copyToTempPath(first));
        QVERIFY(CAEnvironment::isValidateTempFileGUID(first));
        // The second source has the same file name as the one just copied, and it must still count
        // as not copied.
        QVERIFY(!CAEnvironment::isValidateTempFileGUID(second));
        QVERIFY(CAEnvironment::copyToTempPath(second));
        QCOMPARE(readFile(TempCopies::find(first)), QByteArray("first"));
        QCOMPARE(readFile(TempCopies::find(second)), QByteArray("second"));

        // The name photo.jpg belongs to the first source's copy, so the call fails and the bytes
        // read below are still the first ones.
        QVERIFY(!CAEnvironment::copyFilePathToTempFilePath(second, "photo.jpg"));
        QCOMPARE(readFile(CAEnvironment::tempPath() + "/photo.jpg"), QByteArray("first"));

        QVERIFY(CAEnvironment::removeFilePathFromTempPath(second));
        QVERIFY(!CAEnvironment::isValidateTempFileGUID(second));
        QVERIFY(CAEnvironment::isValidateTempFileGUID(first));
        // Removing something that was never copied succeeds, so callers needn't ask first.
        QVERIFY(CAEnvironment::removeFilePathFromTempPath("never-copied.png"));

        // Missing folders on the way to the target are created, and the file keeps its own name in
        // there.
        QVERIFY(CAEnvironment::copyFilePathToPath(first, folder.filePath("new/deeper")));
        QCOMPARE(readFile(folder.filePath("new/deeper/photo.jpg")), QByteArray("first"));
        // The second call finds the file in place and fails instead of replacing it.
        QVERIFY(!CAEnvironment::copyFilePathToPath(first, folder.filePath("new/deeper")));
    }
};

SW_TEST(TestTempCopies)
#include "tst_tempcopies.moc"
