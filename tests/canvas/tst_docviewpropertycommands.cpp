// The commands of the canvas's own that take a sw::PropertyCommand, and the
// property table's primitives that nothing in the application sends: each is
// answered by selector, changes the component, and undoes and redoes in one step.
// (The properties window's edits go to the element editor: tests/document.)
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTCounterField.h"
#include "kernel/components/CFTFileField.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/ui/ActionRouter.h"
#include "views/PropertyCommand.h"

#include <cmath>
#include <functional>

namespace {

// Sends canvas commands by selector string and checks the state they change, and in the undoable
// cases the undo stack as well. The main test is a table: a row gives a selector, a kind of
// component and a value, make() builds the component, and readers() supplies the function that
// reads the property back before the command, after it, after undo and after redo. Commands go
// through sw::ActionRouter, with the change itself wrapped in the fixture's step() where an undo
// step is expected. The other tests take cases the table doesn't fit: pictures, a text's frames, a
// whole selection, element settings, a colour sender, in-place editing and stray senders.
enum Kind { kShape, kText, kCircleText, kLinkedText, kPicture, kCounter, kFileField };

using Reader = std::function<QVariant(CFTComponent*)>;

std::shared_ptr<sw::Image> redSquare()
{
    QImage pixels(8, 8, QImage::Format_ARGB32);
    // A QImage made from a size starts with uninitialised pixels, so the fill is what gives the
    // picture a defined content.
    pixels.fill(Qt::red);
    return sw::Image::fromBitmap(pixels);
}

// Builds the component for a row's kind and puts it on the fixture's canvas. The kind is an int
// because it travels through an int test column. A kind without a branch falls through to the 40 ×
// 30 shape at the end, so a value added to the enum needs a branch here or its rows would quietly
// test a shape.
CFTComponent* make(CanvasFixture& f, int kind)
{
    if (kind == kText) {
        CFTComponent* text = f.addText(QRectF(10, 10, 80, 30));
        text->SetString(CDDString(QStringLiteral("Label\nSecond")));
        return text;
    }
    // Holds the same two lines as kText but comes from CreateTextExtBoxWithBounds(); this is the
    // kind that startEditingText() expects to open for editing.
    if (kind == kLinkedText) {
        CFTComponent* text = f.view().CreateTextExtBoxWithBounds(10, 10, 80, 60);
        text->SetString(CDDString(QStringLiteral("Label\nSecond")));
        return text;
    }
    if (kind == kPicture)
        return f.canvas->insertImage(redSquare(), QPointF(50, 50));
    if (kind == kCounter || kind == kFileField) {
        // The two branches of the conditional must share a pointer type, so one field class
        // derives from the other and field has the base's type. Whatever is called on field below
        // has to be declared in that base.
        auto* field = kind == kCounter ? new CFTCounterField(10, 10, f.element->getDefaultText())
                                       : new CFTFileField(10, 10, f.element->getDefaultText());
        // Sets the label before anything reads it: counterLabel() compares the shown text as well
        // as the parameter, so the first reading needs the label in place.
        field->ChangeLabel();
        f.element->AddObject(field, 0, false);
        return field;
    }
    if (kind == kCircleText) {
        CFTComponent* circle = f.view().CreateCircleTextWithBounds(10, 10, 80, 80);
        circle->SetString(CDDString(QStringLiteral("Round")));
        return circle;
    }
    return f.addShape(QRectF(10, 10, 40, 30));
}

// The cast has no run-time check. It holds because the rows pair the setCounter… selectors with
// kCounter; a component that is no counter field would be undefined behaviour here.
CFTCounterField* counter(CFTComponent* c)
{
    return static_cast<CFTCounterField*>(c);
}

// Unchecked like counter(), so the selectors read through it must be paired with kFileField in the
// rows.
CFTFileField* file(CFTComponent* c)
{
    return static_cast<CFTFileField*>(c);
}

// A field's parameter with the label it shows, which follows it.
QVariant counterLabel(CFTComponent* c, const QVariant& value)
{
    // Two lists are equal only when both elements are, so after undo the parameter and the label
    // must both be back. A component without a text gives an empty label instead of a null
    // dereference.
    return QVariantList{value, c->GetText() ? c->GetText()->getString().string() : QString()};
}

// The value of a property as one comparable text.
const std::map<QString, Reader>& readers()
{
    // Built on the first call and kept, so the reference a test takes from it stays valid. The
    // test looks a selector up with at(), which throws when the key is absent: a new row needs an
    // entry here, spelled exactly alike. Move, rotation and radius share the bounding rectangle,
    // so they count as changes only through their effect on that box.
    static const std::map<QString, Reader> all = {
        {"setObject:Bound:", [](CFTComponent* c) { return QVariant(c->GetNSBoundRect()); }},
        {"rotateObject:byAngle:", [](CFTComponent* c) { return QVariant(c->GetNSBoundRect()); }},
        {"changeObjectRadius:byDelta:", [](CFTComponent* c) { return QVariant(c->GetNSBoundRect()); }},
        {"setDataPlacing:forObject:", [](CFTComponent* c) { return QVariant(int(c->GetDataPlacing())); }},
        {"setShowNamed:forObject:", [](CFTComponent* c) { return QVariant(c->IsShowNamed()); }},
        {"setHaveBackColor:forObject:", [](CFTComponent* c) { return QVariant(c->GetHaveBackColor()); }},
        {"setCounterStartNumber:forObject:",
         [](CFTComponent* c) { return counterLabel(c, counter(c)->startNumber()); }},
        {"setCounterIncrement:forObject:",
         [](CFTComponent* c) { return counterLabel(c, counter(c)->increment()); }},
        {"setCounterNumberOfDigits:forObject:",
         [](CFTComponent* c) { return QVariant(counter(c)->digitsCount()); }},
        {"setCounterLeadingZeros:forObject:",
         [](CFTComponent* c) { return QVariant(counter(c)->leadingZeros()); }},
        {"setFileCountFields:forObject:",
         [](CFTComponent* c) { return counterLabel(c, file(c)->fieldsCount()); }},
        {"setFileNumberField:forObject:",
         [](CFTComponent* c) { return counterLabel(c, file(c)->fieldNumber()); }},
        {"setFileFieldFileName:forObject:",
         [](CFTComponent* c) { return counterLabel(c, file(c)->fileName().string()); }},
        {"setDelimeter:forObject:", [](CFTComponent* c) { return QVariant(file(c)->delimiter().string()); }},
    };
    return all;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the table of
// the slot it is named after. Each test builds its own CanvasFixture, so no component or undo step
// passes from one to the next.
class TestDocViewPropertyCommands : public QObject
{
    Q_OBJECT
private slots:
    void commandChangesAndUndoes_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("changes");
        // The selector doubles as the row's name, so a failure tells which command broke. With
        // changes left at true, the value must differ from what make() produces, because the test
        // then demands a different reading after the command.
        const auto row = [](const char* selector, int kind, const QVariant& value, bool changes = true) {
            QTest::newRow(selector) << QString::fromLatin1(selector) << kind << value << changes;
        };
        // The shape starts at (10, 10) with 40 × 30, so this rectangle changes both its place and
        // its size.
        row("setObject:Bound:", kShape, QRectF(20, 30, 50, 40));
        row("rotateObject:byAngle:", kShape, 0.5);
        row("changeObjectRadius:byDelta:", kShape, 10.0);
        row("setDataPlacing:forObject:", kPicture, int(kPlacingCover));
        // No component shows a name: the step is still one, and changes nothing.
        row("setShowNamed:forObject:", kText, true, false);
        row("setHaveBackColor:forObject:", kText, true);
        row("setCounterStartNumber:forObject:", kCounter, 40);
        row("setCounterIncrement:forObject:", kCounter, 5);
        row("setCounterNumberOfDigits:forObject:", kCounter, 4);
        row("setCounterLeadingZeros:forObject:", kCounter, true);
        row("setFileCountFields:forObject:", kFileField, 3);
        row("setFileNumberField:forObject:", kFileField, 2);
        // The test creates no file at this path; what it compares is the stored name and the
        // label.
        row("setFileFieldFileName:forObject:", kFileField, QStringLiteral("/tmp/records.csv"));
        row("setDelimeter:forObject:", kFileField, QStringLiteral(";"));
    }

    void commandChangesAndUndoes()
    {
        QFETCH(QString, selector);
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(bool, changes);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* c = make(f, kind);
        // Building the component may have recorded steps. With the stack emptied here, canUndo()
        // turning false after a single undo shows that the command made exactly one step.
        f.document->undoManager()->removeAllActions();
        f.view().select(c);
        const Reader& read = readers().at(selector);
        // Asked separately, so that an unknown selector fails here under its own check and not as
        // a missing change further down.
        QVERIFY(sw::ActionRouter::respondsTo(f.canvas, selector));
        const QVariant before = read(c);
        // The command lives on the stack and is passed by address, so it has to stay in scope
        // until sendAction() returns.
        sw::PropertyCommand command(value, c);
        // QVERIFY returns from the function it stands in, here the lambda. After a failed send the
        // lines below still run, and their checks may report a second failure.
        f.step([&] { QVERIFY(sw::ActionRouter::sendAction(selector, f.canvas, &command)); });
        const QVariant after = read(c);
        // Works in both directions: a row with changes at true needs two different readings, while
        // the setShowNamed row needs equal ones and still has to leave a step to undo.
        QVERIFY2((after != before) == changes, qPrintable(selector));
        sw::UndoManager* undo = f.document->undoManager();
        QVERIFY(undo->canUndo());
        undo->undo();
        QCOMPARE(read(c), before);
        QVERIFY(!undo->canUndo());
        undo->redo();
        QCOMPARE(read(c), after);
    }

    // A linked text's frame made again by selector, the command's value the mode: the
    // frame removed last comes back after the last one, in one step.
    void frameMadeAgainBySelector()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        auto* text = f.view().CreateTextExtBoxWithBounds(10, 10, 80, 60);
        // A second frame is needed first, as the next call takes it away again and leaves the
        // selector something to bring back. From there blockCount() runs 1 before the command, 2
        // after it, 1 after undo and 2 after redo.
        QVERIFY(text->pushTextBlock(CFTTextExt::kAfterLast, 10, 80, 80, 40) >= 0);
        f.canvas->editor().undoCreateTextBlockForGroup(text, CFTTextExt::kAfterLast);
        QCOMPARE(text->blockCount(), 1);
        sw::UndoManager* undo = f.document->undoManager();
        // Drops whatever the preparation recorded, so that the later !canUndo() speaks of the
        // selector's step alone.
        undo->removeAllActions();
        // Just the mode and the text travel, no rectangle. The test checks the number of frames
        // and not where the new one stands.
        sw::PropertyCommand command(int(CFTTextExt::kAfterLast), text);
        f.step([&] {
            QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("createTextBlockForGroup:withMode:"),
                                                 f.canvas, &command));
        });
        QCOMPARE(text->blockCount(), 2);
        undo->undo();
        QCOMPARE(text->blockCount(), 1);
        QVERIFY(!undo->canUndo());
        undo->redo();
        QCOMPARE(text->blockCount(), 2);
    }

    // Pictures travel as the command's image.
    void pictureCommands_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::newRow("fill") << "setFillImage:forObject:";
        QTest::newRow("mask") << "setMask:forObject:";
    }
    void pictureCommands()
    {
        QFETCH(QString, selector);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        // The mask is tried on a picture and the fill on a plain shape, so the row's selector
        // decides the component as well as the reader below.
        CFTComponent* c = make(f, selector.startsWith("setMask") ? kPicture : kShape);
        f.document->undoManager()->removeAllActions();
        const bool mask = selector.startsWith("setMask");
        // Reads the component afresh at each call, so one lambda serves before, after and undone.
        // It brings fill and mask to the same pointer type; a component without a mask gives null,
        // which is a valid starting value.
        const auto picture = [&]() -> std::shared_ptr<sw::Image> {
            if (!mask)
                return c->GetFillingPicture();
            const CDDPicture* carried = c->getMask();
            return carried ? carried->getData() : nullptr;
        };
        const std::shared_ptr<sw::Image> before = picture();
        const std::shared_ptr<sw::Image> red = redSquare();
        sw::PropertyCommand command(red, c);
        f.step([&] { QVERIFY(sw::ActionRouter::sendAction(selector, f.canvas, &command)); });
        // Checked first because the next line dereferences the picture. That line compares sizes,
        // so the test doesn't depend on the component keeping the very object it was sent.
        QVERIFY(picture());
        QCOMPARE(picture()->size(), red->size());
        QVERIFY(picture() != before);
        f.document->undoManager()->undo();
        // Shared pointers compare by address: undo has to give back the same image object as
        // before, or null if there was none, and an equal copy would fail.
        QCOMPARE(picture(), before);
    }

    // The group rotation carries no component: the whole selection turns.
    void groupAngleTurnsTheSelection()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* a = f.addShape(QRectF(10, 10, 40, 30));
        CFTComponent* b = f.addShape(QRectF(80, 10, 40, 30));
        f.view().select(a);
        // Relies on select() adding to the selection: a has to remain selected for its angle to
        // change below.
        f.view().select(b);
        sw::PropertyCommand command(0.5, nullptr);
        f.step([&] {
            sw::ActionRouter::sendAction(QStringLiteral("setAngle:forObjects:"), f.canvas, &command);
        });
        QCOMPARE(a->GetAngle(), 0.5);
        QCOMPARE(b->GetAngle(), 0.5);
        f.document->undoManager()->undo();
        // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing at zero, so the
        // angles must return to exactly 0.0. One undo has to reset both shapes.
        QCOMPARE(a->GetAngle(), 0.0);
        QCOMPARE(b->GetAngle(), 0.0);
    }

    // The design-element settings: each the value of a command without a component.
    void elementSettings()
    {
        CanvasFixture f(kDocumentDiscLabel, QSizeF(340, 340));
        CCDDocument& document = *f.document;
        const bool small = document.isSmallDiameter();
        // Sends the opposite of the current setting, so the command is a real change whichever way
        // a new document starts.
        sw::PropertyCommand hole(!small, nullptr);
        f.step([&] { sw::ActionRouter::sendAction(QStringLiteral("setSmallHoleSize:"), f.canvas, &hole); });
        QCOMPARE(document.isSmallDiameter(), !small);

        const double outerBefore = f.element->outerMargin;
        sw::PropertyCommand outer(5.5, nullptr);
        f.step([&] {
            sw::ActionRouter::sendAction(QStringLiteral("changeOuterDiameterMargine:"), f.canvas, &outer);
        });
        QCOMPARE(f.element->outerMargin, 5.5);

        sw::PropertyCommand wrap(!f.element->wrap, nullptr);
        // The command took its negated value when it was built, so the old value can still be read
        // here; it must be read before the step runs.
        const bool wrapBefore = f.element->wrap;
        f.step([&] { sw::ActionRouter::sendAction(QStringLiteral("setTextWrap:"), f.canvas, &wrap); });
        QCOMPARE(f.element->wrap, !wrapBefore);

        sw::UndoManager* undo = document.undoManager();
        // Undone in reverse order: wrap, outer margin, hole size. The stack isn't emptied in this
        // test, so the final !canUndo() needs a fresh fixture without steps and exactly one step
        // for each setting.
        undo->undo();
        undo->undo();
        undo->undo();
        QCOMPARE(document.isSmallDiameter(), small);
        QCOMPARE(f.element->outerMargin, outerBefore);
        QCOMPARE(f.element->wrap, wrapBefore);
        QVERIFY(!undo->canUndo());
    }

    // The shadow well reaches the selection only while the canvas has the focus.
    void shadowWell()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* c = f.addShape(QRectF(10, 10, 40, 30));
        f.view().select(c);
        // A bare QObject with a dynamic property plays the colour well. It is no PropertyCommand,
        // so the colour can come only from its "color" property.
        QObject well;
        well.setProperty("color", QColor(Qt::magenta));
        f.canvas->setFocus();
        // Focus arrives through window events and not within setFocus(), so the check runs the
        // event loop and retries until it holds or times out.
        QTRY_VERIFY(f.canvas->hasFocus());
        f.step([&] { sw::ActionRouter::sendAction(QStringLiteral("shadowColor:"), f.canvas, &well); });
        QCOMPARE(c->GetShadowColor()->toQColor(), QColor(Qt::magenta));
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("CHANGE_SHADOWCOLOR"));
    }

    // The text page's data-field table starts editing the linked text in place.
    void startEditingText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("linked text") << int(kLinkedText);
        QTest::newRow("shape") << int(kShape);
    }
    void startEditingText()
    {
        QFETCH(int, kind);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* c = make(f, kind);
        f.view().select(c);
        // The value stays empty because the component is all this command has to say.
        sw::PropertyCommand command(QVariant(), c);
        sw::ActionRouter::sendAction(QStringLiteral("startEditingTextOfObject:"), f.canvas, &command);
        // Editing counts as begun only if the view is in the text-editing operation and this very
        // component is the current one; the editor list is then checked to agree.
        const bool editing = f.view().mOperation == ViewOper::kEditingText && f.view().mCurrentComponent == c;
        QCOMPARE(editing, kind == kLinkedText);
        QCOMPARE(!f.canvas->textEditors().empty(), kind == kLinkedText);
        // Runs for both rows, so for the shape it is called with no editor open.
        f.canvas->endEditText();
    }

    // A command without a component, or a sender of another kind, changes nothing.
    void strayCommandsChangeNothing()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* c = f.addShape(QRectF(10, 10, 40, 30));
        const QRectF frame = c->GetNSBoundRect();
        // The rectangle is usable and differs from the shape's frame, so a handler that fell back
        // on some other component would show in the comparison below.
        sw::PropertyCommand none(QRectF(0, 0, 9, 9), nullptr);
        QObject other;
        sw::ActionRouter::sendAction(QStringLiteral("setObject:Bound:"), f.canvas, &none);
        sw::ActionRouter::sendAction(QStringLiteral("setObject:Bound:"), f.canvas, &other);
        QCOMPARE(c->GetNSBoundRect(), frame);
        // Nothing empties the stack after addShape(), so this check also needs the fixture to add
        // shapes without recording a step.
        QVERIFY(!f.document->undoManager()->canUndo());
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file:
// it brings in the meta-object code moc generates for it.
SW_TEST(TestDocViewPropertyCommands)
#include "tst_docviewpropertycommands.moc"
