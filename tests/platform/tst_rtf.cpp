// RTF in the platform's dialect and the flattened RTFD container: round trips
// of what RTF holds, documents as the platform writes them, the container's
// layouts, hostile input, and the substitutes that draw the core Mac fonts.
#include "TestSupport.h"
#include "TextKitTesting.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/rtf/Rtfd.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"

#include <QFont>
#include <QtEndian>

using sw::AttributedString;
using sw::Font;
using sw::ParagraphStyle;
using sw::Rtfd;
using sw::RtfReader;
using sw::TextAttributes;
using sw::TextTab;
namespace Name = sw::AttributeName;

namespace {

TextAttributes look(const QString& font, double size, const QColor& color = QColor())
{
    TextAttributes attributes;
    attributes.setFont(Font(font, size));
    if (color.isValid())
        attributes.setForegroundColor(color);
    return attributes;
}

ParagraphStyle paragraph(ParagraphStyle::Alignment alignment)
{
    ParagraphStyle style;
    style.setAlignment(alignment);
    return style;
}

QByteArray word(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// A container entry name.
QByteArray name(const QByteArray& n)
{
    return word(quint32(n.size())) + n;
}

} // namespace

class TestRtf : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<AttributedString>("text");
        AttributedString styled(QStringLiteral("Plain "), look(QStringLiteral("DejaVuSans"), 12));
        styled.append(
            AttributedString(QStringLiteral("bold"), look(QStringLiteral("DejaVuSans-Bold"), 14.5, Qt::red)));
        TextAttributes decorated = look(QStringLiteral("Helvetica-Oblique"), 9, QColor(0, 128, 255));
        decorated.set(Name::Underline, 1);
        decorated.set(Name::Strikethrough, 1);
        decorated.set(Name::Kern, 1.25);
        decorated.set(Name::BaselineOffset, 3.0);
        decorated.set(Name::BackgroundColor, QColor(Qt::yellow));
        styled.append(AttributedString(QStringLiteral(" decorated"), decorated));
        QTest::newRow("runs") << styled;

        AttributedString escapes(
            QStringLiteral("{braces} \\ back\ttab \u00e9t\u00e9 \u2265 \U0001F3B5 \u00a0end"),
            look(QStringLiteral("DejaVuSerif"), 10));
        QTest::newRow("escapes and Unicode") << escapes;

        ParagraphStyle rich;
        rich.setAlignment(ParagraphStyle::AlignRight);
        rich.setHeadIndent(20);
        rich.setFirstLineHeadIndent(30);
        rich.setTailIndent(-12.5);
        rich.setParagraphSpacingBefore(4);
        rich.setParagraphSpacing(6.05);
        rich.setLineSpacing(2.5);
        rich.setMinimumLineHeight(10);
        rich.setMaximumLineHeight(30);
        rich.setLineHeightMultiple(1.5);
        rich.setTabStops({TextTab(TextTab::Left, 14), TextTab(TextTab::Right, 100),
                          TextTab(TextTab::Center, 150), TextTab(TextTab::Decimal, 200.5)});
        ParagraphStyle bare = paragraph(ParagraphStyle::AlignCenter);
        bare.setTabStops({});
        TextAttributes first = look(QStringLiteral("DejaVuSans"), 12), second = first, third = first;
        first.setParagraphStyle(rich);
        second.setParagraphStyle(bare);
        third.setParagraphStyle(paragraph(ParagraphStyle::AlignJustified));
        AttributedString paragraphs(QStringLiteral("first line\n"), first);
        paragraphs.append(AttributedString(QStringLiteral("centred, no tabs\n"), second));
        paragraphs.append(AttributedString(QStringLiteral("justified, last"), third));
        QTest::newRow("paragraphs") << paragraphs;
    }
    void roundTrip()
    {
        QFETCH(AttributedString, text);
        // Every paragraph reads back with a paragraph style, as on the platform.
        AttributedString expected = text;
        for (const auto& range : expected.paragraphRanges(sw::TextRange(0, expected.length())))
            if (!expected.attributesAt(range.location).paragraphStyle())
                expected.addAttribute(Name::ParagraphStyle, QVariant::fromValue(ParagraphStyle()), range);

        const QByteArray rtf = sw::RtfWriter::write(text);
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\cocoartf"));
        const auto read = RtfReader::read(rtf);
        QVERIFY(read);
        QCOMPARE(read->string(), expected.string());
        QCOMPARE(read->runCount(), expected.runCount());
        for (const auto& run : expected.runs())
            QCOMPARE(read->attributesAt(run.range.location), run.attributes);

        const auto flat = Rtfd::read(Rtfd::flatten(text));
        QVERIFY(flat);
        QCOMPARE(*flat, *read);
    }

    void platformDocuments()
    {
        // As the platform writes them: code-page escapes, Unicode with no
        // fallback, a bold face named by its flags, "\" line ends, colours.
        const QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg1252\\cocoartf949\\cocoasubrtf540\n"
            "{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\fnil\\fcharset0 DejaVuSans;}\n"
            "{\\colortbl;\\red255\\green255\\blue255;\\red255\\green0\\blue0;}\n"
            "{\\*\\expandedcolortbl;;\\csgenericrgb\\c100000\\c0\\c0;}\n"
            "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww9000\\viewh8400\\viewkind0\n"
            "\\pard\\tx560\\tx1120\\pardirnatural\\qc\n\n"
            "\\f0\\fs24 \\cf0 Caf\\'e9 \\'93quoted\\'94\\\n"
            "\\pard\\pardeftab560\\slleading20\\partightenfactor0\n"
            "\\f1\\b\\fs28 \\cf2 \\uc0\\u8805  x {\\*\\comment hidden} y}";
        const auto text = RtfReader::read(rtf);
        QVERIFY(text);
        QCOMPARE(text->string(), QStringLiteral("Caf\u00e9 \u201cquoted\u201d\n\u2265 x  y"));
        const TextAttributes first = text->attributesAt(0);
        QCOMPARE(first.font()->postScriptName(), QStringLiteral("Helvetica"));
        QCOMPARE(first.font()->pointSize(), 12.0);
        QVERIFY(!first.foregroundColor());
        QCOMPARE(first.paragraphStyle()->alignment(), ParagraphStyle::AlignCenter);
        QCOMPARE(first.paragraphStyle()->tabStops(),
                 (QList<TextTab>{TextTab(TextTab::Left, 28), TextTab(TextTab::Left, 56)}));
        const TextAttributes last = text->attributesAt(text->length() - 1);
        QCOMPARE(last.font()->postScriptName(), QStringLiteral("DejaVuSans-Bold"));
        QCOMPARE(last.font()->pointSize(), 14.0);
        QCOMPARE(last.foregroundColor(), std::optional<QColor>(QColor(255, 0, 0)));
        QCOMPARE(last.paragraphStyle()->lineSpacing(), 1.0);
        QVERIFY(last.paragraphStyle()->tabStops().isEmpty());
        QCOMPARE(last.paragraphStyle()->defaultTabInterval(), 28.0);
    }

    void otherCodePages()
    {
        const auto text =
            RtfReader::read("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl\\f0\\fnil Arial;"
                            "\\f1\\fnil\\fcharset128 MS-Gothic;}\\f0 \\'cf\\'f0\\f1 \\'82\\'a0}");
        QVERIFY(text);
        QCOMPARE(text->string(), QStringLiteral("\u041f\u0440\u3042"));
    }

    void containerLayouts_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text");
        const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl\\f0\\fnil Helvetica;}\\f0 Hello}";
        QTest::newRow("ours") << Rtfd::pack({{QStringLiteral("TXT.rtf"), rtf}}) << QStringLiteral("Hello");
        QTest::newRow("plain RTF") << rtf << QStringLiteral("Hello");
        // An attachment beside the text, the text padded, and the text as a
        // file wrapper of its own (a directory whose ".." holds the bytes).
        const QByteArray padded =
            word(1) + word(0x80000000u) + word(quint32(rtf.size())) + word(4) + QByteArray(4, '\0') + rtf;
        const QByteArray image = word(1) + word(3) + QByteArray("img");
        QTest::newRow("padded, with an attachment")
            << QByteArray("rtfd") + word(0) + word(3) + word(2) + name("TXT.rtf") + name("pic.tiff") +
                   word(quint32(padded.size())) + word(quint32(image.size())) + padded + image
            << QStringLiteral("Hello");
        const QByteArray wrapperFile = word(1) + word(quint32(rtf.size())) + rtf;
        const QByteArray wrapperName = word(1) + word(7) + QByteArray("TXT.rtf");
        const QByteArray wrapper = word(3) + word(2) + name("..") + name("__@PreferredName@__") +
                                   word(quint32(wrapperFile.size())) + word(quint32(wrapperName.size())) +
                                   wrapperFile + wrapperName;
        QTest::newRow("file wrapper") << QByteArray("rtfd") + word(0) + word(3) + word(1) + name("TXT.rtf") +
                                             word(quint32(wrapper.size())) + wrapper
                                      << QStringLiteral("Hello");
    }
    void containerLayouts()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, text);
        const auto read = Rtfd::read(data);
        QVERIFY(read);
        QCOMPARE(read->string(), text);
    }

    void hostileInputReadsAsNone_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray good = Rtfd::flatten(AttributedString(QStringLiteral("x")));
        QTest::newRow("no RTF") << QByteArray("hello");
        QTest::newRow("truncated container") << good.left(good.size() - 3);
        QTest::newRow("huge entry count") << QByteArray("rtfd") + word(0) + word(3) + word(0xffffffffu);
        QTest::newRow("block beyond the data") << QByteArray("rtfd") + word(0) + word(3) + word(1) +
                                                      name("TXT.rtf") + word(0x7fffffffu) + word(1);
        QTest::newRow("unknown block type") << QByteArray("rtfd") + word(0) + word(3) + word(1) +
                                                   name("TXT.rtf") + word(8) + word(9) + word(0);
        QTest::newRow("no text file")
            << Rtfd::pack({{QStringLiteral("other.rtf"), QByteArray("{\\rtf1 x}")}});
        QTest::newRow("groups nested too deep") << "{\\rtf1 " + QByteArray(100000, '{') + "x";
    }
    void hostileInputReadsAsNone()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!Rtfd::read(data));
    }

    void strangeNumbersAreBounded()
    {
        const auto text = RtfReader::read("{\\rtf1{\\fonttbl\\f0 DejaVuSans;}\\f0\\fs99999999999999 "
                                          "\\tx-5\\li-2147483648\\cf77 \\'zz big}");
        QVERIFY(text);
        QVERIFY(text->string().endsWith(QStringLiteral("big")));
        QCOMPARE(text->attributesAt(0).font()->pointSize(), 10000.0);
        QVERIFY(!text->attributesAt(0).foregroundColor());
    }

    void coreMacFontsDrawWithSubstitutes_data()
    {
        QTest::addColumn<QString>("postScriptName");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("Helvetica") << "Helvetica"
                                   << "Liberation Sans" << false << false;
        QTest::newRow("Helvetica bold oblique") << "Helvetica-BoldOblique"
                                                << "Liberation Sans" << true << true;
        QTest::newRow("Arial") << "Arial-BoldMT"
                               << "Liberation Sans" << true << false;
        QTest::newRow("Times") << "Times-Roman"
                               << "Liberation Serif" << false << false;
        QTest::newRow("Times New Roman italic") << "TimesNewRomanPS-ItalicMT"
                                                << "Liberation Serif" << false << true;
        QTest::newRow("Courier") << "Courier-Bold"
                                 << "Liberation Mono" << true << false;
        QTest::newRow("Lucida Grande") << "LucidaGrande"
                                       << "DejaVu Sans" << false << false;
        QTest::newRow("Geneva") << "Geneva"
                                << "DejaVu Sans" << false << false;
        QTest::newRow("Monaco") << "Monaco"
                                << "DejaVu Sans Mono" << false << false;
    }
    void coreMacFontsDrawWithSubstitutes()
    {
        QFETCH(QString, postScriptName);
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const Font font(postScriptName, 12);
        QVERIFY(!font.isInstalled());
        QCOMPARE(font.postScriptName(), postScriptName);
        QCOMPARE(font.drawnFace().family, family);
        QCOMPARE(font.drawnFace().weight >= 600, bold);
        QCOMPARE(font.drawnFace().italic, italic);
        const QFont qfont = font.toQFont();
        QCOMPARE(qfont.family(), family);
        // The name is written back unchanged.
        const auto read = RtfReader::read(
            sw::RtfWriter::write(AttributedString(QStringLiteral("x"), look(postScriptName, 12))));
        QCOMPARE(read->attributesAt(0).font()->postScriptName(), postScriptName);
    }

    void unknownFontsFallBackToFontconfig()
    {
        const Font font(QStringLiteral("NoSuchFoundryFace-Italic"), 12);
        QCOMPARE(font.postScriptName(), QStringLiteral("NoSuchFoundryFace-Italic"));
        QVERIFY(font.drawnFace().isValid());
    }
};

SW_TEST(TestRtf)
#include "tst_rtf.moc"
