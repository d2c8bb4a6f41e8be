// The disc-catalogue sheet without its views, over the plug-in as built and a
// SQLite store the test writes: discs in order, the files of the selected
// discs, an empty disc, and no plug-in when the path setting points nowhere.
#include "PlatterlyStoreFixture.h"
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "import/PlatterlyImportModel.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using sw::PlatterlyImportModel;
using sw::PlatterlyPlugIn;

namespace {

QString storePath()
{
    return sw::test::homePath() + "/Library/Application Support/Platterly/Spinfolio.sqlite";
}

QStringList shownNames(const sw::FileRecordList& files)
{
    QStringList names;
    for (int row = 0; row < files.rowCount(); ++row)
        names.append(files.value("fileName", row));
    return names;
}

} // namespace

class TestPlatterlyImportModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QString folder = m_dir->filePath("plugins");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(SW_PLATTERLY_PLUGIN, QDir(folder).filePath(PlatterlyPlugIn::fileName())));
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.plugInFolders = {folder};
        CAEnvironment::setRoots(roots);
    }
    void cleanup()
    {
        sw::Defaults::standard().removeObjectForKey(PlatterlyPlugIn::pathSetting());
        CAEnvironment::resetRoots();
        QFile::remove(storePath());
        m_dir.reset();
    }

    void discsAndTheirFiles_data()
    {
        QTest::addColumn<QList<int>>("discs");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("first disc at start")
            << QList<int>({-1}) << QStringList({"", "archive.tar.gz", "README"});
        QTest::newRow("two discs") << QList<int>({2, 0})
                                   << QStringList({"", "archive.tar.gz", "beach.jpg", "README"});
        QTest::newRow("an empty disc") << QList<int>({1}) << QStringList();
        QTest::newRow("none") << QList<int>() << QStringList();
    }
    void discsAndTheirFiles()
    {
        QFETCH(QList<int>, discs);
        QFETCH(QStringList, shown);
        QVERIFY(sw::test::writeThreeDiscCatalogue(storePath()));
        PlatterlyImportModel model;
        QVERIFY(model.hasPlugIn());
        model.takeCatalogue(model.readCatalogue());
        QVERIFY(model.isImported());
        QCOMPARE(model.discCount(), 3);
        QCOMPARE(model.discName(0), QStringLiteral("Holiday"));
        QCOMPARE(model.discName(1), QStringLiteral("Empty Disc"));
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
        QVERIFY(sw::test::writeThreeDiscCatalogue(storePath()));
        sw::Defaults::standard().setString(m_dir->filePath("nowhere/" + PlatterlyPlugIn::fileName()),
                                           PlatterlyPlugIn::pathSetting());
        PlatterlyImportModel model;
        QVERIFY(!model.hasPlugIn());
        model.takeCatalogue(model.readCatalogue());
        QCOMPARE(model.discCount(), 0);
        QCOMPARE(model.files().rowCount(), 0);
    }
};

SW_TEST(TestPlatterlyImportModel)
#include "tst_platterlyimportmodel.moc"
