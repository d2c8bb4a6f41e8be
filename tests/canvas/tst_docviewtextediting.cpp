// The canvas hosting the in-place editor of a text: starting the kernel's
// edit shows the editor and gives it the keys and the input method; ending
// with Tab starts again on the same text, any other way ends it; rebinding
// the canvas ends the edit first. Data fields clicked with the mouse, rich
// text pasted, and the circle text's sheet, each checked with one Undo.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "canvas/CanvasTextResponder.h"
#include "foundation/CDDText.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextEditorDelegate.h"
#include "platform/text/TextStorage.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/DialogRunner.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextTagAttribute.h"
#include "text/CCTextView.h"
#include "text/SystemAttributeName.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include <QDragEnterEvent>
#include <QInputMethodEvent>
#include <QMouseEvent>

#include <vector>

namespace {

struct EditingFixture : CanvasFixture
{
    CFTAText* text = nullptr;

    explicit EditingFixture(const QRectF& frame = QRectF(50, 50, 200, 40))
        : CanvasFixture(kDocumentDVDCover, QSizeF(400, 300))
    {
        text = addText(frame);
        view().select(text);
        view().mCurrentComponent = text;
        view().mOperation = ViewOper::kEditingText;
        canvas->startEditTextWithEvent(QPointF(60, 60));
    }

    QString characters() const { return text->GetTextData()->contents().string(); }
};

constexpr int kArtist = 2;

// A text added as the user adds it: a click with the Text tool and typing, or Object > Circle Text.
// The element's text style is DejaVu Sans 17; the canvas's window has the keys.
struct AddedTextFixture : CanvasFixture
{
    CFTComponent* text = nullptr;

    explicit AddedTextFixture(bool circle) : CanvasFixture(kDocumentDVDCover, QSizeF(400, 300))
    {
        element->getDefaultText()->GetText()->SetFont(sw::Font(QStringLiteral("DejaVuSans"), 17));
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        canvas->setFocus();
        if (circle) {
            canvas->createCircleText(nullptr);
            QCOMPARE(view().mSelection.size(), std::size_t(1));
            text = view().mSelection.front();
            return;
        }
        view().mToolMode = kToolLinkedText;
        const QPointF at = canvas->pointToWidget().map(QPointF(60, 60));
        QMouseEvent press(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, canvas->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &release);
        QVERIFY(canvas->firstResponder());
        QTest::keyClicks(canvas, QStringLiteral("Side A"));
        text = view().mCurrentComponent;
    }

    sw::AttributedString contents() const
    {
        if (const CDDText* simple = text->GetTextData())
            return simple->contents();
        const auto* linked = dynamic_cast<const CFTTextExt*>(text);
        return linked && linked->getLayoutManager()
                   ? sw::AttributedString(*linked->getLayoutManager()->textStorage())
                   : sw::AttributedString();
    }
    double sizeAt(int index) const
    {
        const auto font = contents().attributesAt(index).font();
        return font ? font->pointSize() : 0;
    }
    void endEditing()
    {
        if (sw::TextEditor* editor = canvas->firstResponder())
            canvas->textDidEndEditing(*editor, sw::kTextMovementOther);
        view().mSelection.clear();
        view().select(text);
    }
};

// Sheets shown as the window system shows them: the run returns at once.
struct Sheets : sw::DialogRunner::Handler
{
    QPointer<QDialog> shown;
    Sheets() { sw::DialogRunner::setHandler(this); }
    ~Sheets() override { sw::DialogRunner::setHandler(nullptr); }
    int runDialog(QDialog* dialog, const QString&) override
    {
        shown = dialog;
        dialog->show();
        return 0;
    }
    int runAlert(const sw::AlertRequest&) override { return 0; }
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest&) override { return {}; }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }
};

sw::TextAttributes look(double size = 14)
{
    sw::TextAttributes attributes;
    attributes.setFont(sw::Font(QStringLiteral("DejaVuSans"), size));
    return attributes;
}

// A linked text "By Artist now" whose "Artist" is a data field, edited in place.
struct FieldFixture : CanvasFixture
{
    CFTTextExt* text = nullptr;
    CCTextView* editor = nullptr;

    FieldFixture() : CanvasFixture(kDocumentDVDCover, QSizeF(400, 300))
    {
        text = view().CreateTextExtBoxWithBounds(50, 50, 250, 60);
        sw::AttributedString contents(QStringLiteral("By "), look());
        sw::TextAttributes field = look();
        field.setIdentityValue(sw::AttributeName::TextTag, CCTextTagAttribute::textTagAttribute(kArtist));
        contents.append(sw::AttributedString(QStringLiteral("Artist"), field));
        contents.append(sw::AttributedString(QStringLiteral(" now"), look()));
        text->SetObjectData(QVariant::fromValue(contents));
        view().select(text);
        view().mCurrentComponent = text;
        view().mOperation = ViewOper::kEditingText;
        canvas->startEditTextWithEvent(QPointF(60, 60));
        editor = dynamic_cast<CCTextView*>(canvas->firstResponder());
        document->undoManager()->removeAllActions();
    }

    QString characters() const { return text->GetTextData()->contents().string(); }
    // The middle of a character in widget pixels.
    QPoint at(int index) const
    {
        const QRectF box = editor->layoutManager()->boundingRectForCharacterRange(sw::TextRange(index, 1),
                                                                                  editor->textContainer());
        return (editor->transform() * canvas->pointToWidget()).map(box.center()).toPoint();
    }
    // Just right of a character's left edge, in widget pixels.
    QPoint before(int index) const
    {
        const QRectF box = editor->layoutManager()->boundingRectForCharacterRange(sw::TextRange(index, 1),
                                                                                  editor->textContainer());
        return (editor->transform() * canvas->pointToWidget())
            .map(QPointF(box.left() + 0.5, box.center().y()))
            .toPoint();
    }
    // A key as the event loop delivers it: one undo group.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(canvas, key, modifiers);
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestDocViewTextEditing : public QObject
{
    Q_OBJECT
private slots:
    void startingShowsTheEditorWithTheKeys()
    {
        EditingFixture f;
        QVERIFY(f.text->isEditing());
        QCOMPARE(f.canvas->textEditors().size(), std::size_t(1));
        QVERIFY(f.canvas->firstResponder());
        QCOMPARE(f.canvas->firstResponder(), f.canvas->textEditors().front());
        QTest::keyClicks(f.canvas, QStringLiteral("Hi"));
        QVERIFY2(f.characters().contains(QStringLiteral("Hi")), qPrintable(f.characters()));
    }

    void typingKeepsARotatedEditorOnItsText()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        CFTAText* text = f.addText(QRectF(100, 100, 200, 40));
        text->SetAngle(30);
        f.view().mCurrentComponent = text;
        f.view().mOperation = ViewOper::kEditingText;
        f.canvas->startEditTextWithEvent(QPointF(150, 120));
        sw::TextEditor* editor = f.canvas->firstResponder();
        QVERIFY(editor);
        const QRectF frame = editor->frame();
        const qreal rotation = editor->frameRotation();
        QTest::keyClicks(f.canvas, QStringLiteral("a"));
        QCOMPARE(editor->frameRotation(), rotation);
        QVERIFY2(QLineF(editor->frame().topLeft(), frame.topLeft()).length() < 0.01,
                 qPrintable(QStringLiteral("%1,%2 was %3,%4")
                                .arg(editor->frame().x())
                                .arg(editor->frame().y())
                                .arg(frame.x())
                                .arg(frame.y())));
    }

    void inputMethodReachesTheEditor()
    {
        EditingFixture f;
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u00e9t\u00e9"));
        QCoreApplication::sendEvent(f.canvas, &commit);
        QVERIFY2(f.characters().contains(QStringLiteral("\u00e9t\u00e9")), qPrintable(f.characters()));
        const QRectF caret = f.canvas->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        // In widget pixels, over the text.
        QVERIFY(f.canvas->pointToWidget().mapRect(QRectF(50, 50, 200, 40)).intersects(caret));
    }

    void textActionsReachTheEditorFirst()
    {
        EditingFixture f;
        QTest::keyClicks(f.canvas, QStringLiteral("Hello"));
        f.area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.area));
        f.canvas->setFocus();
        QAction* copy =
            sw::ActionRouter::makeAction(QStringLiteral("Copy"), QStringLiteral("copy:"), 0, &f.area);
        QVERIFY(!sw::ActionRouter::validate(copy)); // nothing selected in the editor
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("selectAll:"), nullptr, nullptr));
        const sw::TextRange all = f.canvas->firstResponder()->selectedRange();
        QCOMPARE(all.length, f.characters().size());
        QVERIFY(sw::ActionRouter::validate(copy));
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("delete:"), nullptr, nullptr));
        QVERIFY(f.characters().isEmpty());
        QVERIFY(qobject_cast<CanvasTextResponder*>(sw::ActionRouter::responderChain().value(0)));
        QCOMPARE(sw::ActionRouter::responderChain().value(1), static_cast<QObject*>(f.canvas));
        // The edit over, the editor leaves the chain.
        f.canvas->textDidEndEditing(*f.canvas->firstResponder(), sw::kTextMovementOther);
        QVERIFY(!sw::ActionRouter::fieldEditor(f.canvas));
        QCOMPARE(sw::ActionRouter::responderChain().value(0), static_cast<QObject*>(f.canvas));
    }

    // A text the user adds starts in the element's text style from its first character, and the
    // size steps reach it: selected on the canvas, and edited in place (a part or all of it).
    void sizeStepsReachAnAddedText_data()
    {
        QTest::addColumn<bool>("circle");
        QTest::addColumn<QString>("where"); // "selected", or the editor's selection "start,length"
        QTest::addColumn<QString>("command");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        QTest::newRow("text tool, selected, bigger") << false << "selected"
                                                     << "increaseFontSize:" << 18.0 << 18.0;
        QTest::newRow("text tool, selected, smaller") << false << "selected"
                                                      << "decreaseFontSize:" << 16.0 << 16.0;
        QTest::newRow("text tool, edited, all bigger") << false << "0,6"
                                                       << "increaseFontSize:" << 18.0 << 18.0;
        QTest::newRow("text tool, edited, a part smaller") << false << "0,4"
                                                           << "decreaseFontSize:" << 16.0 << 17.0;
        QTest::newRow("circle text, selected, bigger") << true << "selected"
                                                       << "increaseFontSize:" << 18.0 << 18.0;
    }
    void sizeStepsReachAnAddedText()
    {
        QFETCH(bool, circle);
        QFETCH(QString, where);
        QFETCH(QString, command);
        QFETCH(double, first);
        QFETCH(double, last);
        AddedTextFixture f(circle);
        QVERIFY(f.text);
        const int length = f.contents().length();
        QVERIFY(length > 0);
        for (int i : {0, length - 1}) {
            const auto font = f.contents().attributesAt(i).font();
            QVERIFY2(font, qPrintable(QStringLiteral("no font at %1").arg(i)));
            QCOMPARE(font->pointSize(), 17.0);
        }
        if (where == QLatin1String("selected")) {
            f.endEditing();
        } else {
            const QStringList range = where.split(u',');
            f.canvas->firstResponder()->setSelectedRange(sw::TextRange(range[0].toInt(), range[1].toInt()));
        }
        QAction* item = sw::ActionRouter::makeAction(command, command, 0, &f.area);
        QVERIFY(sw::ActionRouter::validate(item));
        QVERIFY(sw::ActionRouter::sendAction(command, nullptr, item));
        QCOMPARE(f.sizeAt(0), first);
        QCOMPARE(f.sizeAt(length - 1), last);
    }

    // What is typed into a text just made with the Text tool is named as its making: Edit
    // offers "Undo Create", not a bare "Undo". Typed into again later, it is no creation.
    void typingANewTextIsItsCreation()
    {
        AddedTextFixture f(false);
        QVERIFY(f.text);
        QCoreApplication::processEvents();
        sw::UndoManager* undo = f.document->undoManager();
        QCOMPARE(undo->undoActionName(), swTr("CREATE_OBJECT"));
        undo->undo();
        QCOMPARE(f.contents().string(), QString());
        QCOMPARE(undo->undoActionName(), swTr("CREATE_OBJECT"));
        undo->redo();
        QCOMPARE(f.contents().string(), QStringLiteral("Side A"));

        f.endEditing();
        f.view().mCurrentComponent = f.text;
        f.view().mOperation = ViewOper::kEditingText;
        f.canvas->startEditTextWithEvent(QPointF(62, 62));
        QVERIFY(f.canvas->firstResponder());
        QTest::keyClicks(f.canvas, QStringLiteral("!"));
        QCoreApplication::processEvents();
        QVERIFY(undo->undoActionName() != swTr("CREATE_OBJECT"));
    }

    // Tab in the edited text is a tab character, not a move of the keys to the next widget.
    void tabGoesIntoTheEditedText()
    {
        AddedTextFixture f(false);
        QVERIFY(f.text);
        auto* next = new QLineEdit(&f.area);
        next->show();
        QTest::keyClick(f.canvas, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.canvas);
        QCOMPARE(f.contents().string(), QStringLiteral("Side A\t"));
    }

    // Typed, everything selected (the key or the menu), then one size step: that first step
    // changes every selected character, and the text keeps it once the edit ends.
    void firstSizeStepAfterTyping_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("command");
        QTest::addColumn<double>("size");
        QTest::newRow("ctrl+a, bigger") << true << "increaseFontSize:" << 18.0;
        QTest::newRow("ctrl+a, smaller") << true << "decreaseFontSize:" << 16.0;
        QTest::newRow("select all, bigger") << false << "increaseFontSize:" << 18.0;
    }
    void firstSizeStepAfterTyping()
    {
        QFETCH(bool, byKey);
        QFETCH(QString, command);
        QFETCH(double, size);
        AddedTextFixture f(false);
        if (byKey)
            QTest::keyClick(f.canvas, Qt::Key_A, Qt::ControlModifier);
        else
            QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("selectAll:"), nullptr, nullptr));
        QCoreApplication::processEvents();
        const int length = f.contents().length();
        QCOMPARE(f.canvas->firstResponder()->selectedRange(), sw::TextRange(0, length));
        QAction* item = sw::ActionRouter::makeAction(command, command, 0, &f.area);
        QVERIFY(sw::ActionRouter::validate(item));
        QVERIFY(sw::ActionRouter::sendAction(command, nullptr, item));
        QCoreApplication::processEvents();
        QCOMPARE(f.sizeAt(0), size);
        QCOMPARE(f.sizeAt(length - 1), size);
        f.endEditing();
        QCOMPARE(f.sizeAt(0), size);
        QCOMPARE(f.sizeAt(length - 1), size);
    }

    // The Format menu's alignments while a text is edited in place act on the edited paragraphs.
    void alignmentWhileEditing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("alignment");
        QTest::newRow("center") << "alignCenter:" << int(sw::ParagraphStyle::AlignCenter);
        QTest::newRow("right") << "alignRight:" << int(sw::ParagraphStyle::AlignRight);
        QTest::newRow("justify") << "alignJustify:" << int(sw::ParagraphStyle::AlignJustified);
        QTest::newRow("left") << "alignLeft:" << int(sw::ParagraphStyle::AlignLeft);
    }
    void alignmentWhileEditing()
    {
        QFETCH(QString, command);
        QFETCH(int, alignment);
        AddedTextFixture f(false);
        QTest::keyClick(f.canvas, Qt::Key_A, Qt::ControlModifier);
        QAction* item = sw::ActionRouter::makeAction(command, command, 0, &f.area);
        QVERIFY(sw::ActionRouter::validate(item));
        QVERIFY(sw::ActionRouter::sendAction(command, nullptr, item));
        QCoreApplication::processEvents();
        const int last = f.contents().length() - 1;
        for (int i : {0, last}) {
            const auto style = f.contents().attributesAt(i).paragraphStyle();
            QVERIFY2(style, qPrintable(QStringLiteral("no paragraph style at %1").arg(i)));
            QCOMPARE(int(style->alignment()), alignment);
        }
        f.endEditing();
        const auto kept = f.contents().attributesAt(0).paragraphStyle();
        QVERIFY(kept);
        QCOMPARE(int(kept->alignment()), alignment);
    }

    // Escape ends the edit: the text stays as typed and is the selection.
    void escapeEndsTheEdit()
    {
        AddedTextFixture f(false);
        QTest::keyClick(f.canvas, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!f.canvas->firstResponder());
        QVERIFY(f.canvas->textEditors().empty());
        QCOMPARE(f.contents().string(), QStringLiteral("Side A"));
        QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>{f.text});
        QTest::keyClicks(f.canvas, QStringLiteral("x"));
        QCOMPARE(f.contents().string(), QStringLiteral("Side A"));
    }

    // While a text is edited in place, the Format menu's text styles act on the editor's selection.
    void textStylesWhileEditing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<double>("value");
        QTest::newRow("underline") << "underline:" << sw::AttributeName::Underline << 1.0;
        QTest::newRow("outline") << "outline:" << sw::AttributeName::StrokeWidth << 3.0;
        QTest::newRow("raise baseline") << "raiseBaseline:" << sw::AttributeName::BaselineOffset << 1.0;
        QTest::newRow("lower baseline") << "lowerBaseline:" << sw::AttributeName::BaselineOffset << -1.0;
        QTest::newRow("loosen kerning") << "loosenKerning:" << sw::AttributeName::Kern << 1.0;
        QTest::newRow("turn off kerning") << "turnOffKerning:" << sw::AttributeName::Kern << 0.0;
        QTest::newRow("standard ligatures") << "useStandardLigatures:" << sw::AttributeName::Ligature << 1.0;
        QTest::newRow("all ligatures") << "useAllLigatures:" << sw::AttributeName::Ligature << 2.0;
        QTest::newRow("no ligatures") << "turnOffLigatures:" << sw::AttributeName::Ligature << 0.0;
    }
    void textStylesWhileEditing()
    {
        QFETCH(QString, command);
        QFETCH(QString, attribute);
        QFETCH(double, value);
        AddedTextFixture f(false);
        f.canvas->firstResponder()->setSelectedRange(sw::TextRange(0, 4));
        QAction* item = sw::ActionRouter::makeAction(command, command, 0, &f.area);
        QVERIFY(sw::ActionRouter::validate(item));
        QVERIFY(sw::ActionRouter::sendAction(command, nullptr, item));
        const sw::AttributedString now = f.contents();
        QVERIFY(now.attributesAt(0).contains(attribute));
        QCOMPARE(now.attributesAt(0).number(attribute), value);
        QVERIFY(!now.attributesAt(5).contains(attribute));
    }

    // Underline and outline on a selected text that is not edited switch the style over its whole
    // text; the second call switches it off, and undo gives back what was.
    void textStylesOnSelectedText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<double>("value");
        for (const char* kind : {"simple", "circle", "linked"}) {
            QTest::addRow("%s, underline", kind)
                << kind << "underline:" << sw::AttributeName::Underline << 1.0;
            QTest::addRow("%s, outline", kind) << kind << "outline:" << sw::AttributeName::StrokeWidth
                                               << sw::AttributeName::OutlineStrokeWidth;
        }
    }
    void textStylesOnSelectedText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, command);
        QFETCH(QString, attribute);
        QFETCH(double, value);
        AddedTextFixture f(kind == QLatin1String("circle"));
        if (kind != QLatin1String("circle"))
            f.endEditing();
        if (kind == QLatin1String("simple")) {
            auto* simple = f.addText(QRectF(50, 150, 200, 40));
            simple->SetString(CDDString(QStringLiteral("Side B")));
            f.view().mSelection.clear();
            f.view().select(simple);
            f.text = simple;
        }
        const int last = f.contents().length() - 1;
        QVERIFY(last > 0);
        auto look = [&] {
            return QList<double>{f.contents().attributesAt(0).number(attribute),
                                 f.contents().attributesAt(last).number(attribute)};
        };
        const QList<double> before = look();
        QCOMPARE(before, (QList<double>{0, 0}));
        QAction* item = sw::ActionRouter::makeAction(command, command, 0, &f.area);
        QVERIFY(sw::ActionRouter::validate(item));
        f.step([&] { QVERIFY(sw::ActionRouter::sendAction(command, nullptr, item)); });
        QCOMPARE(look(), (QList<double>{value, value}));
        f.document->undoManager()->undo();
        QCOMPARE(look(), before);
        f.document->undoManager()->redo();
        QCOMPARE(look(), (QList<double>{value, value}));
        f.step([&] { QVERIFY(sw::ActionRouter::sendAction(command, nullptr, item)); });
        QCOMPARE(look(), before);
    }

    // A text from an older document whose runs name no font shows the default font (Helvetica 12):
    // the size commands start from it.
    void sizeOfTextWithoutFont_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("command");
        QTest::addColumn<double>("size");
        for (const bool linked : {false, true}) {
            const char* kind = linked ? "linked" : "simple";
            QTest::addRow("%s, bigger", kind) << linked << "increaseFontSize:" << 13.0;
            QTest::addRow("%s, smaller", kind) << linked << "decreaseFontSize:" << 11.0;
        }
    }
    void sizeOfTextWithoutFont()
    {
        QFETCH(bool, linked);
        QFETCH(QString, command);
        QFETCH(double, size);
        AddedTextFixture f(false);
        f.endEditing();
        const sw::AttributedString old(QStringLiteral("Old text"), sw::TextAttributes());
        if (linked) {
            f.text->SetObjectData(QVariant::fromValue(old));
        } else {
            auto* simple = f.addText(QRectF(50, 150, 200, 40));
            simple->SetString(CDDString(old));
            // As an older document left it: no attributes at all.
            const sw::TextAttributes none;
            simple->GetTextData()->SetFontAttr(&none, false);
            f.view().mSelection.clear();
            f.view().select(simple);
            f.text = simple;
        }
        QVERIFY(!f.contents().attributesAt(0).font());
        QAction* item = sw::ActionRouter::makeAction(command, command, 0, &f.area);
        QVERIFY(sw::ActionRouter::validate(item));
        f.step([&] { QVERIFY(sw::ActionRouter::sendAction(command, nullptr, item)); });
        QCOMPARE(f.sizeAt(0), size);
        QCOMPARE(f.sizeAt(f.contents().length() - 1), size);
    }

    void endingMovements_data()
    {
        QTest::addColumn<int>("movement");
        QTest::addColumn<bool>("editingAgain");
        QTest::newRow("tab starts again") << int(sw::kTextMovementTab) << true;
        QTest::newRow("return ends") << int(sw::kTextMovementReturn) << false;
        QTest::newRow("other ends") << int(sw::kTextMovementOther) << false;
    }
    void endingMovements()
    {
        QFETCH(int, movement);
        QFETCH(bool, editingAgain);
        EditingFixture f;
        int refreshes = 0;
        QObject::connect(f.document.get(), &CCDDocument::updateDocView, [&] { ++refreshes; });
        f.canvas->textDidEndEditing(*f.canvas->firstResponder(), movement);
        QCOMPARE(refreshes, 1);
        QCOMPARE(f.text->isEditing(), editingAgain);
        QCOMPARE(f.canvas->textEditors().size(), std::size_t(editingAgain ? 1 : 0));
    }

    void rebindingEndsTheEdit()
    {
        EditingFixture f;
        auto other = CCDDocument::withElement(std::make_unique<CFTCDDocument>());
        f.canvas->setDocument(other.get());
        QVERIFY(!f.text->isEditing());
        QVERIFY(f.canvas->textEditors().empty());
        QVERIFY(!f.canvas->firstResponder());
        f.canvas->repaint();
    }

    void documentGoingWhileEditingLeavesNoEditor()
    {
        EditingFixture f;
        f.document.reset();
        QVERIFY(f.canvas->textEditors().empty());
        QVERIFY(!f.canvas->firstResponder());
        QVERIFY(!f.canvas->ftView());
        QTest::keyClicks(f.canvas, QStringLiteral("x"));
        f.canvas->repaint();
    }

    // A whole click on a data field highlights it as one unit: no caret, the
    // selection empty at the field's start; Delete then takes every run of it.
    void aClickOnADataFieldHighlightsIt()
    {
        FieldFixture f;
        QVERIFY(f.editor);
        QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.at(5));
        QCOMPARE(f.editor->highlightedDataField(), kArtist);
        QVERIFY(!f.editor->shouldDrawInsertionPoint());
        QCOMPARE(f.editor->selectedRange(), sw::TextRange(3, 0));
        f.key(Qt::Key_Backspace);
        QCOMPARE(f.characters(), QStringLiteral("By  now"));
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("DELETE_FIELD"));
        f.document->undoManager()->undo();
        QCOMPARE(f.characters(), QStringLiteral("By Artist now"));
    }

    void theHighlightGoesWithTheNextMove_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("arrow key") << QStringLiteral("arrow");
        QTest::newRow("click elsewhere in the text") << QStringLiteral("click");
        QTest::newRow("drag out of the field") << QStringLiteral("drag");
    }
    void theHighlightGoesWithTheNextMove()
    {
        QFETCH(QString, move);
        FieldFixture f;
        if (move == QLatin1String("drag")) {
            QTest::mousePress(f.canvas, Qt::LeftButton, {}, f.at(5));
            QTest::mouseMove(f.canvas, f.at(11));
            QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, f.at(11));
            QVERIFY(!f.editor->selectedRange().isEmpty());
        } else {
            QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.at(5));
            QCOMPARE(f.editor->highlightedDataField(), kArtist);
            if (move == QLatin1String("arrow"))
                f.key(Qt::Key_Right);
            else
                QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.at(11));
        }
        QCOMPARE(f.editor->highlightedDataField(), 0);
        QVERIFY(f.editor->shouldDrawInsertionPoint());
        // Without the field highlighted, Delete takes the selection or one character.
        const int taken = std::max(1, f.editor->selectedRange().length);
        f.key(Qt::Key_Backspace);
        QCOMPARE(f.characters().size(), QStringLiteral("By Artist now").size() - taken);
    }

    // Paste keeps the pasted styles and gives every run a font; Paste as Plain
    // Text takes the style at the insertion point.
    void pastingRichText_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("font"); // of "Loud", pasted at 9
        QTest::addColumn<double>("size");
        const QByteArray table = "{\\rtf1\\ansi{\\fonttbl\\f0\\fnil DejaVuSans;}\\f0\\fs40 {\\b Loud} words}";
        const QByteArray bare = "{\\rtf1\\ansi {\\b Loud} words}";
        QTest::newRow("paste") << QStringLiteral("paste:") << table << QStringLiteral("DejaVuSans-Bold")
                               << 20.0;
        QTest::newRow("paste, no font named")
            << QStringLiteral("paste:") << bare << QStringLiteral("DejaVuSans-Bold") << 14.0;
        QTest::newRow("paste as plain text")
            << QStringLiteral("pasteAsPlainText:") << table << QStringLiteral("DejaVuSans") << 14.0;
    }
    void pastingRichText()
    {
        QFETCH(QString, selector);
        QFETCH(QByteArray, rtf);
        QFETCH(QString, font);
        QFETCH(double, size);
        FieldFixture f;
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/rtf"), rtf);
        data->setText(QStringLiteral("Loud words"));
        QGuiApplication::clipboard()->setMimeData(data);
        f.area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.area));
        QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.before(10)); // before "now"
        QCOMPARE(f.editor->selectedRange(), sw::TextRange(10, 0));
        if (selector == QLatin1String("paste:"))
            f.key(Qt::Key_V, Qt::ControlModifier);
        else
            QVERIFY(sw::ActionRouter::sendAction(selector, nullptr, nullptr));
        QCoreApplication::processEvents();
        QCOMPARE(f.characters(), QStringLiteral("By Artist Loud wordsnow"));
        const sw::TextStorage& contents = f.text->GetTextData()->contents();
        for (int i = 10; i < 20; ++i)
            QVERIFY2(contents.attributesAt(i).font(), qPrintable(QString::number(i)));
        QCOMPARE(contents.attributesAt(11).font()->postScriptName(), font);
        QCOMPARE(contents.attributesAt(11).font()->pointSize(), size);
        QVERIFY(!contents.attributesAt(11).contains(sw::AttributeName::TextTag));
        f.document->undoManager()->undo();
        QCOMPARE(f.characters(), QStringLiteral("By Artist now"));
    }

    // While a text is edited in place, the colour panel and the Text page's colour well colour the
    // editor's selection, or every run of a highlighted data field, as one undo step each; a colour
    // the panel sends while a well is active is that well's, so it colours once.
    void colourWhileEditing_data()
    {
        QTest::addColumn<bool>("field");
        QTest::addColumn<QString>("route"); // "panel", "well", or "both" (the panel while the well is active)
        for (const bool field : {false, true}) {
            const char* where = field ? "field highlighted" : "four characters selected";
            QTest::addRow("%s, colour panel", where) << field << "panel";
            QTest::addRow("%s, text page's well", where) << field << "well";
            QTest::addRow("%s, panel with the well active", where) << field << "both";
        }
    }
    void colourWhileEditing()
    {
        QFETCH(bool, field);
        QFETCH(QString, route);
        const QColor red(200, 10, 10);
        FieldFixture f;
        f.area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.area));
        // "By Artist now": the field "Artist" (3 to 8), or "Arti" selected.
        if (field) {
            QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.at(5));
            QCOMPARE(f.editor->highlightedDataField(), kArtist);
        } else {
            f.editor->setSelectedRange(sw::TextRange(3, 4));
        }
        const auto colourAt = [&](int i) {
            return f.text->GetTextData()->contents().attributesAt(i).foregroundColor().value_or(QColor());
        };
        const QList<int> coloured = field ? QList<int>{3, 8} : QList<int>{3, 6};
        const QList<int> kept = field ? QList<int>{2, 9} : QList<int>{2, 7};
        sw::ColorPanel::shared().setColor(red);
        QObject well;
        well.setProperty("color", red);
        if (route == QLatin1String("both"))
            CCDDocView::setColorActiveQuery([] { return true; });
        if (route != QLatin1String("well"))
            f.step([&] { sw::ActionRouter::sendAction("changeColor:", nullptr, &sw::ColorPanel::shared()); });
        if (route != QLatin1String("panel"))
            f.step([&] { sw::ActionRouter::sendAction("textColor:", f.canvas, &well); });
        CCDDocView::setColorActiveQuery({});
        for (int i : coloured)
            QCOMPARE(colourAt(i), red);
        for (int i : kept)
            QVERIFY(colourAt(i) != red);
        sw::UndoManager* undo = f.document->undoManager();
        if (field)
            QCOMPARE(undo->undoActionName(), swTr("CHANGE_FIELD_COLOR"));
        undo->undo();
        for (int i : coloured)
            QVERIFY(colourAt(i) != red);
        QVERIFY(!undo->canUndo());
        QCOMPARE(f.characters(), QStringLiteral("By Artist now"));
    }

    // What a drag offers that a text view takes goes into the edited text where it is dropped, one
    // undo step; a colour colours the selection. Anything else is the canvas's.
    void dropIntoEditedText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("characters");
        QTest::newRow("plain text") << "text"
                                    << "By Artist XYnow";
        QTest::newRow("rich text") << "rtf"
                                   << "By Artist Loudnow";
        QTest::newRow("file names") << "files"
                                    << "By Artist /tmp/a.png\n/tmp/b.txtnow";
        QTest::newRow("a colour") << "colour"
                                  << "By Artist now";
    }
    void dropIntoEditedText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, characters);
        FieldFixture f;
        f.editor->setSelectedRange(sw::TextRange(0, 2));
        QMimeData data;
        if (kind == QLatin1String("text")) {
            data.setText(QStringLiteral("XY"));
        } else if (kind == QLatin1String("rtf")) {
            data.setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi {\\b Loud}}");
            data.setText(QStringLiteral("Loud"));
        } else if (kind == QLatin1String("files")) {
            data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")),
                          QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"))});
        } else {
            data.setColorData(QColor(Qt::red));
        }
        const QPoint at = f.before(10); // before "now"
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        f.step([&] {
            QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f.canvas, &drop);
        });
        QCOMPARE(f.characters(), characters);
        QCOMPARE(f.view().GetCurrentComponents().size(), std::size_t(1)); // no second text
        QVERIFY(f.canvas->firstResponder());
        const sw::TextStorage& contents = f.text->GetTextData()->contents();
        if (kind == QLatin1String("colour"))
            QCOMPARE(contents.attributesAt(0).foregroundColor().value_or(QColor()), QColor(Qt::red));
        if (kind == QLatin1String("rtf"))
            QCOMPARE(contents.attributesAt(10).font()->postScriptName(), QStringLiteral("DejaVuSans-Bold"));
        f.document->undoManager()->undo();
        QCOMPARE(f.characters(), QStringLiteral("By Artist now"));
        QVERIFY(contents.attributesAt(0).foregroundColor().value_or(QColor()) != QColor(Qt::red));
    }

    // Insert Smart Field while a linked text is edited in place: the confirmed field's characters
    // go into the text at the caret, one undo step, and no component is added.
    void aSmartFieldGoesIntoTheEditedText()
    {
        FieldFixture f;
        f.editor->setSelectedRange(sw::TextRange(10, 0)); // before "now"
        Sheets sheets;                                    // confirmed
        f.step([&] { f.canvas->insertSmartField(nullptr); });
        const QString characters = f.characters();
        QVERIFY2(characters.size() > 13 && characters.startsWith(QStringLiteral("By Artist ")) &&
                     characters.endsWith(QStringLiteral("now")),
                 qPrintable(characters));
        QCOMPARE(f.view().GetCurrentComponents().size(), std::size_t(1));
        QVERIFY(f.canvas->firstResponder());
        f.document->undoManager()->undo();
        QCOMPARE(f.characters(), QStringLiteral("By Artist now"));
    }

    // The circle text's sheet: each change typed there is one step on the
    // canvas, and so is Cancel's putting the opening text back.
    void circleTextSheetCancelIsOneUndoStep()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        auto* circle = new CFTACircleText(100, 50, 200, 200, f.element->getDefaultText());
        circle->GetTextData()->setAttributedString(
            CDDString(sw::AttributedString(QStringLiteral("Ring"), look())));
        f.element->AddObject(circle, 0, false);
        f.view().select(circle);
        QCoreApplication::processEvents();
        Sheets sheets;
        QTest::mouseDClick(f.canvas, Qt::LeftButton, {},
                           f.canvas->pointToWidget().map(QPointF(200, 150)).toPoint());
        QCoreApplication::processEvents();
        QVERIFY(sheets.shown);
        QWidget* textView = sheets.shown->findChild<QWidget*>(QStringLiteral("textView"));
        QVERIFY(textView);
        const auto characters = [&] { return circle->GetTextData()->getString().string(); };
        for (const char c : {'x', 'y', 'z'}) {
            QTest::keyClick(textView, c);
            QCoreApplication::processEvents();
        }
        QCOMPARE(characters(), QStringLiteral("Ringxyz"));
        QPushButton* cancel = sheets.shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(characters(), QStringLiteral("Ring"));
        QVERIFY(!circle->isEditing());
        sw::UndoManager* undo = f.document->undoManager();
        undo->undo();
        QCOMPARE(characters(), QStringLiteral("Ringxyz"));
        undo->undo();
        QCOMPARE(characters(), QStringLiteral("Ringxy"));
        undo->redo();
        undo->redo();
        QCOMPARE(characters(), QStringLiteral("Ring"));
    }

    void editorsPaintOverTheVeil()
    {
        // A text left of the card: its glyphs are veiled, but not while its editor shows them.
        EditingFixture f(QRectF(-180, 50, 150, 40));
        QTest::keyClicks(f.canvas, QStringLiteral("MMMM"));
        const QRectF outside = f.canvas->pointToWidget().mapRect(QRectF(-180, 50, 150, 40));
        QVERIFY(darkest(f.grab(), outside) < 100);
        f.canvas->textDidEndEditing(*f.canvas->firstResponder(), sw::kTextMovementOther);
        f.view().mSelection.clear(); // its handles are drawn over the veil too
        QVERIFY(darkest(f.grab(), outside) > 150);
    }

    // A text on a disc label over the corner of the centre hole, which it wraps around: "abc", then
    // fourteen Bigger with only a caret, "def" in the big size, Align Right, and a click away. What
    // the edit shows is what is drawn after it. A frame keeps the size it was given, whether made
    // by a click or sized by a drag, all through the edit: what does not fit is marked as overflow.
    void aTextOverTheHoleIsDrawnAsEdited_data()
    {
        QTest::addColumn<bool>("byDrag");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<bool>("roomForAbc");
        QTest::addColumn<bool>("allFitsAtTheEnd"); // the text made Bigger: all of it or none
        // The hole's margin, a circle of radius about 29 about (170, 170), wraps the text on the
        // frame's wider side; a line beside it is offered only with more than 40 points of room.
        const QRectF corner(115, 130, 100, 50);
        QTest::newRow("made by a click") << false << corner << true << false;
        QTest::newRow("sized by a drag") << true << corner << true << false;
        // Where a window's walk clicks, at the zoom the window opens with (1.61).
        QTest::newRow("the hole's left half, room left of it")
            << false << QRectF(70.7, 145.2, 100, 50) << true << true;
        // 38.6 points right of the margin at best, none above or below it.
        QTest::newRow("no line with room beside the hole")
            << false << QRectF(135.9, 145.2, 100, 50) << false << false;
    }
    void aTextOverTheHoleIsDrawnAsEdited()
    {
        QFETCH(bool, byDrag);
        QFETCH(QRectF, frame);
        QFETCH(bool, roomForAbc);
        QFETCH(bool, allFitsAtTheEnd);
        CanvasFixture f(kDocumentDiscLabel, QSizeF(340, 340), QSize(1600, 900));
        const auto format = CCDDesignElementFormat::designElementFormat(kDocumentDiscLabel, QString());
        QVERIFY(format);
        CCDDocument::setDesignElementFormat(format.get(), f.element, QString());
        f.element->getDefaultText()->GetText()->SetFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
        f.canvas->setupView();
        f.canvas->setZoomByValue(230);
        f.area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.area));
        f.canvas->setFocus();
        f.view().mToolMode = kToolLinkedText;
        const auto widget = [&](const QPointF& point) {
            return f.canvas->pointToWidget().map(point).toPoint();
        };
        if (byDrag) {
            QTest::mousePress(f.canvas, Qt::LeftButton, {}, widget(frame.topLeft()));
            QTest::mouseMove(f.canvas, widget(frame.center()));
            QTest::mouseMove(f.canvas, widget(frame.bottomRight()));
            QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, widget(frame.bottomRight()));
        } else {
            QTest::mouseClick(f.canvas, Qt::LeftButton, {}, widget(frame.topLeft()));
        }
        auto* text = dynamic_cast<CFTTextExt*>(f.view().mCurrentComponent);
        QVERIFY(text && f.canvas->firstResponder());
        CFTTextBlock* block = text->getBlockAtPos(0);
        const double made = block->GetSizeY();
        QVERIFY(std::abs(made - frame.height()) < 1);
        const auto send = [&](const char* selector) {
            QAction* item = sw::ActionRouter::makeAction(selector, selector, 0, &f.area);
            QVERIFY(sw::ActionRouter::validate(item));
            QVERIFY(sw::ActionRouter::sendAction(selector, nullptr, item));
        };
        std::vector<double> typed; // the frame's height after each thing done in the edit
        // The letters are laid out in the frame (none left over) and drawn as typed, or all
        // left over where no line has room.
        const QRectF shown(widget(frame.topLeft()), widget(frame.bottomRight()));
        const auto inked = [&] { return darkest(f.grab(), shown.adjusted(2, 2, -2, -2)) < 60; };
        QTest::keyClicks(f.canvas, QStringLiteral("abc"));
        QCOMPARE(block->textBlock().containerRange().length, roomForAbc ? 3 : 0);
        QCOMPARE(block->textBlock().isOverflowing(), !roomForAbc);
        QCOMPARE(inked(), roomForAbc);
        typed.push_back(block->GetSizeY());
        for (int i = 0; i < 14; ++i)
            send("increaseFontSize:");
        typed.push_back(block->GetSizeY());
        QTest::keyClicks(f.canvas, QStringLiteral("def"));
        typed.push_back(block->GetSizeY());
        send("alignRight:");
        f.grab();
        typed.push_back(block->GetSizeY());
        QCOMPARE(typed, std::vector<double>(typed.size(), made));
        const sw::TextRange edited = block->textBlock().containerRange();
        const bool overflowedWhileEdited = block->textBlock().isOverflowing();

        f.view().mToolMode = kToolSelect;
        QTest::mouseClick(f.canvas, Qt::LeftButton, {}, widget(QPointF(330, 330)));
        QVERIFY(!text->isEditing());
        f.grab();
        QCOMPARE(block->textBlock().containerRange(), edited);
        QCOMPARE(block->textBlock().isOverflowing(), overflowedWhileEdited);
        QCOMPARE(overflowedWhileEdited, !allFitsAtTheEnd);
        QCOMPARE(edited.length > 0, allFitsAtTheEnd);
        QCOMPARE(inked(), allFitsAtTheEnd);
        QCOMPARE(block->GetSizeY(), made);
    }

private:
    static int darkest(const QImage& image, const QRectF& widgetRect)
    {
        const QRect pixels = QRectF(widgetRect.topLeft() * image.devicePixelRatio(),
                                    widgetRect.size() * image.devicePixelRatio())
                                 .toRect()
                                 .intersected(image.rect());
        int result = 255;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                result = std::min(result, qGray(image.pixel(x, y)));
        return result;
    }
};

SW_TEST(TestDocViewTextEditing)
#include "tst_docviewtextediting.moc"
