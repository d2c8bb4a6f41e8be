// What the user's data puts in, decided by the editor with no widget: archives
// read back and placed, pictures let go on a selected component or given to the
// selection, the background picture, import records onto a text and new smart
// fields; each as one step with the name a paste or an insertion gives it.
#include "EditorTesting.h"
#include "TestSupport.h"

#include "foundation/CDDColor.h"
#include "foundation/CDDPicture.h"
#include "foundation/CDDString.h"
#include "foundation/CDDText.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTable.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTSmartField.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/TextStorage.h"

#include <QImage>

using editortest::EditorFixture;

namespace {

using Via = ElementEditor::Via;

// A QImage made from a size starts with undefined pixels, so the fill is what makes the picture
// the same on every run.
std::shared_ptr<sw::Image> filled(const QSize& size, const QColor& colour)
{
    QImage pixels(size, QImage::Format_ARGB32);
    pixels.fill(colour);
    return sw::Image::fromBitmap(pixels);
}

// Gives a null pointer when the component's data is of another type, because QVariant::value then
// returns a default-made value.
std::shared_ptr<sw::Image> pictureOf(CFTComponent* c)
{
    return c->GetObjectData().value<std::shared_ptr<sw::Image>>();
}

// One command as one step, as one event of the application makes it.
template <class Command> void asOneStep(EditorFixture& f, Command command)
{
    // Without this the manager could wrap the command in its own event group, and the undo that
    // follows directly in the tests would not meet a closed step. The command runs before this
    // function returns, so lambdas may capture the caller's locals by reference.
    f.undo()->setGroupsByEvent(false);
    f.undo()->beginUndoGrouping();
    command();
    f.undo()->endUndoGrouping();
}

// Returns a reference to the element's own list for side 0, not a copy. A reference kept by a test
// therefore shows later insertions and undos; a test that needs an earlier state must copy it. The
// false selects the front layer; the background layer is asked for with true.
const std::vector<CFTComponent*>& frontLayer(const EditorFixture& f)
{
    return *f.element->GetComponentsPtr(0, false);
}

// Adds the picture on the element directly, not through the editor. That leaves no undo step
// behind, which replaceTwoPicturesAndAText relies on when it expects nothing to undo after its
// single step. The returned pointer is for looking at; the tests do not delete it.
CFTPicture* addPictureOf(EditorFixture& f, const QRectF& rect, const std::shared_ptr<sw::Image>& image)
{
    auto* picture = new CFTPicture(CDDPicture(image));
    picture->SetOrigin(rect.x(), rect.y());
    picture->SetSize(rect.width(), rect.height());
    f.element->AddObject(picture, 0, false);
    return picture;
}

} // namespace

// The tests mostly share one course: components are prepared on the element itself, one editor
// command runs inside asOneStep, the result and the step's name are compared, and a single undo
// must bring the earlier state back.
class TestElementEditorInsertions : public QObject
{
    Q_OBJECT
private slots:
    // The archive's components moved by the offset, selected, one step named by the way they came.
    void archiveLandsMovedAndSelected_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::newRow("pasted") << true;
        QTest::newRow("dropped") << false;
    }
    void archiveLandsMovedAndSelected()
    {
        QFETCH(bool, paste);
        EditorFixture f(QSizeF(400, 300));
        CFTFilledBasicShape* shape = f.addShape(QRectF(40, 60, 50, 20));
        std::vector<CFTComponent*> list{shape};
        // Archived while the shape is still in the document. The shape is then deleted, so the
        // single component found later can only have come from the archive.
        const QByteArray archive = f.document->documentDataForComponents(&list);
        // The document keeps what it deletes until it goes (undo may want it back).
        f.element->DeleteObject(shape, 0, false);
        QList<CFTComponent*> typedInto;
        ElementEditor::ArchivePlaced placed;
        asOneStep(f, [&] {
            // The callback collects components the editor hands over for typing. A shape is not a
            // text, so the list must stay empty.
            placed = f.editor->insertArchive(archive, QPointF(100, 20), paste ? Via::kPaste : Via::kInsert,
                                             [&](CFTComponent* c) { typedInto << c; });
        });
        QVERIFY(placed.placed);
        QVERIFY(placed.refusal.isEmpty());
        QVERIFY(typedInto.isEmpty());
        QCOMPARE(frontLayer(f).size(), size_t(1));
        // The point acts as an offset to the archived position, not as a target: 40 + 100 = 140
        // and 60 + 20 = 80, with the size unchanged.
        QCOMPARE(frontLayer(f).front()->GetNSBoundRect(), QRectF(140, 80, 50, 20));
        // The selection must hold the newly placed component, not the deleted original.
        QCOMPARE(f.view->mSelection, frontLayer(f));
        QCOMPARE(f.undo()->undoActionName(), swTr(paste ? "PASTE_OBJECT" : "INSERT_OBJECT"));
        f.undo()->undo();
        QVERIFY(frontLayer(f).empty());
    }

    // Another program's reading: bad archive data places nothing and keeps the document.
    void unreadableArchivePlacesNothing()
    {
        EditorFixture f(QSizeF(300, 300));
        f.addShape(QRectF(10, 10, 50, 50));
        // The XML breaks off after its opening tags. An empty callback is passed, which is fine
        // here because nothing gets placed that could call it.
        const ElementEditor::ArchivePlaced placed =
            f.editor->insertArchive("<plist><dict>", QPointF(10, 10), Via::kPaste, {});
        QVERIFY(!placed.placed);
        QCOMPARE(frontLayer(f).size(), size_t(1));
    }

    // Read files each become a picture centred on the point; the others are named with why, one step.
    void pictureFilesOnOnePoint()
    {
        EditorFixture f(QSizeF(400, 300));
        // Declared outside the lambda so that the result can be examined after the step is closed.
        std::vector<ElementEditor::PictureFile> refused;
        asOneStep(f, [&] {
            // An entry with an image can be placed; the one without carries the reason instead,
            // and comes back with path and reason untouched. It stands in the middle to show that
            // a refusal does not stop the files after it.
            refused =
                f.editor->insertPictureFiles({{.path = "a.png", .image = filled(QSize(20, 10), Qt::red)},
                                              {.path = "notes.txt", .why = "not a picture"},
                                              {.path = "b.png", .image = filled(QSize(30, 30), Qt::red)}},
                                             QPointF(200, 150), Via::kInsert);
        });
        QCOMPARE(refused.size(), size_t(1));
        QCOMPARE(refused.front().path, QStringLiteral("notes.txt"));
        QCOMPARE(refused.front().why, QStringLiteral("not a picture"));
        QCOMPARE(frontLayer(f).size(), size_t(2));
        // Centres are compared because the sizes differ: a 20 by 10 picture at this point starts
        // at (190, 145), a 30 by 30 one at (185, 135).
        for (CFTComponent* c : frontLayer(f))
            QCOMPARE(c->GetNSBoundRect().center(), QPointF(200, 150));
        // The last file read ends up last in the list, so the given order is kept.
        QCOMPARE(frontLayer(f).back()->GetNSBoundRect().size(), QSizeF(30, 30));
        QCOMPARE(f.undo()->undoActionName(), swTr("INSERT_OBJECT"));
        // Both pictures belong to one step, so one undo must empty the layer.
        f.undo()->undo();
        QVERIFY(frontLayer(f).empty());
    }

    // A pasted text: a linked text of one frame whose corner is the point, selected.
    void textBecomesALinkedText()
    {
        EditorFixture f(QSizeF(400, 300));
        asOneStep(f, [&] {
            // A failing QVERIFY returns from the lambda, not from the test, so asOneStep still
            // closes its group.
            QVERIFY(f.editor->insertText(CDDString(QStringLiteral("Side A")), {50, 150}, Via::kPaste));
        });
        QCOMPARE(frontLayer(f).size(), size_t(1));
        auto* text = dynamic_cast<CFTTextExt*>(frontLayer(f).front());
        QVERIFY(text);
        QCOMPARE(text->blockCount(), 1);
        // For a text the point is the top left corner of the frame, whereas pictures are centred
        // on it.
        QCOMPARE(text->getBlockAtPos(0)->GetNSBoundRect().topLeft(), QPointF(50, 150));
        QCOMPARE(text->GetTextData()->contents().string(), QStringLiteral("Side A"));
        QCOMPARE(f.view->mSelection, frontLayer(f));
        QCOMPARE(f.undo()->undoActionName(), swTr("PASTE_OBJECT"));
        f.undo()->undo();
        QVERIFY(frontLayer(f).empty());
    }

    // A selected shape under the point takes the picture as its fill, in its frame.
    void pictureOntoASelectedShapeFillsIt()
    {
        EditorFixture f(QSizeF(400, 300));
        CFTFilledBasicShape* shape = f.addShape(QRectF(50, 50, 120, 80));
        const CDDColor yellow{QColor(Qt::yellow)};
        // A known colour fill gives undo something definite to restore. The filling type is then
        // read from the shape, so the test does not depend on its number.
        shape->SetFillColor(&yellow);
        const int fill = int(shape->GetFillingType());
        // The selection decides: the same point over an unselected component would give a new
        // picture, as pictureOntoAPicture shows.
        f.select({shape});
        ElementEditor::PicturePlaced placed;
        asOneStep(f, [&] {
            // The point is the middle of the shape: 50 + 120 / 2 = 110 and 50 + 80 / 2 = 90.
            placed = f.editor->placePicture(filled(QSize(30, 20), Qt::red), {110, 90}, Via::kInsert);
        });
        QVERIFY(placed.placed && !placed.newPicture);
        QCOMPARE(frontLayer(f), std::vector<CFTComponent*>{shape});
        QCOMPARE(int(shape->GetFillingType()), 1);
        QVERIFY(shape->GetFillingPicture());
        // The image keeps its own 30 by 20 size while the shape keeps its 120 by 80 frame, so
        // neither is fitted to the other in the stored data.
        QCOMPARE(shape->GetFillingPicture()->size(), QSizeF(30, 20));
        QCOMPARE(shape->GetNSBoundRect(), QRectF(50, 50, 120, 80));
        f.undo()->undo();
        QCOMPARE(int(shape->GetFillingType()), fill);
        QCOMPARE(shape->GetFillColor()->toQColor(), QColor(Qt::yellow));
    }

    // A selected picture stays the same component: only its image changes. Unselected,
    // the picture under the point is left alone and a new one goes on top.
    void pictureOntoAPicture_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("selected: replaced, all else kept") << true;
        QTest::newRow("unselected: a new one") << false;
    }
    void pictureOntoAPicture()
    {
        QFETCH(bool, selected);
        EditorFixture f(QSizeF(400, 300));
        // One shape below and one above the picture make a change of stacking order visible; with
        // the picture alone, a delete followed by an insert would look the same.
        CFTFilledBasicShape* below = f.addShape(QRectF(0, 0, 40, 40));
        CFTPicture* picture = nullptr;
        asOneStep(f, [&] {
            // Inserting through the editor also leaves the picture selected. The "selected" row
            // depends on that, as it makes no selection of its own, and the other row has to
            // deselect.
            picture = static_cast<CFTPicture*>(
                f.editor->insertPicture(filled(QSize(40, 20), Qt::green), {150, 150}, Via::kInsert));
        });
        QVERIFY(picture);
        CFTFilledBasicShape* above = f.addShape(QRectF(340, 250, 40, 40));
        QImage mask(8, 8, QImage::Format_ARGB32);
        mask.fill(Qt::white);
        // From here the picture gets crop, mask, shadow, opacity, flip and the replaceable mark,
        // each to be found again after the image is exchanged. The data reference is compared
        // after the undo.
        picture->setSrcRect(4, 2, 30, 15);
        picture->SetMasked(true);
        picture->setMask(CDDPicture(sw::Image::fromBitmap(mask)));
        picture->SetShadow(true);
        picture->SetOpacity(0.5f);
        picture->setFlipX(true);
        picture->setReplaceable(true);
        picture->setDataRef(CDDString(QStringLiteral("green.png")));
        if (!selected)
            f.view->deselect(picture);
        // Measured after the crop and the flip are set, so later comparisons are against the
        // picture as it stood just before the drop.
        const QRectF bound = picture->GetNSBoundRect();
        const std::vector<CFTComponent*> order{below, picture, above};
        QCOMPARE(frontLayer(f), order);

        // The centre of the picture lies under the point in both rows; whether it is selected is
        // the one difference.
        asOneStep(
            f, [&] { f.editor->placePicture(filled(QSize(10, 30), Qt::red), bound.center(), Via::kInsert); });
        QCOMPARE(f.undo()->undoActionName(), swTr("INSERT_OBJECT"));
        if (!selected) {
            // The three components from before plus the new picture, which goes to the end of the
            // list and so on top.
            QCOMPARE(frontLayer(f).size(), size_t(4));
            const QRectF made = frontLayer(f).back()->GetNSBoundRect();
            QCOMPARE(made.size(), QSizeF(10, 30));
            QCOMPARE(made.center(), bound.center());
            // The old picture must still show its 40 by 20 image, though the point was inside it.
            QCOMPARE(pictureOf(picture)->size(), QSizeF(40, 20));
            f.undo()->undo();
            QCOMPARE(frontLayer(f), order);
            return;
        }
        QCOMPARE(frontLayer(f), order);
        // The image is now 10 by 30 while the bounds stay as they were, so the new image does not
        // resize the component.
        QCOMPARE(pictureOf(picture)->size(), QSizeF(10, 30));
        QCOMPARE(picture->GetNSBoundRect(), bound);
        QVERIFY(picture->IsMasked());
        QCOMPARE(picture->getMask()->getData()->size(), QSizeF(8, 8));
        QVERIFY(picture->HasShadow());
        QCOMPARE(picture->GetOpacity(), 0.5f);
        QVERIFY(picture->IsFlipX());
        // The crop survives a drop. The replace command behaves differently:
        // replaceTwoPicturesAndAText expects it to be cleared.
        QVERIFY(picture->hasSrcRect());
        QCOMPARE(QRectF(picture->getSrcRectX(), picture->getSrcRectY(), picture->getSrcRectWidth(),
                        picture->getSrcRectHeight()),
                 QRectF(4, 2, 30, 15));
        QVERIFY(picture->isReplaceable());
        f.undo()->undo();
        QCOMPARE(pictureOf(picture)->size(), QSizeF(40, 20));
        // Undo must bring back the reference along with the image, or the picture would name a
        // source that does not match what it shows.
        QCOMPARE(picture->getDataRef().string(), QStringLiteral("green.png"));
        QCOMPARE(picture->GetNSBoundRect(), bound);
        QCOMPARE(frontLayer(f), order);
    }

    // A selected picture table takes the picture into the cell under the point, as one step.
    void pictureOntoASelectedPictureTableFillsTheCell()
    {
        EditorFixture f(QSizeF(400, 300));
        // Two cells side by side in a width of 200, so each is 100 wide: the first spans 50 to
        // 150, the second 150 to 250. The drop at x = 200 therefore falls in the second.
        auto* table = new CFTTable(50, 50, 200, 100, 2, 1, f.element->getDefaultBox());
        f.element->AddObject(table, 0, false);
        f.select({table});
        asOneStep(f, [&] {
            f.editor->placePicture(filled(QSize(30, 20), Qt::red), {200, 100}, Via::kInsert);
        });
        QCOMPARE(frontLayer(f), std::vector<CFTComponent*>{table});
        // Looks the cell up again on every call, probing x = 60 for cell 0 and x = 160 for cell 1,
        // so the answer after the undo is not read through an old pointer.
        const auto image = [&](int cell) {
            return table->cellAtPoint(60 + 100 * cell, 100)->picture().getData();
        };
        QVERIFY(!image(0));
        QVERIFY(image(1));
        QCOMPARE(image(1)->size(), QSizeF(30, 20));
        f.undo()->undo();
        QVERIFY(!image(1));
        QCOMPARE(frontLayer(f), std::vector<CFTComponent*>{table});
    }

    // The picture commands: every selected picture takes the image (a text cannot), one step.
    void replaceTwoPicturesAndAText()
    {
        EditorFixture f;
        // Holding the old images lets the undo be checked by pointer: the very same image objects
        // have to return, not equal copies.
        const auto oldA = filled(QSize(40, 20), Qt::blue), oldB = filled(QSize(30, 30), Qt::blue);
        CFTPicture* a = addPictureOf(f, QRectF(10, 10, 40, 20), oldA);
        CFTPicture* b = addPictureOf(f, QRectF(60, 10, 30, 30), oldB);
        CFTAText* text = f.addText(QRectF(10, 60, 50, 20));
        // Only the first picture is cropped, which shows that replacing clears a crop and that
        // undo brings it back. The bounds are taken after this for the comparison at the end.
        a->setSrcRect(2, 2, 20, 10);
        const QRectF cropBounds = a->GetNSBoundRect();
        f.select({a, b, text});
        const auto fresh = filled(QSize(10, 10), Qt::red);
        asOneStep(f, [&] { QVERIFY(!f.editor->replaceOrInsertPicture(fresh).newPicture); });
        // Pointer comparison again: both pictures end up sharing one image.
        QCOMPARE(pictureOf(a), fresh);
        QCOMPARE(pictureOf(b), fresh);
        QVERIFY(!a->hasSrcRect());
        // The selected text is passed over without being removed, and nothing new is added.
        QCOMPARE(frontLayer(f).size(), size_t(3));
        sw::UndoManager* undo = f.undo();
        QCOMPARE(undo->undoActionName(), swTr("CHANGE_IMAGE"));
        undo->undo();
        QCOMPARE(pictureOf(a), oldA);
        QCOMPARE(pictureOf(b), oldB);
        QVERIFY(a->hasSrcRect());
        QCOMPARE(a->getSrcRectWidth(), 20.0);
        QCOMPARE(a->GetNSBoundRect(), cropBounds);
        // One undo used up the whole step, so the two replacements were not registered separately.
        QVERIFY(!undo->canUndo());
    }

    // With nothing in the selection that can take a picture, the command falls back to inserting.
    // It gets no point, so the picture goes to the middle of the default 200 by 150 element, which
    // is (100, 75), and becomes selected.
    void onlyTextsInsertAtTheCentre()
    {
        EditorFixture f;
        f.select({f.addText(QRectF(10, 60, 50, 20))});
        asOneStep(f, [&] {
            QVERIFY(f.editor->replaceOrInsertPicture(filled(QSize(20, 10), Qt::blue)).newPicture);
        });
        const auto& list = frontLayer(f);
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list.back()->GetNSBoundRect().center(), QPointF(100, 75));
        QVERIFY(f.view->isSelected(list.back()));
        QCOMPARE(f.undo()->undoActionName(), swTr("INSERT_OBJECT"));
        f.undo()->undo();
        QCOMPARE(frontLayer(f).size(), size_t(1));
    }

    // The same command also works on a shape whose filling is not a picture: the filling type
    // becomes 1 and the image is the very object passed in, with no component added. Undo must
    // take the type away from 1 again.
    void colourFilledShapeTakesThePicture()
    {
        EditorFixture f;
        CFTFilledBasicShape* shape = f.addShape(QRectF(10, 10, 40, 40));
        QVERIFY(shape->GetFillingType() != 1);
        f.select({shape});
        const auto image = filled(QSize(10, 10), Qt::blue);
        asOneStep(f, [&] { f.editor->replaceOrInsertPicture(image); });
        QCOMPARE(shape->GetFillingType(), 1);
        QCOMPARE(shape->GetFillingPicture(), image);
        QCOMPARE(frontLayer(f).size(), size_t(1));
        f.undo()->undo();
        QVERIFY(shape->GetFillingType() != 1);
    }

    // Set twice then removed: one background picture at the bottom of the
    // background layer at a time; each step undoes.
    void backgroundPicture()
    {
        EditorFixture f;
        // The fixture's shape goes to the front layer, so it is taken out there and put into the
        // background layer. This gives that layer an ordinary component the editor must not
        // mistake for its background picture.
        CFTComponent* below = f.addShape(QRectF(0, 0, 10, 10));
        f.element->DeleteObject(below, 0, false);
        f.element->AddObject(below, 0, true);
        // A reference to the live layer, so the comparisons below follow every step, undo and redo
        // without asking again.
        const auto& back = f.element->GetComponents(0, true);
        sw::UndoManager* undo = f.undo();
        asOneStep(f, [&] { f.editor->setBackgroundPicture(filled(QSize(20, 20), Qt::blue)); });
        QCOMPARE(back.size(), size_t(2));
        // Kept to prove at the end that undo returns this same component, not a new one with the
        // same look.
        CFTComponent* first = back.front();
        QCOMPARE(first->getClassID(), 7);
        // The 20 by 20 image is stretched over the whole element.
        QCOMPARE(first->GetNSBoundRect(), QRectF(0, 0, 200, 150));
        QCOMPARE(f.editor->backgroundPicture(), first);
        QCOMPARE(undo->undoActionName(), swTr("SET_BACKGROUND"));
        undo->undo();
        QCOMPARE(back.size(), size_t(1));
        // The first picture has to be back before the second is set, otherwise there would be
        // nothing to replace.
        undo->redo();
        asOneStep(f, [&] { f.editor->setBackgroundPicture(filled(QSize(30, 30), Qt::blue)); });
        // Still two: the new picture takes the place of the old one at the front of the list, and
        // the ordinary shape stays last.
        QCOMPARE(back.size(), size_t(2));
        QVERIFY(back.front() != first);
        QCOMPARE(back.back(), below);
        asOneStep(f, [&] { f.editor->removeBackgroundPicture(); });
        QCOMPARE(back.size(), size_t(1));
        QCOMPARE(undo->undoActionName(), swTr("REMOVE_BACKGROUND"));
        // Two undos walk back through two steps: the first reverses the removal, the second the
        // replacement, which brings the first picture back.
        undo->undo();
        QCOMPARE(back.size(), size_t(2));
        QCOMPARE(back.front()->getClassID(), 7);
        undo->undo();
        QCOMPARE(back.front(), first);
    }

    // Import text (the preview's drag) onto a text that holds no records yet:
    // it takes the records and their format, in its own look; one undo makes it plain again.
    void importTextOntoATextMakesItAHolder_data()
    {
        QTest::addColumn<bool>("circle");
        QTest::newRow("linked text") << false;
        QTest::newRow("circle text") << true;
    }
    void importTextOntoATextMakesItAHolder()
    {
        QFETCH(bool, circle);
        EditorFixture f(QSizeF(400, 300));
        // The target's look is 20 point and blue, the dropped text's is 8 point, so the comparison
        // after the drop tells which of the two won.
        sw::TextAttributes look;
        look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 20));
        look.setForegroundColor(Qt::blue);
        const sw::AttributedString before(QStringLiteral("Old words"), look);
        CFTComponent* target = nullptr;
        if (circle) {
            // The circle text takes its words through its text data, while the linked text below
            // first needs a frame and then takes them as its object data.
            auto* text = new CFTACircleText(60, 60, 160, 160, f.element->getDefaultText());
            text->GetTextData()->setAttributedString(CDDString(before));
            target = text;
        } else {
            auto* text = new CFTTextExt;
            text->InitWithOneTextBlockHavingOrigin({.x = 60, .y = 60, .width = 160, .height = 160});
            text->SetObjectData(QVariant::fromValue(before));
            target = text;
        }
        f.element->AddObject(target, 0, false);
        // The two classes answer differently when no format is set: the circle text gives a
        // pointer that may be null, the linked text an empty string. Both are turned into "unset"
        // so that one comparison serves both rows.
        const auto format = [&] {
            if (auto* text = dynamic_cast<CFTACircleText*>(target))
                return text->GetFormatString() ? text->GetFormatString()->string() : QStringLiteral("unset");
            const QString set = static_cast<CFTTextExt*>(target)->GetFormatString().string();
            return set.isEmpty() ? QStringLiteral("unset") : set;
        };
        // The return type is spelled out because a deduced one would return the text storage by
        // value. The target is asked anew on each call, so a storage exchanged by the drop or the
        // undo is still the one read.
        const auto characters = [&]() -> const sw::TextStorage& { return target->GetTextData()->contents(); };

        sw::TextAttributes small;
        small.setFont(sw::Font(QStringLiteral("DejaVuSans"), 8));
        // This text is never added to the document. It exists to be archived, carrying the format
        // and the delimiter the target should take over.
        CFTTextExt records;
        records.InitWithOneTextBlockHavingOrigin({.x = 0, .y = 0, .width = 100, .height = 100});
        records.SetFormatString(CDDString(QStringLiteral("#SN")));
        records.SetDelimeterString(CDDString(QStringLiteral("\n")));
        std::vector<CFTComponent*> dragged{&records};
        const QByteArray archive = f.document->documentDataForComponents(&dragged);

        asOneStep(f, [&] {
            // The records' format travels in the archive and the words in the attributed string,
            // so the editor has to combine both on the target.
            f.editor->dropTextOnHolder(*target, archive,
                                       sw::AttributedString(QStringLiteral("One\nTwo"), small));
        });
        QCOMPARE(frontLayer(f), std::vector<CFTComponent*>{target});
        QCOMPARE(characters().string(), QStringLiteral("One\nTwo"));
        // Position 4 is the T of "Two", since "One" and the line break fill 0 to 3. Looking there
        // shows that the second record has the target's look too, not just the beginning.
        QCOMPARE(characters().attributesAt(4).font()->pointSize(), 20.0);
        QCOMPARE(characters().attributesAt(4).foregroundColor(), std::optional<QColor>(QColor(Qt::blue)));
        QCOMPARE(format(), QStringLiteral("#SN"));
        QCOMPARE(f.undo()->undoActionName(), swTr("CHANGE_TEXT"));
        f.undo()->undo();
        QCOMPARE(characters().string(), QStringLiteral("Old words"));
        // Undo must take back the format as well as the words; otherwise the text would still
        // count as a holder of records.
        QCOMPARE(format(), QStringLiteral("unset"));
    }

    // A new field with the sheet's answer: its value by category, inserted on the
    // shown side and selected, centred when made without a point.
    void newSmartField_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("placed");
        QTest::newRow("page field, centred") << 131 << false;
        QTest::newRow("date field, centred") << 129 << false;
        QTest::newRow("date field, placed") << 129 << true;
    }
    void newSmartField()
    {
        QFETCH(int, category);
        QFETCH(bool, placed);
        EditorFixture f(QSizeF(300, 200));
        // With a second side, and that side shown, a page field has something to tell apart: index
        // 1 is side 2 of 2.
        f.element->addSide(std::make_unique<CFTACoreDoc::ftSide>());
        QCOMPARE(f.element->getSideCount(), 2);
        f.view->mSide = 1;
        // The editor hands over a field that is not yet in the document. It starts with category
        // 129 in every row; the test then makes one of the wanted category at the same origin, as
        // the sheet's answer would.
        std::unique_ptr<CFTComponent> made =
            f.editor->newSmartField(placed ? std::optional<QPointF>(QPointF(5, 6)) : std::nullopt);
        QVERIFY(made);
        QCOMPARE(int(made->GetTextCategory()), 129);
        auto field = std::make_unique<CFTSmartField>(made->GetOriginX(), made->GetOriginY(),
                                                     f.element->getDefaultBox(), textCategory(category));
        // Taken before the move below, which leaves the unique pointer empty.
        CFTSmartField* inserted = field.get();
        // Filled before the insertion, so the field already has its value when it enters the
        // document and the step covers the insertion alone.
        f.editor->fillSmartField(*field, QString());
        asOneStep(f, [&] { f.editor->insertSmartField(std::move(field)); });
        // Index 1 is the shown side; a field put on side 0 would leave this list empty. The
        // reference stays in use for the check after the undo.
        const std::vector<CFTComponent*>& list = *f.element->GetComponentsPtr(1, false);
        QCOMPARE(list, std::vector<CFTComponent*>{inserted});
        QCOMPARE(f.view->mSelection, std::vector<CFTComponent*>{inserted});
        if (category == 131) {
            QCOMPARE(inserted->GetValue().value1, 2); // side 2 of 2
            QCOMPARE(inserted->GetValue().value2, 2);
        }
        if (placed) {
            QCOMPARE(inserted->GetOriginX(), 5.0);
        } else {
            // Centred by its own size: a field 100 wide on this 300 wide element would start at
            // (300 - 100) / 2 = 100.
            QCOMPARE(inserted->GetOriginX(), (300 - inserted->GetSizeX()) / 2);
            QCOMPARE(inserted->GetOriginY(), (200 - inserted->GetSizeY()) / 2);
        }
        f.undo()->undo();
        QVERIFY(list.empty());
    }
};

SW_TEST(TestElementEditorInsertions)
#include "tst_elementeditorinsertions.moc"
