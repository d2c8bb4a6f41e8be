// The canvas hosting the in-place editor of a text: starting the kernel's
// edit shows the editor and gives it the keys and the input method; ending
// with Tab starts again on the same text, any other way ends it; rebinding
// the canvas ends the edit first.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "canvas/CanvasTextResponder.h"
#include "foundation/CDDText.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextEditorDelegate.h"
#include "platform/text/TextStorage.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>

#include <QInputMethodEvent>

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
