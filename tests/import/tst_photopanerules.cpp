// The photo pane's stored album choice and its picture-folder records.
#include "TestSupport.h"
#include "import/PhotoPaneRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace PhotoPaneRules = sw::PhotoPaneRules;

// Covers the rules as free functions, without a pane. A stored choice passes through two steps:
// recentCategoryIndex brings it into the range from -1 to the number of albums, and
// categoryToSelect turns that into the item to select. A picture folder also takes two steps, from
// its files to items and from the items to title records.
class TestPhotoPaneRules : public QObject
{
    Q_OBJECT

private slots:
    void recentCategory_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("albums");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("selected");
        QTest::newRow("absent") << QVariant() << 3 << -1 << -1;
        QTest::newRow("import result") << QVariant(-1) << 3 << -1 << -1;
        QTest::newRow("below -1 counts as -1") << QVariant(-7) << 3 << -1 << -1;
        QTest::newRow("an album") << QVariant(2) << 3 << 2 << 2;
        QTest::newRow("beyond the albums: the last") << QVariant(9) << 3 << 3 << 3;
        // The two steps differ here: 2 is limited to the album count, 0, and since no album can be
        // selected, that 0 becomes -1.
        QTest::newRow("no albums") << QVariant(2) << 0 << 0 << -1;
        // Text that is not a number counts as the import result, not as the 0 that a plain
        // conversion would give.
        QTest::newRow("not a number") << QVariant("x") << 3 << -1 << -1;
    }
    void recentCategory()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, albums);
        QFETCH(int, index);
        QFETCH(int, selected);
        QCOMPARE(PhotoPaneRules::recentCategoryIndex(stored, albums), index);
        // The second function gets the expected index, not the result of the first, so each is
        // tested by itself.
        QCOMPARE(PhotoPaneRules::categoryToSelect(index, albums), selected);
    }

    // The folder's own pictures by name (numbers in order, case aside), then each sub-folder's.
    void folderRecords()
    {
        QTemporaryDir dir;
        for (const char* name : {"trip/more/x.y.gif", "sea.png", "trip/notes.txt", "trip/day one.JPG",
                                 "img10.png", "Beach.png", "img9.png", "trip/Arrival.png"}) {
            QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(name)).path()));
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Names are relative to the folder, so pictures in sub-folders keep their path, such as
        // "trip/Arrival.png".
        const QVariantList items = PhotoPaneRules::folderPictureItems(dir.path());
        QStringList names, hints;
        for (const QVariant& item : items) {
            names.append(item.toMap().value("name").toString());
            hints.append(item.toMap().value("hint").toString());
        }
        QCOMPARE(names, QStringList({"Beach.png", "img9.png", "img10.png", "sea.png", "trip/Arrival.png",
                                     "trip/day one.JPG", "trip/more/x.y.gif"}));
        // The hint is the last part of the name without its final suffix: "trip/more/x.y.gif"
        // gives "x.y", keeping the inner dot.
        QCOMPARE(hints, QStringList({"Beach", "img9", "img10", "sea", "Arrival", "day one", "x.y"}));

        // An eighth item without a hint is added, and the seven records that come back show that
        // it is skipped rather than given an empty title.
        QVariantList withoutHint = items;
        withoutHint.append(QVariantMap{{"name", "nohint.png"}});
        const QVariantList records = PhotoPaneRules::titleRecords(withoutHint);
        QCOMPARE(records.size(), 7);
        // Whole maps are compared, so a record may hold the title and nothing else from its item.
        QCOMPARE(records.at(5).toMap(), QVariantMap({{"Title", "day one"}}));
    }
};

SW_TEST(TestPhotoPaneRules)
#include "tst_photopanerules.moc"
