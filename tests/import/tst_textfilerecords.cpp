// The text-file sheet's records: the parse shown (encoding, delimiter,
// header), columns rebuilt in file order on each change, unique column names,
// filtering with the selection kept, sorting, the import limits and the files
// refused.
#include "DelimitedTextSamples.h"
#include "TestSupport.h"
#include "import/TextFileRecords.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using sw::CCDDelimitedText;
using sw::TextFileRecords;
using sw::test::encodedText;
using sw::test::numberedRows;

namespace {

// Drives TextFileRecords through its public calls: text goes in by loadData or loadFile, then the
// header, delimiter, encoding, filter, sort and selection are changed and the rows, names and
// getData results read back. The helper here returns one row as shown, so its row number follows
// the filter and sort in force and not the file. Refused loads and changes are checked to leave
// the earlier parse in place.
QStringList rowValues(const TextFileRecords& records, int row)
{
    QStringList values;
    for (int column = 0; column < records.columnCount(); ++column)
        values.append(records.value(row, column));
    return values;
}

} // namespace

class TestTextFileRecords : public QObject
{
    Q_OBJECT

private slots:
    void parseShown_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<quint32>("expectedEncoding");
        for (const char* end : {"\n", "\r", "\r\n"}) {
            // Makes the line end printable for the row name: "\r\n" becomes "CRLF".
            const QString name = QString::fromLatin1(end).replace("\r", "CR").replace("\n", "LF");
            QTest::addRow("UTF-8 %s tab", qPrintable(name))
                << QByteArray("utf8") << QString(end) << "\t" << CCDDelimitedText::kUtf8;
            QTest::addRow("Latin-1 %s comma", qPrintable(name))
                << QByteArray("latin1") << QString(end) << "," << CCDDelimitedText::kLatin1;
            QTest::addRow("UTF-16 %s semicolon", qPrintable(name))
                << QByteArray("utf16") << QString(end) << ";" << CCDDelimitedText::kUtf16;
        }
    }
    void parseShown()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QString, lineEnd);
        QFETCH(QString, delimiter);
        QFETCH(quint32, expectedEncoding);
        // The accented letters exist in Latin-1, so one text serves the three encodings, while
        // their bytes differ in each. A wrong guess at the encoding shows in the header or in row
        // 0.
        const QString text = QStringList({"Name", "City", "Café"}).join(delimiter) + lineEnd +
                             QStringList({"Zoë", "Köln", "crème"}).join(delimiter) + lineEnd +
                             QStringList({"Al", "Rome", "tea"}).join(delimiter) + lineEnd;
        TextFileRecords records;
        records.loadData(encodedText(text, encoding), "people.txt");
        QCOMPARE(records.encoding(), expectedEncoding);
        // The index is just a place in delimiterList, so the delimiter is compared by its text.
        QCOMPARE(records.delimiterList().at(records.delimiterIndex()), delimiter);
        // setHasHeader is not called: the load itself took the first line as names, which leaves
        // two of the three lines as rows.
        QVERIFY(records.hasHeader());
        QCOMPARE(records.columnNames(), QStringList({"Name", "City", "Café"}));
        QCOMPARE(records.rowCount(), 2);
        QCOMPARE(rowValues(records, 0), QStringList({"Zoë", "Köln", "crème"}));
    }

    void encodingItems()
    {
        const QList<TextFileRecords::EncodingItem> items = TextFileRecords::encodingItems();
        QVERIFY(!items.isEmpty());
        for (const TextFileRecords::EncodingItem& item : items) {
            QVERIFY(!item.title.isEmpty());
            // Compares two booleans, so an item with "-" as its entry but not as its title, or the
            // other way round, fails.
            QCOMPARE(item.entry == "-", item.title == "-");
        }
        const int utf8 = TextFileRecords::encodingItemIndex(items, CCDDelimitedText::kUtf8);
        QVERIFY(utf8 >= 0);
        QCOMPARE(items.at(utf8).entry, QStringLiteral("4"));
        // An encoding that no item has gives -1, since 0 would be the index of a real item.
        QCOMPARE(TextFileRecords::encodingItemIndex(items, 123456), -1);
    }

    void changesRebuildTheColumns()
    {
        TextFileRecords records;
        records.loadData("b,a\n1,2\n3,4\n");
        // Set explicitly, so that the names below do not depend on what the load made of the first
        // line.
        records.setHasHeader(true);
        QCOMPARE(records.columnNames(), QStringList({"b", "a"}));
        // Sorts by the second column, so that the header change below has a sort to drop.
        records.didClickTableColumn(1);
        QCOMPARE(records.sortColumn(), 1);

        // Without a header the first line becomes a row, so two rows become three, and the names
        // are generated, counting from 1.
        records.setHasHeader(false);
        QCOMPARE(records.columnNames(), QStringList({"Field 1", "Field 2"}));
        QCOMPARE(records.rowCount(), 3);
        QCOMPARE(records.sortColumn(), -1); // back to file order
        QCOMPARE(rowValues(records, 0), QStringList({"b", "a"}));

        records.changeDelimiter(int(records.delimiterList().indexOf(QString(QLatin1String(""))))); // none
        QCOMPARE(records.columnNames(), QStringList({"Field 1"}));
        QCOMPARE(rowValues(records, 0), QStringList({"b,a"}));

        // The comma goes back first, so that the encoding and header changes below act on two
        // columns again.
        records.changeDelimiter(int(records.delimiterList().indexOf(",")));
        records.changeEncoding(CCDDelimitedText::kLatin1);
        QCOMPARE(records.encoding(), CCDDelimitedText::kLatin1);
        records.setHasHeader(true);
        QCOMPARE(records.columnNames(), QStringList({"b", "a"}));
    }

    void uniqueColumnNames_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("equal names") << QByteArray("Phone,Phone,Name")
                                     << QStringList({"Phone", "Phone 1", "Name"});
        QTest::newRow("three equal") << QByteArray("A,A,A") << QStringList({"A", "A 1", "A 2"});
        // getData files the row's own number under "Row ID", so a column of that name has to
        // become "Row ID 1" or the two would share one key.
        QTest::newRow("Row ID column") << QByteArray("Row ID,Name") << QStringList({"Row ID 1", "Name"});
        // The second Phone would be numbered 1, but the header already has "Phone 1", so it gets
        // the next free number, 2.
        QTest::newRow("a numbered name already there")
            << QByteArray("Phone 1,Phone,Phone") << QStringList({"Phone 1", "Phone", "Phone 2"});
    }
    void uniqueColumnNames()
    {
        QFETCH(QByteArray, header);
        QFETCH(QStringList, names);
        TextFileRecords records;
        // The data line has three fields for each header. Under "Row ID,Name" that is one more
        // than there are names, and still two names are expected.
        records.loadData(header + "\n" + QByteArray("x,y,z\n"));
        records.setHasHeader(true);
        QCOMPARE(records.columnNames(), names);
        // Index 0 holds the list of names, so the first record is at index 1.
        const QVariantMap record = records.getData(true).at(1).toMap();
        QCOMPARE(record.value("Row ID").toInt(), 0);
        // Column 0 holds x, column 1 y and column 2 z, so a value filed under another column's
        // name is caught.
        for (int column = 0; column < names.size(); ++column)
            QCOMPARE(record.value(names.at(column)).toString(), QString(QChar(u'x' + column)));
    }

    // Wide headers of one repeated name are named in time linear in their
    // number; past the limit a file is refused with a message and the earlier
    // one stays.
    void wideHeaders_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("refused");
        // The limit is inclusive: kMaxColumns columns load, and the next row shows one more being
        // refused.
        QTest::newRow("as wide as a spreadsheet") << TextFileRecords::kMaxColumns << false;
        QTest::newRow("one column more") << TextFileRecords::kMaxColumns + 1 << true;
        QTest::newRow("80,000 columns") << 80000 << true;
    }
    void wideHeaders()
    {
        QFETCH(int, columns);
        QFETCH(bool, refused);
        QTemporaryDir folder;
        const QString kept = folder.filePath("kept.csv");
        QFile small(kept);
        QVERIFY(small.open(QIODevice::WriteOnly));
        small.write("Name,Number\nn0,0\n");
        small.close();
        const QString wide = folder.filePath("wide.csv");
        QFile file(wide);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray header = "Name";
        // Starts at 1 because the first Name is already there: n columns take n - 1 commas.
        for (int i = 1; i < columns; ++i)
            header += ",Name";
        // The header line serves as the data line too, so both have the same width.
        file.write(header + "\n" + header + "\n");
        file.close();

        TextFileRecords records;
        // Loaded first, so that a refusal of the wide file has an earlier parse to leave in place.
        QVERIFY(records.loadFile(kept));
        QString message;
        QCOMPARE(records.loadFile(wide, &message), !refused);
        if (refused) {
            QVERIFY2(message.contains(QStringLiteral("“%1”").arg(wide)) &&
                         message.contains(QStringLiteral("%1 columns").arg(columns)),
                     qPrintable(message));
            QCOMPARE(records.fileName(), kept);
            QCOMPARE(records.columnNames(), QStringList({"Name", "Number"}));
            return;
        }
        QCOMPARE(records.columnCount(), columns);
        QCOMPARE(records.columnNames().at(1), QStringLiteral("Name 1"));
        // The first Name stays bare and the second is "Name 1", so the last of n columns is
        // numbered n - 1.
        QCOMPARE(records.columnNames().last(), QStringLiteral("Name %1").arg(columns - 1));
    }

    // A delimiter or an encoding that would make the text too wide is refused;
    // the parse shown stays as it was.
    void changesPastTheColumnLimit()
    {
        TextFileRecords records;
        QByteArray line = "a;b";
        // Runs from 0 to kMaxColumns inclusive, which is kMaxColumns + 1 times. With the leading
        // "a;b" the comma therefore splits the line into kMaxColumns + 2 fields, the count the
        // message must give.
        for (int i = 0; i <= TextFileRecords::kMaxColumns; ++i)
            line += ",c";
        records.loadData(line + "\n1;2\n");
        QCOMPARE(records.delimiterIndex(), 2); // the semicolon comes first
        QCOMPARE(records.columnCount(), 2);
        QString message;
        // Index 1 is the comma, the delimiter that would make the line too wide.
        QVERIFY(!records.changeDelimiter(1, &message));
        QVERIFY2(message.contains(QStringLiteral("%1 columns").arg(TextFileRecords::kMaxColumns + 2)),
                 qPrintable(message));
        QCOMPARE(records.delimiterIndex(), 2);
        // The parser is asked as well: putting back the index alone, with the parser left on the
        // comma, would pass the check above.
        QCOMPARE(records.parser()->delimiter(), std::optional<QString>(";"));
        QCOMPARE(records.columnCount(), 2);
        // Both lines count as rows, so no header is in use, and column 1 of row 0 is everything
        // after the first line's semicolon.
        QCOMPARE(records.rowCount(), 2);
        // The fields are those of the parse kept, read again from it.
        QCOMPARE(records.value(0, 1).left(4), QStringLiteral("b,c,"));
        QCOMPARE(records.value(1, 0), QStringLiteral("1"));
        QCOMPARE(records.value(1, 1), QStringLiteral("2"));
        QVERIFY(records.changeDelimiter(3)); // none: one column
        QCOMPARE(records.columnCount(), 1);
    }

    void filterKeepsTheSelection()
    {
        TextFileRecords records;
        records.loadData("Fruit,Colour\napple,red\nbanana,yellow\ncherry,RED\n");
        records.setHasHeader(true);
        QCOMPARE(records.selectedRows(), QList<int>({0})); // the first row when none
        records.setSelectedRows({1, 2});
        // Matches "red" and "RED", so apple and cherry become rows 0 and 1. Banana is hidden and
        // loses its selection.
        records.setFilter("red");
        QCOMPARE(records.rowCount(), 2);
        QCOMPARE(records.value(0, 0), QStringLiteral("apple"));
        QCOMPARE(records.selectedRows(), QList<int>({1})); // cherry stays chosen
        records.setFilter("");
        // Cherry is row 2 of the full list. Banana is shown again but is not selected again.
        QCOMPARE(records.selectedRows(), QList<int>({2}));
        // Banana is the one row left, and it is selected by the fallback to the first row, not
        // because it was chosen earlier.
        records.setFilter("yellow");
        QCOMPARE(records.selectedRows(), QList<int>({0})); // none stayed: the first row
    }

    void sorting()
    {
        TextFileRecords records;
        records.loadData("Name\nbeta\nAlpha\nZed\ngamma\n");
        records.setHasHeader(true);
        // Reads the rows anew at each call, so the same lambda shows the order after each click.
        const auto column = [&] {
            QStringList values;
            for (int row = 0; row < records.rowCount(); ++row)
                values.append(records.value(row, 0));
            return values;
        };
        // This first click therefore counts as a repeat and gives the descending order; the second
        // click turns it to ascending.
        records.didClickTableColumn(0); // the last clicked column starts as 0
        QCOMPARE(column(), QStringList({"Zed", "gamma", "beta", "Alpha"}));
        records.didClickTableColumn(0);
        // Case is ignored: by code point Zed would come before beta.
        QCOMPARE(column(), QStringList({"Alpha", "beta", "gamma", "Zed"}));
        // Alpha is the second data line of the file, so its id is 1: ids count from 0 in file
        // order and do not change with the sort.
        QCOMPARE(records.rowId(0), 1);
    }

    void importLimits_data()
    {
        QTest::addColumn<bool>("allRows");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<int>("size");
        // The sizes count the names list. For all rows the total stops at 400 with the names
        // included, while a selection may give 400 records besides the names.
        QTest::newRow("all") << true << false << 400;               // names + 399
        QTest::newRow("all selected") << false << true << 401;      // names + 400
        QTest::newRow("first row selected") << false << false << 2; // names + 1
    }
    void importLimits()
    {
        QFETCH(bool, allRows);
        QFETCH(bool, selectAll);
        QFETCH(int, size);
        TextFileRecords records;
        // 500 rows are more than either limit lets through, so the sizes expected come from the
        // limits and not from the data.
        records.loadData(numberedRows(500));
        QCOMPARE(records.rowCount(), 500);
        if (selectAll) {
            QList<int> rows;
            for (int row = 0; row < 500; ++row)
                rows.append(row);
            records.setSelectedRows(rows);
        }
        const QVariantList data = records.getData(allRows);
        QCOMPARE(data.size(), size);
        // The first element is a plain list of names; the record after it is a map keyed by those
        // names.
        QCOMPARE(data.first().toStringList(), QStringList({"Name", "Number"}));
        QCOMPARE(data.at(1).toMap().value("Name").toString(), QStringLiteral("n0"));
    }

    void nothingWithoutAFile()
    {
        TextFileRecords records;
        // With nothing loaded the result is empty altogether, without even a names list.
        QVERIFY(records.getData(true).isEmpty());
        QVERIFY(records.getData(false).isEmpty());
        records.setSelectedRows({});
        QVERIFY(!records.hasParser());
    }

    void refusedFiles()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("good.csv");
        {
            // The inner scope destroys the QFile, which flushes and closes it before loadFile
            // reads the path.
            QFile file(good);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("a,b\n1,2\n");
        }
        const QString big = dir.filePath("big.csv");
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One byte past the limit, made by resizing, so no content has to be written.
            QVERIFY(file.resize(TextFileRecords::kMaxFileSize + 1));
        }
        const QString fifo = dir.filePath("pipe.csv");
        // A plain open of a FIFO for reading waits for a writer, and none comes here, so a
        // loadFile that opened it that way would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        TextFileRecords records;
        QString message;
        QVERIFY(records.loadFile(good, &message));
        const QStringList names = records.columnNames();
        // Both lines count as rows, so "a,b" was not taken as a header.
        QCOMPARE(records.rowCount(), 2);
        for (const QString& path : {big, fifo, dir.path(), dir.filePath("missing.csv")}) {
            // Cleared, so that the path found below was written by this attempt and not by the one
            // before.
            message.clear();
            QVERIFY(!records.loadFile(path, &message));
            // Where it is, not only its name: a FIFO or a folder is told apart from a file of that name.
            QVERIFY2(message.contains(path), qPrintable(message));
            QCOMPARE(records.fileName(), good); // the earlier file stays
            QCOMPARE(records.columnNames(), names);
            QCOMPARE(records.rowCount(), 2);
        }
    }
};

SW_TEST(TestTextFileRecords)
#include "tst_textfilerecords.moc"
