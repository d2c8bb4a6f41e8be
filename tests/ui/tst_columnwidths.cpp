// Column widths from what a table's model holds: the longest texts of all
// its rows, and the share of a viewport too narrow for all of them, where
// the widest columns give up room first.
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
        QTest::addColumn<QList<int>>("wanted");
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("all fit: as wanted") << QList<int>{30, 200, 50} << 400 << QList<int>{30, 200, 50};
        QTest::newRow("the widest gives up room")
            << QList<int>{30, 300, 50} << 280 << QList<int>{30, 200, 50};
        QTest::newRow("two wide ones share the cut, the short ones whole")
            << QList<int>{30, 300, 250, 50} << 480 << QList<int>{30, 200, 200, 50};
        QTest::newRow("a step's odd pixel to the first cut")
            << QList<int>{20, 101, 101} << 221 << QList<int>{20, 101, 100};
        QTest::newRow("no column cut below the floor: the table scrolls")
            << QList<int>{30, 300, 250} << 100 << QList<int>{30, 60, 60};
        QTest::newRow("nothing") << QList<int>{} << 100 << QList<int>{};
    }
    void fitted()
    {
        QFETCH(QList<int>, wanted);
        QFETCH(int, available);
        QFETCH(QList<int>, widths);
        QCOMPARE(sw::ColumnWidths::fitted(wanted, available, 60), widths);
    }

    // The widest text far down a long list counts as much as the rows in view; titles count too.
    void wantedFromTheLongestTexts()
    {
        QStandardItemModel model(600, 3);
        model.setHorizontalHeaderLabels({"#", "Name", "Duration"});
        for (int row = 0; row < model.rowCount(); ++row) {
            model.setItem(row, 0, new QStandardItem(QString::number(row + 1)));
            model.setItem(row, 1, new QStandardItem(QStringLiteral("Song")));
            model.setItem(row, 2, new QStandardItem(QStringLiteral("3:20")));
        }
        const QString longest = QStringLiteral("Björk Guðmundsdóttir – Rue de l'Église 12");
        model.item(555, 1)->setText(longest);
        QTableView table;
        table.setModel(&model);
        table.resize(900, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QList<int> wanted = sw::ColumnWidths::wanted(&table);
        QCOMPARE(wanted.size(), 3);
        const QFontMetrics metrics = table.fontMetrics();
        QVERIFY(wanted[1] > metrics.horizontalAdvance(longest));
        QVERIFY(wanted[2] >= table.horizontalHeader()->sectionSizeHint(2));
        QVERIFY(wanted[2] > metrics.horizontalAdvance(QStringLiteral("Duration")));

        // Room enough: every column shows its widest text whole, without a scroll bar.
        sw::ColumnWidths::fit(&table);
        for (int column = 0; column < 3; ++column)
            QCOMPARE(table.columnWidth(column), wanted[column]);
        QVERIFY(!table.horizontalScrollBar()->isVisible());

        // Too narrow: the name gives up room, the duration stays whole and in view.
        table.resize(wanted[0] + wanted[2] + 150 + table.verticalHeader()->width() + 40, 200);
        sw::ColumnWidths::fit(&table);
        QCOMPARE(table.columnWidth(2), wanted[2]);
        QVERIFY(table.columnWidth(1) < wanted[1]);
        QVERIFY(table.columnViewportPosition(2) + table.columnWidth(2) <= table.viewport()->width());
    }
};

SW_TEST(TestColumnWidths)
#include "tst_columnwidths.moc"
