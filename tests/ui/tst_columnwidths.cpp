// Column widths from what a table's model holds: the longest texts of all
// its rows, and the share of a viewport too narrow for all of them, where
// titles wider than their cells give up room first, then the widest columns.
#include "TestSupport.h"
#include "views/ColumnWidths.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <numeric>

class TestColumnWidths : public QObject
{
    Q_OBJECT
private slots:
    void fitted_data()
    {
        QTest::addColumn<QList<int>>("whole");
        QTest::addColumn<QList<int>>("lean"); // empty: as whole (no title wider than its cells)
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("all fit: as wanted")
            << QList<int>{30, 200, 50} << QList<int>{} << 400 << QList<int>{30, 200, 50};
        QTest::newRow("the widest gives up room")
            << QList<int>{30, 300, 50} << QList<int>{} << 280 << QList<int>{30, 200, 50};
        QTest::newRow("two wide ones share the cut, the short ones whole")
            << QList<int>{30, 300, 250, 50} << QList<int>{} << 480 << QList<int>{30, 200, 200, 50};
        QTest::newRow("a step's odd pixel to the first cut")
            << QList<int>{20, 101, 101} << QList<int>{} << 221 << QList<int>{20, 101, 100};
        QTest::newRow("no column cut below the floor: the table scrolls")
            << QList<int>{30, 300, 250} << QList<int>{} << 100 << QList<int>{30, 60, 60};
        QTest::newRow("nothing") << QList<int>{} << QList<int>{} << 100 << QList<int>{};
        // A name, an empty Composer column and a duration under its long title: the titles make room
        // before the name is cut, the widest title first.
        QTest::newRow("an empty column's title makes room for a name")
            << QList<int>{200, 92, 84} << QList<int>{200, 40, 45} << 340 << QList<int>{200, 70, 70};
        QTest::newRow("both titles cut, the name whole")
            << QList<int>{200, 92, 84} << QList<int>{200, 40, 45} << 290 << QList<int>{200, 45, 45};
        QTest::newRow("titles cut short, then the name")
            << QList<int>{200, 92, 84} << QList<int>{200, 40, 45} << 200 << QList<int>{115, 40, 45};
        QTest::newRow("a lean column below the floor keeps its width: the table scrolls")
            << QList<int>{200, 92, 84} << QList<int>{200, 40, 45} << 100 << QList<int>{60, 40, 45};
    }
    void fitted()
    {
        QFETCH(QList<int>, whole);
        QFETCH(QList<int>, lean);
        QFETCH(int, available);
        QFETCH(QList<int>, widths);
        QList<sw::ColumnWidths::Wanted> wanted;
        for (qsizetype column = 0; column < whole.size(); ++column)
            wanted.append({.whole = whole[column], .lean = lean.value(column, whole[column])});
        QCOMPARE(sw::ColumnWidths::fitted(wanted, available, 60), widths);
    }

    // The widest text far down a long list counts as much as the rows in view; titles count too, and
    // a title wider than its cells (a duration, an empty column) is the first to give up room.
    void wantedFromTheLongestTexts()
    {
        QStandardItemModel model(600, 4);
        model.setHorizontalHeaderLabels({"#", "Name", "Duration", "Composer"});
        for (int row = 0; row < model.rowCount(); ++row) {
            model.setItem(row, 0, new QStandardItem(QString::number(row + 1)));
            model.setItem(row, 1, new QStandardItem(QStringLiteral("Song")));
            model.setItem(row, 2, new QStandardItem(QStringLiteral("3:20")));
            model.setItem(row, 3, new QStandardItem(QString()));
        }
        const QString longest = QStringLiteral("Björk Guðmundsdóttir – Rue de l'Église 12");
        model.item(555, 1)->setText(longest);
        QTableView table;
        table.setModel(&model);
        table.resize(900, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QList<sw::ColumnWidths::Wanted> wanted = sw::ColumnWidths::wanted(&table);
        QCOMPARE(wanted.size(), 4);
        const QFontMetrics metrics = table.fontMetrics();
        const QHeaderView* header = table.horizontalHeader();
        QVERIFY(wanted[1].whole > metrics.horizontalAdvance(longest));
        QCOMPARE(wanted[1].lean, wanted[1].whole);
        // The duration's cells are narrower than its title; the empty column has its title only.
        QCOMPARE(wanted[2].whole, header->sectionSizeHint(2));
        QVERIFY(wanted[2].lean < wanted[2].whole);
        QVERIFY(wanted[2].lean >= table.sizeHintForIndex(model.index(0, 2)).width());
        QCOMPARE(wanted[3].whole, header->sectionSizeHint(3));
        QVERIFY(wanted[3].lean < wanted[3].whole);

        // Room enough: every column shows its widest text and its title whole, without a scroll bar.
        sw::ColumnWidths::fit(&table);
        for (int column = 0; column < 3; ++column)
            QCOMPARE(table.columnWidth(column), wanted[column].whole);
        QVERIFY(!table.horizontalScrollBar()->isVisible());

        // Room for the texts once the titles are cut: the name whole beside them.
        const auto showing = [&](int width) {
            table.resize(table.width() + width - table.viewport()->width(), 200);
        };
        showing(wanted[0].whole + wanted[1].whole + wanted[2].lean + wanted[3].lean);
        sw::ColumnWidths::fit(&table);
        QCOMPARE(table.columnWidth(1), wanted[1].whole);
        QCOMPARE(table.columnWidth(2), wanted[2].lean);

        // Too narrow: the name gives up room, the duration's cells stay whole and in view.
        showing(wanted[0].whole + wanted[2].lean + wanted[3].lean + 150);
        sw::ColumnWidths::fit(&table);
        QCOMPARE(table.columnWidth(2), wanted[2].lean);
        QVERIFY(table.columnWidth(1) < wanted[1].whole);
        QVERIFY(table.columnViewportPosition(3) + table.columnWidth(3) <= table.viewport()->width());
    }
};

SW_TEST(TestColumnWidths)
#include "tst_columnwidths.moc"
