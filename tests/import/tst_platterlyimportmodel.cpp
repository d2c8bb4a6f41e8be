// The disc-catalogue sheet without its views, over the plug-in as built and a
// SQLite store the test writes: discs in order, the files of the selected
// discs, an empty disc, and no plug-in when the path setting points nowhere.
#include "PlatterlyPlugInFolder.h"
#include "PlatterlyStoreFixture.h"
#include "TestSupport.h"
#include "import/PlatterlyImportModel.h"
#include "platform/Defaults.h"

#include <QTest>

using sw::PlatterlyImportModel;
using sw::PlatterlyPlugIn;
using sw::test::PlatterlyPlugInFolder;

namespace {

// Reads the names row by row through the list's own lookup, so the result shows the order in which
// the rows are displayed.
QStringList shownNames(const sw::FileRecordList& files)
{
    QStringList names;
    for (int row = 0; row < files.rowCount(); ++row)
        names.append(files.value("fileName", row));
    return names;
}

} // namespace

// Each test gets a newly installed plug-in folder and then builds its model, so the model meets
// the plug-in, store and path setting as they are at that moment. Reading and taking the catalogue
// are separate calls, and the tests make both even when nothing can be read.
class TestPlatterlyImportModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<PlatterlyPlugInFolder> m_plugIn;

private slots:
    void init()
    {
        m_plugIn = std::make_unique<PlatterlyPlugInFolder>();
        QVERIFY(m_plugIn->isInstalled());
    }
    void cleanup() { m_plugIn.reset(); }

    void discsAndTheirFiles_data()
    {
        QTest::addColumn<QList<int>>("discs");
        QTest::addColumn<QStringList>("shown");
        // The -1 is a mark for the test, not a disc: setSelectedDiscs is not called, so the row
        // shows the selection that the model makes itself.
        QTest::newRow("first disc at start")
            << QList<int>({-1}) << QStringList({"", "archive.tar.gz", "README"});
        // Files of both discs form one list ordered by name with case aside, not grouped by disc:
        // beach.jpg of the added disc falls between archive.tar.gz and README.
        QTest::newRow("two discs") << QList<int>({2, 0})
                                   << QStringList({"", "archive.tar.gz", "beach.jpg", "README"});
        QTest::newRow("an empty disc") << QList<int>({1}) << QStringList();
        QTest::newRow("none") << QList<int>() << QStringList();
    }
    void discsAndTheirFiles()
    {
        QFETCH(QList<int>, discs);
        QFETCH(QStringList, shown);
        // The store has to exist before readCatalogue is called.
        QVERIFY(sw::test::writeThreeDiscCatalogue(PlatterlyPlugInFolder::storePath()));
        PlatterlyImportModel model;
        QVERIFY(model.hasPlugIn());
        model.takeCatalogue(model.readCatalogue());
        QVERIFY(model.isImported());
        QCOMPARE(model.discCount(), 3);
        QCOMPARE(model.discName(0), QStringLiteral("Holiday"));
        QCOMPARE(model.discName(1), QStringLiteral("Empty Disc"));
        // Row 3 is one past the last of three discs and gives a null string instead of failing.
        QVERIFY(model.discName(3).isNull());
        if (discs != QList<int>({-1}))
            model.setSelectedDiscs(discs);
        QCOMPARE(shownNames(model.files()), shown);
        QCOMPARE(model.getData().size(), shown.size());
        for (int row = 0; row < model.files().rowCount(); ++row) {
            QVERIFY(model.files().value("fileSize", row).isEmpty());
            QVERIFY(model.files().value("fileKind", row).isEmpty());
        }
    }

    // The plug-in is found but has no store to read. That leaves isImported false, whereas a
    // catalogue that was read sets it even when the selected disc is empty.
    void withoutAStoreNoDiscs()
    {
        PlatterlyImportModel model;
        QVERIFY(model.hasPlugIn());
        model.takeCatalogue(model.readCatalogue());
        QVERIFY(!model.isImported());
        QCOMPARE(model.discCount(), 0);
        QVERIFY(model.getData().isEmpty());
    }

    void settingPointingNowhere()
    {
        // A readable store is written first, so the missing discs can only come from the path
        // setting.
        QVERIFY(sw::test::writeThreeDiscCatalogue(PlatterlyPlugInFolder::storePath()));
        sw::Defaults::standard().setString(m_plugIn->filePath("nowhere/" + PlatterlyPlugIn::fileName()),
                                           PlatterlyPlugIn::pathSetting());
        PlatterlyImportModel model;
        // The copy that init installed is still in place, yet it is not used: a path setting that
        // leads nowhere does not fall back to the folder search.
        QVERIFY(!model.hasPlugIn());
        model.takeCatalogue(model.readCatalogue());
        QCOMPARE(model.discCount(), 0);
        QCOMPARE(model.files().rowCount(), 0);
    }
};

SW_TEST(TestPlatterlyImportModel)
#include "tst_platterlyimportmodel.moc"
