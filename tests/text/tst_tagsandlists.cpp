// Data-field tags and list markers: marker texts, tags made from keys, identity
// in runs, and the archived forms.
#include "text/CCTextList.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include "TestSupport.h"
#include "platform/text/AttributedString.h"
#include "platform/text/IdentityValueRegistry.h"

#include <QSet>
#include <climits>

using sw::AttributedString;
using sw::TextRange;

// Checks two kinds of value that are attached to text: list types, which turn a line number into a
// marker, and tags, which carry an integer. The marker tests go from fixed rows to a sweep over
// many line numbers. The tag tests follow a tag from its key, through attribute runs where
// identity decides, to the coded form that the registry writes and reads back by type name.
class TestTagsAndLists : public QObject
{
    Q_OBJECT
private slots:
    void markers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("marker");
        QTest::newRow("numbered 0") << 1 << 0 << "\t1.\t";
        QTest::newRow("numbered 9") << 1 << 9 << "\t10.\t";
        // The number shown is the line plus one, which no longer fits an int here, so the sum has
        // to be made in a wider type.
        QTest::newRow("numbered last int") << 1 << INT_MAX << "\t2147483648.\t";
        QTest::newRow("lettered 0") << 2 << 0 << "\tA.\t";
        QTest::newRow("lettered 24") << 2 << 24 << "\tY.\t";
        // Letters are base 25 digits, A for 0 to Y for 24, but the first of several letters counts
        // from A for 1. So 25 is 1,0 and gives AA, while 624 is 24,24 and gives XY.
        QTest::newRow("lettered 25") << 2 << 25 << "\tAA.\t";
        QTest::newRow("lettered 26") << 2 << 26 << "\tAB.\t";
        QTest::newRow("lettered 49") << 2 << 49 << "\tAY.\t";
        QTest::newRow("lettered 50") << 2 << 50 << "\tBA.\t";
        QTest::newRow("lettered 624") << 2 << 624 << "\tXY.\t";
        QTest::newRow("lettered 625") << 2 << 625 << "\tAAA.\t";
        QTest::newRow("lettered 1250") << 2 << 1250 << "\tBAA.\t";
        QTest::newRow("lettered 15624") << 2 << 15624 << "\tXYY.\t";
        QTest::newRow("lettered 15625") << 2 << 15625 << "\tAAAA.\t";
        // Where 'A' + n/625 - 1 would give 'Z' and '['.
        QTest::newRow("lettered 16250") << 2 << 16250 << "\tABAA.\t";
        QTest::newRow("lettered 16875") << 2 << 16875 << "\tACAA.\t";
        // Without a marker the tabs go too, so the text is empty rather than two tabs.
        QTest::newRow("lettered negative") << 2 << -1 << "";
        QTest::newRow("bullet") << 3 << 5 << "\t\u2022\t";
        QTest::newRow("dash") << 4 << 0 << "\t-\t";
        QTest::newRow("no list") << 0 << 0 << "";
        QTest::newRow("unknown type") << 7 << 0 << "";
    }
    void markers()
    {
        QFETCH(int, type);
        QFETCH(int, line);
        QFETCH(QString, marker);
        QCOMPARE(CCTextList(type).bulletMarkerForLineNumber(line), marker);
    }

    // Every lettered marker uses A to Y only, and no two lines share one.
    void letteredMarkersStayInAToYAndDiffer()
    {
        // Shared by all three ranges below, so a marker from the top of the int range may not
        // repeat an early one either.
        QSet<QString> seen;
        // A failed check returns from the lambda only, so the loops go on to the remaining lines.
        auto check = [&seen](int line) {
            const QString letters = CCTextList::letterNumber(line);
            for (QChar c : letters)
                QVERIFY2(c >= u'A' && c <= u'Y',
                         qPrintable(QString::number(line) + QLatin1Char(' ') + letters));
            QVERIFY2(!seen.contains(letters), qPrintable(letters));
            seen.insert(letters);
        };
        // Runs past 15625, where the fourth letter starts, so all lengths from one to four letters
        // are covered.
        for (int line = 0; line < 40000; ++line)
            check(line);
        // Stops short of INT_MAX, because stepping past it would overflow the counter; the last
        // value is checked on its own.
        for (int line = INT_MAX - 1000; line < INT_MAX; ++line)
            check(line);
        check(INT_MAX);
    }

    void tagsFromKeys_data()
    {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<int>("tag");
        QTest::newRow("number") << QVariant(13) << 13;
        QTest::newRow("string of digits") << QVariant(QStringLiteral("27")) << 27;
        // Reading skips leading spaces, takes the sign and stops at the first character that is
        // not a digit.
        QTest::newRow("spaces, sign, trailing text") << QVariant(QStringLiteral("  -5x")) << -5;
        QTest::newRow("no digits") << QVariant(QStringLiteral("Artist")) << 0;
        QTest::newRow("real") << QVariant(12.9) << 12;
        // Out of range values stop at the int limit instead of wrapping round.
        QTest::newRow("too large") << QVariant(QStringLiteral("99999999999")) << INT_MAX;
        QTest::newRow("nothing") << QVariant() << 0;
    }
    void tagsFromKeys()
    {
        QFETCH(QVariant, key);
        QFETCH(int, tag);
        QCOMPARE(CCTextTagAttribute::textTagAttributeWithKey(key)->tag(), tag);
    }

    // Tags with the same number are equal by value, yet as attributes they are compared by
    // identity, so two neighbouring fields with the same tag remain two runs.
    void equalTagsStayApartInRuns()
    {
        auto first = CCTextTagAttribute::textTagAttribute(13);
        auto second = CCTextTagAttribute::textTagAttribute(13);
        QVERIFY(first->isEqualTo(*second));
        QCOMPARE(first->description(), QStringLiteral("13"));
        QVERIFY(!first->isEqualTo(CCTextTagAttribute(12)));

        AttributedString text(QStringLiteral("ArtistArtist"));
        const QString key = sw::AttributeName::TextTag;
        text.addAttribute(key, sw::identityVariant(first), TextRange(0, 6));
        text.addAttribute(key, sw::identityVariant(second), TextRange(6, 6));
        QCOMPARE(text.runCount(), 2);
        TextRange range;
        // Index 7 lies in the second half. The pointers are compared, so finding the first tag
        // would fail although its number is also 13.
        QCOMPARE(CCTextTagAttribute::fromAttribute(text.attributeAt(key, 7, &range)), second);
        QCOMPARE(range, TextRange(6, 6));

        // One shared instance is one run.
        text.addAttribute(key, sw::identityVariant(first), TextRange(6, 6));
        QCOMPARE(text.runCount(), 1);
        // Reading an attribute as the wrong type gives null, as does a bare number that was never
        // wrapped as a tag.
        QVERIFY(!CCTextList::fromAttribute(text.attributeAt(key, 0)));
        QVERIFY(!CCTextTagAttribute::fromAttribute(QVariant(13)));
    }

    void codedFormsKeepTheirInteger()
    {
        // Decoding looks types up by these names, so they have to match the strings used further
        // down.
        QVERIFY(sw::IdentityValueRegistry::isRegistered(QStringLiteral("CCTextTagAttribute")));
        QVERIFY(sw::IdentityValueRegistry::isRegistered(QStringLiteral("CCTextList")));

        const CCTextTagAttribute tag(31);
        const QVariant codedTag = sw::IdentityValueRegistry::encode(tag);
        QCOMPARE(codedTag, QVariant(31));
        auto tagBack = std::dynamic_pointer_cast<CCTextTagAttribute>(
            sw::IdentityValueRegistry::decode(QStringLiteral("CCTextTagAttribute"), codedTag));
        QVERIFY(tagBack);
        QCOMPARE(tagBack->tag(), 31);

        const CCTextList list(CCTextList::Lettered);
        auto listBack = std::dynamic_pointer_cast<CCTextList>(sw::IdentityValueRegistry::decode(
            QStringLiteral("CCTextList"), sw::IdentityValueRegistry::encode(list)));
        QVERIFY(listBack);
        // Ties the enumerator to type 2, the number the lettered marker rows use.
        QCOMPARE(listBack->listType(), 2);

        // Any coded form but a number is refused.
        QVERIFY(!CCTextTagAttribute::decode(QStringLiteral("31")));
        QVERIFY(!CCTextList::decode(QVariant()));
        QCOMPARE(CCTextTagAttribute::decode(QVariant(qlonglong(1) << 40))->tag(), INT_MAX);
    }
};

SW_TEST(TestTagsAndLists)
#include "tst_tagsandlists.moc"
