// The folder sheet without its views: a tree handed over whole, folders
// selected one after another, when the folder panel opens, and the rule for
// collapsing a folder.
#include "TestSupport.h"
#include "import/FinderImportModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using sw::CCDDirectoryItem;
using sw::FinderImportModel;

// The slots share one tree in a temporary folder, filled once before the first of them: Top holds
// a.txt and Sub, and Sub holds b.txt and c.txt. The row counts below rest on exactly these files,
// so a file added to the tree changes them.
class TestFinderImportModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    void touch(const QString& name)
    {
        // QFile creates the file but not its parent folders, so the path up to it has to exist
        // first.
        QVERIFY(QDir().mkpath(QFileInfo(m_dir.filePath(name)).path()));
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        touch("Top/a.txt");
        touch("Top/Sub/b.txt");
        touch("Top/Sub/c.txt");
    }

    void treeAndSelection()
    {
        FinderImportModel model;
        QVERIFY(model.needsFolderPanel(false));
        QCOMPARE(model.panelStartFolder(true), QDir::homePath());

        // The path ends in a slash while the expected root folder does not, so the slash must not
        // reach the stored path or the name of the root.
        model.takeTree(FinderImportModel::readFolder(m_dir.filePath("Top/")));
        QVERIFY(model.isImported());
        QCOMPARE(model.rootFolder(), m_dir.filePath("Top"));
        QCOMPARE(model.root()->name(), QStringLiteral("Top"));
        QVERIFY(!model.needsFolderPanel(false));
        QVERIFY(model.needsFolderPanel(true));
        QCOMPARE(model.panelStartFolder(true), m_dir.filePath("Top"));
        QCOMPARE(model.panelStartFolder(false), QDir::homePath());

        // The root is selected: its file and its subfolder.
        QCOMPARE(model.selectedFolders(), QList<CCDDirectoryItem*>({model.root()}));
        QCOMPARE(model.files().rowCount(), 2);

        CCDDirectoryItem* sub = model.root()->childAtIndex(0);
        model.setSelectedFolders({model.root(), sub});
        // Two rows for Top (a.txt and Sub) and two for Sub (b.txt and c.txt) make 4. This holds
        // only while the child at index 0 is the subfolder.
        QCOMPARE(model.files().rowCount(), 4);
        QCOMPARE(model.getData().size(), 4);
        // Selected rows narrow the data to themselves; with no row selected, all 4 came back
        // above.
        model.files().setSelectedRows({0});
        QCOMPARE(model.getData().size(), 1);

        model.setSelectedFolders({});
        QVERIFY(model.getData().isEmpty());
    }

    void goneFolderAsksAgain()
    {
        QTemporaryDir dir;
        FinderImportModel model;
        model.takeTree(FinderImportModel::readFolder(dir.path()));
        QVERIFY(!model.needsFolderPanel(false));
        // The tree stays loaded while its folder goes from the disk, so the answer has to come
        // from the disk at the time of the call.
        QVERIFY(dir.remove());
        QVERIFY(model.needsFolderPanel(false));
    }

    void collapse_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("selectsFolder");
        // The folder at row 2 collapses; the next row at its level is 6.
        QTest::newRow("nothing selected") << QList<int>() << true;
        QTest::newRow("rows inside") << QList<int>({3, 5}) << true;
        QTest::newRow("the folder itself") << QList<int>({2}) << false;
        QTest::newRow("inside and outside") << QList<int>({4, 7}) << false;
        QTest::newRow("the next folder") << QList<int>({6}) << false;
    }
    void collapse()
    {
        QFETCH(QList<int>, selected);
        QFETCH(bool, selectsFolder);
        // Rows 3 to 5 lie inside the folder, and both bounds, 2 and 6, are outside. One selected
        // row outside is enough for false, as {4, 7} shows, while an empty selection gives true.
        QCOMPARE(FinderImportModel::selectsCollapsedRow(2, 6, selected), selectsFolder);
    }
};

SW_TEST(TestFinderImportModel)
#include "tst_finderimportmodel.moc"
