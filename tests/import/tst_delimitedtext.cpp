// Delimited text: encoding, delimiter and header guesses, quotes as spreadsheet
// exports write them, and the owner's overrides.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "import/CCDDelimitedText.h"
#include "import/DelimitedTextScanner.h"

#include <QStringEncoder>

#include <utility>
#include <vector>

using sw::CCDDelimitedText;

using Rows = QList<QStringList>;

namespace {

// Rebuilds the table through the parser's public accessors, so a comparison with the expected rows
// also exercises hasHeader, fieldsName, recordsCount and dataForLine. Putting the header row first
// gives the result the same shape whether or not the parser took the first row for a header.
Rows rowsOf(const CCDDelimitedText& parser)
{
    // Row 0 is the header row when there is one: read it back through the names.
    Rows rows;
    if (parser.hasHeader())
        rows.append(parser.fieldsName());
    for (int r = 0; r < parser.recordsCount(); ++r) {
        QStringList fields;
        // The loop has no upper bound: the row ends at the first index for which dataForLine
        // returns nullopt. An empty field comes back as an optional holding "", so it keeps its
        // place, as in a,,b, which yields four strings.
        for (unsigned f = 0;; ++f) {
            const std::optional<QString> field = parser.dataForLine(unsigned(r), f);
            if (!field)
                break;
            fields.append(*field);
        }
        rows.append(fields);
    }
    return rows;
}

QByteArray utf16(const QString& text, QStringConverter::Flags flags, QStringConverter::Encoding encoding)
{
    // WriteBom puts the byte order mark in front, which is what the parser is to recognise. The
    // object encode() returns refers to the encoder and converts to QByteArray in the return
    // statement, while the encoder is still alive.
    QStringEncoder encoder(encoding, flags | QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

} // namespace

class TestDelimitedText : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after each test function and each data row. namesBecomeCustomFields
    // installs a source that captures a local parser by reference; without the reset, a later
    // label lookup could call into a destroyed object.
    void cleanup() { CAEnvironment::setCustomFieldsSource(nullptr); }

    void parse_data()
    {
        // The column names must match the QFETCH names in parse(). In the encoding column, 4 is
        // expected where the bytes read as UTF-8, 5 where they read as Latin-1 and 10 for both
        // byte orders of UTF-16. The rows column includes the header row.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("encoding");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QStringList>("names");

        const QStringList two{"Field 1", "Field 2"};
        // Both candidates occur and the semicolon comes first in the text, so it is expected to
        // win; the comma then is ordinary text and "b,c" remains one field.
        QTest::newRow("semicolon before comma")
            << QByteArray("a;b,c\nd;e,f") << 4u << ";" << Rows{{"a", "b,c"}, {"d", "e,f"}} << false << two;
        QTest::newRow("tab before comma")
            << QByteArray("a\tb,c") << 4u << "\t" << Rows{{"a", "b,c"}} << false << two;
        // The comma comes first here but stands inside quotes, so it must not count as a
        // delimiter; the semicolon is the first candidate outside them.
        QTest::newRow("comma in a quoted first field")
            << QByteArray("\"x,y\";z") << 4u << ";" << Rows{{"x,y", "z"}} << false << two;
        // Without a candidate the delimiter is an empty string, not an absent one, and each line
        // becomes a single field.
        QTest::newRow("no candidate") << QByteArray("alpha\nbeta") << 4u << "" << Rows{{"alpha"}, {"beta"}}
                                      << false << QStringList{"Field 1"};
        // Same shape as the row above, but the text of the first line makes it a header: two rows
        // are expected, of which one is counted as a record.
        QTest::newRow("no candidate, header text")
            << QByteArray("Song Name\nbeta") << 4u << "" << Rows{{"Song Name"}, {"beta"}} << true
            << QStringList{"Song Name"};
        // The trailing comma of "a,,b," makes a fourth, empty field, hence four names. The line
        // ",,," holds nothing but empty fields and yields no row, so "c" follows directly.
        QTest::newRow("empty fields, delimiters only")
            << QByteArray("a,,b,\n,,,\nc") << 4u << "," << Rows{{"a", "", "b", ""}, {"c"}} << false
            << QStringList{"Field 1", "Field 2", "Field 3", "Field 4"};
        QTest::newRow("CR LF") << QByteArray("a,b\r\nc,d\r\n") << 4u << "," << Rows{{"a", "b"}, {"c", "d"}}
                               << false << two;
        QTest::newRow("CR") << QByteArray("a,b\rc,d\r") << 4u << "," << Rows{{"a", "b"}, {"c", "d"}} << false
                            << two;
        QTest::newRow("LF and empty lines")
            << QByteArray("\n\na,b\n\n\nc,d\n") << 4u << "," << Rows{{"a", "b"}, {"c", "d"}} << false << two;
        // These line ends take several bytes in UTF-8: U+2028 is E2 80 A8, U+2029 is E2 80 A9 and
        // U+0085 is C2 85. All of their bytes must be consumed, or leftovers would appear in the
        // next row's first field.
        QTest::newRow("Unicode line ends")
            << QString("a,b\u2028c,d\u0085e,f\u2029g,h").toUtf8() << 4u << ","
            << Rows{{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}} << false << two;
        QTest::newRow("quoted delimiter")
            << QByteArray("\"a,b\",c") << 4u << "," << Rows{{"a,b", "c"}} << false << two;
        QTest::newRow("two quotes are an empty field")
            << QByteArray("\"\",x") << 4u << "," << Rows{{"", "x"}} << false << two;
        QTest::newRow("doubled quote is one quote")
            << QByteArray("\"say \"\"hi\"\"\",x") << 4u << "," << Rows{{"say \"hi\"", "x"}} << false << two;
        // Three kinds of line end stand inside the quotes: CR LF, CR and LF. None ends the record,
        // and each is expected as a single \n, so CR LF must not turn into two.
        QTest::newRow("line ends inside quotes belong to the field")
            << QByteArray("\"one\r\ntwo\rthree\nfour\",x\ny,z") << 4u << ","
            << Rows{{"one\ntwo\nthree\nfour", "x"}, {"y", "z"}} << false << two;
        // The two sides differ: the two blanks before the quote are dropped, while the two after
        // the closing quote are kept as text, which gives "a,b  ".
        QTest::newRow("blanks before an opening quote go")
            << QByteArray("  \"a,b\"  ,c") << 4u << "," << Rows{{"a,b  ", "c"}} << false << two;
        // A quote opens a quoted field just at the field's start, leading blanks aside. After the
        // 5 or the x it is a character like others, and the comma that follows still divides.
        QTest::newRow("quote inside a field is plain")
            << QByteArray("5\" disk,x\"y\"") << 4u << "," << Rows{{"5\" disk", "x\"y\""}} << false << two;
        QTest::newRow("spaces around fields stay")
            << QByteArray(" a , b ") << 4u << "," << Rows{{" a ", " b "}} << false << two;
        // When no closing quote is found, the opening quote stays in the text and the rest of its
        // line is one field, comma included. The next line is divided as usual, so a stray quote
        // does not swallow the remaining rows.
        QTest::newRow("unclosed quote keeps its line")
            << QByteArray("a,\"b,c\nd,e") << 4u << "," << Rows{{"a", "\"b,c"}, {"d", "e"}} << false << two;
        // Known unclosed without a scan to the end: only doubled quotes follow, or
        // the opening quote's own run is odd.
        QTest::newRow("unclosed quote, only doubled quotes after it")
            << QByteArray("a,\"b\"\"c\nd,\"\"e\"\"") << 4u << "," << Rows{{"a", "\"b\"\"c"}, {"d", "e\"\""}}
            << false << two;
        // The first quote opens and the next two form a doubled quote, so nothing closes the
        // field. The line is kept raw with its three quotes and its comma as one field.
        QTest::newRow("unclosed quote in an odd run of quotes")
            << QByteArray("z,w\n\"\"\"x,y") << 4u << "," << Rows{{"z", "w"}, {"\"\"\"x,y"}} << false << two;
        // The mark has to go before fields are read. Left in, the first name would be U+FEFF
        // followed by "Name" and would not match; the row with U+FEFF inside the text shows that
        // elsewhere it is kept.
        QTest::newRow("UTF-8 mark dropped")
            << QByteArray("\xEF\xBB\xBFName,Artist\nx,y") << 4u << "," << Rows{{"Name", "Artist"}, {"x", "y"}}
            << true << QStringList{"Name", "Artist"};
        QTest::newRow("UTF-16 big-endian mark")
            << utf16("Name;Größe\r\n1;2", {}, QStringConverter::Utf16BE) << 10u << ";"
            << Rows{{"Name", "Größe"}, {"1", "2"}} << true << QStringList{"Name", "Größe"};
        QTest::newRow("UTF-16 little-endian mark")
            << utf16("Name;Größe\r\n1;2", {}, QStringConverter::Utf16LE) << 10u << ";"
            << Rows{{"Name", "Größe"}, {"1", "2"}} << true << QStringList{"Name", "Größe"};
        // E9 would begin a three-byte character in UTF-8, but a comma follows instead of a
        // continuation byte. The whole text is then read as Latin-1, where E9 is é.
        QTest::newRow("invalid UTF-8 read as Latin-1")
            << QByteArray("Caf\xE9,x") << 5u << "," << Rows{{"Café", "x"}} << false << two;
        QTest::newRow("time in any case makes a header")
            << QByteArray("foo,LIFETIME\n1,2") << 4u << "," << Rows{{"foo", "LIFETIME"}, {"1", "2"}} << true
            << QStringList{"foo", "LIFETIME"};
        // The number of names comes from the first row, here two. The later rows keep their own
        // lengths of one and three fields, so a field without a name can still be read.
        QTest::newRow("rows longer and shorter than the names")
            << QByteArray("a,b\nc\nd,e,f") << 4u << "," << Rows{{"a", "b"}, {"c"}, {"d", "e", "f"}} << false
            << two;
        // QByteArray("") is empty but not null, so a parser is still created. The delimiter in
        // this row is not compared, because parse() skips that check when no rows are expected.
        QTest::newRow("empty text") << QByteArray("") << 4u << "" << Rows{} << false << QStringList{};
        // Text after a closing quote is appended to the field: "a""b" gives a"b and the c makes it
        // a"bc. In the second line the two quotes give an empty start, and f is added to it.
        QTest::newRow("doubled quote and text after the closing quote")
            << QByteArray("\"a\"\"b\"c,\"d\"e\n\"\"f,g") << 4u << "," << Rows{{"a\"bc", "de"}, {"f", "g"}}
            << false << two;
        QTest::newRow("U+FEFF inside the text stays")
            << QByteArray("x,\xEF\xBB\xBFy") << 4u << "," << Rows{{"x", QString(QChar(0xFEFF)) + "y"}}
            << false << two;
        // C3 begins a two-byte character whose second byte is cut off by the end. It is dropped
        // and the text still counts as UTF-8, rather than turning Latin-1 and ending in Ã.
        QTest::newRow("UTF-8 cut in its last character")
            << QByteArray("a,b\xC3") << 4u << "," << Rows{{"a", "b"}} << false << two;
        // The quotation marks begin with E2 80 like U+2028, and © begins with C2 like U+0085.
        // Comparing just the leading bytes would end records inside these fields; the last byte
        // has to decide.
        QTest::newRow("long fields with characters that end no line")
            << QString("A first field longer than sixteen ’bytes’ ©,second é field of some length\u2028"
                       "third row, spanning more than a block\u0085x,“y”")
                   .toUtf8()
            << 4u << ","
            << Rows{{"A first field longer than sixteen ’bytes’ ©", "second é field of some length"},
                    {"third row", " spanning more than a block"},
                    {"x", "“y”"}}
            << false << two;
        QTest::newRow("long accented, Cyrillic and CJK fields, quoted line breaks")
            << QString(
                   "Пётр Ильич Чайковский — Лебединое озеро,\"坂本龍一「戦場のメリークリスマス」\r\n"
                   "二行目 \"\"Café\"\"\",Sigur Rós 🎵 Ágætis byrjun\n\"Première ligne\nzweite Zeile 東京\",ж")
                   .toUtf8()
            << 4u << ","
            << Rows{{"Пётр Ильич Чайковский — Лебединое озеро",
                     "坂本龍一「戦場のメリークリスマス」\n二行目 \"Café\"", "Sigur Rós 🎵 Ágætis byrjun"},
                    {"Première ligne\nzweite Zeile 東京", "ж"}}
            << false << QStringList{"Field 1", "Field 2", "Field 3"};
        // Fields well past sixteen bytes, with commas, doubled quotes and CR LF deep inside them,
        // give the same results as the short samples above.
        QTest::newRow("long quoted fields")
            << QByteArray(
                   "\"a long quoted field, with a comma\",a long plain field after it,\"and \"\"doubled\"\" "
                   "quotes\"\r\n0123456789abcdef0123456789,\"x\r\ny\"")
            << 4u << ","
            << Rows{{"a long quoted field, with a comma", "a long plain field after it",
                     "and \"doubled\" quotes"},
                    {"0123456789abcdef0123456789", "x\ny"}}
            << false << QStringList{"Field 1", "Field 2", "Field 3"};
    }
    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, encoding);
        QFETCH(QString, delimiter);
        QFETCH(Rows, rows);
        QFETCH(bool, header);
        QFETCH(QStringList, names);

        const std::unique_ptr<CCDDelimitedText> parser = CCDDelimitedText::initWithData(bytes);
        QVERIFY(parser);
        QCOMPARE(parser->encoding(), encoding);
        // Text without rows leaves nothing to guess a delimiter from, so its value is left open in
        // that case.
        if (!rows.isEmpty())
            QCOMPARE(parser->delimiter(), std::optional<QString>(delimiter));
        QCOMPARE(rowsOf(*parser), rows);
        QCOMPARE(parser->hasHeader(), header);
        QCOMPARE(parser->fieldsName(), names);
        // fieldsCount has to agree with the list of names, not with the longest row. The records
        // are the expected rows less the header: two rows with a header make one record.
        QCOMPARE(parser->fieldsCount(), int(names.size()));
        QCOMPARE(parser->recordsCount(), int(rows.size()) - (header ? 1 : 0));
    }

    // Reading where records end without taking fields apart finds what reading them does.
    void skimFindsWhatScanFinds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("delimiter");
        // These records consist of empty fields, quoted empty fields and blanks in various mixes,
        // where the two readings could differ on the blank flag. The table holds no expected
        // values; scan's result is the reference for skim.
        QTest::newRow("blank records")
            << QByteArray(",,\n\"\",\"\"\n \"\" ,x\n\"\"\n\" \",y\n\"\"x,y\n\"\",\n") << ",";
        // The blank before the quote does not stop it from opening a field, so the line end after
        // b belongs to the field. A skim that missed this would end the record too early.
        QTest::newRow("quote after a delimiter and blanks") << QByteArray("a, \"b\nc\",d\nx") << ",";
        QTest::newRow("quote in the text after a closing quote") << QByteArray("\"a\" \"b\nc\",d\n") << ",";
        QTest::newRow("quote inside a field") << QByteArray("a\"b,c\nd") << ",";
        QTest::newRow("unclosed quote") << QByteArray("a,\"b,c\nd,e") << ",";
        QTest::newRow("characters that end no line") << QString("é©’,x\n“y”,z\u2028w\u0085v").toUtf8() << ",";
        QTest::newRow("tab delimiter and blanks") << QByteArray("a\t \"b\tc\"\t\n  \"\t\"\n\t\t\n") << "\t";
        // The space is here both delimiter and blank. Skipping blanks in front of a quote must not
        // run over delimiters, or the two readings would part.
        QTest::newRow("blank delimiter") << QByteArray("a \"b c\" d\n \"\" \n  \n") << " ";
        QTest::newRow("delimiter of several bytes") << QString("a§\"b§\n\"§c\n§§\n").toUtf8() << "§";
        // ж is D0 B6 in UTF-8, and the Cyrillic letters around it begin with D0 or D1. A match on
        // the first byte alone would find delimiters within ordinary letters.
        QTest::newRow("Cyrillic delimiter among Cyrillic letters")
            << QString("Чайковский жПётр ж\"Лебединое\nозеро, 東京 — 坂本\"ж\nжжж\nдолгое поле без "
                       "разделителя ещё")
                   .toUtf8()
            << "ж";
        QTest::newRow("quote as delimiter") << QByteArray("a\"b\nc\"\"\n") << "\"";
        QTest::newRow("CR LF and CR") << QByteArray("a,b\r\n\"c\r\nd\",e\rf\r\n\r") << ",";
        // The quote is the last byte, so looking for a doubled or closing quote after it must stop
        // at the end of the text.
        QTest::newRow("quote at the end") << QByteArray("a,\"") << ",";
        QTest::newRow("no delimiter") << QByteArray("a,\"b\nc\"\n\n") << "";
    }
    void skimFindsWhatScanFinds()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, delimiter);
        const sw::DelimitedTextScanner scanner(text, delimiter);
        // Walks the text record by record. Both readings start from the same position, so a
        // mismatch points to the record where they first differ. The loop ends because each step
        // moves pos forward, past a line end or to the next record.
        for (qsizetype pos = 0; pos < text.size();) {
            // Empty lines are stepped over here, so scan and skim are not called at a line end but
            // at the first byte of a record.
            if (scanner.isLineEnd(pos)) {
                pos = scanner.pastLineEnd(pos);
                continue;
            }
            const sw::DelimitedTextScanner::Record scanned = scanner.scan(pos);
            const sw::DelimitedTextScanner::Record skimmed = scanner.skim(pos);
            QCOMPARE(skimmed.next, scanned.next);
            QCOMPARE(skimmed.blank, scanned.blank);
            pos = scanned.next;
        }
    }

    // Large texts are checked for UTF-8 a piece at a time; no character is cut between pieces.
    void utf8OfLargeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("encoding");
        QTest::addColumn<QString>("last");
        // With 65535 bytes in front, the first byte of what follows lands at offset 65535 and the
        // second at 65536. A two-byte character thus straddles the 64 KiB boundary.
        const QByteArray run(65535, 'a');
        QTest::newRow("character across pieces") << run + "\xC3\xA9,x" << 4u << "x";
        // One byte less in front puts F0 9F at offsets 65534 and 65535 and 8E B5 at 65536 and
        // 65537, so the character is split two and two.
        QTest::newRow("four bytes across pieces") << run.left(65534) + "\xF0\x9F\x8E\xB5,x" << 4u << "x";
        // The bad byte is at offset 131070, long after the first piece has passed as UTF-8. The
        // verdict still applies to the whole text.
        QTest::newRow("invalid byte in a later piece") << run + run + "\xE9,x" << 5u << "x";
        // Four continuation bytes with no character before them lie across the boundary. They must
        // be rejected, not passed over as the tail of a character that began in the previous
        // piece.
        QTest::newRow("stray continuation bytes across pieces") << run + "\x80\x80\x80\x80,x" << 5u << "x";
        QTest::newRow("surrogate in a later piece") << run + run + "\xED\xA0\x80,x" << 5u << "x";
        QTest::newRow("cut last character") << run + run + ",x\xC3" << 4u << "x";
    }
    void utf8OfLargeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, encoding);
        QFETCH(QString, last);
        const CCDDelimitedText parser(bytes);
        QCOMPARE(parser.encoding(), encoding);
        QCOMPARE(parser.recordsCount(), 1);
        QCOMPARE(parser.dataForLine(0, 1), std::optional<QString>(last));
        const QString first = *parser.dataForLine(0, 0);
        // The expected first field is decoded by Qt from the bytes before the comma. Comparing all
        // of it, not just its length, would reveal a byte lost or doubled where two pieces meet.
        QCOMPARE(first, encoding == 4u ? QString::fromUtf8(bytes.left(bytes.indexOf(',')))
                                       : QString::fromLatin1(bytes.left(bytes.indexOf(','))));
    }

    // What is no UTF-8 makes the whole text Latin-1, except a last character that the end cuts
    // (dropped when the bytes it has continue it); what is UTF-8 reads as the platform's decoder
    // reads it, where a character of several bytes stands in or across a run of ASCII.
    void utf8Readings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("encoding");
        QTest::addColumn<QStringList>("fields"); // of the one row

        // Builds the expected fields of a Latin-1 reading, one character per byte, by a plain
        // split at commas. This holds for samples without quotes and line ends; one that has them
        // needs its fields written out.
        const auto latin1 = [](const QByteArray& bytes) {
            QStringList fields;
            for (const QByteArray& field : bytes.split(','))
                fields.append(QString::fromLatin1(field));
            return fields;
        };
        // Samples are C strings, so they cannot contain a zero byte, and a hexadecimal digit right
        // after a \x escape would be taken into it. Examples: C0 AF is an overlong slash, and F4
        // 90 80 80 would be U+110000, one past the last code point.
        const std::pair<const char*, std::vector<const char*>> noUtf8[] = {
            {"overlong form", {"a\xC0\xAF,b", "\xE0\x80\xAF,b", "\xF0\x80\x80\xAF,b"}},
            {"surrogate in UTF-8", {"\xED\xA0\x80\xED\xB0\x80,b", "x,\xED\xBF\xBF"}},
            {"past U+10FFFF", {"\xF4\x90\x80\x80,b", "\xF5\x80\x80\x80,b", "\xF8\x88\x80\x80\x80,b"}},
            {"byte that starts no character", {"a\x80,b", "a,\xBF\xBF", "x\xFF,\xFE"}},
            {"character cut short", {"caf\xC3,b", "\xE6\x9D,b", "\xF0\x9F\x8E,b", "a,b\xE2\x82x"}},
        };
        for (const auto& [name, texts] : noUtf8) {
            for (std::size_t k = 0; k < texts.size(); ++k)
                QTest::addRow("%s %zu", name, k) << QByteArray(texts[k]) << 5u << latin1(texts[k]);
        }
        QTest::newRow("cut at the end") << QByteArray("a,b\xE2\x82") << 4u << QStringList{"a", "b"};
        QTest::newRow("four bytes cut at the end")
            << QByteArray("a,b\xF0\x9F\x8E") << 4u << QStringList{"a", "b"};
        // E0 80 could not become a valid character whatever followed, yet it is dropped like other
        // cut ones, since 80 has the form of a continuation byte. In the row with E2 and x the
        // form does not fit, and the text becomes Latin-1.
        QTest::newRow("overlong form cut at the end")
            << QByteArray("a,b\xE0\x80") << 4u << QStringList{"a", "b"};
        // Dropping the cut character leaves its field empty but does not remove it: the comma
        // before it still makes two fields.
        QTest::newRow("cut at the end after a field of its own")
            << QByteArray("a,\xF0\x9F") << 4u << QStringList{"a", ""};
        QTest::newRow("cut at the end, then no continuation")
            << QByteArray("a,b\xE2x") << 5u << latin1("a,b\xE2x");
        QTest::newRow("four-byte characters")
            << QByteArray("\xF0\x9F\x8E\xB5,x\xF0\x9D\x84\x9E") << 4u
            << QStringList{QString::fromUcs4(U"\U0001F3B5"), QString::fromUcs4(U"x\U0001D11E")};
        // U+FFFE and U+FFFF are noncharacters but valid in UTF-8, so they must pass unchanged. F4
        // 8F BF BF is the highest valid sequence, just below the F4 90 80 80 rejected above.
        QTest::newRow("noncharacters and the last code point")
            << QByteArray("\xEF\xBF\xBE,\xEF\xBF\xBF,\xF4\x8F\xBF\xBF") << 4u
            << QStringList{QString(QChar(0xFFFE)), QString(QChar(0xFFFF)), QString::fromUcs4(U"\U0010FFFF")};
        QStringList fields;
        // The lengths lie at and around 8 and 16, so characters fall before, on and across such
        // offsets within a field. With seven a's, é takes bytes 7 and 8. Nine lengths, three
        // characters and three patterns make 81 fields.
        for (int ascii : {0, 1, 7, 8, 9, 15, 16, 17, 31}) {
            for (const char* character : {"é", "東", "🎵"}) {
                const QByteArray a(ascii, 'a');
                fields += {QString::fromUtf8(a + character), QString::fromUtf8(a + character + "b" + a),
                           QString::fromUtf8(character + a + character + character)};
            }
        }
        QTest::newRow("characters of several bytes in and after runs of ASCII")
            << fields.join(',').toUtf8() << 4u << fields;
    }
    void utf8Readings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, encoding);
        QFETCH(QStringList, fields);
        const CCDDelimitedText parser(bytes);
        QCOMPARE(parser.encoding(), encoding);
        // The one row is compared whole; since rowsOf puts a header row back in front, the result
        // would be the same if the row were guessed to be a header.
        QCOMPARE(rowsOf(parser), Rows{fields});
    }

    // The row table is sized from the first rows: rows shorter after them still all count,
    // the table growing past the size from which it is a mapping of its own.
    void manyRowsOfChangingLength()
    {
        // The first 2000 rows take about 205 bytes each, the rest 7 to 9. At the early average,
        // the roughly 3.9 million bytes would suggest about 19,000 rows, far fewer than the 400000
        // that must be counted.
        constexpr int kRows = 400000;
        QByteArray text;
        for (int row = 0; row < kRows; ++row)
            text +=
                (row < 2000 ? QByteArray(200, 'x') : QByteArray("y")) + "," + QByteArray::number(row) + "\n";
        const CCDDelimitedText parser(text);
        QCOMPARE(parser.recordsCount(), kRows);
        // Rows 1999 and 2000 lie on either side of the change in length. The second field holds
        // the row's own index, so a skipped or repeated row would show up as a wrong number.
        QCOMPARE(parser.dataForLine(1999, 0), std::optional<QString>(QString(200, QLatin1Char('x'))));
        QCOMPARE(parser.dataForLine(2000, 1), std::optional<QString>("2000"));
        QCOMPARE(parser.dataForLine(kRows - 1, 0), std::optional<QString>("y"));
        QCOMPARE(parser.dataForLine(kRows - 1, 1), std::optional<QString>(QString::number(kRows - 1)));
    }

    void divideString_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("delimiter"); // null: absent
        QTest::addColumn<QStringList>("fields");
        // A null QString stands for an absent delimiter, and the next row passes an empty one.
        // Both leave the line as a single field, and its quotes are not taken off either.
        QTest::newRow("absent") << "a,\"b\"" << QString() << QStringList{"a,\"b\""};
        QTest::newRow("empty") << "a,\"b\""
                               << "" << QStringList{"a,\"b\""};
        QTest::newRow("trailing delimiter") << "a,b,"
                                            << "," << QStringList{"a", "b", ""};
        // Just the first character of the delimiter divides: the single colon after a already
        // splits, and the two after b leave an empty field between them.
        QTest::newRow("first character of a longer delimiter") << "a:b::c"
                                                               << "::" << QStringList{"a", "b", "", "c"};
        QTest::newRow("opening quote without its close") << "\"a,b"
                                                         << "," << QStringList{"\"a,b"};
        QTest::newRow("empty line") << ""
                                    << "," << QStringList{""};
    }
    void divideString()
    {
        QFETCH(QString, line);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, fields);
        // The table cannot hold an optional, so null is mapped to nullopt here. isNull rather than
        // isEmpty keeps "" as a delimiter that is given but empty.
        const std::optional<QString> given = delimiter.isNull() ? std::nullopt : std::optional(delimiter);
        QCOMPARE(CCDDelimitedText::divideString(line, given), fields);
    }

    void noDataNoParser()
    {
        // A null byte array gives no parser, whereas an empty one that is not null gives a parser
        // without fields.
        QVERIFY(!CCDDelimitedText::initWithData(QByteArray()));
        QVERIFY(!CCDDelimitedText::initWithData(QByteArray("")).get()->dataForLine(0, 0));
    }

    void determineDelimiterStoresItsChoice()
    {
        CCDDelimitedText parser(QByteArray("a,b"));
        // The tab also occurs in the line and is first in the list, yet the semicolon, which comes
        // first in the text, is chosen. The order of the candidates does not decide.
        QCOMPARE(parser.determineDelimiter("x;y\tz", {"\t", ",", ";"}), QString(";"));
        QCOMPARE(parser.delimiter(), std::optional<QString>(";"));
        // The one candidate in this line is inside quotes, so none is found. The empty result
        // replaces the stored semicolon instead of leaving the old choice in place.
        QCOMPARE(parser.determineDelimiter("\"q;r\"", {"\t", ",", ";"}), QString(""));
        QCOMPARE(parser.delimiter(), std::optional<QString>(""));
    }

    void headerOverride()
    {
        CCDDelimitedText parser(QByteArray("Title,Artist\nOne,Two\nThree,Four\n"));
        QVERIFY(parser.hasHeader());
        QCOMPARE(parser.recordsCount(), 2);

        parser.setHasHeader(false);
        QVERIFY(!parser.hasHeader());
        // The extra parentheses are needed: the preprocessor would otherwise take the comma
        // between the braces as a separator of macro arguments.
        QCOMPARE(parser.fieldsName(), (QStringList{"Field 1", "Field 2"}));
        // The former header line is now record 0, so the count rises from two to three and the
        // other rows move down by one. Setting the header again reverses this.
        QCOMPARE(parser.recordsCount(), 3);
        QCOMPARE(parser.dataForLine(0, 0), std::optional<QString>("Title"));

        parser.setHasHeader(true);
        QCOMPARE(parser.fieldsName(), (QStringList{"Title", "Artist"}));
        QCOMPARE(parser.recordsCount(), 2);
        QCOMPARE(parser.dataForLine(0, 1), std::optional<QString>("Two"));
        QCOMPARE(parser.dataForLine(1, 2), std::nullopt);
        QCOMPARE(parser.dataForLine(2, 0), std::nullopt);

        // A header set by hand stays over data that has no header text.
        CCDDelimitedText plain(QByteArray("1,2\n3,4"));
        plain.setHasHeader(true);
        QCOMPARE(plain.fieldsName(), (QStringList{"1", "2"}));
        QVERIFY(plain.parseHeader());

        // Two line ends contain no record. The header flag can still be set, but there is no row
        // to take names from, and the count must be 0, not -1.
        CCDDelimitedText empty(QByteArray("\n\n"));
        empty.setHasHeader(true);
        QVERIFY(empty.hasHeader());
        QVERIFY(empty.fieldsName().isEmpty());
        QCOMPARE(empty.recordsCount(), 0);
    }

    // Choosing the delimiter already in use parses nothing again, so a header
    // override stays; another delimiter parses again and guesses the header anew.
    void sameDelimiterKeepsTheHeaderOverride()
    {
        CCDDelimitedText parser(QByteArray("Title,Artist\nOne,Two\n"));
        parser.setHasHeader(false);
        parser.setDelimiter(QString(","));
        QVERIFY(!parser.hasHeader());
        QCOMPARE(parser.recordsCount(), 2);
        // The semicolon does not occur in the text, so the first line becomes a single field. The
        // new guess finds header text in it, which discards the earlier override.
        parser.setDelimiter(QString(";"));
        QVERIFY(parser.hasHeader());
        QCOMPARE(parser.fieldsName(), QStringList{"Title,Artist"});
    }

    void encodingChangeKeepsTheDelimiter()
    {
        CCDDelimitedText parser(QByteArray("a;b,c\nd;e,f"));
        QCOMPARE(parser.delimiter(), std::optional<QString>(";"));
        // Detection had chosen the semicolon, so the comma is a real override. If it were lost
        // with the change of encoding, the rows below would be divided at the semicolon again.
        parser.setDelimiter(QString(","));
        parser.setEncoding(CCDDelimitedText::kLatin1);
        QCOMPARE(parser.encoding(), CCDDelimitedText::kLatin1);
        QCOMPARE(parser.delimiter(), std::optional<QString>(","));
        QCOMPARE(rowsOf(parser), (Rows{{"a;b", "c"}, {"d;e", "f"}}));

        parser.setDelimiter(std::nullopt); // detected again
        QCOMPARE(parser.delimiter(), std::optional<QString>(";"));
        QCOMPARE(rowsOf(parser), (Rows{{"a", "b,c"}, {"d", "e,f"}}));

        // An empty delimiter means no division at all, unlike nullopt above, which asks for
        // detection.
        parser.setDelimiter(QString(""));
        QCOMPARE(rowsOf(parser), (Rows{{"a;b,c"}, {"d;e,f"}}));
    }

    void delimiterOfSeveralBytes()
    {
        CCDDelimitedText parser(QString("a§b€c\n\"d§e\"§f").toUtf8());
        parser.setDelimiter(QString("§"));
        QCOMPARE(rowsOf(parser), (Rows{{"a", "b€c"}, {"d§e", "f"}}));
        parser.setDelimiter(QString("€"));
        // With € as delimiter the quoted part "d§e" closes, and §f is text after the closing
        // quote. It is appended, giving d§e§f as one field.
        QCOMPARE(rowsOf(parser), (Rows{{"a§b", "c"}, {"d§e§f"}}));
    }

    void undecodableEncodingLeavesItEmpty()
    {
        CCDDelimitedText parser(QByteArray("Name,x\nCaf\xE9,y"));
        QCOMPARE(parser.encoding(), CCDDelimitedText::kLatin1);
        QVERIFY(parser.hasHeader());
        // Byte E9 cannot be read as UTF-8 here, and a chosen encoding does not fall back to
        // Latin-1 as the guess does. Records, names and the header flag are all cleared.
        parser.setEncoding(CCDDelimitedText::kUtf8);
        QCOMPARE(parser.recordsCount(), 0);
        QVERIFY(parser.fieldsName().isEmpty());
        QVERIFY(!parser.hasHeader());
        parser.setEncoding(0x12345); // unknown to the platform
        QCOMPARE(parser.recordsCount(), 0);
        // The original bytes survive the two failed attempts, so a usable encoding brings the
        // table back. Café at record 0 also shows that the first line is again taken for the
        // header.
        parser.setEncoding(CCDDelimitedText::kLatin1);
        QCOMPARE(parser.dataForLine(0, 0), std::optional<QString>("Café"));
    }

    void namesBecomeCustomFields()
    {
        CCDDelimitedText parser(QByteArray("\xEF\xBB\xBFPlayer;Team;Position\nA;B;C\n"));
        QVERIFY(!parser.hasHeader());
        // These names are not recognised as header text, so the header is set by hand; otherwise
        // the source would supply "Field 1" and so on.
        parser.setHasHeader(true);
        CAEnvironment::setCustomFieldsSource([&parser] { return parser.fieldsName(); });
        // Tag 26 gives the first name, and an offset of 2 from firstCustomTextTag the third, so
        // the labels follow the order of the columns.
        QCOMPARE(CAEnvironment::labelForTextTagAttribute(26), QString("Player"));
        QCOMPARE(CAEnvironment::labelForTextTagAttribute(CAEnvironment::firstCustomTextTag + 2),
                 QString("Position"));
    }
};

// The class has Q_OBJECT in a source file, so its moc file must be included below; without it the
// meta-object functions would be missing at link time.
SW_TEST(TestDelimitedText)
#include "tst_delimitedtext.moc"
