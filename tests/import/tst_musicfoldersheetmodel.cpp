// The audio-folder sheet's model: a scan taken, the root row showing every
// file, pictures from the scan's tags, and whether a folder must be chosen.
#include "AudioFixtures.h"
#include "TestSupport.h"
#include "import/MusicFolderSheetModel.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace audio = sw::test::audio;

// Takes one scan of a small folder tree through the sheet's model and follows it from the table to
// the pictures. The scan is made by a static call and then handed to the model, and the table
// stays empty until a folder is selected. Both the records and the pictures follow that selection.
class TestMusicFolderSheetModel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void scanAndShow()
    {
        const QString root = m_dir.filePath("Songs");
        QDir().mkpath(root + "/Sub");
        const QByteArray covered =
            audio::tag(3,
                       {audio::textFrame(3, "TIT2", "Cover"),
                        audio::frame(3, "APIC", audio::apicData(0, QByteArray(1, '\0'), audio::png(4, 4)))}) +
            audio::mpegFrame({});
        // Both files carry the same title and picture, so only the file name tells their rows
        // apart.
        for (const auto& [path, bytes] :
             {std::pair{root + "/a.mp3", covered}, {root + "/Sub/b.mp3", covered}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        MusicFolderSheetModel model;
        QVERIFY(model.needsFolder());
        model.takeScan(MusicFolderSheetModel::scan(root, {}));
        QVERIFY(!model.needsFolder());
        QCOMPARE(model.root()->childCount(), 1);
        QCOMPARE(model.table().rowCount(), 0);
        model.table().clickColumn("number");
        // The null folder stands for the root row, which shows files from subfolders too.
        model.selectFolders({nullptr});
        QCOMPARE(model.table().rowCount(), 2);
        QCOMPARE(model.table().text(0, "File Name"), QString("a.mp3"));
        const QVariantList art = model.getArtWorks();
        QCOMPARE(art.size(), 2);
        // The name is the title, the track's index and the picture's index: "Cover", 1, 0.
        QCOMPARE(art.at(1).toMap().value("name"), QVariant("Cover10"));
        model.selectFolders({model.root()->childAtIndex(0)});
        QCOMPARE(model.getData().size(), 1);
        QCOMPARE(model.getData().first().toMap().value("File Name"), QVariant("b.mp3"));
        // Deleting the folder after the scan shows that needsFolder() looks at the disk and not
        // just at whether a scan was taken.
        QVERIFY(QDir(root).removeRecursively());
        QVERIFY(model.needsFolder());
    }
};

SW_TEST(TestMusicFolderSheetModel)
#include "tst_musicfoldersheetmodel.moc"
