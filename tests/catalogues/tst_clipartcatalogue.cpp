// The clip-art browser's content without widgets, over the fixture library the
// build made: categories in title order, the category to open on, item lists
// kept with their scroll offsets, a chosen folder's entries, keyword search.
#include "CatalogueTesting.h"
#include "TestSupport.h"
#include "catalogues/CCClipArtCatalogue.h"

#include <QTemporaryDir>

using sw::CCClipArtCatalogue;

namespace {

// The tests only read this folder. A test that has to change or remove an index file copies it to
// a temporary folder first.
QString fixtureClipArt()
{
    return QStringLiteral(SW_CLIPART_FIXTURE) + "/BundleLibrary/ClipArt/English.lproj";
}

QStringList names(const QVariantList& items)
{
    QStringList result;
    for (const QVariant& item : items)
        result.append(item.toMap().value("name").toString());
    return result;
}

// swish-e's own message, then ours.
void expectNoIndex()
{
    // Call this once before each catalogue made without an index. QTest fails a test when an
    // expected message does not come, and each call to ignoreMessage() covers one message.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".+"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error loading index at .*"));
}

} // namespace

class TestClipArtCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void categoriesAndTitles()
    {
        CCClipArtCatalogue catalogue(fixtureClipArt() + "/CategoriesIndex",
                                     fixtureClipArt() + "/clipart.idx");
        QCOMPARE(catalogue.categories(),
                 QStringList({"Choose custom folder", "Food", "Signs and Symbols", "Transportation"}));
        // Titles count from 0 and the custom folder entry has place 0, so 1 is Food. A number past
        // the end gives an empty string.
        QCOMPARE(catalogue.title(1), "Food");
        QCOMPARE(catalogue.title(9), "");
        QVERIFY(catalogue.hasIndex());
        QCOMPARE(names(catalogue.searchText("red car")),
                 QStringList({"Transportation/Red car.pdf", "Transportation/Red carriage.pdf"}));
    }

    void initialItem_data()
    {
        QTest::addColumn<int>("categories");
        QTest::addColumn<qint64>("saved"); // -99: none saved
        QTest::addColumn<int>("item");
        // The expected item runs from 1 to the number of categories and is 0 only when there are
        // none. A saved 12 of four comes down to 4, a saved -2 goes to the last, and a saved 0
        // gives the same item as no saved value.
        QTest::newRow("none saved, five categories") << 5 << qint64(-99) << 5;
        QTest::newRow("none saved, four categories") << 4 << qint64(-99) << 1;
        QTest::newRow("saved") << 5 << qint64(3) << 3;
        QTest::newRow("saved above the categories") << 4 << qint64(12) << 4;
        QTest::newRow("saved negative: the last") << 4 << qint64(-2) << 4;
        QTest::newRow("saved placeholder") << 5 << qint64(0) << 5;
        QTest::newRow("no categories") << 0 << qint64(3) << 0;
    }
    void initialItem()
    {
        QFETCH(int, categories);
        QFETCH(qint64, saved);
        QFETCH(int, item);
        QTemporaryDir dir;
        // The index files can be empty, since only their number matters here and no items are read
        // from them.
        for (int i = 0; i < categories; ++i)
            QVERIFY(sw::test::writeTestFile(dir.filePath(QString("c%1.idx").arg(i)), ""));
        // This has to come before expectNoIndex(). QTest tries the expected messages in order, and
        // the pattern ".+" in there would also match this warning.
        if (categories == 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No categories index found in .*"));
        expectNoIndex();
        CCClipArtCatalogue catalogue(dir.path(), dir.filePath("none.idx"));
        // The value -99 stands for an empty optional, so no row can use it as a saved number. The
        // negative row uses -2.
        QCOMPARE(catalogue.initialItem(saved == -99 ? std::nullopt : std::optional<qint64>(saved)), item);
    }

    void itemsAreKeptWithTheirScrollOffset()
    {
        QTemporaryDir dir;
        // The test works on a copy because it removes the file later to show that the list was
        // kept.
        QVERIFY(QFile::copy(fixtureClipArt() + "/CategoriesIndex/Food.idx", dir.filePath("Food.idx")));
        expectNoIndex();
        CCClipArtCatalogue catalogue(dir.path(), dir.filePath("none.idx"));
        QVERIFY(!catalogue.hasIndex());
        QCOMPARE(catalogue.searchText("red"), QVariantList());
        QCOMPARE(names(catalogue.items("Food").value()), QStringList({"Food/Red apple.pdf"}));
        QCOMPARE(catalogue.scrollPosition("Food"), 0.0);
        catalogue.setScrollPosition("Food", 241);
        // Read once: the file going away changes nothing.
        QFile::remove(dir.filePath("Food.idx"));
        QCOMPARE(names(catalogue.items("Food").value()), QStringList({"Food/Red apple.pdf"}));
        QCOMPARE(catalogue.scrollPosition("Food"), 241.0);
        // A category that cannot be read is tried again next time.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error while loading category index .*"));
        // A failed read must not be kept as an empty list, or the file written below would never
        // be noticed.
        QVERIFY(!catalogue.items("Toys"));
        // The contents come from the fixture, because the copy in the temporary folder is gone by
        // now.
        QFile food(fixtureClipArt() + "/CategoriesIndex/Food.idx");
        QVERIFY(food.open(QIODevice::ReadOnly));
        QVERIFY(sw::test::writeTestFile(dir.filePath("Toys.idx"), food.readAll()));
        QVERIFY(catalogue.items("Toys"));
    }

    void folderItems()
    {
        QTemporaryDir dir;
        QVERIFY(sw::test::writeTestFile(dir.filePath("a.png"), ""));
        QVERIFY(sw::test::writeTestFile(dir.filePath("Sub/b.tar.gz"), ""));
        QVariantList items = CCClipArtCatalogue::folderItems(dir.path());
        // The order of folder entries is not part of what is checked, so both sides are put in one
        // order. The comparison goes by character code, which puts "Sub" before "a.png".
        std::sort(items.begin(), items.end(), [](const QVariant& a, const QVariant& b) {
            return a.toMap().value("name").toString() < b.toMap().value("name").toString();
        });
        // A subfolder is an entry itself and its files are listed with their relative path. The
        // hint drops the folder and the last suffix only, so "b.tar.gz" gives "b.tar".
        QCOMPARE(items, QVariantList({QVariantMap{{"name", "Sub"}, {"hint", "Sub"}},
                                      QVariantMap{{"name", "Sub/b.tar.gz"}, {"hint", "b.tar"}},
                                      QVariantMap{{"name", "a.png"}, {"hint", "a"}}}));
    }
};

SW_TEST(TestClipArtCatalogue)
#include "tst_clipartcatalogue.moc"
