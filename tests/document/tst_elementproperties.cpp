// Every row of the property table, with no widget: the editor's edit of the
// selection makes one step under the row's name (unnamed for a row without one),
// and the component's archive before it comes back byte for byte on undo, the
// one after it on redo.
#include "EditorTesting.h"
#include "TestSupport.h"

#include "document/edit/ElementEditor.h"
#include "document/edit/ElementProperties.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDPicture.h"
#include "foundation/CDDString.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTCounterField.h"
#include "kernel/components/CFTFileField.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTSmartField.h"
#include "kernel/view/CFTCDView.h"
#include "platform/PropertyList.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"

#include <QColor>
#include <QSizeF>

namespace {

// The kinds of component the rows need: a property is tried on a kind that has it, and a few rows
// use one that does not answer it or does not change.
enum class Holder {
    kShape,
    kShadowedShape,
    kPicture,
    kText,
    kLinkedText,
    kCircleText,
    kPageNumber,
    kCounter,
    kFileField
};

// A component of the kind on the fixture's element, a text holding two paragraphs.
CFTComponent* propertyHolder(editortest::EditorFixture& f, Holder kind)
{
    // Only the kinds that break out of the switch reach the shared string at the end; the others
    // return their component from inside it.
    CFTComponent* c = nullptr;
    switch (kind) {
    case Holder::kShape:
        return f.addShape(QRectF(10, 10, 40, 30));
    case Holder::kShadowedShape:
        c = f.addShape(QRectF(10, 10, 40, 30));
        // The rows for the shadow's colour, blur and offset start from a component that already
        // has a shadow.
        c->SetDefaultShadow(true);
        return c;
    case Holder::kPicture: {
        QImage pixels(8, 8, QImage::Format_ARGB32);
        pixels.fill(Qt::blue);
        auto* picture = new CFTPicture(CDDPicture(sw::Image::fromBitmap(pixels)));
        picture->SetOrigin(10, 10);
        // The frame is 40 by 20 while the bitmap is 8 by 8, so the picture does not simply fill
        // its frame at its own size and proportions.
        picture->SetSize(40, 20);
        f.element->AddObject(picture, 0, false);
        return picture;
    }
    case Holder::kText:
        c = f.addText(QRectF(10, 10, 80, 30));
        break;
    case Holder::kLinkedText:
        // The view makes the linked and the circle text, and no AddObject follows for them as it
        // does for the components built here by hand.
        c = f.view->CreateTextExtBoxWithBounds(10, 10, 80, 60);
        break;
    case Holder::kCircleText:
        c = f.view->CreateCircleTextWithBounds(10, 10, 80, 80);
        break;
    case Holder::kCounter: {
        auto* counter = new CFTCounterField(10, 10, f.element->getDefaultText());
        counter->ChangeLabel();
        f.element->AddObject(counter, 0, false);
        return counter;
    }
    case Holder::kFileField: {
        auto* field = new CFTFileField(10, 10, f.element->getDefaultText());
        // The test writes no file at this path; the field only needs a name that the
        // fileFieldFileName row can replace.
        field->SetFile(CDDString(QStringLiteral("/tmp/records.txt")));
        f.element->AddObject(field, 0, false);
        return field;
    }
    case Holder::kPageNumber: {
        auto* field =
            new CFTSmartField(10, 10, f.element->getDefaultText(), textCategory(CFTSmartField::kPageNumber));
        f.element->AddObject(field, 0, false);
        return field;
    }
    }
    // The line break gives two paragraphs, so the rows for alignment and paragraph spacing work on
    // more than a single one.
    c->SetString(CDDString(QStringLiteral("Label\nSecond")));
    return c;
}

QByteArray archived(CFTComponent& c)
{
    // The bytes hold what Serialize writes and nothing else, so a property that the component does
    // not archive cannot show up in the comparisons.
    CDDArchive archive(true);
    c.Serialize(archive, nullptr);
    return sw::PropertyList::writeXml(archive.Dettach());
}

} // namespace

// QTest carries column values in QVariants, which need both enums known as metatypes. The macro
// has to stand at global scope, after the unnamed namespace that declares Holder.
Q_DECLARE_METATYPE(Property)
Q_DECLARE_METATYPE(Holder)

using editortest::EditorFixture;

// One test function runs over the whole table, with a new fixture and a new component for each
// row.
class TestElementProperties : public QObject
{
    Q_OBJECT
private slots:
    void undoGivesBackTheArchive_data()
    {
        QTest::addColumn<Property>("id");
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("changes");
        using P = Property;
        using H = Holder;
        // The literal decides the type inside the QVariant: 2.5f travels as a float, 7.5 as a
        // double, 2 as an int and true as a bool. The last argument is left out where the archive
        // is expected to change.
        const auto row = [](const char* name, P id, H holder, const QVariant& value, bool changes = true) {
            QTest::newRow(name) << id << holder << value << changes;
        };
        row("flipX", P::kFlipX, H::kShape, true);
        row("flipY", P::kFlipY, H::kShape, true);
        row("shadow", P::kShadow, H::kShape, true);
        row("defaultShadow", P::kDefaultShadow, H::kShape, true);
        row("tile", P::kTile, H::kPicture, true);
        row("tileScale", P::kTileScale, H::kPicture, 2.5f);
        // A value must differ from what the holder starts with, or the row fails for changing
        // nothing. That is why this row and imageRotate switch their property off where the others
        // switch theirs on.
        row("filled", P::kFilled, H::kShape, false);
        row("stroked", P::kStroked, H::kShape, true);
        row("masked", P::kMasked, H::kPicture, true);
        row("haveBackColor", P::kHaveBackColor, H::kText, true);
        row("lineWidth", P::kLineWidth, H::kShape, 7.5);
        row("lineStyle", P::kLineStyle, H::kShape, 2);
        row("opacity", P::kOpacity, H::kShape, 0.25);
        row("angle", P::kAngle, H::kShape, 0.7);
        row("imageRotate", P::kImageRotate, H::kShape, false);
        row("fillingStyle", P::kFillingStyle, H::kShape, 2);
        row("fillingType", P::kFillingType, H::kShape, 2);
        row("foreColor", P::kForeColor, H::kShape, QColor(Qt::red));
        row("backColor", P::kBackColor, H::kShape, QColor(Qt::green));
        row("shadowColor", P::kShadowColor, H::kShadowedShape, QColor(Qt::blue));
        row("sideCount", P::kSideCount, H::kShape, 6.0);
        row("curveRadius", P::kCurveRadius, H::kShape, 4.0);
        row("shadowBlurRadius", P::kShadowBlurRadius, H::kShadowedShape, 9.0);
        row("shadowOffset", P::kShadowOffset, H::kShadowedShape, QSizeF(3, 4));
        row("imageReplaceableFlag", P::kImageReplaceableFlag, H::kPicture, true);
        row("wrapType", P::kWrapType, H::kShape, 1);
        row("wrapInset", P::kWrapInset, H::kShape, 6.0);
        row("textColor", P::kTextColor, H::kText, QColor(Qt::red));
        row("fontSize", P::kFontSize, H::kText, 20.0f);
        // This property takes an amount to change by, so it may be negative, as in the row for the
        // linked text; kFontSize takes the size itself.
        row("changeFontSize", P::kChangeFontSize, H::kText, 1.0f);
        row("alignment", P::kAlignment, H::kText, 2);
        row("spacingCharacter", P::kSpacingCharacter, H::kText, 2.0f);
        row("spacingLine", P::kSpacingLine, H::kText, 4.0f);
        row("spacingBeforeParagraph", P::kSpacingBeforeParagraph, H::kText, 5.0f);
        row("spacingAfterParagraph", P::kSpacingAfterParagraph, H::kText, 6.0f);
        row("dataFormat", P::kDataFormat, H::kPageNumber, QStringLiteral("#P."));
        // The same properties are tried again on other kinds of text, each under a row name of its
        // own so that a failure tells which kind it was.
        row("linked textColor", P::kTextColor, H::kLinkedText, QColor(Qt::red));
        row("linked fontSize", P::kFontSize, H::kLinkedText, 20.0f);
        row("linked changeFontSize", P::kChangeFontSize, H::kLinkedText, -1.0f);
        row("linked alignment", P::kAlignment, H::kLinkedText, 2);
        row("linked list", P::kList, H::kLinkedText, 3);
        row("linked insetMargin", P::kInsetMargin, H::kLinkedText, 7.0);
        row("linked lineWidth", P::kLineWidth, H::kLinkedText, 3.0);
        row("circle direction", P::kRightCircleTextDirection, H::kCircleText, false);
        row("circle textColor", P::kTextColor, H::kCircleText, QColor(Qt::red));
        // Primitives nothing in the application sends, each its own row.
        row("dataPlacing", P::kDataPlacing, H::kPicture, int(kPlacingCover));
        // False says only that the archive stays as it is. Whether a step is made is a separate
        // matter, settled in the test by what the row accepts.
        row("shape dataPlacing", P::kDataPlacing, H::kShape, int(kPlacingTiled), false);
        row("showNamed", P::kShowNamed, H::kText, true, false); // no component shows a name
        row("counterStartNumber", P::kCounterStartNumber, H::kCounter, 40);
        row("counterIncrement", P::kCounterIncrement, H::kCounter, 5);
        row("counterNumberOfDigits", P::kCounterNumberOfDigits, H::kCounter, 4);
        row("counterLeadingZeros", P::kCounterLeadingZeros, H::kCounter, true);
        row("file field counterStartNumber", P::kCounterStartNumber, H::kFileField, 3);
        row("fileCountFields", P::kFileCountFields, H::kFileField, 3);
        row("fileNumberField", P::kFileNumberField, H::kFileField, 2);
        row("fileFieldFileName", P::kFileFieldFileName, H::kFileField, QStringLiteral("/tmp/other.csv"));
        row("delimeter", P::kDelimeter, H::kFileField, QStringLiteral(";"));
        row("counter fileNumberField", P::kFileNumberField, H::kCounter, 2, false); // a counter has no file
    }

    void undoGivesBackTheArchive()
    {
        QFETCH(Property, id);
        QFETCH(Holder, holder);
        QFETCH(QVariant, value);
        QFETCH(bool, changes);
        EditorFixture f;
        CFTComponent* c = propertyHolder(f, holder);
        sw::UndoManager* undo = f.undo();
        // Selecting comes before the first archive, so anything it changes in the component is in
        // both archives and is not taken for the edit's work.
        f.select({c});
        const QByteArray before = archived(*c);
        f.editor->editSelection(id, value);
        const QByteArray after = archived(*c);
        // The comparison works both ways: a row marked as changing fails when the bytes stay
        // equal, and one marked as not changing fails when they differ.
        QVERIFY2((after != before) == changes,
                 changes ? "the value changes the component" : "nothing changes");
        // One step where a row answers, under the row's name when it has one.
        const bool accepted = !ElementProperties::row(id).accepts || ElementProperties::row(id).accepts(*c);
        // A row without an accepts function takes any component. A component that is accepted gets
        // a step even when its archive did not change; one that is refused gets none, and there is
        // nothing further to undo.
        QCOMPARE(undo->canUndo(), accepted);
        if (!accepted)
            return;
        // A null key stands for a step that the editor leaves unnamed, so the expected name is
        // then empty.
        const char* key = ElementProperties::row(id).stepKey;
        QCOMPARE(undo->undoActionName(), key ? swTr(key) : QString());
        undo->undo();
        // With one undo the stack must be empty, which shows that the edit made a single step.
        QVERIFY(!undo->canUndo());
        QCOMPARE(archived(*c), before);
        undo->redo();
        QCOMPARE(archived(*c), after);
        // Undoing once more checks the step that the redo registered, which may hold other values
        // than the first one did.
        undo->undo();
        QCOMPARE(archived(*c), before);
    }
};

SW_TEST(TestElementProperties)
#include "tst_elementproperties.moc"
