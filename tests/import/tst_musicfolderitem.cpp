// The audio-folder sheet's scan over byte-built files: which files are read,
// names from file names, subfolders, links that loop, and the tracks of the
// chosen folders in the table.
#include "DiscProjectAudio.h"
#include "MusicFolderFixture.h"
#include "TestSupport.h"
#include "import/CCDMusicFolderItem.h"
#include "import/TrackTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace audio = sw::test::audio;

namespace {

QStringList childNames(const sw::CCDMusicFolderItem& item)
{
    QStringList names;
    for (int i = 0; i < item.childCount(); ++i)
        names.append(item.childAtIndex(i)->name());
    return names;
}

} // namespace

class TestMusicFolderItem : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_root;

private slots:
    void initTestCase()
    {
        m_root = m_dir.filePath("Music");
        QVERIFY(audio::writeSampleFolder(m_root));
        QVERIFY(audio::writeFile(m_root + "/broken.mp3", QByteArray()));
        // Besides the link from deep inside back to the top, one to a sibling.
        QVERIFY(QFile::link(m_root + "/Rock", m_root + "/Rock again"));
    }

    void scan()
    {
        QList<QVariantMap> files;
        const std::unique_ptr<sw::CCDMusicFolderItem> root =
            sw::CCDMusicFolderItem::scan(m_root + "/", files);
        QCOMPARE(root->name(), QString("Music"));
        QCOMPARE(root->path(), m_root);
        QCOMPARE(childNames(*root), QStringList({"Rock", "Rock Classics"}));
        QCOMPARE(childNames(*root->childAtIndex(0)), QStringList{"Deep"});
        QVERIFY(!root->childAtIndex(5));
        QStringList names, fileNames, ids;
        for (const QVariantMap& f : files) {
            names.append(f.value("Name").toString());
            fileNames.append(f.value("File Name").toString());
            ids.append(f.value("Track ID").toString());
        }
        // Each file once, though links lead to the folders twice.
        QCOMPARE(fileNames, QStringList({"a.MP3", "b.M4P", "broken.mp3", "g.mp3", "e.mp3", "f.mp3"}));
        QCOMPARE(names, QStringList({"Song A", "Song B", "broken", "Song G", "e", "Song F"}));
        QCOMPARE(ids, QStringList({"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(files[0].value("Year"), QVariant("2004"));

        sw::TrackTable table(sw::TrackTable::folderColumns(), "Path");
        table.setLists({sw::TrackList{QString(), sw::TrackRecord::fromMaps(files)}});
        table.clickColumn("number");
        table.setChosenFolders({root->childAtIndex(0)->path()});
        QStringList shown;
        for (int row = 0; row < table.rowCount(); ++row)
            shown.append(table.text(row, "File Name"));
        QCOMPARE(shown, QStringList({"g.mp3", "e.mp3"}));
    }

    void stop()
    {
        QList<QVariantMap> files;
        // Asked after each entry (and while frames are counted), the answer
        // turns once two files were read.
        const auto root = sw::CCDMusicFolderItem::scan(m_root, files, [&files] { return files.size() >= 2; });
        QCOMPARE(files.size(), 2);
        QCOMPARE(root->childCount(), 0);
    }

    // Stop is asked while a file's frames are counted too (8 MiB of MPEG
    // headers that never chain, tests/fixtures/audio/make-length-reproducers.py):
    // the scan ends after that file, listed without its length.
    void stopInsideAFile()
    {
        const QString folder = m_dir.filePath("long");
        const std::optional<QString> failed = sw::test::discaudio::writeLengthReproducers(folder, 1, 8192);
        QVERIFY2(!failed, qPrintable(failed.value_or(QString())));
        QVERIFY(QFile::copy(m_root + "/Rock Classics/f.mp3", folder + "/zz.mp3"));
        QList<QVariantMap> files;
        int asked = 0;
        sw::CCDMusicFolderItem::scan(folder, files, [&asked] { return ++asked > 1; });
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0].value("File Name"), QVariant("never-chaining.mp3"));
        QVERIFY(!files[0].contains("Total Time"));
        // Once while its first piece was counted, then while the second was, then after it.
        QCOMPARE(asked, 3);
        files.clear();
        sw::CCDMusicFolderItem::scan(folder, files);
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[0].value("Total Time"), QVariant());
    }

    void eachScanOwnsItsList()
    {
        QList<QVariantMap> first, second;
        const auto a = sw::CCDMusicFolderItem::scan(m_root + "/Rock Classics", first);
        const auto b = sw::CCDMusicFolderItem::scan(m_root + "/Rock Classics", second);
        QCOMPARE(first.size(), 1);
        QCOMPARE(second.size(), 1);
        QCOMPARE(second[0].value("Track ID"), QVariant("1"));
        QCOMPARE(first[0].value("Name"), QVariant("Song F"));
    }

    void missingFolder()
    {
        QList<QVariantMap> files;
        const auto root = sw::CCDMusicFolderItem::scan(m_dir.filePath("nothing"), files);
        QCOMPARE(root->childCount(), 0);
        QVERIFY(files.isEmpty());
    }
};

SW_TEST(TestMusicFolderItem)
#include "tst_musicfolderitem.moc"
