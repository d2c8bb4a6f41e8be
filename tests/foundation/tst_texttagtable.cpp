// Codes, labels and record keys of the data-field tags, and reading data formats.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "platform/text/AttributedString.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include <QColor>

// Pins down how CAEnvironment relates integer tags to the two-character codes written after a
// hash, to the labels shown and to the record keys, and how whole format strings are scanned for
// those codes. Custom fields start at tag 26, so custom field n has tag 26 + n, up to 125 for
// field 99. Their names come from a source set through a static call, which outlives a single test
// and is therefore cleared around each one. Most checks run from tables, and the metatype declared
// here lets a table column hold a list of tags.
Q_DECLARE_METATYPE(QList<int>)

class TestTextTagTable : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every table row as well as every plain test. Labels and key lookups depend on
    // the custom columns, so each check starts with none.
    void init() { CAEnvironment::setCustomFieldsSource({}); }
    // Runs even when a check fails and leaves its test early, so column names set there do not
    // reach the next one.
    void cleanup() { CAEnvironment::setCustomFieldsSource({}); }

    void specifierFromTag_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("specifier");
        QTest::newRow("file name") << 1 << "#FN";
        QTest::newRow("resolution") << 9 << "#PR";
        QTest::newRow("all fields") << 24 << "#AF";
        QTest::newRow("first custom") << 26 << "#00";
        // 31 - 26 = 5, padded to two digits because a code always takes two characters after the
        // hash.
        QTest::newRow("custom 5") << 31 << "#05";
        QTest::newRow("last custom") << 125 << "#99";
        // One-way code: "GP" reads as 23 in tagFromSpecifier, yet writing tag 23 gives the bare
        // hash.
        QTest::newRow("group marker is never written") << 23 << "#";
        // This would be custom field 100, which does not fit into two digits.
        QTest::newRow("beyond the customs") << 126 << "#";
        QTest::newRow("none") << 0 << "#";
        QTest::newRow("without meaning") << 11 << "#";
        QTest::newRow("negative") << -3 << "#";
    }
    void specifierFromTag()
    {
        QFETCH(int, tag);
        QFETCH(QString, specifier);
        QCOMPARE(CAEnvironment::formatSpecifierFromTextTagAttribute(tag), specifier);
    }

    // The codes are passed without the leading hash, unlike the specifiers written by the opposite
    // function.
    void tagFromSpecifier_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("tag");
        QTest::newRow("lower case") << "fn" << 1;
        QTest::newRow("upper") << "PR" << 9;
        QTest::newRow("mixed") << "pR" << 9;
        QTest::newRow("group marker") << "GP" << 23;
        QTest::newRow("00") << "00" << 26;
        QTest::newRow("05") << "05" << 31;
        QTest::newRow("99") << "99" << 125;
        // The leading digits count and the rest is dropped: 5 gives 26 + 5 = 31.
        QTest::newRow("digit then letter") << "5x" << 31;
        QTest::newRow("leading blank") << " 7" << 33;
        QTest::newRow("plus sign") << "+5" << 31;
        // Plain addition would give 26 - 9 = 17, a tag below the custom range. A negative number
        // must give 0 instead.
        QTest::newRow("negative does not reach named ids") << "-9" << 0;
        QTest::newRow("unknown letters") << "XY" << 0;
        // Zero is accepted as custom field 0 when written "00", but a blank followed by a zero
        // gives no tag.
        QTest::newRow("blank zero") << " 0" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void tagFromSpecifier()
    {
        QFETCH(QString, code);
        QFETCH(int, tag);
        QCOMPARE(CAEnvironment::textTagAttributeFromFormatSpecifier(code), tag);
    }

    void everyWrittenCodeReadsBack()
    {
        for (int tag = 1; tag <= 125; ++tag) {
            const QString specifier = CAEnvironment::formatSpecifierFromTextTagAttribute(tag);
            const bool meaningless = tag == 11 || tag == 20 || tag == 21 || tag == 23 || tag == 25;
            // These numbers lie inside the range but have no code to write. Giving one of them a
            // code means taking it off this list.
            if (meaningless) {
                QCOMPARE(specifier, QStringLiteral("#"));
                // The bare hash leaves an empty code, which reads as 0 and not as the tag, so the
                // round trip below cannot hold for these.
                continue;
            }
            // The writer puts the hash in front and the reader expects only the two characters
            // after it, hence mid(1).
            QCOMPARE(CAEnvironment::textTagAttributeFromFormatSpecifier(specifier.mid(1)), tag);
        }
    }

    void labelsAndKeys_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("key");
        QTest::newRow("duration") << 18 << "Duration"
                                  << "Total Time";
        QTest::newRow("song title") << 12 << "Title"
                                    << "Name";
        // Tags 6 and 12 share the label "Title" but have different keys, so a label alone does not
        // identify a field.
        QTest::newRow("picture title") << 6 << "Title"
                                       << "Title";
        QTest::newRow("folder") << 4 << "Folder"
                                << "Folder Name";
        QTest::newRow("playlist") << 19 << "Playlist"
                                  << "PlayList Name";
        QTest::newRow("group marker") << 23 << ""
                                      << "";
        QTest::newRow("without meaning") << 20 << ""
                                         << "";
        QTest::newRow("custom 0") << 26 << "Catalogue No"
                                  << "Catalogue No";
        // Index 27 - 26 = 1 picks the second column. A custom field uses the column name both as
        // label and as key.
        QTest::newRow("custom 1") << 27 << "Title"
                                  << "Title";
        // Index 2 lies past the end of the two-column list and must give empty strings.
        QTest::newRow("custom beyond the columns") << 28 << ""
                                                   << "";
    }
    void labelsAndKeys()
    {
        QFETCH(int, tag);
        QFETCH(QString, label);
        QFETCH(QString, key);
        CAEnvironment::setCustomFieldsSource([] { return QStringList{"Catalogue No", "Title"}; });
        QCOMPARE(CAEnvironment::labelForTextTagAttribute(tag), label);
        QCOMPARE(CAEnvironment::keyForTextTagAttribute(tag), key);
    }

    void tagFromKey_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("tag");
        QTest::newRow("file name") << QStringList() << "File Name" << 1;
        QTest::newRow("total time") << QStringList() << "Total Time" << 18;
        QTest::newRow("case matters") << QStringList() << "file name" << 0;
        // "Title" is the key of tag 6, as labelsAndKeys shows, yet the reverse lookup does not
        // return it. That leaves the name free for a custom column, as in the row that expects 27.
        QTest::newRow("picture keys are not looked up") << QStringList() << "Title" << 0;
        QTest::newRow("number is not looked up") << QStringList() << "Number" << 0;
        QTest::newRow("custom column named Title") << QStringList{"Code", "Title"} << "Title" << 27;
        QTest::newRow("custom column named Format") << QStringList{"Format"} << "Format" << 26;
        // The built-in key is matched before the columns, so the result is 13 and not 26.
        QTest::newRow("song key wins over column") << QStringList{"Artist"} << "Artist" << 13;
        QTest::newRow("unknown") << QStringList{"Code"} << "Other" << 0;
    }
    void tagFromKey()
    {
        QFETCH(QStringList, columns);
        QFETCH(QString, key);
        QFETCH(int, tag);
        // The list is captured by value because the source stays installed until cleanup, after
        // the locals of this function are gone.
        CAEnvironment::setCustomFieldsSource([columns] { return columns; });
        QCOMPARE(CAEnvironment::textTagAttributeFromKey(key), tag);
    }

    void formatContainsTag_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("found");
        QTest::newRow("song name") << "#SN - #SA" << 12 << true;
        QTest::newRow("second field") << "#SN - #SA" << 13 << true;
        QTest::newRow("any case") << "a #sd" << 18 << true;
        QTest::newRow("folder is not searched") << "#ff" << 4 << false;
        // "#AF" is the very code written for tag 24, but this search still answers no for it.
        QTest::newRow("all fields is not searched") << "#AF" << 24 << false;
        QTest::newRow("double hash hides the code") << "##PN" << 6 << false;
        QTest::newRow("both of two") << "#PN#SA" << 13 << true;
        QTest::newRow("trailing hash") << "#SN #" << 13 << false;
        // A code needs two characters after the hash, so a cut-off one matches nothing.
        QTest::newRow("one character left") << "#S" << 12 << false;
        QTest::newRow("absent") << "#FN" << 2 << false;
        QTest::newRow("empty") << "" << 1 << false;
    }
    void formatContainsTag()
    {
        QFETCH(QString, format);
        QFETCH(int, tag);
        QFETCH(bool, found);
        QCOMPARE(isFormatContainTextTag(format, tag), found);
    }

    void tagsOfFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QList<int>>("tags");
        // The tags come in the order in which they stand in the format.
        QTest::newRow("two fields") << "#FN#SA" << QList<int>{1, 13};
        QTest::newRow("double hash") << "##FN" << QList<int>{};
        // Digits follow the same rule as a single code: "5x" counts as 5 and gives 31.
        QTest::newRow("digit and letter") << "#5x" << QList<int>{31};
        QTest::newRow("with text between") << "#SN - #SA (#SD)" << QList<int>{12, 13, 18};
        QTest::newRow("group marker and number") << "#GP#NO" << QList<int>{23, 22};
        // An unknown code adds no 0 to the list, and the scan goes on to the next field.
        QTest::newRow("unknown code skipped") << "#XY#FN" << QList<int>{1};
        QTest::newRow("hash at the end") << "#FN #" << QList<int>{1};
        QTest::newRow("empty") << "" << QList<int>{};
    }
    void tagsOfFormat()
    {
        QFETCH(QString, format);
        QFETCH(QList<int>, tags);
        QCOMPARE(textTagArrayFromFormat(format), tags);
    }

    void extendedLabel()
    {
        const sw::AttributedString label = CAEnvironment::extendedLabelForTextTagAttribute(18);
        QCOMPARE(label.string(), QStringLiteral("Duration"));
        // The whole word is one run, so the label behaves as a single token.
        QCOMPARE(label.runCount(), 1);
        const sw::TextAttributes attributes = label.attributesAt(0);
        QCOMPARE(attributes.foregroundColor(), std::optional<QColor>(QColor(Qt::blue)));
        const auto tag = attributes.identityValue<CCTextTagAttribute>(sw::AttributeName::TextTag);
        // Checked first because the next line dereferences it.
        QVERIFY(tag);
        QCOMPARE(tag->tag(), 18);
    }

    void appendTextTag()
    {
        const sw::AttributedString empty;
        const sw::AttributedString alone = CAEnvironment::appendTextTagToFormatString(13, empty);
        QCOMPARE(alone.string(), QStringLiteral("Artist"));
        QVERIFY(alone.attributesAt(0).identityValue<CCTextTagAttribute>(sw::AttributeName::TextTag));

        const sw::AttributedString format =
            CAEnvironment::appendTextTagToFormatString(12, sw::AttributedString("- "));
        const sw::AttributedString twice = CAEnvironment::appendTextTagToFormatString(12, format);
        QCOMPARE(format.string(), QStringLiteral("- Title")); // the argument is left as it was
        QCOMPARE(twice.string(), QStringLiteral("- TitleTitle"));
        // The tag covers only the label that was appended. The text in front of it stays without
        // attributes.
        QVERIFY(twice.attributesAt(0).isEmpty());
        // Two fields of the same tag stay two tokens.
        QCOMPARE(twice.runCount(), 3);
        // "- " takes positions 0 and 1 and the first "Title" 2 to 6, so 7 is the first character
        // of the second token.
        QCOMPARE(twice.attributesAt(7).identityValue<CCTextTagAttribute>(sw::AttributeName::TextTag)->tag(),
                 12);
    }
};

SW_TEST(TestTextTagTable)
#include "tst_texttagtable.moc"
