// Colour and font commands: the selected components change undoably, the
// design element's defaults follow the kind last coloured or the tool chosen.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "kernel/components/CFTSeparator.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/ColorPanel.h"
#include "text/CCDFontManager.h"

namespace {

const QColor kRed(200, 10, 10);

// Builds a sender for the colour commands: a bare QObject carrying the colour as the dynamic
// property "color". The parent owns it, so callers do not delete it, and passing the canvas keeps
// it alive for the whole command.
QObject* wellOf(QObject* parent, const QColor& colour)
{
    auto* well = new QObject(parent);
    well->setProperty("color", colour);
    return well;
}

// Reads the size through the font that GetFont reports and returns 0 when it reports none, so a
// missing font fails a size comparison instead of being dereferenced. The mixed flag is dropped,
// so the result does not tell whether the text holds several sizes.
double sizeOf(const CFTComponent* text)
{
    bool mixed = false;
    const auto font = text->GetFont(&mixed);
    return font ? font->pointSize() : 0;
}

} // namespace

class TestDocViewColourFont : public QObject
{
    Q_OBJECT
private slots:
    // The names in "select" are selected from left to right, and the last one decides which
    // default follows: "shape,text" colours both objects but moves only the default text colour,
    // "text,shape" only the default fill. With nothing selected the tool decides instead, and with
    // neither a selection nor a text or shape tool both defaults keep their colour.
    void colourPanel_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("shapeFilled");
        QTest::addColumn<bool>("textColoured");
        QTest::addColumn<bool>("defaultText");
        QTest::addColumn<bool>("defaultFill");
        QTest::newRow("rectangle then text") << "shape,text"
                                             << "" << true << true << true << false;
        QTest::newRow("text then rectangle") << "text,shape"
                                             << "" << true << true << false << true;
        QTest::newRow("nothing, text tool") << ""
                                            << "text" << false << false << true << false;
        QTest::newRow("nothing, shape tool") << ""
                                             << "shape" << false << false << false << true;
        QTest::newRow("nothing, selection tool") << ""
                                                 << "" << false << false << false << false;
    }
    void colourPanel()
    {
        QFETCH(QString, select);
        QFETCH(QString, tool);
        QFETCH(bool, shapeFilled);
        QFETCH(bool, textColoured);
        QFETCH(bool, defaultText);
        QFETCH(bool, defaultFill);
        CanvasFixture f(1, QSizeF(300, 300));
        CFTFilledBasicShape* shape = f.addShape(QRectF(10, 10, 50, 50), Qt::blue);
        CFTAText* text = f.addText(QRectF(100, 100, 80, 30));
        // SkipEmptyParts matters for the rows with no selection: splitting "" would otherwise give
        // one empty name, which is not "shape" and would therefore select the text.
        for (const QString& name : select.split(',', Qt::SkipEmptyParts))
            f.view().select(name == "shape" ? static_cast<CFTComponent*>(shape) : text);
        f.canvas->setToolFlags(tool == "text", tool == "shape", false, false);
        CFTACoreDoc* element = f.view().currentElement();
        const QColor oldText = element->getDefaultText()->GetTextColor()->toQColor();
        const QColor oldFill = element->getDefaultBox()->GetFillColor()->toQColor();
        sw::ColorPanel::shared().setColor(kRed);

        f.canvas->changeColor(&sw::ColorPanel::shared());

        QCOMPARE(shape->GetFillColor()->toQColor() == kRed, shapeFilled);
        QCOMPARE(text->GetTextColor()->toQColor() == kRed, textColoured);
        QCOMPARE(element->getDefaultText()->GetTextColor()->toQColor(), defaultText ? kRed : oldText);
        QCOMPARE(element->getDefaultBox()->GetFillColor()->toQColor(), defaultFill ? kRed : oldFill);
        // Undo is available just when an object was selected. In the text and shape tool rows a
        // default changes, yet that change registers no undo step.
        QCOMPARE(f.document->undoManager()->canUndo(), !select.isEmpty());
    }

    void colourPanelLeftToActiveWell()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        CFTFilledBasicShape* shape = f.addShape(QRectF(10, 10, 50, 50), Qt::blue);
        f.view().select(shape);
        // The query is installed through a static function, so it outlives this fixture. While it
        // answers true, changeColor leaves the selected shape alone.
        CCDDocView::setColorActiveQuery([] { return true; });
        sw::ColorPanel::shared().setColor(kRed);
        f.canvas->changeColor(&sw::ColorPanel::shared());
        // Reset before the comparison, since a failing QCOMPARE returns from the test at once and
        // would leave the query in place for the tests that follow.
        CCDDocView::setColorActiveQuery({});
        QCOMPARE(shape->GetFillColor()->toQColor(), QColor(Qt::blue));
    }

    // The line tool chosen from the palette: a panel colour with nothing selected
    // becomes the default line colour.
    void lineToolTakesTheDefaultLineColour()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        f.canvas->separatorMode(nullptr);
        // Makes sure the line tool is on before the colour is sent: with nothing selected the tool
        // chooses which default takes the panel colour, here the stroke colour of the default box.
        QVERIFY(f.canvas->separatorTool());
        sw::ColorPanel::shared().setColor(kRed);
        f.canvas->changeColor(&sw::ColorPanel::shared());
        QCOMPARE(f.view().currentElement()->getDefaultBox()->GetStrokeColor()->toQColor(), kRed);
    }

    // A fill for an unfilled rectangle turns the fill on; one undo takes both back.
    void fillOfUnfilledUndoneInOneStep()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        CFTFilledBasicShape* shape = f.addShape(QRectF(10, 10, 50, 50), Qt::blue);
        // Just the fill flag goes off; the stored colour stays blue. That is why the undo below is
        // checked against both values, flag off and colour blue.
        shape->SetFilled(false);
        f.view().select(shape);
        // The well commands act only while the canvas has the focus, as wellNeedsFirstResponder
        // shows, so this has to come before backColor.
        f.canvas->setFocus();
        f.step([&] { f.canvas->backColor(wellOf(f.canvas, kRed)); });
        QVERIFY(shape->IsFilled());
        QCOMPARE(shape->GetFillColor()->toQColor(), kRed);
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("CHANGE_BACKCOLOR"));
        f.document->undoManager()->undo();
        QVERIFY(!shape->IsFilled());
        QCOMPARE(shape->GetFillColor()->toQColor(), QColor(Qt::blue));
    }

    // An outline colour for a line, a separator or a shape whose outline is switched off switches
    // it on (a rectangle by the stroke rule; a line, drawn either way, by the colour's own write);
    // everything the one action registered is one step: one undo takes both back, redo both again.
    void outlineOfUnstrokedUndoneInOneStep_data()
    {
        QTest::addColumn<QString>("sender");
        // The component type travels as an int and is turned back with compType for the basic
        // shapes. kCompLine is not set on a shape: it makes the test build a CFTSeparator instead.
        QTest::addColumn<int>("type");
        QTest::newRow("colour panel, horizontal line") << "changeColor:" << int(kCompHorizontalLine);
        QTest::newRow("colour panel, right diagonal line") << "changeColor:" << int(kCompRightDiagonalLine);
        QTest::newRow("colour panel, separator") << "changeColor:" << int(kCompLine);
        QTest::newRow("outline well, horizontal line") << "foreColor:" << int(kCompHorizontalLine);
        QTest::newRow("outline well, separator") << "foreColor:" << int(kCompLine);
        QTest::newRow("outline well, rectangle") << "foreColor:" << int(kCompRectangle);
    }
    void outlineOfUnstrokedUndoneInOneStep()
    {
        QFETCH(QString, sender);
        QFETCH(int, type);
        CanvasFixture f(1, QSizeF(300, 300));
        CFTComponent* line = nullptr;
        if (type == kCompLine) {
            line = new CFTSeparator(10, 10, 50, 0, f.element->getDefaultBox());
            f.element->AddObject(line, 0, false);
        } else {
            CFTFilledBasicShape* shape = f.addShape(QRectF(10, 10, 50, 50));
            shape->setType(compType(type));
            line = shape;
        }
        const CDDColor blue{QColor(Qt::blue)};
        line->SetStrokeColor(&blue);
        // Has to follow SetStrokeColor: for a line, writing the colour itself switches the outline
        // on, so the reverse order would start the test with the outline already on.
        line->SetStroked(false);
        f.view().select(line);
        f.canvas->setFocus();
        sw::ColorPanel::shared().setColor(kRed);
        QObject* from = sender == QLatin1String("changeColor:")
                            ? static_cast<QObject*>(&sw::ColorPanel::shared())
                            : wellOf(f.canvas, kRed);
        sw::UndoManager* undo = f.document->undoManager();
        // With the history emptied here, canUndo() being false after a single undo proves that the
        // outline switch and the colour were registered as one step, with nothing left over from
        // the setup.
        undo->removeAllActions();
        f.step([&] { QVERIFY(sw::ActionRouter::sendAction(sender, f.canvas, from)); });
        QVERIFY(line->IsOutlineSwitchedOn());
        QCOMPARE(line->GetStrokeColor()->toQColor(), kRed);
        QCOMPARE(undo->undoActionName(), swTr("CHANGE_FORECOLOR"));
        undo->undo();
        QVERIFY(!line->IsOutlineSwitchedOn());
        QCOMPARE(line->GetStrokeColor()->toQColor(), QColor(Qt::blue));
        QVERIFY(!undo->canUndo());
        undo->redo();
        QVERIFY(line->IsOutlineSwitchedOn());
        QCOMPARE(line->GetStrokeColor()->toQColor(), kRed);
    }

    void wellNeedsFirstResponder_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("text colour") << "textColor";
        QTest::newRow("outline colour") << "foreColor";
        QTest::newRow("fill colour") << "backColor";
    }
    // Both objects are selected so that the text command as well as the two box commands would
    // have something to change. The focus then goes to another widget in the area, and the command
    // has to leave the shape, the defaults and the undo history as they were.
    void wellNeedsFirstResponder()
    {
        QFETCH(QString, action);
        CanvasFixture f(1, QSizeF(300, 300));
        auto* other = new QWidget(&f.area);
        CFTFilledBasicShape* shape = f.addShape(QRectF(10, 10, 50, 50), Qt::blue);
        CFTAText* text = f.addText(QRectF(100, 100, 80, 30));
        f.view().select(shape);
        f.view().select(text);
        other->setFocusPolicy(Qt::StrongFocus);
        other->show();
        other->setFocus();
        QCOMPARE(f.area.focusWidget(), other);
        CFTACoreDoc* element = f.view().currentElement();
        const QColor box = element->getDefaultBox()->GetFillColor()->toQColor();
        const QColor stroke = element->getDefaultBox()->GetStrokeColor()->toQColor();
        const QColor textColour = element->getDefaultText()->GetTextColor()->toQColor();
        // The rows give the bare method name, without the trailing colon of the sendAction
        // selectors. It has to name an invokable canvas method taking one QObject*, since
        // invokeMethod looks it up at run time.
        QMetaObject::invokeMethod(f.canvas, action.toLatin1(), Q_ARG(QObject*, wellOf(f.canvas, kRed)));
        QCOMPARE(shape->GetFillColor()->toQColor(), QColor(Qt::blue));
        QCOMPARE(element->getDefaultBox()->GetFillColor()->toQColor(), box);
        QCOMPARE(element->getDefaultBox()->GetStrokeColor()->toQColor(), stroke);
        QCOMPARE(element->getDefaultText()->GetTextColor()->toQColor(), textColour);
        QVERIFY(!f.document->undoManager()->canUndo());
    }

    // In the two expected columns a negative number means the start size plus the requested
    // change. The starts are 20 and 9, so +3 gives 23 and 12, while absolute 12 gives 12 for both;
    // the first text tells the two modes apart.
    void fontSize_data()
    {
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::newRow("absolute 12") << true << 12.0 << 12.0 << 12.0;
        QTest::newRow("relative +3") << false << 3.0 << -1.0 << -1.0;
    }
    void fontSize()
    {
        QFETCH(bool, absolute);
        QFETCH(double, size);
        QFETCH(double, first);
        QFETCH(double, second);
        CanvasFixture f(1, QSizeF(300, 300));
        CFTAText* a = f.addText(QRectF(10, 10, 80, 30));
        CFTAText* b = f.addText(QRectF(100, 100, 80, 30));
        a->SetString(CDDString(QStringLiteral("Title")));
        b->SetString(CDDString(QStringLiteral("Tracks")));
        a->SetFontSize(&sw::FontManager::sharedFontManager(), 20);
        b->SetFontSize(&sw::FontManager::sharedFontManager(), 9);
        f.view().select(a);
        f.view().select(b);
        CCDFontManager* fonts = CCDFontManager::shared();
        QVERIFY(fonts);
        // changeFont gets no sender, so the mode and the size reach it through the shared font
        // manager and have to be set before the call.
        fonts->setConvertSize(true, absolute);
        fonts->setFontSize(float(size));
        f.step([&] { f.canvas->changeFont(nullptr); });
        // The manager is shared between tests, so the conversion is switched off before the
        // comparisons, which leave the function on failure.
        fonts->setConvertSize(false, false);
        QCOMPARE(sizeOf(a), first < 0 ? 20 + size : first);
        QCOMPARE(sizeOf(b), second < 0 ? 9 + size : second);
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("CHANGE_FONT"));
        f.document->undoManager()->undo();
        QCOMPARE(sizeOf(a), 20.0);
        QCOMPARE(sizeOf(b), 9.0);
    }

    // Bigger, Smaller, the paragraph alignments and the colours change the default styles with
    // the selection: one undo gives back the element as it was, but for its default styles,
    // which keep the last choice; redo changes nothing of them either.
    void undoLeavesTheDefaultStyles_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QColor>("colour"); // the sender's; invalid: no sender
        QTest::newRow("bigger") << "increaseFontSize:" << QColor();
        QTest::newRow("smaller") << "decreaseFontSize:" << QColor();
        QTest::newRow("align right") << "alignRight:" << QColor();
        QTest::newRow("align centre") << "alignCenter:" << QColor();
        QTest::newRow("text colour well") << "textColor:" << kRed;
        QTest::newRow("colour panel") << "changeColor:" << kRed;
    }
    void undoLeavesTheDefaultStyles()
    {
        QFETCH(QString, selector);
        QFETCH(QColor, colour);
        CanvasFixture f(1, QSizeF(300, 300));
        CFTAText* text = f.addText(QRectF(10, 10, 80, 30));
        text->SetString(CDDString(QStringLiteral("Title")));
        f.view().select(text);
        f.canvas->setFocus();
        QObject* sender = colour.isValid() ? wellOf(f.canvas, colour) : nullptr;
        if (selector == QLatin1String("changeColor:")) {
            sw::ColorPanel::shared().setColor(colour);
            sender = &sw::ColorPanel::shared();
        }
        // Two archives are kept because undo treats their contents differently: the one taken with
        // false has to return to its earlier bytes, while the one taken with true, which shows the
        // default styles, has to stay at the new choice through undo and redo.
        const QByteArray before = f.elementArchive(false);
        const QByteArray stylesBefore = f.elementArchive(true);
        f.step([&] { QVERIFY(sw::ActionRouter::sendAction(selector, f.canvas, sender)); });
        const QByteArray after = f.elementArchive(false);
        const QByteArray chosen = f.elementArchive(true);
        // Both archives must have changed first; otherwise the checks after undo and redo would
        // hold even for a command that did nothing.
        QVERIFY(after != before);
        QVERIFY(chosen != stylesBefore);
        sw::UndoManager* undo = f.document->undoManager();
        undo->undo();
        QCOMPARE(f.elementArchive(false), before);
        QCOMPARE(f.elementArchive(true), chosen);
        undo->redo();
        QCOMPARE(f.elementArchive(false), after);
        QCOMPARE(f.elementArchive(true), chosen);
    }

    // Upper case keeps each run's look; undo brings the text back as it was.
    void capitalizeKeepsRuns()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        CFTAText* text = f.addText(QRectF(10, 10, 120, 30));
        sw::AttributedString mixed;
        mixed.append(sw::AttributedString("big ", text->GetFontAttr(nullptr).value_or(sw::TextAttributes())));
        sw::TextAttributes small = text->GetFontAttr(nullptr).value_or(sw::TextAttributes());
        // The fallback to empty attributes may leave no font, so this check has to come before the
        // font is dereferenced on the next line.
        QVERIFY(small.font());
        small.setFont(small.font()->withPointSize(4));
        mixed.append(sw::AttributedString("small", small));
        text->SetAttributedString(CDDString(mixed));
        f.view().select(text);
        f.step([&] { f.canvas->capitalizeSelection(nullptr); });
        const CDDString now = text->GetText()->getAttributedString();
        QCOMPARE(now.string(), QString("BIG SMALL"));
        QCOMPARE(now.attributedString()->runCount(), 2);
        // "big " takes indices 0 to 3, so index 5 lies in the second run. Its 4 points, together
        // with the run count of 2, show that upper-casing did not spread the first run's look over
        // the whole text.
        QCOMPARE(now.attributedString()->attributesAt(5).font()->pointSize(), 4.0);
        f.document->undoManager()->undo();
        QCOMPARE(text->GetText()->getAttributedString().string(), QString("big small"));
    }
};

SW_TEST(TestDocViewColourFont)
#include "tst_docviewcolourfont.moc"
