// The file list of the folder and disc-catalogue sheets: sources one after the
// other, the filter over names, sizes and dates, sorting by column clicks, the
// selection kept by path and the 400-record import.
#include "TestSupport.h"
#include "import/FileRecordList.h"

#include <QDateTime>
#include <QTest>

using sw::FileRecordList;

namespace {

// An absent size or date leaves its key out of the record instead of storing an empty value, so
// tests can cover files that lack them. The path is built from the name; since the selection is
// kept by path, names within a test must be unique.
QVariantMap file(const QString& name, const QString& size = QString(), const QDateTime& modified = {})
{
    QVariantMap record;
    record.insert("Path", "/data/" + name);
    record.insert("File Name With Ext", name);
    if (!size.isNull())
        record.insert("File Size", size);
    if (modified.isValid())
        record.insert("Date Modified", modified);
    return record;
}

// Reads through the row interface, so the result reflects the filter and the sort order rather
// than the order of the sources.
QStringList shownNames(const FileRecordList& list)
{
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row)
        names.append(list.value("fileName", row));
    return names;
}

// Noon keeps the value clear of midnight, where a shift of the clock could move it to another day.
QDateTime localDay(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}

} // namespace

class TestFileRecordList : public QObject
{
    Q_OBJECT

private slots:
    void twoSourcesSortedByNameAtStart()
    {
        FileRecordList list;
        // "beta.txt" comes before "Alpha.txt" in its source, so the order has to come from
        // sorting, applied across both sources. "number" counts shown rows from 1: row 2 reads
        // "3".
        list.setSources({{file("beta.txt"), file("Alpha.txt")}, {file("gamma.txt")}});
        QCOMPARE(shownNames(list), QStringList({"Alpha.txt", "beta.txt", "gamma.txt"}));
        QCOMPARE(list.value("number", 2), QStringLiteral("3"));
    }

    // The filter looks in the texts as displayed. "Mar  5" needs two spaces because dateText()
    // pads the day to two places, and "2019" occurs only in the date of photo.jpg.
    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty") << "" << QStringList({"notes.txt", "photo.jpg", "song.mp3"});
        QTest::newRow("name, any case") << "PHOTO" << QStringList({"photo.jpg"});
        QTest::newRow("size text") << "Kb" << QStringList({"song.mp3"});
        QTest::newRow("date text") << "Mar  5" << QStringList({"notes.txt"});
        QTest::newRow("year") << "2019" << QStringList({"photo.jpg"});
        QTest::newRow("nothing") << "zzz" << QStringList();
    }
    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        FileRecordList list;
        list.setSources({{file("notes.txt", "12 b", localDay(2024, 3, 5)),
                          file("photo.jpg", "40 b", localDay(2019, 11, 20)), file("song.mp3", "3,1 Kb")}});
        list.setFilter(filter);
        QCOMPARE(shownNames(list), shown);
    }

    void dateText()
    {
        QCOMPARE(FileRecordList::dateText(localDay(2024, 3, 5)), QStringLiteral("Mar  5, 2024"));
        QCOMPARE(FileRecordList::dateText(localDay(2024, 12, 25)), QStringLiteral("Dec 25, 2024"));
        // A record without a date passes an invalid variant, which must give empty text.
        QCOMPARE(FileRecordList::dateText(QVariant()), QString());
    }

    void columnClicks_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("shown");
        const QStringList up{"a", "b", "c"};
        const QStringList down{"c", "b", "a"};
        // The list starts sorted by name ascending, so a click on the column already in use
        // reverses it at once.
        QTest::newRow("first click on fileName descends") << QStringList{"fileName"} << down;
        QTest::newRow("second click ascends") << QStringList{"fileName", "fileName"} << up;
        // Sizes: a 30, b 10, c 20; the fileSize slot starts ascending.
        QTest::newRow("size") << QStringList{"fileSize"} << QStringList{"b", "c", "a"};
        QTest::newRow("size twice") << QStringList{"fileSize", "fileSize"} << QStringList{"a", "c", "b"};
        // Each column keeps its own direction. Moving to another column doesn't reverse it, so
        // names come back ascending, as they were before the click on fileSize.
        QTest::newRow("back to the name keeps its direction") << QStringList{"fileSize", "fileName"} << up;
        QTest::newRow("number has no order") << QStringList{"number"} << up;
        // "c" has no date and goes first, followed by 2020 and 2024.
        QTest::newRow("dates, absent first") << QStringList{"modificationDate"} << QStringList{"c", "b", "a"};
    }
    void columnClicks()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, shown);
        FileRecordList list;
        // The records are given as a, c, b, which matches none of the expected orders, so a click
        // that left them unsorted would be noticed.
        list.setSources({{file("a", "30", localDay(2024, 1, 2)), file("c", "20"),
                          file("b", "10", localDay(2020, 1, 1))}});
        for (const QString& column : clicks)
            list.didClickTableColumn(column);
        QCOMPARE(shownNames(list), shown);
    }

    void sizesSortByTheirValue()
    {
        FileRecordList list;
        // Neither the text nor its leading number gives the right order: "999 b" must come before
        // "1,0 Kb", so the unit has to count. A record without a size sorts below "Zero b", so
        // absent and zero are different values.
        list.setSources({{file("kilo", "1,0 Kb"), file("giga", "3,0,0,0 Gb"), file("bytes", "999 b"),
                          file("empty", "Zero b"), file("application"), file("mega", "1,512,0 Mb")}});
        list.didClickTableColumn("fileSize");
        QCOMPARE(shownNames(list), QStringList({"application", "empty", "bytes", "kilo", "mega", "giga"}));
    }

    void selectionSurvivesFiltering()
    {
        FileRecordList list;
        list.setSources({{file("apple"), file("apricot"), file("banana")}});
        // Rows refer to the list as shown at the time of the call, here the unfiltered one sorted
        // by name.
        list.setSelectedRows({1, 2}); // apricot, banana
        list.setFilter("ap");
        QCOMPARE(shownNames(list), QStringList({"apple", "apricot"}));
        QCOMPARE(list.selectedRows(), QList<int>({1}));
        list.setFilter("");
        QCOMPARE(list.selectedRows(), QList<int>({1})); // banana left the selection while hidden
        // The record comes back whole, equal to the one passed in, not rebuilt from the displayed
        // columns.
        QCOMPARE(list.getData(), QVariantList({file("apricot")}));
    }

    // With nothing selected, getData() takes the shown rows from the top; with a selection, it
    // takes only those. Both are cut off at 400.
    void importLimit_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QList<int> all;
        for (int i = 0; i < 500; ++i)
            all.append(i);
        QTest::newRow("none selected: first 400 shown") << QList<int>() << 400 << "f000";
        QTest::newRow("all selected: 400") << all << 400 << "f000";
        // The selection is given as 499, 3, yet f003 comes first: records are returned in row
        // order, not in the order of selection.
        QTest::newRow("two selected") << QList<int>({499, 3}) << 2 << "f003";
    }
    void importLimit()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, count);
        QFETCH(QString, first);
        QVariantList records;
        // Added from f499 down to f000, so getting f000 first depends on the sort. The padding to
        // three digits makes text order agree with number order; without it "f10" would sort
        // before "f2".
        for (int i = 499; i >= 0; --i)
            records.append(file(QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0'))));
        FileRecordList list;
        list.setSources({records});
        list.setSelectedRows(selected);
        const QVariantList data = list.getData();
        // This comparison ends the test on a mismatch, so `first()` below isn't called on an empty
        // list.
        QCOMPARE(data.size(), count);
        QCOMPARE(data.first().toMap().value("File Name With Ext").toString(), first);
    }

    void withoutSourcesNothingIsImported()
    {
        // An empty selection normally means "take the shown rows", so this checks that the
        // fallback copes with there being none, both before any sources are set and after.
        FileRecordList list;
        QVERIFY(list.getData().isEmpty());
        list.setSources({{}});
        QVERIFY(list.getData().isEmpty());
        QCOMPARE(list.rowCount(), 0);
    }
};

SW_TEST(TestFileRecordList)
#include "tst_filerecordlist.moc"
