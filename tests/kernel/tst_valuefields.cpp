// Address texts and the counter and file fields driven through their value
// series, the reading of archived address panels, and a print series of
// fields and a circle text rendered to PDF and image.
#include "ComponentArchiving.h"
#include "NotAFile.h"
#include "TestSupport.h"
#include "foundation/CCRenderingView.h"
#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTAAddressPanel.h"
#include "kernel/components/CFTAAddressText.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTCounterField.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/components/CFTFileField.h"
#include "platform/text/Font.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextAttributes.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

using namespace sw::test;

namespace {

// The default text that the fields are built from. It is initialised before its address is passed
// on, and each test declares it before its fields so that it outlives them.
struct Style
{
    Style() { text.Init(); }
    CFTDefComponentText text;
};

// Passing 0 digits turns leading zeros off. Init comes before ChangeLabel because the label names
// the start and the step, and ExpandByText comes last so that the frame fits the finished label
// and alignment.
std::unique_ptr<CFTCounterField> counter(const Style& style, int start, int step, int digits,
                                         int alignment = 0)
{
    auto c = std::make_unique<CFTCounterField>(100, 100, &style.text);
    c->Init(start, step, digits > 0, digits);
    c->SetAlignment(textAlignment(alignment));
    c->ChangeLabel();
    c->ExpandByText();
    return c;
}

// Opening for writing empties an existing file, so a second call replaces the contents. The file
// is closed on return, before a field reads it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs the pdftotext tool, which has to be on the search path; "-" sends its text to standard
// output. An empty PDF, a failed write, or a tool that does not start or takes over 30 seconds
// gives an empty string, so the caller's search for a value fails.
QString pdfText(const QByteArray& pdf, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("copy.pdf"));
    if (pdf.isEmpty() || !writeFile(path, pdf))
        return {};
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!tool.waitForFinished(30000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Whether the images agree everywhere outside the frames (points, at scale
// pixels per point, grown by a pixel for anti-aliasing).
bool differsOnlyInside(const QImage& a, const QImage& b, const QRectF* frames, double scale)
{
    // Images of different sizes have no common pixels to compare and count as differing
    // everywhere.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            // The centre of the pixel, taken back to points: at scale 2, pixel 0 lies at 0.25 and
            // pixel 1 at 0.75.
            const QPointF p((x + 0.5) / scale, (y + 0.5) / scale);
            // The array must hold two frames, as both are read. The margin is one unit in points,
            // which is two pixels at scale 2.
            if (!frames[0].adjusted(-1, -1, 1, 1).contains(p) &&
                !frames[1].adjusted(-1, -1, 1, 1).contains(p))
                return false;
        }
    return true;
}

// Reads the stored text, not the label, so a field that shows only its label gives an empty
// string.
QString textOf(CFTComponent& c)
{
    return c.GetText()->getString().string();
}

// A reading of the archived fields, each through the factory.
void readInto(const QVariantList& items, OwnedList& list, CFTComponent* defaults = nullptr)
{
    // The answer of the factory is not needed here, because what it reads is added to the list.
    // One item can add several components or none, as a panel does.
    for (const QVariant& item : items)
        CFTComponent::SerializeFromArchive(reading(item.toMap()), &list.items, defaults);
}

// The keys come from writing a real field, so they follow the format that the reader expects.
QVariantMap addressText(const QString& text)
{
    CFTAAddressText field;
    field.SetString(CDDString(text));
    return written(field);
}

// A panel does not write its elements, so they are put under "Components" by hand. The result has
// the shape of an archived panel with texts in it.
QVariantMap panelOf(const QVariantList& elements)
{
    CFTAAddressPanel panel;
    CDDArchive archive(true);
    panel.Serialize(archive, nullptr);
    QVariantMap keys = archive.Dettach();
    keys.insert("Components", elements);
    return keys;
}

} // namespace

// A value series begins with Reset, steps with Next or jumps with SetValue(k), and ends with
// Clear. SetValue counts copies from 1 and can open a series by itself. The counter and file tests
// follow this order, and the print test runs both kinds of field through it together.
class TestValueFields : public QObject
{
    Q_OBJECT
private slots:
    // Each step is an operation and the text it leaves: "R" Reset, "N" Next,
    // "V<k>" SetValue(k), "C" Clear.
    void counterSeries_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("digits"); // 0: no leading zeros
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<QStringList>("texts");
        // Copy k shows 5 + (k - 1) * 10. V3 gives 25 again after the third Next, and V0 gives -5.
        // The sign takes one of the four places, hence "-005" and not "-0005".
        QTest::newRow("start 5 by 10, 4 digits")
            << 5 << 10 << 4 << QStringList{"R", "N", "N", "N", "V3", "V1", "V0", "C"}
            << QStringList{"", "0005", "0015", "0025", "0025", "0005", "-005", ""};
        // Without a Reset the first Next shows the current value 1, and only the second one adds
        // the step. V10 is 1 + 9 * 1 = 10.
        QTest::newRow("no zeros; Next shows, then steps")
            << 1 << 1 << 0 << QStringList{"N", "N", "V10"} << QStringList{"1", "2", "10"};
        // The digit count is a minimum width: a longer number is shown whole, not cut.
        QTest::newRow("digits below the length")
            << 1234 << 1 << 2 << QStringList{"V1"} << QStringList{"1234"};
        // 2000000000 + 3 * 1000000000 is 5000000000, which does not fit in 32 bits though start
        // and step both do.
        QTest::newRow("64-bit series")
            << 2000000000 << 1000000000 << 0 << QStringList{"V4"} << QStringList{"5000000000"};
        QTest::newRow("counting down")
            << 3 << -2 << 0 << QStringList{"R", "N", "N", "N"} << QStringList{"", "3", "1", "-1"};
    }
    void counterSeries()
    {
        QFETCH(int, start);
        QFETCH(int, step);
        QFETCH(int, digits);
        QFETCH(QStringList, operations);
        QFETCH(QStringList, texts);
        Style style;
        auto c = counter(style, start, step, digits);
        // The two lists run in step: the text is compared after each operation, so each operation
        // needs its own expected text.
        for (int i = 0; i < operations.size(); ++i) {
            const QString& op = operations[i];
            if (op == "R")
                c->Reset();
            else if (op == "N")
                c->Next();
            else if (op == "C")
                c->Clear();
            else
                c->SetValue(op.mid(1).toInt());
            QCOMPARE(textOf(*c), texts[i]);
        }
    }

    void counterLabel()
    {
        Style style;
        auto c = counter(style, 5, 10, 4);
        // The label is built from the start and the step; the four digits do not show in it.
        QCOMPARE(c->getLabel()->getString().string(), QStringLiteral("Counter 5 by 10"));
        QVERIFY(!c->HasShadow() && !c->IsShadowed());
        // Asking for a shadow has no effect on a counter, which still reports that it casts none.
        c->SetShadow(true);
        QVERIFY(!c->IsShadowed());
        // The text of a counter comes from its series and is not typed in, so a request to edit
        // leaves it out of editing.
        c->startEditText(nullptr, nullptr);
        QVERIFY(!c->isEditing());
    }

    // Every copy fits from the designed frame: the alignment's edge stays put,
    // whatever the width of earlier values; Clear goes back to the design.
    void seriesKeepsTheAlignedEdge_data()
    {
        QTest::addColumn<int>("alignment");
        // The share of the width between the left edge and the point that must not move.
        QTest::addColumn<double>("kept"); // 0 left edge, 0.5 centre, 1 right edge
        QTest::newRow("left") << 0 << 0.0;
        QTest::newRow("centre") << 1 << 0.5;
        QTest::newRow("right") << 2 << 1.0;
    }
    void seriesKeepsTheAlignedEdge()
    {
        QFETCH(int, alignment);
        QFETCH(double, kept);
        Style style;
        // The large step makes widths differ strongly: copies 1, 3, 2 and 100 show 1, 199999,
        // 100000 and 9899902, and the final 1 has to shrink back.
        auto c = counter(style, 1, 99999, 0, alignment);
        const QRectF designed = c->GetNSBoundRect();
        // The fixed point of the designed frame. For a centred field it is x plus half the width,
        // and the same formula is applied to the frame after each value.
        const double edge = designed.x() + kept * designed.width();
        c->Reset();
        for (int k : {1, 3, 2, 100, 1}) {
            if (k == 2)
                c->Reset(); // a second Reset in the series keeps the designed frame
            c->SetValue(k);
            QVERIFY(c->GetSizeX() > 0);
            QCOMPARE(c->GetOriginX() + kept * c->GetSizeX(), edge);
            QCOMPARE(c->GetOriginY(), designed.y());
        }
        // The frame has just been fitted to other widths, so getting the designed one back shows
        // that it was remembered and not worked out from the last value.
        c->Clear();
        QCOMPARE(c->GetNSBoundRect(), designed);
        QVERIFY(textOf(*c).isEmpty());
    }

    // Outside a series there is no designed frame to return to: a Clear (sent
    // whenever a printed-sheet view goes away) leaves the field where it is.
    void clearOutsideASeriesMovesNothing()
    {
        Style style;
        CDDArchive archive(false);
        auto c = counter(style, 1, 1, 0);
        // Moved away from where it was built, so a Clear that went back to the construction frame
        // would be noticed.
        c->SetOrigin(300, 200);
        const QRectF before = c->GetNSBoundRect();
        c->Clear();
        QCOMPARE(c->GetNSBoundRect(), before);
        c->SetValue(2); // the first step of a series remembers this frame
        QVERIFY(c->inSeries());
        c->Clear();
        QCOMPARE(c->GetNSBoundRect(), before);
        QVERIFY(!c->inSeries());
        // The series is over, so its remembered frame no longer counts and a further Clear has
        // nothing to restore.
        c->Clear();
        QCOMPARE(c->GetNSBoundRect(), before);
    }

    void counterArchive()
    {
        Style style;
        auto c = counter(style, 100, 7, 3);
        // The archive holds numbers as strings and flags as YES or NO, so the checks below compare
        // strings.
        const QVariantMap keys = written(*c);
        QCOMPARE(keys.value("Class ID").toString(), QStringLiteral("Counter Field"));
        QCOMPARE(keys.value("Start Number").toString(), QStringLiteral("100"));
        QCOMPARE(keys.value("Increment").toString(), QStringLiteral("7"));
        QCOMPARE(keys.value("Digits Count").toString(), QStringLiteral("3"));
        QCOMPARE(keys.value("Leading Zeros").toString(), QStringLiteral("YES"));
        OwnedList list;
        // The factory picks the class from the "Class ID" key. The cast checks that choice, and a
        // wrong class gives null and stops the test before the pointer is used.
        auto* back = dynamic_cast<CFTCounterField*>(
            CFTComponent::SerializeFromArchive(reading(keys), &list.items, &style.text));
        QVERIFY(back);
        QCOMPARE(back->startNumber(), 100);
        QCOMPARE(back->GetTextCategory(), textCategory(25));
        // The current value is not archived: it shows the constructed 1 until a Reset.
        back->Next();
        QCOMPARE(textOf(*back), QStringLiteral("001"));
        // After a Reset the first Next shows the archived start number, which already fills its
        // three digits.
        back->Reset();
        back->Next();
        QCOMPARE(textOf(*back), QStringLiteral("100"));
    }

    void fileFieldRecords_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("copies"); // SetValue(1), (2), (3), (4)
        // With a fields count of 0 the whole line is the value. There are three records, so copy 4
        // begins again at the first.
        QTest::newRow("whole lines, starting over")
            << 0 << 1 << "" << QStringList{"Ann Lee;1", "Bo Ray;2", "Cy Diaz;3", "Ann Lee;1"};
        // An empty delimiter splits at blanks: "Ann Lee;1" becomes "Ann" and "Lee;1", and column 2
        // is the latter.
        QTest::newRow("second column at blanks")
            << 1 << 2 << "" << QStringList{"Lee;1", "Ray;2", "Diaz;3", "Lee;1"};
        // With ";" as the delimiter the blank belongs to the value, so the first column is "Ann
        // Lee".
        QTest::newRow("first column at ';'")
            << 1 << 1 << ";" << QStringList{"Ann Lee", "Bo Ray", "Cy Diaz", "Ann Lee"};
    }
    void fileFieldRecords()
    {
        QFETCH(int, fields);
        QFETCH(int, column);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, copies);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.txt"));
        QVERIFY(writeFile(path, "Ann Lee;1\nBo Ray;2\nCy Diaz;3\n"));
        Style style;
        CFTFileField f(10, 10, &style.text);
        f.setFieldsCount(fields);
        f.setFieldNumber(column);
        f.setDelimiter(CDDString(delimiter));
        f.SetFile(CDDString(path));
        f.Reset();
        // Copies count from 1 but the expected list from 0, hence the k - 1 below.
        for (int k = 1; k <= copies.size(); ++k) {
            f.SetValue(k);
            QCOMPARE(textOf(f), copies[k - 1]);
        }
    }

    // The data file is read once a series: a change shows from the next Reset on.
    void fileFieldReadsOncePerSeries()
    {
        // The file has one record in each version, so each Next comes back to that record. A
        // change in the text can then only come from reading the file again.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.txt"));
        QVERIFY(writeFile(path, "old\n"));
        Style style;
        CFTFileField f(10, 10, &style.text);
        f.SetFile(CDDString(path));
        QVERIFY(writeFile(path, "first\n")); // nothing was read when the file was set
        f.Reset();
        f.Next();
        QCOMPARE(textOf(f), QStringLiteral("first"));
        // Rewritten in the middle of the series: the next step must still show what was read
        // before.
        QVERIFY(writeFile(path, "second\n"));
        f.Next();
        QCOMPARE(textOf(f), QStringLiteral("first"));
        // Ends the old series; the Reset after it lets the new contents in.
        f.Clear();
        f.Reset();
        f.Next();
        QCOMPARE(textOf(f), QStringLiteral("second"));
    }

    void fileFieldArchive()
    {
        Style style;
        CFTFileField f(10, 10, &style.text);
        f.setFieldsCount(2);
        f.setFieldNumber(3);
        f.setDelimiter(CDDString(QStringLiteral(";")));
        // The path need not exist for the settings to be stored. The field only says so in its
        // label, and the path is archived unchanged.
        f.SetFile(CDDString(QStringLiteral("/nowhere/data.txt")));
        QCOMPARE(f.getLabel()->getString().string(), QStringLiteral("File doesn't exist"));
        const QVariantMap keys = written(f);
        // The spellings "FiledsCount", "NumberField" and "Delimeter" are part of the archive
        // format. Correcting them would break the match with stored documents.
        QCOMPARE(keys.value("FiledsCount").toString(), QStringLiteral("2"));
        QCOMPARE(keys.value("NumberField").toString(), QStringLiteral("3"));
        QCOMPARE(keys.value("Delimeter").toString(), QStringLiteral(";"));
        QCOMPARE(keys.value("File Name").toString(), QStringLiteral("/nowhere/data.txt"));
        OwnedList list;
        auto* back = dynamic_cast<CFTFileField*>(
            CFTComponent::SerializeFromArchive(reading(keys), &list.items, nullptr));
        QVERIFY(back);
        QCOMPARE(back->fieldsCount(), 2);
        QCOMPARE(back->fieldNumber(), 3);
        QCOMPARE(back->delimiter().string(), QStringLiteral(";"));
        QCOMPARE(back->GetTextCategory(), textCategory(26));
    }

    // A document naming a device, a pipe or a folder as its data file opens at
    // once and prints empty fields, with a log line.
    void fileFieldOnSomethingThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("pipe") << "fifo";
        QTest::newRow("folder") << "folder";
    }
    void fileFieldOnSomethingThatIsNoFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        // The helper answers an empty path if it could not provide the object asked for, and the
        // test then stops here.
        const QString path = sw::test::notAFile(kind, dir);
        QVERIFY(!path.isEmpty());
        Style style;
        CFTFileField f(10, 10, &style.text);
        f.SetFile(CDDString(path));
        OwnedList list;
        // The field goes through the archive so that it arrives as it would from an opened
        // document, and the steps below work on the copy that was read.
        auto* read = CFTComponent::SerializeFromArchive(reading(written(f)), &list.items, nullptr);
        QVERIFY(read);
        // The expected message has to be announced before the Reset that starts the series. Qt
        // Test fails the test if the warning never comes, so this also checks that it is logged.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Data file .*not a regular file")));
        read->Reset();
        // Several copies are asked for, so that an unreadable source has to give empty text
        // throughout the series and not only at first.
        for (int k = 1; k <= 3; ++k) {
            read->SetValue(k);
            QVERIFY(textOf(*read).isEmpty());
        }
        read->Clear();
    }

    // ---- address texts

    void addressTextSetString_data()
    {
        QTest::addColumn<bool>("toFrom");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("taken");
        // These are the values of a field built without arguments: side true, category 128 and
        // address type 1. Each row after this one changes a single value, and one mismatch is
        // enough for the text to be ignored.
        QTest::newRow("all its own") << true << 128 << 1 << true;
        QTest::newRow("other side") << false << 128 << 1 << false;
        QTest::newRow("other category") << true << 1 << 1 << false;
        QTest::newRow("other address type") << true << 128 << 2 << false;
    }
    void addressTextSetString()
    {
        QFETCH(bool, toFrom);
        QFETCH(int, category);
        QFETCH(int, type);
        QFETCH(bool, taken);
        CFTAAddressText field;
        field.SetString(toFrom, textCategory(category), addressType(type), CDDString(QStringLiteral("Salem")),
                        textCategory(0), false);
        // A refused text leaves the field as it was, here empty.
        QCOMPARE(textOf(field), taken ? QStringLiteral("Salem") : QString());
    }

    void addressTextArchive_data()
    {
        QTest::addColumn<QVariantMap>("extra");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("category");
        // The category 7 comes from the field that was written, and the mode from the added key.
        QTest::newRow("field mode") << QVariantMap{{"Field Mode", "1"}} << 1 << 7;
        // When both keys are present, "Enabled" set to NO wins over the stored mode 0 and gives
        // mode 2.
        QTest::newRow("older \"Enabled\" NO: automatic")
            << QVariantMap{{"Enabled", "NO"}, {"Field Mode", "0"}} << 2 << 7;
        // The value -1 means no category was stored, so the reading field keeps the 128 it was
        // built with. With no mode key either, the mode is 2.
        QTest::newRow("category -1 keeps the category") << QVariantMap{{"Text Category", "-1"}} << 2 << 128;
    }
    void addressTextArchive()
    {
        QFETCH(QVariantMap, extra);
        QFETCH(int, mode);
        QFETCH(int, category);
        CFTAAddressText field(true, textCategory(7), addressType(2), nullptr, nullptr);
        // Set before writing, then taken out again below, so a mode that is read can only come
        // from the row's own keys.
        field.setMode(fieldMode(0));
        QVariantMap keys = written(field);
        QCOMPARE(keys.value("Text Category").toString(), QStringLiteral("7"));
        QCOMPARE(keys.value("Address Source").toString(), QStringLiteral("2"));
        keys.remove("Field Mode");
        // Inserting replaces a key that is already there, which is how the last row overwrites the
        // written category 7.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            keys.insert(it.key(), it.value());
        CFTAAddressText back;
        QVERIFY(back.Serialize(reading(keys), nullptr));
        QCOMPARE(int(back.getMode()), mode);
        QCOMPARE(int(back.GetTextCategory()), category);
        // No row touches the address source, so the 2 must survive in each of them.
        QCOMPARE(int(back.GetAddressType()), 2);
    }

    void addressTextWithoutLabelGetsTheDefaultLabel()
    {
        CFTAAddressText field;
        QVariantMap keys = written(field);
        // keys() returns a separate list, so entries can be removed from the map during the loop.
        for (const QString& key : keys.keys())
            if (key.startsWith(QStringLiteral("Label")))
                keys.remove(key);
        CFTAAddressText back;
        back.Serialize(reading(keys), nullptr);
        QCOMPARE(back.getLabel()->getString().string(), QStringLiteral("Text"));
    }

    // An empty field fits its label whenever it is not being edited.
    void emptyFieldFitsItsLabel()
    {
        Style style;
        const CDDString label(QStringLiteral("A rather long label"));
        CFTAAddressText field(10, 10, textCategory(1), &label, &style.text);
        // The field has a label but no text yet, so its width comes from the label.
        QCOMPARE(field.GetSizeX(), field.getLabel()->getContSizeX());
        field.SetString(CDDString(QStringLiteral("Ann")));
        // Once there is text, fitting uses the text instead of the label. "Ann" is much shorter,
        // so the field has to become narrower.
        field.ExpandByText();
        QCOMPARE(field.GetSizeX(), field.GetText()->getContSizeX());
        QVERIFY(field.GetSizeX() < field.getLabel()->getContSizeX());
    }

    // Font changes reach the label of an empty field, and the field fits its
    // label in the new size at once.
    void fontChangesReachTheLabel_data()
    {
        QTest::addColumn<int>("operation");
        // Added to the size measured at the start, so the rows do not depend on the default font
        // size.
        QTest::addColumn<double>("change"); // of the point size
        QTest::newRow("size changed by") << 0 << 6.0;
        QTest::newRow("larger") << 1 << 1.0;
        QTest::newRow("smaller") << 2 << -1.0;
        QTest::newRow("attributes") << 3 << 8.0;
    }

    void fontChangesReachTheLabel()
    {
        QFETCH(int, operation);
        QFETCH(double, change);
        Style style;
        const CDDString label(QStringLiteral("A rather long label"));
        CFTAAddressText field(10, 10, textCategory(1), &label, &style.text);
        // Size and width are taken before the change, as the checks at the end are relative to
        // them.
        const double before = field.getLabel()->GetFont(nullptr).pointSize();
        const double width = field.GetSizeX();
        const sw::FontManager converter;
        switch (operation) {
        case 0:
            field.ChangeFontSize(&converter, change);
            break;
        case 1:
            field.IncreaseFontSize(&converter);
            break;
        case 2:
            field.DecreaseFontSize(&converter);
            break;
        // The attributes carry a complete font and not a difference, so the wanted size is worked
        // out first: the old size plus 8.
        default: {
            sw::TextAttributes look;
            look.setFont(sw::Font(QStringLiteral("DejaVuSans"), before + change));
            field.SetFontAttr(&look);
        }
        }
        QCOMPARE(field.getLabel()->GetFont(nullptr).pointSize(), before + change);
        QCOMPARE(field.GetSizeX(), field.getLabel()->getContSizeX());
        // Compares two truth values: the field must grow if the font grew, and must not grow if
        // the font shrank.
        QCOMPARE(field.GetSizeX() > width, change > 0);
    }

    // Kerning reaches the label and the text alike.
    void kerningReachesLabelAndText()
    {
        Style style;
        const CDDString label(QStringLiteral("Name"));
        CFTAAddressText field(10, 10, textCategory(1), &label, &style.text);
        field.SetString(CDDString(QStringLiteral("Ann")));
        field.loosenKerning();
        // How far one loosening goes is left open; it only has to be positive and the same for
        // label and text.
        QVERIFY(field.getLabel()->GetSpacingCharacter() > 0);
        QCOMPARE(field.GetText()->GetSpacingCharacter(), field.getLabel()->GetSpacingCharacter());
        // This sets the spacing to 3 and does not add to the loosening before it, so both parts
        // have to read exactly 3.
        field.setKerning(3);
        QCOMPARE(field.getLabel()->GetSpacingCharacter(), 3.0);
        QCOMPARE(field.GetText()->GetSpacingCharacter(), 3.0);
    }

    // The label is shown on screen (framed with the border flag) and never printed.
    void emptyFieldDrawsItsLabelOnScreenOnly()
    {
        Style style;
        const CDDString label(QStringLiteral("Name"));
        CFTAAddressText field(10, 10, textCategory(1), &label, &style.text);
        // The view is as large as the page given, 120 by 60 points, and gets the field as its only
        // component.
        CCRenderingView printed(QRectF(0, 0, 120, 60), 0, {&field}, {}, nullptr, false, 0, false, false, true,
                                false, 72, nullptr);
        const QImage image = printed.image(2.0);
        QCOMPARE(image.size(), QSize(240, 120));
        // Nothing at all may be painted: a single pixel with some opacity would mean that the
        // label had reached the print.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);

        QImage screen(240, 120, QImage::Format_ARGB32_Premultiplied);
        // Starting from full transparency, a pixel that has gained opacity was painted by the
        // field.
        screen.fill(Qt::transparent);
        {
            // The block ends the painter before the pixels are read.
            QPainter painter(&screen);
            painter.scale(2, 2);
            CDDDrawer drawer(true, &painter);
            field.Draw(&drawer, true, nullptr, false, false);
        }
        // Counts the pixels that are not fully transparent, as each comparison adds 0 or 1. The
        // limit of 20 asks for a visible label and not a stray dot.
        int grey = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                grey += qAlpha(screen.pixel(x, y)) > 0;
        QVERIFY(grey > 20);
    }

    // ---- a print series

    // The printing code resets the fields, sets the value of copy k, renders
    // the component list and clears the fields afterwards.
    void printSeriesRendersEachCopy()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("records.txt"));
        QVERIFY(writeFile(data, "Alpha\nBravo\nCharlie\n"));
        Style style;
        CFTCounterField number(20, 20, &style.text);
        // Counting from 41 in steps of 1, copy k shows 40 + k, a number that can be searched for
        // in the page text.
        number.Init(41, 1, false, 1);
        number.ExpandByText();
        CFTFileField record(20, 60, &style.text);
        record.SetFile(CDDString(data));
        // The ring covers x 150 to 270, while both fields start at x 20. It takes no part in the
        // series, so it must look the same on each copy.
        auto ring = std::make_unique<CFTACircleText>(150, 20, &style.text);
        ring->SetSize(120, 120);
        // Taken before the first Reset, since each value fits the frames anew.
        const QRectF designedNumber = number.GetNSBoundRect(), designedRecord = record.GetNSBoundRect();

        const QRectF page(0, 0, 300, 160);
        // Builds a new view for each call, so the picture shows the components as they are at that
        // moment. The PDF is made only when a place for it is given.
        const auto render = [&](std::vector<CDDDrawableComponent*> components, QByteArray* pdf) {
            CCRenderingView view(page, 0, components, {}, nullptr, false, 0, false, false, true, false, 72,
                                 nullptr);
            if (pdf)
                *pdf = view.PDFData();
            return view.image(2.0);
        };
        // The reference picture: the same page without the fields.
        const QImage ringAlone = render({ring.get()}, nullptr);
        const std::vector<CDDDrawableComponent*> all = {&number, &record, ring.get()};

        number.Reset();
        record.Reset();
        const QStringList records = {"Alpha", "Bravo", "Charlie"};
        for (int k = 1; k <= 3; ++k) {
            // Both fields are moved to copy k before rendering, so number and record belong
            // together, as 42 and "Bravo" do for copy 2.
            number.SetValue(k);
            record.SetValue(k);
            QByteArray pdf;
            const QImage image = render(all, &pdf);
            // Looking for the values in the PDF's text shows that they were written as text and
            // not only as shapes.
            const QString text = pdfText(pdf, dir);
            QVERIFY2(text.contains(QString::number(40 + k)), qPrintable(text));
            QVERIFY2(text.contains(records[k - 1]), qPrintable(text));
            // Read after SetValue, because the frames follow the width of the current values.
            const QRectF fields[2] = {number.GetNSBoundRect(), record.GetNSBoundRect()};
            QVERIFY(differsOnlyInside(image, ringAlone, fields, 2.0));
            // The check before this one would also pass if the fields had drawn nothing. This one
            // makes sure that they did.
            QVERIFY(image != ringAlone);
        }
        number.Clear();
        record.Clear();
        QCOMPARE(number.GetNSBoundRect(), designedNumber);
        QCOMPARE(record.GetNSBoundRect(), designedRecord);
        // Cleared fields are still in the list but leave no mark in a print, so the page equals
        // the reference pixel for pixel.
        QVERIFY(render(all, nullptr) == ringAlone);
    }

    // ---- archived address panels

    // [text, panel of three texts (one empty), text] reads as four texts, in order.
    void panelTextsTakeThePanelsPlace()
    {
        // Three items go in and four texts come out: the panel gives way to its two filled texts
        // and the empty one is dropped.
        const QVariantList items = {
            addressText("before"),
            panelOf({addressText("Ann Lee"), addressText(""), addressText("Salem")}),
            addressText("after"),
        };
        OwnedList list;
        readInto(items, list);
        QStringList texts;
        for (CFTComponent* c : list.items)
            texts << textOf(*c);
        QCOMPARE(texts, (QStringList{"before", "Ann Lee", "Salem", "after"}));
        // Each entry has the class ID of an address text, so the panel itself has not entered the
        // list.
        for (CFTComponent* c : list.items)
            QCOMPARE(c->getClassID(), 10);
    }

    void panelReading_data()
    {
        QTest::addColumn<QVariantMap>("panel");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("answered"); // the factory answers the last text
        QTest::newRow("no components") << panelOf({}) << QStringList{} << false;
        QTest::newRow("only empty texts") << panelOf({addressText("")}) << QStringList{} << false;
        // The inner panel is passed over with its contents, so "inner" does not appear. The texts
        // on both sides of it are still read.
        QTest::newRow("a panel in the panel is skipped")
            << panelOf({addressText("one"), panelOf({addressText("inner")}), addressText("two")})
            << QStringList{"one", "two"} << true;
        // panelOf puts in the key even for an empty list, so it is taken out here to get an
        // archive without it.
        QVariantMap missing = panelOf({});
        missing.remove("Components");
        QTest::newRow("\"Components\" missing") << missing << QStringList{} << false;
    }
    void panelReading()
    {
        QFETCH(QVariantMap, panel);
        QFETCH(QStringList, texts);
        QFETCH(bool, answered);
        OwnedList list;
        // One panel can give several components but the factory returns one pointer: the last text
        // it added, or null if there was none.
        CFTComponent* got = CFTComponent::SerializeFromArchive(reading(panel), &list.items, nullptr);
        QStringList read;
        for (CFTComponent* c : list.items)
            read << textOf(*c);
        QCOMPARE(read, texts);
        QCOMPARE(got != nullptr, answered);
        if (answered)
            QCOMPARE(got, list.items.back());
    }

    void panelStoresOnlyTheBaseData()
    {
        CFTAAddressPanel panel;
        const QVariantMap keys = written(panel);
        QCOMPARE(keys.value("Class ID").toString(), QStringLiteral("Address Panel"));
        // This is why panelOf has to add the elements itself.
        QVERIFY(!keys.contains("Components"));
        // A panel built without arguments starts with a horizontal margin of 5.
        QCOMPARE(panel.getXMargin(), 5.0);
    }
};

SW_TEST(TestValueFields)
#include "tst_valuefields.moc"
