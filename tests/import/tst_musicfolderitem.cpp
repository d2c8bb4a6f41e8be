// The audio-folder sheet's scan over byte-built files: which files are read,
// names from file names, subfolders, links that loop, and the tracks of the
// chosen folders in the table.
#include "AudioFixtures.h"
#include "TestSupport.h"
#include "import/CCDMusicFolderItem.h"
#include "import/TrackTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace audio = sw::test::audio;

namespace {

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray mp3(const QString& title)
{
    return audio::tag(3, {audio::textFrame(3, "TIT2", title), audio::textFrame(3, "TYER", "2004")}) +
           audio::mpegFrame({});
}

QByteArray m4p(const QString& title)
{
    return audio::mp4File({audio::item("nam", title.toUtf8())});
}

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
        QVERIFY(write(m_root + "/a.MP3", mp3("Song A")));
        QVERIFY(write(m_root + "/b.M4P", m4p("Song B")));
        QVERIFY(write(m_root + "/c.m4a", m4p("Song C")));
        QVERIFY(write(m_root + "/d.wav", QByteArray("RIFF")));
        QVERIFY(write(m_root + "/Rock/e.mp3", mp3("")));
        QVERIFY(write(m_root + "/Rock Classics/f.mp3", mp3("Song F")));
        QVERIFY(write(m_root + "/Rock/Deep/g.mp3", mp3("Song G")));
        QVERIFY(write(m_root + "/broken.mp3", QByteArray()));
        // A link from deep inside back to the top, and one to a sibling.
        QVERIFY(QFile::link(m_root, m_root + "/Rock/Deep/loop"));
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
        table.setLists({sw::TrackList{QString(), files}});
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
        int polls = 0;
        const auto root = sw::CCDMusicFolderItem::scan(m_root, files, [&polls] { return ++polls >= 2; });
        QCOMPARE(files.size(), 2);
        QCOMPARE(root->childCount(), 0);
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
