// The folder import's reading of one folder level: which entries become
// records, what the records hold, the File ID sequence and the lazy children.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "import/AudioTagReader.h"
#include "import/CCDDirectoryItem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using sw::CCDDirectoryItem;

namespace {

// Creates a file with the given bytes, or empties and refills an existing one. The data is flushed
// when the QFile goes out of scope, so sizes are right once this returns. A failed QVERIFY leaves
// just this helper, not the calling test.
void writeEntry(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Searches by the name shown in the record, which for a folder may lack its suffix. With no match
// the map is empty, and a value taken from it then fails the caller's comparison.
QVariantMap recordNamed(const CCDDirectoryItem& item, const QString& nameWithExt)
{
    for (const QVariant& value : item.folderContent()) {
        const QVariantMap record = value.toMap();
        if (record.value(QStringLiteral("File Name With Ext")) == nameWithExt)
            return record;
    }
    return {};
}

} // namespace

// The tests share one folder tree, built once and then just read, so their order does not matter.
// Tests that need other contents make a temporary folder of their own.
class TestDirectoryItem : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        writeEntry(path("visible.txt"), "hello");
        writeEntry(path(".hidden.txt"), "secret");
        writeEntry(path("empty.dat"), "");
        // mkpath also creates the parents, so Tool.app becomes a folder with something in it, as
        // an application bundle is.
        QVERIFY(QDir().mkpath(path("Tool.app/Contents")));
        QVERIFY(QDir().mkpath(path(".Quiet.app")));
        QVERIFY(QDir().mkpath(path("Design.slvdoc")));
        QVERIFY(QDir().mkpath(path("my.folder")));
        QVERIFY(QDir().mkpath(path(".git")));
        QVERIFY(QDir().mkpath(path("photos")));
        writeEntry(path("photos/a.jpg"), "x");
        writeEntry(path("photos/b.jpg"), "y");
        writeEntry(path("photos/.c"), "z");
        QVERIFY(QFile::link(path("visible.txt"), path("link.txt")));
        // The link target does not exist, so the entry has a name but no file behind it.
        QVERIFY(QFile::link(path("nowhere"), path("dangling")));
        // A FIFO is neither a regular file nor a folder, and opening one for reading would
        // normally block until a writer appears. Listing the folder must leave it out. mkfifo
        // returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    }

    void entries_data()
    {
        QTest::addColumn<QString>("name");    // as listed
        QTest::addColumn<QString>("shownAs"); // "File Name With Ext"; empty: not listed
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("size"); // "-" for no "File Size"

        // The expected sizes come from the application's own formatter, so these rows check which
        // size is shown, not how it is written.
        const QString five = sw::getSizeString(5);
        const QString zero = sw::getSizeString(0);
        QTest::newRow("file") << "visible.txt"
                              << "visible.txt"
                              << "visible"
                              << "txt" << false << five;
        QTest::newRow("hidden file") << ".hidden.txt"
                                     << ""
                                     << ""
                                     << "" << false << "";
        QTest::newRow("empty file") << "empty.dat"
                                    << "empty.dat"
                                    << "empty"
                                    << "dat" << false << zero;
        // An application is a folder on disk but is recorded as a file: it has an extension, is no
        // root item and carries no size.
        QTest::newRow("application") << "Tool.app"
                                     << "Tool.app"
                                     << "Tool"
                                     << "app" << false << "-";
        // A leading dot does not hide an application, although it hides the plain file and the
        // plain folder in this table.
        QTest::newRow("hidden application") << ".Quiet.app"
                                            << ".Quiet.app"
                                            << ".Quiet"
                                            << "app" << false << "-";
        QTest::newRow("document package") << "Design.slvdoc"
                                          << "Design.slvdoc"
                                          << "Design"
                                          << "slvdoc" << false << "-";
        // The record's names stop before the dot, giving "my" and no extension, whereas the
        // subfolder list in subfolderEntries keeps "my.folder".
        QTest::newRow("folder with a dot") << "my.folder"
                                           << "my"
                                           << "my"
                                           << "" << true << "";
        QTest::newRow("hidden folder") << ".git"
                                       << ""
                                       << ""
                                       << "" << true << "";
        // The five bytes are the size of visible.txt: the record describes the target, not the
        // link itself.
        QTest::newRow("link to a file") << "link.txt"
                                        << "link.txt"
                                        << "link"
                                        << "txt" << false << five;
        QTest::newRow("dangling link") << "dangling"
                                       << ""
                                       << ""
                                       << "" << false << "";
        QTest::newRow("FIFO") << "pipe"
                              << ""
                              << ""
                              << "" << false << "";
    }
    void entries()
    {
        QFETCH(QString, name);
        QFETCH(QString, shownAs);
        QFETCH(QString, fileName);
        QFETCH(QString, extension);
        QFETCH(bool, folder);
        QFETCH(QString, size);

        const CCDDirectoryItem item(QStringLiteral("Root"), m_dir.path());
        bool listed = false;
        for (const QVariant& value : item.folderContent()) {
            const QVariantMap record = value.toMap();
            // Entries are matched by full path, because the shown name can differ from the name on
            // disk, as with my.folder.
            if (record.value("Path").toString() != path(name))
                continue;
            // A second record with the same path would fail here, so each entry is listed once at
            // most.
            QVERIFY(!listed);
            listed = true;
            QCOMPARE(record.value("File Name With Ext").toString(), shownAs);
            QCOMPARE(record.value("File Name").toString(), fileName);
            QCOMPARE(record.value("File Extension").toString(), extension);
            QCOMPARE(record.value("Root Item").toBool(), folder);
            // A folder's record carries its own name, while a file's carries the name given to the
            // enclosing item, here "Root".
            QCOMPARE(record.value("Folder Name").toString(), folder ? fileName : QStringLiteral("Root"));
            QCOMPARE(record.contains("File Size") ? record.value("File Size").toString()
                                                  : QStringLiteral("-"),
                     size);
            QCOMPARE(record.value("Date Modified").toDateTime(), QFileInfo(path(name)).lastModified());
            if (folder)
                QCOMPARE(record.value("File Kind").toString(), QStringLiteral("Folder"));
            QVERIFY(record.value("File ID").toLongLong() > 0);
        }
        // An empty shownAs means the entry must be absent. Without this check, an entry that
        // should be listed but is missing would pass, since the loop would compare nothing.
        QCOMPARE(listed, !shownAs.isEmpty());
    }

    void subfolderEntries()
    {
        CCDDirectoryItem item(QStringLiteral("Root"), m_dir.path());
        // Hidden .git is left out, and so are Tool.app, .Quiet.app and Design.slvdoc, which count
        // as files although they are folders on disk.
        QCOMPARE(item.childCount(), 2); // my.folder and photos
        QStringList names;
        for (const QVariant& value : item.subFolders()) {
            const QVariantMap entry = value.toMap();
            names.append(entry.value("Folder Name").toString());
            QCOMPARE(entry.value("Folder Path").toString(), path(names.last()));
            // The count for photos is 3 because it includes the hidden .c, while reading the
            // folder below gives just the two visible records.
            QCOMPARE(entry.value("Folder Child Count").toInt(), names.last() == "photos" ? 3 : 0);
        }
        names.sort();
        QCOMPARE(names, QStringList({"my.folder", "photos"}));

        // The order of the subfolders is not assumed, so the index is looked up. With two entries,
        // photos is at 1 if it is not at 0.
        const int photos = item.subFolders().at(0).toMap().value("Folder Name") == "photos" ? 0 : 1;
        CCDDirectoryItem* child = item.childAtIndex(photos);
        QVERIFY(child);
        QCOMPARE(child->name(), QStringLiteral("photos"));
        QCOMPARE(child->folderContent().size(), 2);
        QCOMPARE(recordNamed(*child, "a.jpg").value("Folder Name").toString(), QStringLiteral("photos"));
        QCOMPARE(item.childAtIndex(photos), child); // read once, then kept
        QVERIFY(!item.childAtIndex(2));
        QVERIFY(!item.childAtIndex(-1));
    }

    void fileIdsAreNewOnEveryRead()
    {
        const CCDDirectoryItem first(QStringLiteral("Root"), m_dir.path());
        const CCDDirectoryItem second(QStringLiteral("Root"), m_dir.path());
        QSet<qint64> ids;
        qint64 highestOfFirst = 0;
        for (const QVariant& value : first.folderContent()) {
            const qint64 id = value.toMap().value("File ID").toLongLong();
            highestOfFirst = std::max(highestOfFirst, id);
            ids.insert(id);
        }
        for (const QVariant& value : second.folderContent()) {
            const qint64 id = value.toMap().value("File ID").toLongLong();
            // Each ID of the second read must exceed the highest of the first, so the sequence
            // continues rather than restarting for a new item.
            QVERIFY(id > highestOfFirst);
            ids.insert(id);
        }
        // A set drops duplicates, so equal counts prove that no ID was repeated within either read
        // or between them.
        QCOMPARE(ids.size(), first.folderContent().size() + second.folderContent().size());
    }

    void sizesAbove2GiB()
    {
        QTemporaryDir dir;
        QFile big(dir.filePath("big.iso"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 3 << 30 is 3221225472, more than a signed 32-bit number holds; the cast to qint64 must
        // come before the shift. Resizing avoids writing the data, and the test is skipped where
        // the file system refuses.
        if (!big.resize(qint64(3) << 30))
            QSKIP("no sparse 3 GiB file here");
        big.close();
        const CCDDirectoryItem item(QStringLiteral("Big"), dir.path());
        QCOMPARE(recordNamed(item, "big.iso").value("File Size").toString(), QStringLiteral("3,0,0,0 Gb"));
    }

    void unreadableFolderIsEmpty()
    {
        // The path is not created in initTestCase. Construction still succeeds and leaves an item
        // without records or children.
        CCDDirectoryItem item(QStringLiteral("Gone"), path("no such folder"));
        QVERIFY(item.folderContent().isEmpty());
        QCOMPARE(item.childCount(), 0);
        QVERIFY(!item.childAtIndex(0));
    }

    void stopFlagEndsTheRead()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 5; ++i)
            writeEntry(dir.filePath(QStringLiteral("f%1").arg(i)), "x");
        // The flag is set before construction and cleared right after it, so it affects the read
        // done by the constructor.
        CAEnvironment::sharedEnvironment().setTerminateScriptExecutionFlag(true);
        const CCDDirectoryItem item(QStringLiteral("Stop"), dir.path());
        // Clearing comes before the check: a failed QCOMPARE returns at once and would leave the
        // shared flag set for whatever reads a folder next.
        CAEnvironment::sharedEnvironment().setTerminateScriptExecutionFlag(false);
        // One of the five files is recorded, so the read stops after its first record rather than
        // before it.
        QCOMPARE(item.folderContent().size(), 1);
    }
};

SW_TEST(TestDirectoryItem)
#include "tst_directoryitem.moc"
