// The format editor's tokens: data-format strings to tokens and back, and
// deleting and selecting that treat a token as one unit. Over "#SA - #SN" the
// text reads "Artist - Title": Artist 0-6, " - " 6-9, Title 9-14.
#include "FieldText.h"
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "import/ImportFormatTokens.h"
#include "import/ImportRecordFormatter.h"

#include <QColor>

using sw::TextRange;
using sw::test::describeFields;
namespace Tokens = ImportFormatTokens;

// The macro has to stand outside any namespace and before the first use of the type as a test
// column, since the columns carry their values as QVariant.
Q_DECLARE_METATYPE(sw::TextRange)

class TestImportFormatTokens : public QObject
{
    Q_OBJECT
    const sw::AttributedString artistTitle = Tokens::tokensFromFormatString("#SA - #SN");

private slots:
    // Runs before every row. The codes #00 and #01 exist only while these two custom fields are
    // set, and cleanup drops them again so that they do not reach other tests.
    void init() { sw::test::useCustomFields({"Code", "Price"}); }
    void cleanup() { sw::test::dropCustomFields(); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("saved");

        QTest::newRow("artist and title") << "#SA - #SN"
                                          << "[Artist:13] - [Title:12]" << false << "#SA - #SN";
        // The group code becomes no token, so the tokens alone cannot give it back. It has to be
        // passed separately when the string is built again.
        QTest::newRow("grouped: the group code shows in the switch only")
            << "#GP#SA - #SL"
            << "[Artist:13] - [Album:14]" << true << "#GP#SA - #SL";
        QTest::newRow("numbered tracks")
            << "#NO.\t#SN\t(#SD)"
            << "[Number:22].\t[Title:12]\t([Duration:18])" << false << "#NO.\t#SN\t(#SD)";
        // Two equal tokens side by side must not run together into one, or the saved string would
        // be a single "#SN".
        QTest::newRow("equal tokens stay two") << "#SN#SN"
                                               << "[Title:12][Title:12]" << false << "#SN#SN";
        QTest::newRow("lower case") << "#sn"
                                    << "[Title:12]" << false << "#SN";
        QTest::newRow("custom fields") << "#01: #00"
                                       << "[Price:27]: [Code:26]" << false << "#01: #00";
        // The code is lost for good: the saved string is "ab", not the one that was read.
        QTest::newRow("a code naming no tag vanishes") << "a#ZZb"
                                                       << "ab" << false << "ab";
        // A "#" with fewer than two characters after it goes, with what follows.
        QTest::newRow("a short '#' is dropped") << "Track #5"
                                                << "Track " << false << "Track ";
        QTest::newRow("a '#' at the end is dropped") << "Disc #"
                                                     << "Disc " << false << "Disc ";
        QTest::newRow("after a token") << "#SN #"
                                       << "[Title:12] " << false << "#SN ";
        QTest::newRow("plain text") << "no codes"
                                    << "no codes" << false << "no codes";
    }
    void roundTrip()
    {
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QFETCH(bool, group);
        QFETCH(QString, saved);
        const sw::AttributedString tokens = Tokens::tokensFromFormatString(format);
        // The tokens are compared in a written form, with each field in square brackets and
        // literal text as it stands, so tabs and spaces between tokens count too.
        QCOMPARE(describeFields(tokens), shown);
        QCOMPARE(Tokens::isGrouping(format), group);
        QCOMPARE(Tokens::formatStringFromTokens(tokens, group), saved);
    }

    void aNullCharacterAloneInItsRunIsSkipped()
    {
        sw::AttributedString text = Tokens::tokensFromFormatString("#SN");
        sw::TextAttributes marker;
        // The colour gives the null character attributes of its own, so that it stays a run by
        // itself and does not join the text beside it.
        marker.setForegroundColor(Qt::red);
        text.append(sw::AttributedString(QString(QChar(0)), marker));
        text.append(sw::AttributedString("!"));
        // This null character shares its run with the question mark and therefore stays in the
        // result; only the red one is left out.
        text.append(sw::AttributedString(QString(QChar(0)) + "?"));
        QCOMPARE(Tokens::formatStringFromTokens(text, false), QString("#SN!") + QChar(0) + "?");
    }

    void deletion_data()
    {
        QTest::addColumn<bool>("backward");
        QTest::addColumn<TextRange>("selection");
        QTest::addColumn<TextRange>("deleted");

        // Ranges are given as start and length. The caret at 6 touches the end of Artist, so the
        // range becomes 0 to 6 and not the single letter before the caret.
        QTest::newRow("backspace after a token takes it whole") << true << TextRange(6, 0) << TextRange(0, 6);
        QTest::newRow("backspace in literal text") << true << TextRange(8, 0) << TextRange(7, 1);
        QTest::newRow("backspace at the end takes the last token")
            << true << TextRange(14, 0) << TextRange(9, 5);
        QTest::newRow("backspace at the start") << true << TextRange(0, 0) << TextRange(0, 0);
        // A selection is deleted as it is, even where it starts inside a token: 2 to 7 is not
        // widened to 0 to 7.
        QTest::newRow("backspace with a selection") << true << TextRange(2, 5) << TextRange(2, 5);
        QTest::newRow("delete before a token takes it whole") << false << TextRange(9, 0) << TextRange(9, 5);
        QTest::newRow("delete in literal text") << false << TextRange(6, 0) << TextRange(6, 1);
        // From 3 only the part of Artist after the caret goes, 3 to 6. The other direction is not
        // applied.
        QTest::newRow("delete inside a token takes its rest") << false << TextRange(3, 0) << TextRange(3, 3);
        QTest::newRow("delete at the end") << false << TextRange(14, 0) << TextRange(14, 0);
        QTest::newRow("delete with a selection") << false << TextRange(1, 2) << TextRange(1, 2);
    }
    void deletion()
    {
        QFETCH(bool, backward);
        QFETCH(TextRange, selection);
        QFETCH(TextRange, deleted);
        const TextRange range = backward ? Tokens::deleteBackwardRange(artistTitle, selection)
                                         : Tokens::deleteForwardRange(artistTitle, selection);
        QCOMPARE(range, deleted);
    }

    void deletingATokenLeavesTheOthers()
    {
        // A copy is changed here, since artistTitle is shared by the slots and has to keep its
        // text.
        sw::AttributedString text = artistTitle;
        text.deleteCharacters(Tokens::deleteBackwardRange(text, TextRange(6, 0)));
        QCOMPARE(describeFields(text), QString(" - [Title:12]"));
        QCOMPARE(Tokens::formatStringFromTokens(text, false), QString(" - #SN"));
    }

    void selection_data()
    {
        QTest::addColumn<TextRange>("selection");
        QTest::addColumn<TextRange>("adjusted");

        QTest::newRow("a caret in a token selects it") << TextRange(3, 0) << TextRange(0, 6);
        QTest::newRow("a caret before a token stays") << TextRange(9, 0) << TextRange(9, 0);
        QTest::newRow("a caret after a token stays") << TextRange(6, 0) << TextRange(6, 0);
        // The selection ends at 9, where Title begins, so it grows to the end of that token: 7 to
        // 14, a length of 7.
        QTest::newRow("a selection ending before a token takes it in") << TextRange(7, 2) << TextRange(7, 7);
        // Both ends lie inside tokens: the start moves from 2 back to 0, and the end from 11 on to
        // 14.
        QTest::newRow("a selection from token to token") << TextRange(2, 9) << TextRange(0, 14);
        // The end is already at 14, the end of the text, so just the start moves, from 11 back to
        // 9.
        QTest::newRow("reaching the end: only the start moves") << TextRange(11, 3) << TextRange(9, 5);
        QTest::newRow("a caret at the end") << TextRange(14, 0) << TextRange(14, 0);
        QTest::newRow("literal text only") << TextRange(6, 2) << TextRange(6, 2);
    }
    void selection()
    {
        QFETCH(TextRange, selection);
        QFETCH(TextRange, adjusted);
        // Carets follow the same rule as selections, with one difference seen above: a caret at
        // the edge of a token stays, while a selection ending there takes the token in.
        QCOMPARE(Tokens::adjustedSelection(artistTitle, selection), adjusted);
    }
};

SW_TEST(TestImportFormatTokens)
#include "tst_importformattokens.moc"
