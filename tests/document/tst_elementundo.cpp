// Every edit the canvas makes through the editor undoes whole: the document as
// it is written to a file, and the exact frame and angle of every component,
// come back byte for byte after undo, and as they were after the edit after redo;
// only the design elements' default styles keep the last choice.
#include "EditorTesting.h"
#include "TestSupport.h"

#include "foundation/CDDArchive.h"
#include "foundation/CDDPicture.h"
#include "foundation/CDDString.h"
#include "import/ImportDataSource.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTCounterField.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/components/CFTFileField.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTable.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTACoreDoc.h"
#include "kernel/document/CFTSmartField.h"
#include "platform/PropertyList.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextAttributes.h"

#include <QDateTime>
#include <QImage>

#include <functional>
#include <vector>

using editortest::EditorFixture;

namespace {

// An image of one flat colour. The rows pass sizes and colours unlike the scene's blue 40 by 20
// picture, so a replaced image shows in the archive.
std::shared_ptr<sw::Image> filledImage(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return sw::Image::fromBitmap(image);
}

// One of each kind of component on the front layer, one of them turned, and a
// second design element.
struct UndoScene
{
    // The fixture is declared first, so it is built before the constructor's body uses it. The
    // pointers below are borrowed: the scene deletes none of them.
    EditorFixture f;
    CFTComponent* shape;
    CFTComponent* turned;
    CFTComponent* third;
    CFTAText* text;
    CFTTextExt* linked;
    CFTACircleText* circle;
    CFTCounterField* counter;
    CFTFileField* fileField;
    CFTPicture* picture;
    CFTTable* table = nullptr; // only where its row adds one: no file holds a table
    CFTSmartField* smart;
    CFTCDDocument* second;

    explicit UndoScene(bool disc) : f(QSizeF(300, 300))
    {
        // The type is set before anything is added, so the components of a disc case are placed on
        // an element that is already a disc.
        if (disc)
            f.element->setDocumentType(kDocumentDiscLabel);
        shape = f.addShape(QRectF(20, 20, 40, 30));
        // Values such as 100.3 and 50.7 have no exact binary form. An undo that works the frame
        // out again instead of putting the old one back is likely to miss by the last digits, and
        // the state text shows those.
        turned = f.addShape(QRectF(100.3, 50.7, 30, 20));
        turned->SetAngle(0.4);
        third = f.addShape(QRectF(180.1, 120.2, 50, 40));
        // The single-property rows for the shadow's blur, offset and colour use this shape, which
        // has its shadow on from the start.
        third->SetShadow(true);
        text = f.addText(QRectF(30, 150, 100, 30));
        text->SetString(CDDString(QStringLiteral("Label\nSecond")));
        linked = f.view->CreateTextExtBoxWithBounds(150, 200, 100, 40);
        // A second frame below the first, so that rows can resize, delete or take back one frame
        // while the text keeps the other.
        linked->pushTextBlock(CFTTextExt::kAfterLast, 150, 245, 100, 40);
        linked->SetString(CDDString(QStringLiteral("Linked words")));
        circle = f.view->CreateCircleTextWithBounds(20, 200, 80, 80);
        circle->SetString(CDDString(QStringLiteral("Round")));
        counter = new CFTCounterField(200, 20, f.element->getDefaultText());
        counter->ChangeLabel();
        f.element->AddObject(counter, 0, false);
        fileField = new CFTFileField(230, 60, f.element->getDefaultText());
        fileField->ChangeLabel();
        f.element->AddObject(fileField, 0, false);
        picture = new CFTPicture(CDDPicture(filledImage(40, 20, Qt::blue)));
        picture->SetOrigin(120, 100);
        picture->SetSize(40, 20);
        f.element->AddObject(picture, 0, false);
        // The date field's text depends on the clock, which the test class holds still for the
        // whole run.
        smart = new CFTSmartField(240, 150, f.element->getDefaultText(), textCategory(CFTSmartField::kDate));
        f.element->AddObject(smart, 0, false);
        auto made = std::make_unique<CFTCDDocument>();
        made->setSize(150, 100);
        // The plain pointer is taken before the move, since made is empty afterwards and the
        // document owns the element.
        second = made.get();
        f.document->addDesignElement(std::move(made));
        // Every case starts with nothing selected, no frame of the linked text chosen and an empty
        // history. This has to come last, as the building above could leave traces in all three.
        f.view->mSelection.clear();
        linked->deselectAll();
        f.undo()->removeAllActions();
    }

    void select(std::initializer_list<CFTComponent*> components) { f.select(components); }
};

// Leaves out each design element's two default styles, which keep the last choice through undo.
QVariant withoutDefaultStyles(const QVariant& value)
{
    // Lists and maps are walked to any depth and other values come back as they are, so the two
    // keys are dropped from whatever map holds them.
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list;
        for (const QVariant& item : value.toList())
            list.append(withoutDefaultStyles(item));
        return list;
    }
    if (value.typeId() != QMetaType::QVariantMap)
        return value;
    // The map is a copy, so taking keys out of it leaves the caller's value whole.
    QVariantMap map = value.toMap();
    map.remove(QStringLiteral("Default Settings"));
    map.remove(QStringLiteral("Default Settings Text"));
    for (auto it = map.begin(); it != map.end(); ++it)
        *it = withoutDefaultStyles(*it);
    return map;
}

// The document as its file holds it but for the default styles, then each component's
// frame and angle to the last bit.
QString documentState(UndoScene& s)
{
    CDDArchive archive(true);
    // A document that cannot be archived yields this fixed word instead of a state, and no frames
    // are listed.
    if (!s.f.document->serialize(archive))
        return QStringLiteral("unarchivable");
    QString text = QString::fromUtf8(sw::PropertyList::writeXml(withoutDefaultStyles(archive.Dettach())));
    // Seventeen significant digits tell any two different doubles apart, so a frame that is off by
    // one bit gives another text even if the archive writes its numbers shorter.
    const auto exact = [&text](const QString& what, const CFTComponent* c) {
        text += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                    .arg(what)
                    .arg(c->GetOriginX(), 0, 'g', 17)
                    .arg(c->GetOriginY(), 0, 'g', 17)
                    .arg(c->GetSizeX(), 0, 'g', 17)
                    .arg(c->GetSizeY(), 0, 'g', 17)
                    .arg(c->GetAngle(), 0, 'g', 17);
    };
    // All design elements are walked, not just the shown one, so an edit that touches the wrong
    // element or fails to restore a hidden one is noticed.
    for (unsigned e = 0; e < s.f.document->designElementsCount(); ++e) {
        const CFTCDDocument* element = s.f.document->designByIndex(e);
        for (int side = 0; side < element->getSideCount(); ++side)
            for (const bool back : {false, true})
                for (const CFTComponent* c : element->GetComponents(side, back)) {
                    // The prefix holds the element, the side, the layer and the kind of component.
                    // A component that changes layer therefore changes its line even with its
                    // frame untouched, and a new stacking order shows as a new order of lines.
                    const QString where =
                        QStringLiteral("%1/%2/%3 %4").arg(e).arg(side).arg(back).arg(c->getType());
                    // A linked text's own frame is no more than its frames' state of the moment.
                    if (const auto* frames = dynamic_cast<const CFTTextExt*>(c))
                        for (int i = 0; i < frames->blockCount(); ++i)
                            exact(where + QStringLiteral(" frame"), frames->getBlockAtPos(i));
                    else
                        exact(where, c);
                }
    }
    return text;
}

// The shown element's default box and text as its file keeps them.
QByteArray defaultStyles(UndoScene& s)
{
    // The counterpart of the state above, which leaves these styles out: here they are read alone,
    // so that a test can demand that undo does not touch them.
    QByteArray styles;
    // The base type is spelled out so that the box and the text can stand in one list.
    for (CFTComponent* look :
         std::initializer_list<CFTComponent*>{s.f.element->getDefaultBox(), s.f.element->getDefaultText()}) {
        CDDArchive archive(true);
        look->Serialize(archive, nullptr);
        styles += sw::PropertyList::writeXml(archive.Dettach());
    }
    return styles;
}

// The first line where the two differ, with the line before it.
QString firstDifference(const QString& expected, const QString& actual)
{
    // Reading a line with value gives an empty string outside the list. The shorter text can thus
    // be compared to the end of the longer one, and the first line has an empty line before it.
    const QStringList a = expected.split(u'\n'), b = actual.split(u'\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = a.value(i), y = b.value(i);
        // The three texts go in with one arg call. Put in one after another, a text holding
        // something like %3 would have it replaced by the next.
        if (x != y)
            return QStringLiteral("line %1 after '%2':\n  expected '%3'\n  actual   '%4'")
                .arg(i + 1)
                .arg(a.value(i - 1).trimmed(), x.trimmed(), y.trimmed());
    }
    return {};
}

// Two records with a single field, and no artwork: enough for the editor to fill the data holders
// from in the rearrangeDataHolders row.
class NameRecords : public ImportDataSource
{
public:
    QVariantList getData() const override
    {
        return {QVariantMap{{"Name", "One"}}, QVariantMap{{"Name", "Two"}}};
    }
    QVariantList getArtWorks() const override { return {}; }
};

// A press, moves and a release with the selection tool, as a canvas hands them
// to the view, and the undo the editor registers for what the release finished.
void dragWithMouse(UndoScene& s, const QPointF& from, const QPointF& to)
{
    // The tool is set on each call, so the press selects, moves or resizes whatever tool the view
    // had before.
    s.f.view->mToolMode = kToolSelect;
    s.f.view->MouseLDown(from.x(), from.y(), 0);
    // Four even steps, the last of them at the release point. From (115.3, 60.7) to (140, 85) the
    // first move goes to (121.475, 66.775) and the fourth to (140, 85).
    for (int i = 1; i <= 4; ++i) {
        const QPointF at = from + (to - from) * i / 4.0;
        s.f.view->MouseMove(at.x(), at.y(), 0);
    }
    const int result = s.f.view->MouseUp(to.x(), to.y(), 0);
    // The result is a set of flags. If the geometry flag is missing, QVERIFY records the failure
    // and returns from this helper, so no undo is registered.
    QVERIFY(result & ViewResult::kGeometryChanged);
    // The view has already changed the components by now; the editor learns of it only from the
    // flags, and its step has to lead back to the state before the press.
    s.f.editor->registerFinishedOperation(result, false);
}

// One row of the table. Many rows fill the fields by position, so their order here must stay as it
// is; rows that skip a field in between name the ones they set.
struct UndoCase
{
    // It serves both as the row's label and as the key for the lookup, so two rows must not share
    // it.
    const char* name;
    // The edit captures nothing and works on the scene it is given, which is a new one for each
    // run.
    std::function<void(UndoScene&)> edit;
    const char* step = nullptr; // the name the editor gives the step; null where its caller names it
    bool disc = false;
    std::function<void(UndoScene&)> before = {}; // run before the element is first archived
    bool filed = true;                           // false: no component keeps the property, nor does the file
};

const std::vector<UndoCase>& undoCases()
{
    using S = UndoScene;
    // Built on the first call and kept, so the reference handed out and the rows found in it stay
    // valid for the whole run.
    static const std::vector<UndoCase> cases = {
        // ---- property setters, one each
        {"flipX", [](S& s) { s.f.editor->setFlipX(*s.shape, true); }},
        {"flipY", [](S& s) { s.f.editor->setFlipY(*s.shape, true); }},
        {"shadow", [](S& s) { s.f.editor->set(Property::kShadow, *s.shape, true); }},
        {"defaultShadow", [](S& s) { s.f.editor->set(Property::kDefaultShadow, *s.shape, true); }},
        {"tile", [](S& s) { s.f.editor->set(Property::kTile, *s.picture, true); }},
        {"tileScale", [](S& s) { s.f.editor->set(Property::kTileScale, *s.picture, 2.5f); }},
        {"filled", [](S& s) { s.f.editor->setFilled(*s.shape, !s.shape->IsFilled()); }},
        {"stroked", [](S& s) { s.f.editor->set(Property::kStroked, *s.shape, !s.shape->IsStroked()); }},
        {"masked", [](S& s) { s.f.editor->setMasked(*s.picture, true); }},
        {.name = "lineWidth", .edit = [](S& s) { s.f.editor->set(Property::kLineWidth, *s.shape, 7.5); }},
        {.name = "lineStyle", .edit = [](S& s) { s.f.editor->set(Property::kLineStyle, *s.shape, 2); }},
        {"opacity", [](S& s) { s.f.editor->set(Property::kOpacity, *s.shape, 0.25); }},
        {"angle", [](S& s) { s.f.editor->setAngle(*s.shape, 0.7); }},
        {"sideCount", [](S& s) { s.f.editor->setSideCount(*s.shape, 6); }},
        {"curveRadius", [](S& s) { s.f.editor->setCurveRadius(*s.shape, 9); }},
        {"shadowBlurRadius", [](S& s) { s.f.editor->set(Property::kShadowBlurRadius, *s.third, 7); }},
        {"shadowOffset", [](S& s) { s.f.editor->set(Property::kShadowOffset, *s.third, QSizeF(3, 4)); }},
        {"imageReplaceableFlag",
         [](S& s) { s.f.editor->set(Property::kImageReplaceableFlag, *s.picture, true); }},
        {"haveBackColor", [](S& s) { s.f.editor->set(Property::kHaveBackColor, *s.text, true); }},
        {"insetMargin",
         [](S& s) {
             // The scene leaves the linked text with no frame chosen, so rows that work on its
             // chosen frames select them first.
             s.linked->selectAll();
             s.f.editor->set(Property::kInsetMargin, *s.linked, 6);
         }},
        {"wrapType", [](S& s) { s.f.editor->set(Property::kWrapType, *s.shape, 1); }},
        {"wrapInset", [](S& s) { s.f.editor->set(Property::kWrapInset, *s.shape, 6); }},
        {"imageRotate",
         [](S& s) { s.f.editor->set(Property::kImageRotate, *s.shape, !s.shape->IsImageRotate()); }},
        {"fillingStyle", [](S& s) { s.f.editor->set(Property::kFillingStyle, *s.shape, 2); }},
        {"fillingType", [](S& s) { s.f.editor->setFillingType(*s.shape, fillType(2)); }},
        {"foreColor", [](S& s) { s.f.editor->setForeColor(*s.shape, Qt::red); }},
        {.name = "textColor", .edit = [](S& s) { s.f.editor->setTextColor(*s.text, Qt::red); }},
        {.name = "backColor", .edit = [](S& s) { s.f.editor->setBackColor(*s.shape, Qt::red); }},
        {"shadowColor", [](S& s) { s.f.editor->set(Property::kShadowColor, *s.third, QColor(Qt::green)); }},
        {"font",
         [](S& s) {
             static sw::FontManager converter;
             // Only the point size is set, so this is the one change the converter has to make to
             // the text's font.
             converter.setPanelChange({.pointSize = 19});
             s.f.editor->setFont(*s.text, &converter);
         }},
        {"fontAttr",
         [](S& s) {
             // The attributes hold a font and nothing else.
             sw::TextAttributes attributes;
             attributes.setFont(sw::Font(QStringLiteral("DejaVuSans"), 15));
             s.f.editor->setFontAttr(*s.text, attributes);
         }},
        {"fontSize", [](S& s) { s.f.editor->setFontSize(*s.text, 20); }},
        {"changeFontSize", [](S& s) { s.f.editor->changeFontSize(*s.text, 3); }},
        {"alignment", [](S& s) { s.f.editor->setAlignment(*s.text, textAlignment(2)); }},
        {"list",
         [](S& s) {
             s.linked->selectAll();
             s.f.editor->set(Property::kList, *s.linked, 3);
         }},
        {"spacingCharacter", [](S& s) { s.f.editor->set(Property::kSpacingCharacter, *s.text, 2); }},
        {"spacingLine", [](S& s) { s.f.editor->set(Property::kSpacingLine, *s.text, 4); }},
        {"spacingBeforeParagraph",
         [](S& s) { s.f.editor->set(Property::kSpacingBeforeParagraph, *s.text, 5); }},
        {"spacingAfterParagraph",
         [](S& s) { s.f.editor->set(Property::kSpacingAfterParagraph, *s.text, 6); }},
        {"rightCircleTextDirection",
         [](S& s) {
             // The opposite of the present direction is asked for, so the edit is a change
             // whichever way the circle text started.
             s.f.editor->set(Property::kRightCircleTextDirection, *s.circle,
                             !s.circle->GetRightTextDirection());
         }},
        {"attrString", [](S& s) { s.f.editor->setAttrString(*s.text, CDDString(QStringLiteral("Other"))); }},
        {"stringForTextBox",
         [](S& s) { s.f.editor->setStringForTextBox(*s.text, CDDString(QStringLiteral("Other"))); }},
        {"circleTextString",
         [](S& s) {
             s.f.editor->setAtributedStringForCircleText(*s.circle, CDDString(QStringLiteral("Ring")));
         }},
        {"dataFormat", [](S& s) { s.f.editor->setDataFormat(*s.smart, QStringLiteral("#Y")); }},
        {"raiseBaseline", [](S& s) { s.f.editor->raiseBaselineForObject(*s.text); }},
        {"lowerBaseline", [](S& s) { s.f.editor->lowerBaselineForObject(*s.text); }},
        {"loosenKerning", [](S& s) { s.f.editor->loosenKerningForObject(*s.text); }},
        {"tightenKerning", [](S& s) { s.f.editor->tightenKerningForObject(*s.text); }},
        {.name = "hyphenation",
         .edit =
             [](S& s) {
                 // The row is marked as not filed: the state must stay equal after the edit, and
                 // undo and redo are checked for leaving everything else alone.
                 s.linked->selectAll();
                 s.f.editor->hyphenationForObject(*s.linked);
             },
         .filed = false},
        {"outline", [](S& s) { s.f.editor->outlineForObject(*s.text); }},
        {"underline", [](S& s) { s.f.editor->underlineForObject(*s.text); }},
        // ---- geometry, order, insertion and removal
        {"move", [](S& s) { s.f.editor->moveComponentDxDy(*s.shape, 3, -2); }},
        {"bound", [](S& s) { s.f.editor->setObjectBound(*s.shape, QRectF(5, 6, 70, 80)); }},
        {"frameBound",
         [](S& s) {
             // Only the first of the two frames gets new bounds. The state lists each frame of a
             // linked text by itself, so a second frame that moved and did not return would show.
             s.f.editor->setObjectForGroupBound(s.linked->getBlockAtPos(0), s.linked,
                                                QRectF(140, 190, 120, 45));
         }},
        {"basicShape", [](S& s) { s.f.editor->replaceBasicShape(*s.shape, kCompHexagon); }},
        {.name = "moveSelection",
         .edit =
             [](S& s) {
                 // An upright shape, a turned one and a text move together, and one step has to
                 // bring all three back.
                 s.select({s.shape, s.turned, s.text});
                 s.f.editor->moveSelectedByPoint(QPointF(5, 7));
             },
         .step = "MOVE_OBJECT"},
        {"crop", [](S& s) { s.f.editor->setSourceRect(*s.picture, QRectF(2, 2, 10, 10), false); }},
        {"sendToBack", [](S& s) { s.f.editor->sendToBack(s.turned, 0, false, 0); }},
        {"sendToFront", [](S& s) { s.f.editor->sendToFront(s.turned, 0, false, 0); }},
        {"stepToBack", [](S& s) { s.f.editor->stepToBack(s.turned, 0, false, 0); }},
        {"stepToFront", [](S& s) { s.f.editor->stepToFront(s.turned, 0, false, 0); }},
        {"insert",
         [](S& s) {
             // The new shape goes straight to the editor and the scene keeps no pointer to it;
             // after undo it must be gone from the state and after redo back in the same place.
             s.f.editor->insertObject(new CFTFilledBasicShape(5, 5, 10, 10, s.f.element->getDefaultBox()), 0,
                                      false, 0, true);
         }},
        {"insertAt",
         [](S& s) {
             s.f.editor->insertObjectAt(new CFTFilledBasicShape(5, 5, 10, 10, s.f.element->getDefaultBox()),
                                        0, false, 0, 1, false);
         }},
        {"insertTextual",
         [](S& s) {
             s.f.editor->insertTextualObject(new CFTAText(5, 5, 50, 20, s.f.element->getDefaultText()));
         }},
        {"delete",
         [](S& s) {
             // The component is selected as well as deleted, so the removal also has to deal with
             // a selection that points to it.
             s.select({s.turned});
             s.f.editor->deleteObject(s.turned, 0, false, true, 0);
         }},
        {"deleteLinkedText",
         [](S& s) {
             s.select({s.linked});
             // Both frames are chosen here, while the deleteFrame row chooses only the second, so
             // the two rows delete from different starting points.
             s.linked->selectAll();
             s.f.editor->deleteObject(s.linked, 0, false, true, 0, false);
         }},
        {"deleteFrame",
         [](S& s) {
             // The frames count from 0, so this is the second one, which the scene adds below the
             // first.
             s.linked->selectTextBlock(s.linked->getBlockAtPos(1));
             s.select({s.linked});
             s.f.editor->deleteObject(s.linked, 0, false, false, 0);
         }},
        {.name = "recreateFrame",
         .edit = [](S& s) { QVERIFY(s.f.editor->createTextBlockForGroup(s.linked, CFTTextExt::kAfterLast)); },
         .before = [](S& s) { s.f.editor->undoCreateTextBlockForGroup(s.linked, CFTTextExt::kAfterLast); }},
        {.name = "mouseMove",
         .edit = [](S& s) { dragWithMouse(s, QPointF(115.3, 60.7), QPointF(140, 85)); },
         .step = "MOVE_OBJECT"},
        {.name = "mouseResize",
         .edit =
             [](S& s) {
                 // The press lands on the far corner of the third shape, 180.1 + 50 and 120.2 +
                 // 40. With the shape selected beforehand the drag resizes it, as the step's name
                 // confirms; the mouseMove row presses in the middle of the turned shape instead
                 // and moves it.
                 s.select({s.third});
                 dragWithMouse(s, QPointF(230.1, 160.2), QPointF(250, 175));
             },
         .step = "CHANGE_BOUND"},
        {"removeAddedFrame",
         [](S& s) { s.f.editor->undoCreateTextBlockForGroup(s.linked, CFTTextExt::kAfterLast); }},
        {.name = "sendToBackground",
         .edit =
             [](S& s) {
                 // The scene puts its components on the front layer, so the command moves these
                 // two to the back.
                 s.select({s.shape, s.text});
                 s.f.editor->sendToBackground();
             },
         .step = "SEND_TO_BACKGROUND"},
        // ---- pictures and data holders
        {"mask", [](S& s) { s.f.editor->setMask(*s.picture, filledImage(8, 8, Qt::black)); }},
        {"fillImage", [](S& s) { s.f.editor->setFillImage(*s.shape, filledImage(8, 8, Qt::red)); }},
        {"replaceImage", [](S& s) { s.f.editor->replaceImage(*s.picture, filledImage(10, 30, Qt::red)); }},
        {"replaceImageSavingBound",
         [](S& s) { s.f.editor->replaceImageSavingBound(*s.picture, filledImage(10, 30, Qt::red)); }},
        {.name = "tableCellImage",
         .edit =
             [](S& s) {
                 // The point lies inside the table, which spans x 50 to 170 and y 240 to 280. The
                 // call reports whether it set an image, and a miss would leave the row testing
                 // nothing.
                 QVERIFY(s.f.editor->setTableCellImage(*s.table, filledImage(30, 20, Qt::red),
                                                       QPointF(140, 260)));
             },
         .before =
             [](S& s) {
                 // The table is added in the setup, before the first state is taken, so its
                 // arrival is not counted as part of the edit.
                 s.table = new CFTTable(50, 240, 120, 40, 2, 1, s.f.element->getDefaultBox());
                 s.f.element->AddObject(s.table, 0, false);
             },
         .filed = false},
        {"replaceText",
         [](S& s) {
             s.f.editor->replaceTextForObject(*s.linked, sw::AttributedString(QStringLiteral("A\tB")),
                                              QStringLiteral("#SN"), QStringLiteral("\n"));
         }},
        {"fillTextHolder",
         [](S& s) {
             s.f.editor->fillTextHolder(*s.circle, sw::AttributedString(QStringLiteral("A B")),
                                        QStringLiteral("#SN"), QStringLiteral("\n"));
         }},
        {.name = "rearrangeDataHolders",
         .edit =
             [](S& s) {
                 // The source lives only until the edit returns, while undo and redo run later.
                 // The step must therefore hold the texts itself and cannot ask the source again.
                 const NameRecords source;
                 s.f.editor->rearrangeDataHolders(&source);
             },
         .step = "CHANGE_TEXT",
         .before =
             [](S& s) {
                 // The format and the delimiter are set before the first state is taken, so they
                 // belong to what undo has to return to.
                 s.linked->SetFormatString(CDDString(QStringLiteral("#SN")));
                 s.linked->SetDelimeterString(CDDString(QStringLiteral(",")));
             }},
        // ---- the selection's commands
        {"capitalize",
         [](S& s) {
             s.select({s.text});
             s.f.editor->capitalizeSelection();
         },
         "SET_TEXT_UPPERCASE"},
        {"flipXForObjects",
         [](S& s) {
             // The components are passed as a list with nothing selected, so the flip has to work
             // from the list alone.
             s.f.editor->setFlipXForObjects({s.shape, s.turned}, true);
         }},
        {"flipYForObjects",
         [](S& s) {
             s.f.editor->setFlipYForObjects({s.shape, s.turned}, true);
         }},
        {"angleForObjects",
         [](S& s) {
             s.select({s.shape, s.turned});
             s.f.editor->setAngleForObjects({s.shape, s.turned}, 0.5);
         },
         "SET_ANGLE"},
        {"angleForTurnedFirst",
         [](S& s) {
             // The first of the list is already turned by 0.4 and the other is upright, so the
             // group starts from unequal angles and undo has to give each its own back.
             s.select({s.turned, s.third});
             s.f.editor->setAngleForObjects({s.turned, s.third}, 1.1);
         },
         "SET_ANGLE"},
        // ---- alignment and distribution
        {"alignLeft",
         [](S& s) {
             // The three shapes differ in position and size, and one of them is turned, so lining
             // up an edge moves them by different amounts. The other alignment rows use the same
             // three.
             s.select({s.shape, s.turned, s.third});
             s.f.editor->alignComponentsLeft();
         },
         "CHANGE_ALIGN_COLUMN"},
        {"alignRight",
         [](S& s) {
             s.select({s.shape, s.turned, s.third});
             s.f.editor->alignComponentsRight();
         },
         "CHANGE_ALIGN_COLUMN"},
        {"alignTop",
         [](S& s) {
             s.select({s.shape, s.turned, s.third});
             s.f.editor->alignComponentsTop();
         },
         "CHANGE_ALIGN_COLUMN"},
        {"alignBottom",
         [](S& s) {
             s.select({s.shape, s.turned, s.third});
             s.f.editor->alignComponentsBottom();
         },
         "CHANGE_ALIGN_COLUMN"},
        {"alignCentreVertically",
         [](S& s) {
             s.select({s.shape, s.turned, s.third});
             s.f.editor->alignComponentsCenterVertically();
         },
         "CHANGE_ALIGN_COLUMN"},
        {"alignCentreHorizontally",
         [](S& s) {
             s.select({s.shape, s.turned, s.third});
             s.f.editor->alignComponentsCenterHorizontally();
         },
         "CHANGE_ALIGN_COLUMN"},
        {"alignToElementCentreX",
         [](S& s) {
             // True centres on one axis and false, in the next row, on the other.
             s.select({s.shape, s.turned});
             s.f.editor->alignComponentsToDocumentCenter(true);
         },
         "CHANGE_ALIGN_COLUMN"},
        {"alignToElementCentreY",
         [](S& s) {
             s.select({s.shape, s.turned});
             s.f.editor->alignComponentsToDocumentCenter(false);
         },
         "CHANGE_ALIGN_COLUMN"},
        {"distributeSpacingHorizontally",
         [](S& s) {
             // The four distribution rows expect no name, unlike the alignment rows above: naming
             // the step is left to the caller.
             s.select({s.shape, s.turned, s.third});
             s.f.editor->distributeComponentsSpacingHorizontally();
         }},
        {"distributeSpacingVertically",
         [](S& s) {
             s.select({s.shape, s.turned, s.third});
             s.f.editor->distributeComponentsSpacingVertically();
         }},
        {"distributeCentresHorizontally",
         [](S& s) {
             s.select({s.shape, s.turned, s.third});
             s.f.editor->distributeComponentsCenterHorizontally();
         }},
        {"distributeCentresVertically",
         [](S& s) {
             s.select({s.shape, s.turned, s.third});
             s.f.editor->distributeComponentsCenterVertically();
         }},
        {"circleAlignMiddle",
         [](S& s) {
             // The two circle rows may change both place and angle, and the state holds each to
             // the last digit.
             s.select({s.shape, s.turned, s.third});
             s.f.editor->distributeCircleAlignMiddle();
         },
         "CHANGE_ANGLE"},
        {"circleSpacing",
         [](S& s) {
             s.select({s.shape, s.turned, s.third});
             s.f.editor->distributeCircleSpacing();
         },
         "CHANGE_ANGLE"},
        {"rotateAboutCentre", [](S& s) { s.f.editor->rotateObjectByAngle(*s.turned, 0.3); }},
        {"radiusAboutCentre", [](S& s) { s.f.editor->changeObjectRadiusByDelta(*s.turned, 5); }},
        {"alignParagraphsLeft",
         [](S& s) {
             s.select({s.text, s.circle});
             s.f.editor->alignParagraphs(0);
         },
         "CHANGE_ALIGNMENT", false,
         [](S& s) {
             // The texts are set right first so that aligning them left is sure to change
             // something, for a row whose state stays the same fails. The default text is set
             // along with them.
             s.text->SetAlignment(kTextAlignRight);
             s.circle->SetAlignment(kTextAlignRight);
             s.f.element->getDefaultText()->SetAlignment(kTextAlignRight);
         }},
        {"alignParagraphsCentre",
         [](S& s) {
             s.select({s.text, s.circle});
             s.f.editor->alignParagraphs(1);
         },
         "CHANGE_ALIGNMENT", false},
        {"alignParagraphsRight",
         [](S& s) {
             s.select({s.text, s.circle});
             s.f.editor->alignParagraphs(2);
         },
         "CHANGE_ALIGNMENT", false},
        {"alignParagraphsJustified",
         [](S& s) {
             s.select({s.text, s.circle});
             s.f.editor->alignParagraphs(4);
         },
         "CHANGE_ALIGNMENT", false},
        // ---- design elements and disc settings
        {"insertElement",
         [](S& s) {
             auto made = std::make_unique<CFTCDDocument>();
             made->setSize(120, 80);
             // The release gives up ownership, as the editor takes the element from here. It has
             // to reach the document, leave it on undo and return on redo.
             s.f.editor->insertDesignElement(made.release(), 1);
         }},
        {"removeElement", [](S& s) { s.f.editor->removeDesignElement(s.second); }, "DELETE_DESIGN_ELEMENT",
         false, [](S& s) { s.f.document->setDesignElementIndex(1); }},
        {"addElementWithFormat",
         [](S& s) {
             // The format is made once and kept for the whole run, so it is still there when undo
             // and redo happen after this edit has returned.
             static const std::unique_ptr<CCDDesignElementFormat> format =
                 CCDDesignElementFormat::designElementFormat(3, QString());
             s.f.editor->addDesignElementWithFormat(format.get(), nullptr);
         },
         "INSERT_DESIGN_ELEMENT", false, [](S& s) { s.f.document->setDesignElementIndex(1); }},
        {"chooseElement", [](S& s) { s.f.editor->selectDesignElement(1); }, nullptr, false,
         [](S& s) { s.f.editor->setFlipX(*s.shape, true); }},
        {"changeElementFormat",
         [](S& s) {
             static const std::unique_ptr<CCDDesignElementFormat> format =
                 CCDDesignElementFormat::designElementFormat(3, QString());
             // This replaces the format of an element that already holds components, so undo has
             // to restore them as well as the element.
             s.f.editor->changeDesignElementFormat(format.get(), QString());
         },
         "CHANGE_DESIGN_ELEMENT"},
        {"smallHole", [](S& s) { s.f.editor->setSmallHoleSize(!s.f.document->isSmallDiameter()); }, nullptr,
         true},
        {"outerMargin", [](S& s) { s.f.editor->changeDiameterMargine(ElementEditor::DiscMargin::kOuter, 9); },
         nullptr, true},
        {"innerMargin", [](S& s) { s.f.editor->changeDiameterMargine(ElementEditor::DiscMargin::kInner, 4); },
         nullptr, true},
        {"textWrap", [](S& s) { s.f.editor->setTextWrap(!s.f.element->wrap); }, nullptr, true},
    };
    return cases;
}

// The commands that restyle the element's default styles with the selection.
struct DefaultStyleCase
{
    const char* name;
    std::function<void(UndoScene&)> edit;
};

// As in the other table, the rows are built once; the test looks them up by their index.
const std::vector<DefaultStyleCase>& defaultStyleCases()
{
    using S = UndoScene;
    using Well = ElementEditor::Well;
    static const std::vector<DefaultStyleCase> cases = {
        {"font",
         [](S& s) {
             static sw::FontManager converter;
             converter.setPanelChange({.pointSize = 19});
             // The command takes the text from the selection, which the scene leaves empty, so
             // each row has to select first.
             s.select({s.text});
             s.f.editor->setFontOfSelection(converter);
         }},
        {"fontSize",
         [](S& s) {
             s.select({s.text});
             s.f.editor->setFontSizeOfSelection(20);
         }},
        {"bigger",
         [](S& s) {
             s.select({s.text});
             s.f.editor->changeFontSizeOfSelection(1);
         }},
        {"fontAttr",
         [](S& s) {
             sw::TextAttributes attributes;
             attributes.setFont(sw::Font(QStringLiteral("DejaVuSans"), 15));
             s.select({s.text});
             s.f.editor->setFontAttrOfSelection(attributes);
         }},
        {"textColourWell",
         [](S& s) {
             s.select({s.text});
             s.f.editor->colourSelection(Well::kText, Qt::red);
         }},
        {"outlineColourWell",
         [](S& s) {
             // A shape and a text are coloured through the same well, so one step covers two kinds
             // of component.
             s.select({s.shape, s.text});
             s.f.editor->colourSelection(Well::kFore, Qt::red);
         }},
        {"fillColourWell",
         [](S& s) {
             s.select({s.shape});
             s.f.editor->colourSelection(Well::kBack, Qt::red);
         }},
        {"colourPanelText",
         [](S& s) {
             // The two colour panel rows make the same call and differ in the order of selecting,
             // shape before text here and text before shape in the next. The targets are new in
             // each, so nothing carries over.
             ElementEditor::ColourTargets targets;
             s.select({s.shape, s.text});
             s.f.editor->colourSelectionByKind(Qt::red, targets);
         }},
        {"colourPanelFill",
         [](S& s) {
             ElementEditor::ColourTargets targets;
             s.select({s.text, s.shape});
             s.f.editor->colourSelectionByKind(Qt::red, targets);
         }},
        {"alignRight",
         [](S& s) {
             s.select({s.text, s.circle});
             s.f.editor->alignParagraphs(2);
         }},
        {"alignCentre",
         [](S& s) {
             // A single text is enough here; the row above also takes in a circle text.
             s.select({s.text});
             s.f.editor->alignParagraphs(1);
         }},
    };
    return cases;
}

// Finds the row for a name that came through the test's data. The first match is returned, and as
// the table is static the reference outlives the call.
const UndoCase& undoCase(const QString& name)
{
    for (const UndoCase& c : undoCases())
        if (name == QLatin1String(c.name))
            return c;
    // qFatal does not return, so the function needs no value here. It is reached only if a name in
    // the data is missing from the table.
    qFatal("no such case");
}

} // namespace

// Both tests follow one pattern: build a scene, note its state, run the edit inside one undo
// group, then go back and forth and compare states. Neither relies on the other.
class TestElementUndo : public QObject
{
    Q_OBJECT
private slots:
    // The date field shows "now": a clock that stands still, or a second passing
    // between two archives would read as a change.
    void initTestCase()
    {
        CFTACoreDoc::setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)); });
    }
    // The clock is set on the class and not on a document, so it would otherwise stay fixed after
    // these tests have ended.
    void cleanupTestCase() { CFTACoreDoc::setClock(nullptr); }

    void undoGivesBackTheElement_data()
    {
        QTest::addColumn<QString>("name");
        // The data carries only the name, and the test finds the row again by it, as the row's
        // functions are not a type that a column can hold.
        for (const UndoCase& c : undoCases())
            QTest::newRow(c.name) << QString::fromLatin1(c.name);
    }

    void undoGivesBackTheElement()
    {
        QFETCH(QString, name);
        const UndoCase& row = undoCase(name);
        UndoScene s(row.disc);
        sw::UndoManager* undo = s.f.undo();
        // The test opens and closes its groups itself, so everything an edit registers falls into
        // one step and a single undo has to take it all back.
        undo->setGroupsByEvent(false);
        if (row.before) {
            // The setup gets a group of its own. The undo below then stops at the state after the
            // setup and does not reverse it along with the edit.
            undo->beginUndoGrouping();
            row.before(s);
            undo->endUndoGrouping();
        }
        const QString before = documentState(s);
        // Reading the state twice must give the same text. Were it to change by being read, a
        // difference further down would be blamed on undo.
        QCOMPARE(documentState(s), before);
        undo->beginUndoGrouping();
        row.edit(s);
        undo->endUndoGrouping();
        const QString after = documentState(s);
        // For an ordinary row the edit must show in the state, or the undo below would prove
        // nothing. For a row that is not filed it must not show.
        QVERIFY2((after != before) == row.filed, "the edit changed the file, or nothing");
        // The name is read before the undo, while the edit's step is still on top of the stack. A
        // row without a step expects an empty one.
        QCOMPARE(undo->undoActionName(), row.step ? swTr(row.step) : QString());
        undo->undo();
        // The states are long, so the failure message gives only the first line that differs
        // instead of both texts.
        QVERIFY2(documentState(s) == before, qPrintable(firstDifference(before, documentState(s))));
        undo->redo();
        QVERIFY2(documentState(s) == after, qPrintable(firstDifference(after, documentState(s))));
        // Round trips do not wear the element away.
        undo->undo();
        // The second round runs on the steps that the first undo and redo registered, so a value
        // lost on the way back or forth shows here.
        QVERIFY2(documentState(s) == before, qPrintable(firstDifference(before, documentState(s))));
        undo->redo();
        QVERIFY2(documentState(s) == after, qPrintable(firstDifference(after, documentState(s))));
    }

    // A command restyles the defaults with the selection, but its undo leaves them
    // as chosen: the next component takes the last choice.
    void defaultStylesKeepTheLastChoice_data()
    {
        QTest::addColumn<int>("row");
        // The row goes through the data as its index; the name serves only as the label.
        for (size_t i = 0; i < defaultStyleCases().size(); ++i)
            QTest::newRow(defaultStyleCases()[i].name) << int(i);
    }

    void defaultStylesKeepTheLastChoice()
    {
        QFETCH(int, row);
        UndoScene s(false);
        sw::UndoManager* undo = s.f.undo();
        undo->setGroupsByEvent(false);
        // The state leaves the default styles out, so they are recorded apart. That lets the test
        // ask for opposite things: the document goes back while the styles stay.
        const QString before = documentState(s);
        const QByteArray stylesBefore = defaultStyles(s);
        undo->beginUndoGrouping();
        defaultStyleCases()[size_t(row)].edit(s);
        undo->endUndoGrouping();
        const QString after = documentState(s);
        const QByteArray chosen = defaultStyles(s);
        QVERIFY(after != before);
        // The command must have changed the defaults as well as the document; otherwise finding
        // them unchanged after undo would say nothing.
        QVERIFY(chosen != stylesBefore);
        // In both rounds the styles are compared with the chosen ones, after the undo as well as
        // after the redo. Neither direction may bring back the styles from before the edit.
        for (int round = 0; round < 2; ++round) {
            undo->undo();
            QVERIFY2(documentState(s) == before, qPrintable(firstDifference(before, documentState(s))));
            QCOMPARE(defaultStyles(s), chosen);
            undo->redo();
            QVERIFY2(documentState(s) == after, qPrintable(firstDifference(after, documentState(s))));
            QCOMPARE(defaultStyles(s), chosen);
        }
    }
};

SW_TEST(TestElementUndo)
#include "tst_elementundo.moc"
