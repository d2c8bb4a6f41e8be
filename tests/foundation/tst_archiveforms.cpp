// The archive's colour, font, rich-text, text and picture forms in the
// platform's keyed-archive and RTFD formats, through a whole document written
// as an XML property list and read back. SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "TextKitTesting.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDPicture.h"
#include "foundation/TextArchiveForm.h"
#include "platform/Defaults.h"
#include "platform/PropertyList.h"
#include "platform/archive/KeyedArchive.h"
#include "platform/picture/Image.h"
#include "platform/rtf/Rtfd.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextStorage.h"
#include "text/CCTextList.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

using sw::AttributedString;
using sw::Font;
using sw::TextAttributes;
namespace Name = sw::AttributeName;

namespace {

// A text value as the form sees it: contents and the one-character default text.
class Text : public TextArchiveForm::Text
{
public:
    AttributedString contents() const override { return m_contents; }
    AttributedString defaultText() const override { return m_default; }
    // Non-empty contents pass the look of their first character on to the default text. Empty
    // contents leave the default text as it was, so clearing a text does not lose its look.
    void setAttributedString(const AttributedString& contents) override
    {
        m_contents = contents;
        if (!contents.isEmpty())
            m_default = AttributedString(QStringLiteral("M"), contents.attributesAt(0));
    }
    // Restyles the default text and, if there are any characters, the whole contents. An empty
    // text thus still remembers the attributes.
    void setFontAttributes(const TextAttributes& attributes) override
    {
        m_default = AttributedString(QStringLiteral("M"), attributes);
        if (!m_contents.isEmpty())
            m_contents.setAttributes(attributes, sw::TextRange(0, m_contents.length()));
    }

    AttributedString m_contents;
    // One character is enough to carry attributes, and it keeps attributesAt(0) valid while the
    // contents are empty.
    AttributedString m_default{QStringLiteral("M")};
};

TextAttributes textLook(const QString& font, double size)
{
    TextAttributes attributes;
    attributes.setFont(Font(font, size));
    // A colour other than black, so a test can tell a restored colour from a default one.
    attributes.setForegroundColor(QColor(0, 0, 255));
    return attributes;
}

// A storing archive's dictionary through an XML property list and back into a reading archive.
CDDArchive reread(CDDArchive& written, packageType type = kFlatPackageType)
{
    // The dictionary is taken out of the writing archive here, so the tests look at the stored
    // values in `written` before they call this.
    const QByteArray xml = sw::PropertyList::writeXml(written.Dettach());
    CDDArchive reading(false, type);
    // If the XML cannot be read, the archive gets an empty dictionary and the test fails at its
    // first read.
    reading.Attach(sw::PropertyList::read(xml).value_or(QVariant()).toMap());
    return reading;
}

} // namespace

class TestArchiveForms : public QObject
{
    Q_OBJECT
private slots:
    void colours_data()
    {
        QTest::addColumn<CDDColor>("color");
        QTest::newRow("opaque") << CDDColor(1, 0.5f, 0, 1);
        // Thirds and tenths have no exact binary form, so rounding on the way through storage
        // would show in the comparison.
        QTest::newRow("single-precision thirds") << CDDColor(1.0f / 3, 0.1f, 2.0f / 3, 0.7f);
        QTest::newRow("no colour") << CDDColor::noColor();
    }
    void colours()
    {
        QFETCH(CDDColor, color);
        CDDArchive written(true);
        QVERIFY(written.SetData(ArchiveKey::Color, color));
        // The colour is stored as bytes, not as the comma-separated text that the next test reads.
        QCOMPARE(written.objectForKey(QStringLiteral("Color")).typeId(), QMetaType::QByteArray);
        const CDDArchive reading = reread(written);
        // Starts as a grey that no row uses, so a read that reports success without writing the
        // colour fails the comparison.
        CDDColor read(0.25f, 0.25f, 0.25f, 1);
        QVERIFY(reading.GetData(ArchiveKey::Color, read));
        QCOMPARE(read, color);
    }

    void legacyAndDamagedColours()
    {
        CDDArchive archive(false);
        // Two stored forms side by side: components as plain text, which must still be readable,
        // and bytes that begin like a binary property list but hold nothing usable.
        archive.Attach({{QStringLiteral("Color"), QStringLiteral("1, 0, 0, 1")},
                        {QStringLiteral("Text Color"), QByteArray("bplist00 damaged")}});
        CDDColor color;
        QVERIFY(archive.GetData(ArchiveKey::Color, color));
        QCOMPARE(color, CDDColor(1, 0, 0, 1));
        QVERIFY(!archive.GetData(ArchiveKey::TextColor, color));
        // A failed read leaves the caller's colour alone: it is still the red from the read
        // before, which is why `color` is not reset in between.
        QCOMPARE(color, CDDColor(1, 0, 0, 1));
    }

    void fonts()
    {
        CDDArchive written(true);
        QVERIFY(written.SetData(ArchiveKey::Font, Font(QStringLiteral("Helvetica-Bold"), 18)));
        const CDDArchive reading = reread(written);
        Font font;
        QVERIFY(reading.GetData(ArchiveKey::Font, font));
        // The stored name must come back itself, not the name of a face chosen in its place.
        QCOMPARE(font.postScriptName(), QStringLiteral("Helvetica-Bold"));
        QCOMPARE(font.pointSize(), 18.0);
    }

    void defaultFontOfTheEnvironment()
    {
        // The setting holds the font in keyed-archive form. It is changed twice here, and the
        // answer must follow the second value too, so defaultFont may not keep the first result.
        sw::Defaults::standard().setObject(
            sw::KeyedArchive::encodeFont(Font(QStringLiteral("DejaVuSerif"), 15)),
            QStringLiteral("FTDefaultFont"));
        QCOMPARE(CAEnvironment::defaultFont(), Font(QStringLiteral("DejaVuSerif"), 15));
        sw::Defaults::standard().setObject(QByteArray("damaged"), QStringLiteral("FTDefaultFont"));
        // Bytes that cannot be decoded give a fallback font of 10 points; its face is left open
        // here.
        QCOMPARE(CAEnvironment::defaultFont().pointSize(), 10.0);
    }

    void richTextKeepsTagsAndLists()
    {
        // One list shared by two paragraphs; two fields with the same tag side by side.
        const auto list = std::make_shared<CCTextList>(CCTextList::Numbered);
        // Two separate objects with the same tag. Their identity, not their number, is what keeps
        // neighbouring fields apart.
        const auto artist = CCTextTagAttribute::textTagAttribute(13);
        const auto title = CCTextTagAttribute::textTagAttribute(13);
        // Gives one run in the common look with a single identity value on top, so the runs below
        // differ in nothing but their list or tag.
        auto run = [](const QString& s, const QString& name, const sw::IdentityValuePtr& value) {
            TextAttributes attributes = textLook(QStringLiteral("DejaVuSans"), 12);
            attributes.setIdentityValue(name, value);
            return AttributedString(s, attributes);
        };
        sw::TextStorage storage;
        storage.append(run(QStringLiteral("\t1.\tone\n"), Name::TextList, list));
        storage.append(run(QStringLiteral("Artist"), Name::TextTag, artist));
        storage.append(run(QStringLiteral("Title"), Name::TextTag, title));
        storage.append(run(QStringLiteral("\n\t2.\ttwo"), Name::TextList, list));
        // List, first field, second field, list. If tags were compared by value, the two fields
        // would merge and the count would be 3.
        QCOMPARE(storage.runCount(), 4);

        CDDArchive written(true);
        QVERIFY(written.SetData(ArchiveKey::TextStorage2, storage));
        const CDDArchive reading = reread(written);
        sw::TextStorage read;
        QVERIFY(reading.GetData(ArchiveKey::TextStorage2, read));
        QCOMPARE(read.string(), storage.string());
        QCOMPARE(read.runCount(), 4);
        const auto first = CCTextList::fromAttribute(read.attributeAt(Name::TextList, 0));
        const auto last = CCTextList::fromAttribute(read.attributeAt(Name::TextList, read.length() - 1));
        QVERIFY(first);
        // The same pointer, not just an equal list: both paragraphs must share one list object
        // again after reading.
        QCOMPARE(first.get(), last.get());
        QCOMPARE(first->listType(), int(CCTextList::Numbered));
        // The first string has 8 characters, so "Artist" covers 8 to 13 and "Title" 14 to 18.
        // Positions 9 and 15 therefore lie one in each field.
        const auto a = CCTextTagAttribute::fromAttribute(read.attributeAt(Name::TextTag, 9));
        const auto b = CCTextTagAttribute::fromAttribute(read.attributeAt(Name::TextTag, 15));
        // Comparing the pointers shows two objects; the next line shows that they are equal in
        // value.
        QVERIFY(a && b && a != b);
        QVERIFY(a->isEqualTo(*b));
        QCOMPARE(a->tag(), 13);
    }

    void emptyTextStoresOnlyItsDefaultValue()
    {
        Text empty;
        // Set directly, because setAttributedString with empty contents would not change the
        // default text.
        empty.m_default =
            AttributedString(QStringLiteral("M"), textLook(QStringLiteral("DejaVuSans-Bold"), 16));
        CDDArchive written(true);
        QVERIFY(TextArchiveForm::write(written, ArchiveKey::TextStorage2, empty));
        // An empty text leaves its own key out. Its look goes under the same key with "::DefValue"
        // appended, which lets the reader restore font and colour without any characters.
        QCOMPARE(written.objectForKey(QStringLiteral("Text Storage 2")), QVariant());
        const QVariant stored = written.objectForKey(QStringLiteral("Text Storage 2::DefValue"));
        QVERIFY(stored.toByteArray().startsWith("rtfd"));

        const CDDArchive reading = reread(written);
        Text read;
        QVERIFY(TextArchiveForm::read(reading, ArchiveKey::TextStorage2, read));
        // The stored default text must not turn up as contents; only its attributes count.
        QVERIFY(read.m_contents.isEmpty());
        QCOMPARE(read.m_default.attributesAt(0).font(),
                 std::optional<Font>(Font(QStringLiteral("DejaVuSans-Bold"), 16)));
        QCOMPARE(read.m_default.attributesAt(0).foregroundColor(), std::optional<QColor>(QColor(0, 0, 255)));
    }

    void textFormsByKey_data()
    {
        QTest::addColumn<QString>("key");
        // Only the first bytes are compared: "rtfd" opens a flattened RTFD, "bplist00" a binary
        // property list, which holds the keyed archive.
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("text storage: RTFD")
            << QString::fromLatin1(ArchiveKey::TextStorage) << QByteArray("rtfd");
        QTest::newRow("other keys: keyed data")
            << QString::fromLatin1(ArchiveKey::TextStorage2) << QByteArray("bplist00");
        QTest::newRow("label: keyed data")
            << QString::fromLatin1(ArchiveKey::Label) << QByteArray("bplist00");
    }
    void textFormsByKey()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, prefix);
        // Kept in a local, so the pointer from constData() stays valid for both the write and the
        // read.
        const QByteArray k = key.toLatin1();
        Text text;
        text.setAttributedString(
            AttributedString(QStringLiteral("Side A"), textLook(QStringLiteral("DejaVuSerif"), 11)));
        CDDArchive written(true);
        QVERIFY(TextArchiveForm::write(written, k.constData(), text));
        QVERIFY(written.objectForKey(key).toByteArray().startsWith(prefix));
        const CDDArchive reading = reread(written);
        Text read;
        QVERIFY(TextArchiveForm::read(reading, k.constData(), read));
        QCOMPARE(read.m_contents.string(), QStringLiteral("Side A"));
        QCOMPARE(read.m_contents.attributesAt(0).font()->postScriptName(), QStringLiteral("DejaVuSerif"));
    }

    void labelReadsRtfdAndKeyedData_data()
    {
        // Writing picks one form for a label, but reading must take both, so the bytes are made
        // here without going through write().
        QTest::addColumn<QByteArray>("stored");
        const AttributedString label(QStringLiteral("From"), textLook(QStringLiteral("DejaVuSans"), 9));
        QTest::newRow("RTFD") << sw::Rtfd::flatten(label);
        QTest::newRow("keyed data") << sw::KeyedArchive::encodeAttributedString(label);
    }
    void labelReadsRtfdAndKeyedData()
    {
        QFETCH(QByteArray, stored);
        CDDArchive archive(false);
        archive.Attach({{QStringLiteral("Label"), stored}});
        Text read;
        QVERIFY(TextArchiveForm::read(archive, ArchiveKey::Label, read));
        QCOMPARE(read.m_contents.string(), QStringLiteral("From"));
        QCOMPARE(read.m_contents.attributesAt(0).font()->pointSize(), 9.0);
    }

    void missingTextsFallBack()
    {
        const QByteArray storage = sw::Rtfd::flatten(AttributedString(QStringLiteral("template")));
        CDDArchive archive(false);
        archive.Attach({{QStringLiteral("Text Storage"), storage}});
        Text read;
        // The key asked for is missing, so the text comes from "Text Storage" instead.
        QVERIFY(TextArchiveForm::read(archive, ArchiveKey::TextStorage2, read));
        QCOMPARE(read.m_contents.string(), QStringLiteral("template"));
        Text label;
        // A label does not fall back, although "Text Storage" is present: the read answers false
        // and the text stays empty.
        QVERIFY(!TextArchiveForm::read(archive, ArchiveKey::Label, label));
        QVERIFY(label.m_contents.isEmpty());
        archive.setObjectForKey(QStringLiteral("Label"), QByteArray("neither RTFD nor keyed data"));
        QVERIFY(!TextArchiveForm::read(archive, ArchiveKey::Label, label));
        // Only a missing key falls back: a stored value that cannot be read is an error.
        archive.setObjectForKey(QString::fromLatin1(ArchiveKey::TextStorage2), QStringLiteral("not data"));
        // "Text Storage" still holds "template", so a wrong fallback would show up as contents.
        Text unreadable;
        QVERIFY(!TextArchiveForm::read(archive, ArchiveKey::TextStorage2, unreadable));
        QVERIFY(unreadable.m_contents.isEmpty());
    }

    // Bitmap files are embedded as their own compressed bytes, vectors as PDF.
    void flatDocumentEmbedsPictures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("vector");
        const QList<QColor> colors{Qt::red, Qt::green, Qt::blue};
        QTest::newRow("PNG bitmap") << picturetest::encode(picturetest::bands(30, 10, colors)) << false;
        QTest::newRow("PDF") << picturetest::pdfBands(30, 10, colors) << true;
        // SVG counts as a vector and is expected to be stored as PDF, like the row above.
        QTest::newRow("SVG") << picturetest::svgBands(30, 10, colors) << true;
    }
    void flatDocumentEmbedsPictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, vector);
        CDDPicture picture(sw::Image::fromData(bytes));
        QVERIFY(picture.hasImage());
        CDDArchive written(true, kFlatPackageType);
        QVERIFY(written.SetData(ArchiveKey::Picture, picture));
        const QByteArray stored = written.objectForKey(QStringLiteral("Picture")).toByteArray();
        // The stored bytes are decoded without the archive, to see which kind was embedded and not
        // merely that it can be read back.
        const auto keyed = sw::KeyedArchive::decodeImage(stored);
        QVERIFY(keyed);
        QCOMPARE(keyed->kind == sw::KeyedImage::Pdf, vector);
        // Byte for byte the same file: the bitmap may not be decoded and compressed anew.
        if (!vector)
            QCOMPARE(keyed->data, bytes);

        const CDDArchive reading = reread(written);
        CDDPicture read;
        QVERIFY(reading.GetData(ArchiveKey::Picture, read));
        QVERIFY(read.hasImage());
        QCOMPARE(read.getData()->isBitmap(), !vector);
        QCOMPARE(read.getData()->size().toSize(), QSize(30, 10));
        // Three bands across 30 pixels: x = 5 falls in the first, red, and x = 25 in the last,
        // blue, both well away from the band edges. The comparison allows small differences in
        // colour.
        const QImage pixels = read.getData()->rasterized(QSize(30, 10));
        QVERIFY(picturetest::near(pixels.pixelColor(5, 5), Qt::red));
        QVERIFY(picturetest::near(pixels.pixelColor(25, 5), Qt::blue));
    }
};

SW_TEST(TestArchiveForms)
#include "tst_archiveforms.moc"
