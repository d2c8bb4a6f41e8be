// Attributed strings: runs, attribute queries, the attributes of inserted text,
// paragraphs over every kind of line end, and a long random edit session checked
// against a character-by-character model.
#include "TestSupport.h"
#include "TextKitTesting.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"

#include <QRandomGenerator>
#include <vector>

using sw::AttributedString;
using sw::TextAttributes;
using sw::TextRange;

namespace {

// Two independent keys, so that tests can lay one attribute across the run boundaries of the
// other.
const QString K = QStringLiteral("k");
const QString J = QStringLiteral("j");

TextAttributes attrs(int k)
{
    return TextAttributes{{K, k}};
}

// "aaBBBcc": runs k=1 (0,2), k=2 (2,3), k=3 (5,2).
AttributedString threeRuns()
{
    AttributedString s(QStringLiteral("aa"), attrs(1));
    s.append(AttributedString(QStringLiteral("BBB"), attrs(2)));
    s.append(AttributedString(QStringLiteral("cc"), attrs(3)));
    return s;
}

// The k value of every character, -1 where it has none.
QList<int> kPerCharacter(const AttributedString& s)
{
    // The values used with this helper are positive, so -1 cannot be mistaken for a real one.
    QList<int> values;
    for (int i = 0; i < s.length(); ++i)
        values.append(s.attributesAt(i).value(K).isValid() ? s.attributesAt(i).value(K).toInt() : -1);
    return values;
}

// A value with no content of its own: two instances differ only in being separate objects.
class Identity : public sw::IdentityValue
{
public:
    QString className() const override { return QStringLiteral("Identity"); }
};

} // namespace

// Most tests start from the seven characters of threeRuns() and compare ranges worked out by hand.
// The random sessions at the end cover combinations that the small cases do not, by repeating each
// edit on a plain per-character model.
class TestAttributedString : public QObject
{
    Q_OBJECT
private slots:
    void runsAndEffectiveRanges()
    {
        const AttributedString s = threeRuns();
        QCOMPARE(s.runCount(), 3);
        TextRange range;
        QCOMPARE(s.attributesAt(3, &range), attrs(2));
        QCOMPARE(range, TextRange(2, 3));
        // The third argument limits the reported range: the run covers 2 to 5, the limit 3 to 13,
        // and their overlap is (3,2).
        s.attributesAt(3, &range, TextRange(3, 10));
        QCOMPARE(range, TextRange(3, 2));
        // Outside the text: nothing.
        QVERIFY(s.attributesAt(7, &range).isEmpty());
        QCOMPARE(range, TextRange(7, 0));
        // A negative index also overwrites the range, giving an empty one at 0, so no result of an
        // earlier query is left in it.
        QVERIFY(s.attributesAt(-1, &range).isEmpty());
        QCOMPARE(range, TextRange(0, 0));
        QVERIFY(AttributedString().attributesAt(0, &range).isEmpty());
        QCOMPARE(range, TextRange(0, 0));
    }

    void oneAttributeSpansRuns()
    {
        AttributedString s = threeRuns();
        // This cuts the k=1 run after its first character and the k=3 run after character 5, so
        // j=5 now lies over three different attribute sets.
        s.addAttribute(J, 5, TextRange(1, 5));
        // j=5 over (1,5) crosses three k runs.
        TextRange range;
        QCOMPARE(s.attributeAt(J, 3, &range).toInt(), 5);
        QCOMPARE(range, TextRange(1, 5));
        QCOMPARE(s.attributeAt(J, 3, &range, TextRange(2, 2)).toInt(), 5);
        QCOMPARE(range, TextRange(2, 2));
        // Absent values make runs too.
        QVERIFY(!s.attributeAt(J, 6, &range).isValid());
        QCOMPARE(range, TextRange(6, 1));

        // The three runs are (0,1) without j, (1,5) with j=5 and (6,1) without j. Changes of k in
        // between do not split them.
        const auto runs = s.attributeRuns(J, TextRange(0, 7));
        QCOMPARE(runs.size(), 3);
        QCOMPARE(runs[1].range, TextRange(1, 5));
        QCOMPARE(runs[1].value.toInt(), 5);
    }

    void plainTextTakesNeighbouringAttributes_data()
    {
        QTest::addColumn<TextRange>("range");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected");
        // The range (3,3) covers two B and the first c. Character 3 has k=2, so both new
        // characters get 2 and one c is left.
        QTest::newRow("replacing takes the first replaced")
            << TextRange(3, 3) << "xy" << QList<int>{1, 1, 2, 2, 2, 3};
        QTest::newRow("replacing from a run start")
            << TextRange(2, 1) << "x" << QList<int>{1, 1, 2, 2, 2, 3, 3};
        // Index 2 lies between the k=1 and k=2 runs; the character before it decides, giving 1.
        QTest::newRow("insertion takes the previous")
            << TextRange(2, 0) << "x" << QList<int>{1, 1, 1, 2, 2, 2, 3, 3};
        QTest::newRow("insertion at 0 takes the next")
            << TextRange(0, 0) << "x" << QList<int>{1, 1, 1, 2, 2, 2, 3, 3};
        QTest::newRow("appending takes the last")
            << TextRange(7, 0) << "x" << QList<int>{1, 1, 2, 2, 2, 3, 3, 3};
        QTest::newRow("replacing everything") << TextRange(0, 7) << "xy" << QList<int>{1, 1};
        QTest::newRow("deleting") << TextRange(1, 5) << "" << QList<int>{1, 3};
        // Only one character remains from index 6, so (6,9) acts as (6,1) and the last c becomes
        // two characters with k=3.
        QTest::newRow("range beyond the end is clamped")
            << TextRange(6, 9) << "xy" << QList<int>{1, 1, 2, 2, 2, 3, 3, 3};
    }
    void plainTextTakesNeighbouringAttributes()
    {
        QFETCH(TextRange, range);
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);
        AttributedString s = threeRuns();
        s.replaceCharacters(range, text);
        QCOMPARE(kPerCharacter(s), expected);
    }

    void insertionIntoEmptyTextHasNoAttributes()
    {
        AttributedString s;
        // With no neighbour to copy from, the new text still forms one run, whose attribute set is
        // empty.
        s.append(QStringLiteral("abc"));
        QCOMPARE(s.runCount(), 1);
        QVERIFY(s.attributesAt(0).isEmpty());
    }

    void attributedTextKeepsItsAttributesAndJoinsEqualRuns()
    {
        AttributedString s = threeRuns();
        // The new text has the same attributes as the run before it, so the two become one run of
        // four characters and the count stays at 3.
        s.insert(2, AttributedString(QStringLiteral("xx"), attrs(1)));
        QCOMPARE(s.string(), QStringLiteral("aaxxBBBcc"));
        QCOMPARE(s.runCount(), 3);
        TextRange range;
        s.attributesAt(0, &range);
        QCOMPARE(range, TextRange(0, 4));

        // Replacing a string's own range by itself.
        s.replaceCharacters(TextRange(0, 2), s);
        QCOMPARE(s.string(), QStringLiteral("aaxxBBBccxxBBBcc"));
        QCOMPARE(kPerCharacter(s).mid(0, 5), (QList<int>{1, 1, 1, 1, 2}));
    }

    void settingAttributesSplitsAndJoinsRuns()
    {
        AttributedString s = threeRuns();
        // Character 1 leaves the first run and joins the k=2 run behind it, so the boundary moves
        // but the count does not change.
        s.setAttributes(attrs(2), TextRange(1, 1));
        QCOMPARE(s.runCount(), 3); // (0,1) k1, (1,4) k2, (5,2) k3
        TextRange range;
        s.attributesAt(1, &range);
        QCOMPARE(range, TextRange(1, 4));

        // The run (1,4) splits into (1,1), (2,2) and (4,1), which makes five runs. Taking j away
        // makes the three pieces equal again, and they must rejoin.
        s.addAttribute(J, 1, TextRange(2, 2));
        QCOMPARE(s.runCount(), 5);
        s.removeAttribute(J, TextRange(0, 7));
        QCOMPARE(s.runCount(), 3);

        // k is overwritten and j added on all characters, so the former differences vanish and one
        // run is left.
        s.addAttributes(TextAttributes{{K, 9}, {J, 1}}, TextRange(0, 7));
        QCOMPARE(s.runCount(), 1);
        QCOMPARE(s.attributesAt(6), (TextAttributes{{K, 9}, {J, 1}}));
    }

    void identityValuesKeepRunsApart()
    {
        // Both objects look alike from outside; the runs must stay apart because values of this
        // kind are compared by object. Storing the first object on both characters then joins
        // them.
        auto first = std::make_shared<Identity>();
        auto second = std::make_shared<Identity>();
        AttributedString s(QStringLiteral("ab"));
        s.addAttribute(K, sw::identityVariant(first), TextRange(0, 1));
        s.addAttribute(K, sw::identityVariant(second), TextRange(1, 1));
        QCOMPARE(s.runCount(), 2);
        s.addAttribute(K, sw::identityVariant(first), TextRange(1, 1));
        QCOMPARE(s.runCount(), 1);
        // Copies share the value itself.
        const AttributedString copy = s;
        QCOMPARE(copy.attributesAt(1).identityValue(K), sw::IdentityValuePtr(first));
        QVERIFY(copy == s);
    }

    void substringCopiesRuns()
    {
        const AttributedString s = threeRuns();
        const AttributedString sub = s.substring(TextRange(1, 5));
        QCOMPARE(sub.string(), QStringLiteral("aBBBc"));
        QCOMPARE(kPerCharacter(sub), (QList<int>{1, 2, 2, 2, 3}));
        // A range reaching past the end is cut to the text, and one starting past the end gives an
        // empty string.
        QCOMPARE(s.substring(TextRange(5, 10)).string(), QStringLiteral("cc"));
        QVERIFY(s.substring(TextRange(9, 2)).isEmpty());
    }

    void paragraphs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextRange>("range");
        QTest::addColumn<QList<TextRange>>("expected");
        // a\n b\r\n c\r d<LS> e<PS> f<NEL> g
        const QString mixed = QStringLiteral("a\nb\r\nc\rd\u2028e\u2029f\u0085g");
        QTest::newRow("every line end")
            << mixed << TextRange(0, int(mixed.size()))
            << QList<TextRange>{{0, 2}, {2, 3}, {5, 2}, {7, 2}, {9, 2}, {11, 2}, {13, 1}};
        // Index 4 is in the middle of the pair; the caret must still find the whole paragraph from
        // 2 to 5 and not a new one starting at the \\n.
        QTest::newRow("caret on the \\n of \\r\\n") << mixed << TextRange(4, 0) << QList<TextRange>{{2, 3}};
        // The range covers characters 1 and 2 and stops at the \\r at 3. The second paragraph is
        // still reported whole, with both characters of its line end.
        QTest::newRow("range ending on the \\r of \\r\\n")
            << mixed << TextRange(1, 2) << QList<TextRange>{{0, 2}, {2, 3}};
        QTest::newRow("caret at a paragraph start") << mixed << TextRange(5, 0) << QList<TextRange>{{5, 2}};
        // The first \\r is a line end by itself, and only the second pairs with the \\n. The
        // middle paragraph (2,2) therefore has no contents.
        QTest::newRow("\\r then \\r\\n")
            << QStringLiteral("a\r\r\nb") << TextRange(0, 5) << QList<TextRange>{{0, 2}, {2, 2}, {4, 1}};
        // The position after a final line end belongs to a new, empty paragraph, not to the one
        // before it.
        QTest::newRow("caret after a final line end")
            << QStringLiteral("ab\n") << TextRange(3, 0) << QList<TextRange>{{3, 0}};
        QTest::newRow("empty text") << QString() << TextRange(0, 0) << QList<TextRange>{{0, 0}};
    }
    void paragraphs()
    {
        QFETCH(QString, text);
        QFETCH(TextRange, range);
        QFETCH(QList<TextRange>, expected);
        const AttributedString s(text);
        QCOMPARE(s.paragraphRanges(range), expected);
        // The single range must run from the start of the first paragraph to the end of the last
        // one.
        QCOMPARE(s.paragraphRange(range),
                 TextRange::fromTo(expected.first().location, expected.last().end()));
    }

    void paragraphContentsEndBeforeTheSeparator()
    {
        const AttributedString s(QStringLiteral("ab\r\ncd"));
        // Index 3 is the \\n inside the separator. It still belongs to the first paragraph, whose
        // contents stop at 2, before the \\r.
        const auto bounds = s.paragraphBounds(3);
        QCOMPARE(bounds.start, 0);
        QCOMPARE(bounds.contentsEnd, 2);
        QCOMPARE(bounds.end, 4);
        // The last paragraph has no separator, so its contents end at the end of the text, 6.
        QCOMPARE(s.paragraphBounds(5).contentsEnd, 6);
    }

    void paragraphUsesItsFirstCharactersStyle()
    {
        sw::ParagraphStyle centred;
        centred.setAlignment(sw::ParagraphStyle::AlignCenter);
        sw::ParagraphStyle right;
        right.setAlignment(sw::ParagraphStyle::AlignRight);

        AttributedString s(QStringLiteral("one\ntwo\nthree"));
        const QVariant centredValue = QVariant::fromValue(centred);
        // Only the first character is centred; the two after it are right-aligned and the line end
        // has no style. The first character's style must win over the whole paragraph (0,4), line
        // end included.
        s.addAttribute(sw::AttributeName::ParagraphStyle, centredValue, TextRange(0, 1));
        s.addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(right), TextRange(1, 2));
        s.addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(right), TextRange(5, 2));
        s.fixParagraphStyles(TextRange(0, s.length()));
        TextRange range;
        QCOMPARE(s.attributeAt(sw::AttributeName::ParagraphStyle, 0, &range), centredValue);
        QCOMPARE(range, TextRange(0, 4));
        // The second paragraph starts without a style: it gets none.
        QVERIFY(!s.attributeAt(sw::AttributeName::ParagraphStyle, 5, &range).isValid());
        // The second paragraph covers 4 to 8 and the third 8 to 13. Neither has a style after the
        // fix, so the absent value forms one range of nine characters.
        QCOMPARE(range, TextRange(4, 9));
    }

    // Sessions of random edits, checked after each edit against a model that
    // keeps one attribute set per character: from an empty text, and on a long
    // text of thousands of runs (many blocks of the run storage).
    void randomEditsMatchACharacterModel_data()
    {
        QTest::addColumn<int>("initialLength");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("longestEdit");
        QTest::newRow("from empty") << 0 << 3000 << 3;
        QTest::newRow("many runs") << 6000 << 1500 << 700;
    }
    void randomEditsMatchACharacterModel()
    {
        QFETCH(int, initialLength);
        QFETCH(int, steps);
        QFETCH(int, longestEdit);
        // The fixed seed makes a failure repeatable. An extra draw anywhere changes all later
        // steps of the session.
        QRandomGenerator random(20240607);
        auto randomAttributes = [&random] {
            // k is absent or one of three values, j absent or one of two, so there are only 12
            // possible sets. Equal neighbours come up often, which exercises the joining of runs.
            TextAttributes a;
            if (random.bounded(4))
                a.set(K, int(random.bounded(3)));
            if (random.bounded(2))
                a.set(J, int(random.bounded(2)));
            return a;
        };
        auto randomRange = [&random](int length, int longest) {
            // bounded() excludes its limit, hence the + 1: the start may be the end of the text
            // and the length may be 0. With length 10, longest 3 and start 9, the range has 0 or 1
            // characters.
            const int start = int(random.bounded(length + 1));
            return TextRange(start, int(random.bounded(std::min(length - start, longest) + 1)));
        };

        AttributedString s;
        QString modelText;
        std::vector<TextAttributes> model;
        while (s.length() < initialLength) {
            const TextAttributes a = randomAttributes();
            const int count = 1 + int(random.bounded(3));
            s.append(AttributedString(QString(count, QLatin1Char('i')), a));
            modelText.append(QString(count, QLatin1Char('i')));
            model.insert(model.end(), size_t(count), a);
        }
        // Without this many runs the long session would not test edits across blocks. The session
        // from an empty text is exempt.
        QVERIFY(s.runCount() > 3 * sw::RunArray::MaxBlockRuns || initialLength == 0);

        int maxLength = 0;
        for (int step = 0; step < steps; ++step) {
            const int n = int(modelText.size());
            const int op = int(random.bounded(5));
            // Edits are mostly short, so that an empty text grows and a long one
            // keeps many runs; now and then one spans many runs.
            const bool longEdit = random.bounded(40) == 0;
            // Replacing edits remove at most 3 characters unless they are long ones, while
            // attributed text adds 3 on average, so the text tends to grow. Attribute changes may
            // cover up to 12.
            const TextRange r = randomRange(n, longEdit ? longestEdit : (op < 2 ? 3 : 12));
            switch (op) {
            case 0: { // plain text
                const QString text = QString(int(random.bounded(4)), QLatin1Char('p'));
                TextAttributes a;
                if (!text.isEmpty() && n > 0)
                    a = model[size_t(r.length > 0 ? r.location : std::max(r.location - 1, 0))];
                s.replaceCharacters(r, text);
                modelText.replace(r.location, r.length, text);
                model.erase(model.begin() + r.location, model.begin() + r.end());
                model.insert(model.begin() + r.location, size_t(text.size()), a);
                break;
            }
            case 1: { // attributed text of up to three runs
                AttributedString piece;
                // Zero pieces are possible, which makes this a plain deletion through the
                // attributed overload.
                for (int i = int(random.bounded(4)); i > 0; --i) {
                    const TextAttributes a = randomAttributes();
                    const int count = 1 + int(random.bounded(3));
                    piece.append(AttributedString(QString(count, QLatin1Char('q')), a));
                    // The piece already contains the new characters, so subtracting count gives
                    // their offset. For r = (4,2) and pieces of 3 and 1 characters, the inserts go
                    // to 4 and 7.
                    model.insert(model.begin() + r.location + (piece.length() - count), size_t(count), a);
                }
                // The new entries were put in front of the old ones, so the replaced characters
                // now start behind them: in the same example, 8 to 10 is erased.
                model.erase(model.begin() + r.location + piece.length(),
                            model.begin() + r.location + piece.length() + r.length);
                s.replaceCharacters(r, piece);
                modelText.replace(r.location, r.length, piece.string());
                break;
            }
            case 2: {
                const TextAttributes a = randomAttributes();
                s.setAttributes(a, r);
                // setAttributes replaces the whole set, so a key missing from the new set
                // disappears. The next case changes j and leaves k alone.
                std::fill(model.begin() + r.location, model.begin() + r.end(), a);
                break;
            }
            case 3: {
                const int v = int(random.bounded(3));
                s.addAttribute(J, v, r);
                for (int i = r.location; i < r.end(); ++i)
                    model[size_t(i)].set(J, v);
                break;
            }
            default:
                s.removeAttribute(K, r);
                for (int i = r.location; i < r.end(); ++i)
                    model[size_t(i)].remove(K);
            }

            QCOMPARE(s.string(), modelText);
            maxLength = std::max(maxLength, s.length());
            // The runs are exactly the model's longest runs of equal attributes.
            QList<sw::AttributeRun> expected;
            for (size_t i = 0; i < model.size(); ++i) {
                // Starting a new run only where neighbours differ means that equal runs left
                // unjoined by the string fail the checks below, even if each character is right.
                if (i > 0 && model[i] == model[i - 1])
                    ++expected.last().range.length;
                else
                    expected.append(sw::AttributeRun{TextRange(int(i), 1), model[i]});
            }
            const QList<sw::AttributeRun> runs = s.runs();
            QCOMPARE(runs.size(), expected.size());
            QCOMPARE(s.runCount(), int(expected.size()));
            for (qsizetype i = 0; i < runs.size(); ++i) {
                QCOMPARE(runs[i].range, expected[i].range);
                QCOMPARE(runs[i].attributes, expected[i].attributes);
            }
            // An empty text has no character to query.
            if (!s.isEmpty()) {
                const int at = int(random.bounded(s.length()));
                TextRange found;
                QCOMPARE(s.attributesAt(at, &found), model[size_t(at)]);
                const QVariant k = s.attributeAt(K, at, &found);
                QCOMPARE(k, model[size_t(at)].value(K));
                // Widened from the model, since the reported range must pass over runs that differ
                // only in j. An absent k counts as a value here and spreads the same way.
                int first = at, last = at;
                while (first > 0 && model[size_t(first - 1)].value(K) == k)
                    --first;
                while (last + 1 < int(model.size()) && model[size_t(last + 1)].value(K) == k)
                    ++last;
                QCOMPARE(found, TextRange::fromTo(first, last + 1));
            }
            // Equal contents in other block layouts compare equal.
            if (step % 250 == 0) {
                // Appending run by run builds the storage along another path than the edits did,
                // so equality must depend on contents alone. It is done every 250 steps, starting
                // with the first.
                AttributedString rebuilt;
                for (const sw::AttributeRun& run : expected)
                    rebuilt.append(AttributedString(modelText.mid(run.range.location, run.range.length),
                                                    run.attributes));
                QVERIFY(rebuilt == s);
            }
        }
        // Guards the test itself: a session that kept the text short would pass while checking
        // little.
        QVERIFY(maxLength > 200);
        // The long text must still have many runs after all edits, or its later steps would have
        // tested a simpler case. The message gives the final count.
        QVERIFY2(s.runCount() > 2 * sw::RunArray::MaxBlockRuns || initialLength == 0,
                 qPrintable(QString::number(s.runCount())));
    }
};

SW_TEST(TestAttributedString)
#include "tst_attributedstring.moc"
