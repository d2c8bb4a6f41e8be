// Hyphenation points from the dictionaries, and lines hyphenated by the factor.
#include "LayoutTestSupport.h"
#include "TestSupport.h"
#include "TextKitTesting.h"

#include "platform/text/Hyphenator.h"

#include <QImage>
#include <QLocale>
#include <QPainter>

using namespace layouttest;
using sw::TextRange;

namespace {

// The rightmost inked column of the range drawn at 4 pixels per point.
int inkRight(Flow& f, const TextRange& range)
{
    // At 4 pixels per point the canvas shows 100 x 20 points; ink beyond that is cut off, so the
    // range drawn must lie near the origin.
    QImage image(400, 80, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without the white fill the scan could take leftovers
    // for ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(4, 4);
    f.layout->drawGlyphs(&painter, range, QPointF(0, 0));
    painter.end();
    // Scanning from the right edge makes the first dark pixel found the rightmost one. The limit
    // of 128 passes over the pale fringe of anti-aliased glyphs, and a canvas without ink gives
    // -1.
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128)
                return x;
        }
    }
    return -1;
}

} // namespace

// Tests the dictionaries alone first, then the layout that uses them. The layout tests set a
// factor on a narrow column, read back its line fragments and compare each break with the
// dictionary, and the last one looks for the hyphen in rendered pixels, as the text itself never
// gains one.
class TestHyphenation : public QObject
{
    Q_OBJECT
private slots:
    void dictionaryPoints_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<int>>("points");
        // A point is the number of characters before the break: 3, 5, 8 and 10 split the word as
        // rep, re, sen, ta, tion.
        QTest::newRow("rep-re-sen-ta-tion") << "en_US"
                                            << "representation" << QList<int>{3, 5, 8, 10};
        QTest::newRow("capitals") << "en_US"
                                  << "Representation" << QList<int>{3, 5, 8, 10};
        QTest::newRow("short word") << "en_US"
                                    << "cat" << QList<int>();
        QTest::newRow("non-latin word") << "en_US" << QString::fromUtf8("καλημέρα") << QList<int>();
        // An unknown code still yields a hyphenator, and its points equal those of the en_US row.
        QTest::newRow("unknown language falls back") << "xx_YY"
                                                     << "representation" << QList<int>{3, 5, 8, 10};
        // A dash in the code must work as the underscore does; 2 and 6 give hy, phen, ation.
        QTest::newRow("dashed code") << "en-US"
                                     << "hyphenation" << QList<int>{2, 6};
    }
    void dictionaryPoints()
    {
        QFETCH(QString, language);
        QFETCH(QString, word);
        QFETCH(QList<int>, points);
        auto hyphenator = sw::Hyphenator::forLanguage(language);
        QVERIFY(hyphenator);
        QCOMPARE(hyphenator->hyphenationPoints(word), points);
    }

    void narrowColumnHyphenatedByFactor_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<bool>("hyphenated");
        QTest::newRow("0.9") << 0.9f << true;
        QTest::newRow("0.6") << 0.6f << true;
        QTest::newRow("0 (off)") << 0.0f << false;
        // A factor above zero but this small must act as zero does.
        QTest::newRow("0.04 (below the threshold)") << 0.04f << false;
    }
    void narrowColumnHyphenatedByFactor()
    {
        QFETCH(float, factor);
        QFETCH(bool, hyphenated);
        Flow f = flow(storage(sampleText()), {QSizeF(110, 2000)}, 2);
        f.layout->setHyphenationFactor(factor);
        const QString text = sampleText();
        const QList<sw::LineFragment> lines = f.layout->lineFragments();
        // Counts the hyphenated lines, so that a layout without a single hyphen cannot pass the
        // rows that expect some.
        int broken = 0;
        int previousEnd = 0;
        auto dictionary = sw::Hyphenator::forLanguage(QStringLiteral("en_US"));
        for (const sw::LineFragment& line : lines) {
            QCOMPARE(line.characterRange.location, previousEnd); // nothing lost, nothing inserted
            previousEnd = line.characterRange.end();
            QVERIFY(line.usedRect.width() <= line.rect.width() + 0.01);
            const int end = line.characterRange.end();
            // The line ends inside a word when letters stand on both sides of its end. The size
            // test comes first because the last line ends at text.size(), where at(end) would be
            // out of range.
            const bool insideWord =
                end < text.size() && text.at(end - 1).isLetter() && text.at(end).isLetter();
            QVERIFY2(line.hyphenated == insideWord, qPrintable(f.lines().join(QLatin1Char('|'))));
            if (!line.hyphenated)
                continue;
            ++broken;
            // Only where the line, broken before the word, was filled less
            // than the factor.
            const int space = int(text.lastIndexOf(QLatin1Char(' '), end - 1));
            // The broken word must not be the first on its line: the range measured next runs from
            // the line's start to this space and would otherwise be empty.
            QVERIFY(space > line.characterRange.location);
            const qreal filled =
                f.layout
                    ->boundingRectForCharacterRange(TextRange::fromTo(line.characterRange.location, space),
                                                    f.container())
                    .width();
            QVERIFY2(filled / (line.rect.width() - 4) < factor, qPrintable(QString::number(filled)));
            // Broken at a dictionary point of that word.
            int start = end;
            // Widens from the break to both edges of the word, since the dictionary counts from
            // the word's start. A word starting at 20 and broken at 25 is looked up at point 5.
            while (start > 0 && text.at(start - 1).isLetter())
                --start;
            int stop = end;
            while (stop < text.size() && text.at(stop).isLetter())
                ++stop;
            QVERIFY(dictionary->hyphenationPoints(text.mid(start, stop - start)).contains(end - start));
        }
        // Together with the check at the top of the loop, this proves that the lines cover the
        // text from 0 to its end without gap or overlap.
        QCOMPARE(previousEnd, int(text.size()));
        QCOMPARE(broken > 0, hyphenated);
        // Hyphens belong to the drawing; the stored text must be the same after layout.
        QCOMPARE(f.storage->string(), text);
    }

    void languageDefaultsToTheSystems()
    {
        Flow f = flow(storage(sampleText()), {QSizeF(110, 2000)}, 2);
        QCOMPARE(f.layout->hyphenationLanguage(), QLocale::system().name());
        f.layout->setHyphenationLanguage(QStringLiteral("de-CH"));
        QCOMPARE(f.layout->hyphenationLanguage(), QStringLiteral("de-CH"));
        // An empty language takes the setting back to the system's, not to no language.
        f.layout->setHyphenationLanguage(QString());
        QCOMPARE(f.layout->hyphenationLanguage(), QLocale::system().name());
    }

    void hyphenIsDrawnAtTheBreak()
    {
        // "extraordinary" cannot fit whole beside "An": hyphenated as "An extraor-".
        auto text = storage(QStringLiteral("An extraordinary word"));
        // Both flows set the same text in the same width, so the factor alone explains the
        // difference between their first lines.
        Flow plain = flow(text, {QSizeF(75, 200)});
        Flow hyphenated = flow(text, {QSizeF(75, 200)});
        hyphenated.layout->setHyphenationFactor(1.0f);
        // No factor is set on this flow, so the whole word moves to the next line.
        QCOMPARE(plain.lines().first(), QStringLiteral("An "));
        const sw::LineFragment line = hyphenated.layout->lineFragments().first();
        QVERIFY(line.hyphenated);
        QVERIFY(hyphenated.lines().first().startsWith(QStringLiteral("An extra")));
        // The hyphen: ink beyond that of the same letters set without a break.
        Flow letters = flow(storage(hyphenated.lines().first()), {QSizeF(1000, 200)});
        // The range of 10 covers "An extraor". The margin of 8 pixels is 2 points at this scale,
        // more than anti-aliasing alone would add, so passing needs a drawn hyphen.
        QVERIFY(inkRight(hyphenated, line.characterRange) > inkRight(letters, TextRange(0, 10)) + 8);
    }
};

SW_TEST(TestHyphenation)
#include "tst_hyphenation.moc"
