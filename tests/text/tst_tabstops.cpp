// Tab stops that line up the columns of poured records, and the way back to
// the default stops. 12-point DejaVu Sans: every cell here but the wide one
// is narrower than the first default stop (28), so its tab runs to 28; the
// wide one ("abcdefghij") runs to the third stop, 84.
#include "TestSupport.h"
#include "TextKitTesting.h"

#include "text/TabStops.h"

#include "platform/text/AttributeName.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"

using sw::AttributedString;
using sw::ParagraphStyle;

namespace {

sw::TextAttributes tabLook()
{
    sw::TextAttributes attributes;
    attributes.setFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
    return attributes;
}

QList<double> stopsOf(const ParagraphStyle& style)
{
    QList<double> stops;
    for (const sw::TextTab& tab : style.tabStops())
        stops << tab.location();
    return stops;
}

// The given stops, then the default stops past the last of them.
QList<double> withDefaultsAfter(QList<double> stops)
{
    for (const sw::TextTab& tab : ParagraphStyle::defaultTabStops()) {
        if (tab.location() > stops.last())
            stops << tab.location();
    }
    return stops;
}

// Every paragraph's style (each run of the attribute).
QList<ParagraphStyle> stylesOf(const AttributedString& text)
{
    QList<ParagraphStyle> styles;
    for (const auto& run : text.attributeRuns(sw::AttributeName::ParagraphStyle, {0, text.length()}))
        styles << run.value.value<ParagraphStyle>();
    return styles;
}

} // namespace

class TestTabStops : public QObject
{
    Q_OBJECT
private slots:
    void columnsLineUp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<double>>("stops");
        QTest::newRow("the wider first column")
            << QStringLiteral("a\tbb\ncccc\td") << withDefaultsAfter({29});
        QTest::newRow("a final line feed, as poured records end")
            << QStringLiteral("a\tbb\ncccc\td\n") << withDefaultsAfter({29});
        QTest::newRow("a short last line: as many stops as the longest line")
            << QStringLiteral("a\tbb\tc\ncccc\td") << withDefaultsAfter({29, 58});
        QTest::newRow("a wide cell pushes its column")
            << QStringLiteral("abcdefghij\tx\na\tb\tc") << withDefaultsAfter({85, 114});
        QTest::newRow("a line without tabs among them")
            << QStringLiteral("title\na\tb\n\nc\td") << withDefaultsAfter({29});
    }
    void columnsLineUp()
    {
        QFETCH(QString, text);
        QFETCH(QList<double>, stops);
        AttributedString s(text, tabLook());
        adjustTabstopsForString(s);
        const QList<ParagraphStyle> styles = stylesOf(s);
        QCOMPARE(styles.size(), 1); // one style over the whole text
        QCOMPARE(stopsOf(styles.first()), stops);
        QCOMPARE(styles.first().tabStops().first().type(), sw::TextTab::Left);
    }

    // A text whose own style holds stops: the cells are measured under the
    // default stops (a short cell tabs to 28 whatever the held stops), then the
    // held stops give way where the columns need theirs; those past the last
    // column stay, right stops included. The style's other settings stay.
    void heldStopsMergeAfterMeasuring_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("held"); // "L100": a left stop at 100, "R": right
        QTest::addColumn<double>("lineSpacing");
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("one column, held 100 and 200")
            << QStringLiteral("a\tb\ncccc\td") << QStringList{"L100", "L200"} << 0.0
            << QStringList{"L29", "L100", "L200"};
        QTest::newRow("one column, held 100 and 200, with line spacing")
            << QStringLiteral("a\tb\ncccc\td") << QStringList{"L100", "L200"} << 4.0
            << QStringList{"L29", "L100", "L200"};
        QTest::newRow("two columns, a held stop between them goes")
            << QStringLiteral("a\tbb\tc\ncccc\td") << QStringList{"L10", "L40", "R100"} << 0.0
            << QStringList{"L29", "L58", "R100"};
        QTest::newRow("held stops all before the columns")
            << QStringLiteral("a\tb\tc") << QStringList{"L5", "L10"} << 2.0 << QStringList{"L29", "L58"};
        QTest::newRow("several columns, a wide cell, a held stop past them")
            << QStringLiteral("abcdefghij\tx\na\tb\tc") << QStringList{"L200", "R300"} << 0.0
            << QStringList{"L85", "L114", "L200", "R300"};
    }
    void heldStopsMergeAfterMeasuring()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, held);
        QFETCH(double, lineSpacing);
        QFETCH(QStringList, stops);
        ParagraphStyle own;
        QList<sw::TextTab> ownStops;
        for (const QString& stop : held)
            ownStops << sw::TextTab(stop.startsWith(u'R') ? sw::TextTab::Right : sw::TextTab::Left,
                                    stop.mid(1).toDouble());
        own.setTabStops(ownStops);
        own.setLineSpacing(lineSpacing);
        own.setAlignment(ParagraphStyle::AlignCenter);
        AttributedString s(text, tabLook());
        s.addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(own), {0, s.length()});

        adjustTabstopsForString(s);
        const QList<ParagraphStyle> styles = stylesOf(s);
        QCOMPARE(styles.size(), 1);
        QStringList got;
        for (const sw::TextTab& tab : styles.first().tabStops())
            got << (tab.type() == sw::TextTab::Right ? u'R' : u'L') + QString::number(tab.location());
        QCOMPARE(got, stops);
        QCOMPARE(styles.first().lineSpacing(), lineSpacing);
        QCOMPARE(styles.first().alignment(), ParagraphStyle::AlignCenter);
    }

    // The first paragraph's style, with the new stops, goes to every paragraph.
    void firstParagraphStyleSpreads()
    {
        AttributedString s(QStringLiteral("a\tb\nc\td"), tabLook());
        ParagraphStyle first;
        first.setAlignment(ParagraphStyle::AlignCenter);
        first.setLineSpacing(3);
        ParagraphStyle second;
        second.setAlignment(ParagraphStyle::AlignRight);
        s.addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(first), {0, 4});
        s.addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(second), {4, 3});

        adjustTabstopsForString(s);
        const QList<ParagraphStyle> styles = stylesOf(s);
        QCOMPARE(styles.size(), 1);
        QCOMPARE(styles.first().alignment(), ParagraphStyle::AlignCenter);
        QCOMPARE(styles.first().lineSpacing(), 3.0);
        QCOMPARE(stopsOf(styles.first()), withDefaultsAfter({29}));

        // And back: the default stops, the other settings kept.
        defaultTabstopsForString(s);
        const QList<ParagraphStyle> back = stylesOf(s);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().tabStops(), ParagraphStyle::defaultTabStops());
        QCOMPARE(stopsOf(back.first()).first(), 28.0);
        QCOMPARE(stopsOf(back.first()).last(), 336.0);
        QCOMPARE(back.first().alignment(), ParagraphStyle::AlignCenter);
        QCOMPARE(back.first().lineSpacing(), 3.0);
    }

    void textWithoutTabsIsLeftAlone()
    {
        AttributedString s(QStringLiteral("one\ntwo"), tabLook());
        ParagraphStyle centred;
        centred.setAlignment(ParagraphStyle::AlignCenter);
        s.addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(centred), {4, 3});
        const AttributedString before = s;
        adjustTabstopsForString(s);
        QCOMPARE(s, before);
        AttributedString empty;
        adjustTabstopsForString(empty);
        QCOMPARE(empty.length(), 0);
    }

    void defaultStopsOnTextWithoutStyle()
    {
        AttributedString s(QStringLiteral("a\tb"), tabLook());
        defaultTabstopsForString(s);
        QCOMPARE(stylesOf(s), QList<ParagraphStyle>{ParagraphStyle::defaultStyle()});
    }
};

SW_TEST(TestTabStops)
#include "tst_tabstops.moc"
