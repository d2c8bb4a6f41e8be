// The canvas's rulers and disc settings: the ruler toggle and its default, a
// tab from the ruler's menu where its marker stands, the undoable settings.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "canvas/CanvasRulerHost.h"
#include "document/CCDDocument.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextTab.h"
#include "platform/ui/ActionRouter.h"
#include "text/CCCustomSelection.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextTagAttribute.h"
#include "text/CCTextView.h"
#include "text/SystemAttributeName.h"
#include "views/CCRulerMarker.h"
#include "views/CCRulerView.h"

#include <QAction>
#include <QTest>

#include <cmath>

namespace {

// Checks that the ruler toggle reaches its host and the stored default, that tab stops pass both
// ways between a paragraph's style and the ruler's markers, and that two disc settings can be
// undone. Tests of an edited text use RulerFixture, which opens the text for editing, so that the
// ruler is filled, and then empties the undo stack. Such a test changes a marker or presses on the
// ruler, then reads the outcome from the text with tabsOf() and from the ruler with tabMarkers().
// Marker locations include the editor's origin, so origin() has to be added or taken off whenever
// the two are compared.
constexpr int kArtist = 2;

// A linked text "Artist\tA\nTwo\tB" (its first word a data field, tab stops left at 40 and
// right at 120) edited in a window whose horizontal ruler shows it.
struct RulerFixture
{
    // A scroll area that is also the canvas's ruler host. It reports the rulers as visible
    // whatever is set, and hands out its own ruler as the text ruler, where the tests read the
    // markers; the setters do nothing because no test here looks at their effect.
    struct Host : QScrollArea, CanvasRulerHost
    {
        CCRulerView ruler{Qt::Horizontal};
        bool rulersVisible() const override { return true; }
        void setRulersVisible(bool) override {}
        void setVerticalRulerClient(CCDDocView*) override {}
        void setHorizontalRulerOriginOffset(double) override {}
        CCRulerView* textRuler() override { return &ruler; }
    } host;
    std::unique_ptr<CCDDocument> document;
    // Deleted by the scroll area, which takes ownership in setWidget(). Members are destroyed in
    // reverse order, so document goes before host and the canvas outlives the document it was
    // given.
    CCDDocView* canvas = new CCDDocView;
    CFTTextExt* text = nullptr;
    CCTextView* editor = nullptr;

    // The order matters: the element gets its type, size and format before the document wraps it,
    // the canvas sits in the shown host before it gets the document, and the text is complete
    // before editing starts, since the edit is what the ruler then reflects.
    RulerFixture()
    {
        auto element = std::make_unique<CFTCDDocument>();
        element->setDocumentType(documentType(kDocumentDVDCover));
        element->setSize(400, 300);
        // No disc outline, no centre hole: the text would wrap around them.
        CFTCDDocument::Format edited = element->format();
        edited.outerDiameter = edited.innerDiameterSmall = edited.innerDiameterLarge = 0;
        element->setFormat(edited);
        document = CCDDocument::withElement(std::move(element));
        host.setWidget(canvas);
        host.resize(800, 600);
        host.show();
        host.ruler.setClient(canvas);
        canvas->setDocument(document.get());
        CFTCDView& view = *canvas->ftView();
        // At 250 wide the box leaves room for the furthest tab stop the tests use, at 200.
        text = view.CreateTextExtBoxWithBounds(50, 50, 250, 60);
        sw::ParagraphStyle style;
        style.setTabStops({sw::TextTab(sw::TextTab::Left, 40), sw::TextTab(sw::TextTab::Right, 120)});
        sw::TextAttributes look;
        look.setParagraphStyle(style);
        // Copied from look, so the tag is the only difference between the two runs and the first
        // paragraph has the same tab stops from end to end.
        sw::TextAttributes field = look;
        field.setIdentityValue(sw::AttributeName::TextTag, CCTextTagAttribute::textTagAttribute(kArtist));
        // Positions the tests count on: "Artist" takes 0 to 5, the tab 6, "A" 7, the line break 8,
        // and "Two" begins at 9. A caret at 7 stands before the "A" and one at 8 after it, both in
        // the first paragraph.
        sw::AttributedString contents(QStringLiteral("Artist"), field);
        contents.append(sw::AttributedString(QStringLiteral("\tA\nTwo\tB"), look));
        text->SetObjectData(QVariant::fromValue(contents));
        view.select(text);
        // The current component and the operation are set by hand, because
        // startEditTextWithEvent() is given no more than a point. That point, (60, 60), lies
        // inside the text's box, which starts at (50, 50).
        view.mCurrentComponent = text;
        view.mOperation = ViewOper::kEditingText;
        canvas->startEditTextWithEvent(QPointF(60, 60));
        // Null when the first responder is no CCTextView, that is, when editing didn't open as
        // expected; a test should check editor before it uses it.
        editor = dynamic_cast<CCTextView*>(canvas->firstResponder());
        document->undoManager()->removeAllActions();
    }

    // Where location 0 of the text falls on the ruler: the editor's left edge plus the padding at
    // the start of a line. Were the editor at 50 with a padding of 5, a tab stop at 40 would have
    // its marker at 95.
    double origin() const { return editor->frame().x() + editor->textContainer()->lineFragmentPadding(); }
    // Reads the stops from the style at the paragraph's first character. Paragraph 0 is the first
    // one, and any other number means the one after the first line break.
    QList<double> tabsOf(int paragraph) const
    {
        const sw::TextStorage& storage = *text->getLayoutManager()->textStorage();
        // In the fixture's text the line break is at 8, so the second paragraph is read at 9, the
        // "T" of "Two". Text typed into the first paragraph moves both, which is why the position
        // is searched for on each call.
        const int at = paragraph == 0 ? 0 : storage.string().indexOf(u'\n') + 1;
        QList<double> tabs;
        const auto style = storage.attributesAt(at).paragraphStyle();
        // A character without a paragraph style counts as having no tab stops.
        for (const sw::TextTab& tab : style ? style->tabStops() : QList<sw::TextTab>())
            tabs.append(tab.location());
        return tabs;
    }
    // The ruler's tab-stop markers, as locations in the text.
    QList<double> tabMarkers() const
    {
        // Indent markers stand on the same ruler; only a marker that represents a sw::TextTab is
        // taken. The list keeps the ruler's own order, and the comparisons with expected lists
        // depend on that order.
        QList<double> found;
        for (const CCRulerMarker* marker : host.ruler.markers())
            if (marker->representedObject().canConvert<sw::TextTab>())
                found.append(marker->markerLocation() - origin());
        return found;
    }
    CCRulerMarker* markerAt(double location) const
    {
        // The location is got back by subtracting the origin from a floating-point sum, hence the
        // small tolerance. The type test keeps an indent marker at the same place from being
        // returned. Null means no such tab marker, so callers check the result first.
        for (CCRulerMarker* marker : host.ruler.markers())
            if (qAbs(marker->markerLocation() - origin() - location) < 0.01 &&
                marker->representedObject().canConvert<sw::TextTab>())
                return marker;
        return nullptr;
    }
};

} // namespace

class TestDocViewRulers : public QObject
{
    Q_OBJECT
private slots:
    void showRulerTwice()
    {
        // Unlike the fixture's host, this one remembers what it is told, so the toggle has a state
        // to flip. setWidget() is the only link made between the two, so the canvas has to find
        // its host through its parents.
        struct Host : QScrollArea, CanvasRulerHost
        {
            bool rulersVisible() const override { return shown; }
            void setRulersVisible(bool visible) override { shown = visible; }
            void setVerticalRulerClient(CCDDocView*) override {}
            void setHorizontalRulerOriginOffset(double) override {}
            bool shown = false;
        } host;
        auto* canvas = new CCDDocView;
        host.setWidget(canvas);
        canvas->showRuler(nullptr);
        QVERIFY(host.shown);
        // The default is checked next to the host because a call must change both together. The
        // second call leaves it false in the standard defaults.
        QVERIFY(sw::Defaults::standard().boolForKey("FTRulersVisible"));
        canvas->showRuler(nullptr);
        QVERIFY(!host.shown);
        QVERIFY(!sw::Defaults::standard().boolForKey("FTRulersVisible"));
    }

    // The type column is both the number given to the menu item and the sw::TextTab type expected
    // back. In the last row the marker must take on the tab without joining the ruler.
    void tabFromMenu_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("add");
        QTest::newRow("centre, added") << 2 << true;
        QTest::newRow("decimal, added") << 3 << true;
        QTest::newRow("left, not added") << 0 << false;
    }
    void tabFromMenu()
    {
        QFETCH(int, type);
        QFETCH(bool, add);
        CanvasFixture f(1, QSizeF(300, 300));
        CCRulerView ruler(Qt::Horizontal);
        ruler.setClient(f.canvas);
        // Starts with the image for type 0 and an image origin of (4, 0). For types 2 and 3 the
        // image therefore has to be replaced, while the origin has to survive.
        auto* pending = new CCRulerMarker(&ruler, 72, CCRulerView::imageForTab(0), QPointF(4, 0));
        QAction* item = sw::ActionRouter::makeAction("Tab", "changeRulerFromMenu:", type, &ruler);
        // The handler receives only the menu item, so the ruler, the marker and the choice to add
        // it travel as the item's represented object. The two pointers are stored as QObject* and
        // have to be read back as that type.
        sw::ActionRouter::setRepresentedObject(
            item, QVariantMap{{"NSRulerView", QVariant::fromValue<QObject*>(&ruler)},
                              {"NSRulerMarker", QVariant::fromValue<QObject*>(pending)},
                              {"FTAddNewMarker", add}});
        const int before = int(ruler.markers().size());
        f.canvas->changeRulerFromMenu(item);
        QCOMPARE(int(ruler.markers().size()), before + (add ? 1 : 0));
        // Checked in both cases: the marker is given its tab even when it isn't added to the
        // ruler.
        const sw::TextTab tab = pending->representedObject().value<sw::TextTab>();
        QCOMPARE(int(tab.type()), type);
        // No text is being edited, so no origin is taken off and the tab's location equals the
        // marker's 72.
        QCOMPARE(tab.location(), 72.0);
        if (!add)
            return;
        // The new marker is expected at the end of the list.
        CCRulerMarker* marker = ruler.markers().last();
        QCOMPARE(marker->markerLocation(), 72.0);
        QCOMPARE(marker->imageName(), CCRulerView::imageForTab(type));
        QCOMPARE(marker->imageOrigin(), QPointF(4, 0));
    }

    // While a text is edited its paragraph's tab stops and indents stand on the ruler; a marker
    // moved, added or removed restyles the selected paragraph in one undo step; a move restyles
    // the whole text when a data field is highlighted.
    void editedParagraphOnTheRuler_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("field");
        QTest::addColumn<QList<double>>("first");
        QTest::addColumn<QList<double>>("second");
        // Both paragraphs start with stops at 40 and 120. Moving the first to 60 gives 60 and 120,
        // adding one at 200 gives 40, 120 and 200, and removing the one at 40 leaves 120.
        const QList<double> unchanged{40, 120};
        QTest::newRow("moved") << "move" << false << QList<double>{60, 120} << unchanged;
        QTest::newRow("added") << "add" << false << QList<double>{40, 120, 200} << unchanged;
        QTest::newRow("removed") << "remove" << false << QList<double>{120} << unchanged;
        QTest::newRow("moved, field highlighted")
            << "move" << true << QList<double>{60, 120} << QList<double>{60, 120};
        // Adding and removing restyle the selected paragraph, as without a field.
        QTest::newRow("added, field highlighted")
            << "add" << true << QList<double>{40, 120, 200} << unchanged;
        QTest::newRow("removed, field highlighted") << "remove" << true << QList<double>{120} << unchanged;
    }
    void editedParagraphOnTheRuler()
    {
        QFETCH(QString, change);
        QFETCH(bool, field);
        QFETCH(QList<double>, first);
        QFETCH(QList<double>, second);
        RulerFixture f;
        QVERIFY(f.editor);
        QCOMPARE(f.tabMarkers(), (QList<double>{40, 120}));
        QCOMPARE(f.host.ruler.markers().size(), 5); // the two tab stops and three indents
        // The caret in the first paragraph; at the field's start when the field is highlighted.
        f.editor->setSelectedRange(sw::TextRange(field ? 0 : 7, 0));
        // An empty selection doesn't mark the field, so the highlight is set on the layout manager
        // through its CCCustomSelection side. kArtist is the tag the fixture put on the first
        // word.
        if (field)
            dynamic_cast<CCCustomSelection*>(f.editor->layoutManager())->setHighlightedDataField(kArtist);
        if (change == QLatin1String("move")) {
            CCRulerMarker* marker = f.markerAt(40);
            QVERIFY(marker);
            // The marker takes its new place before the canvas is told, because the notification
            // passes no old or new location, just the marker. A ruler location needs the origin
            // added to the 60.
            marker->setMarkerLocation(f.origin() + 60);
            f.canvas->rulerDidMoveMarker(f.host.ruler, *marker);
        } else if (change == QLatin1String("remove")) {
            CCRulerMarker* marker = f.markerAt(40);
            QVERIFY(marker);
            // The marker is passed on after it has left the ruler, so removeMarker() has to leave
            // the object alive.
            f.host.ruler.removeMarker(marker);
            f.canvas->rulerDidRemoveMarker(f.host.ruler, *marker);
        } else {
            // The marker isn't on the ruler yet: FTAddNewMarker makes the canvas add it. Its
            // location includes the origin, so the stop is stored at 200 in the text.
            auto* pending =
                new CCRulerMarker(&f.host.ruler, f.origin() + 200, CCRulerView::imageForTab(0), QPointF());
            QAction* item = sw::ActionRouter::makeAction("Tab", "changeRulerFromMenu:", 2, &f.host);
            sw::ActionRouter::setRepresentedObject(
                item, QVariantMap{{"NSRulerView", QVariant::fromValue<QObject*>(&f.host.ruler)},
                                  {"NSRulerMarker", QVariant::fromValue<QObject*>(pending)},
                                  {"FTAddNewMarker", true}});
            f.canvas->changeRulerFromMenu(item);
        }
        QCOMPARE(f.tabsOf(0), first);
        QCOMPARE(f.tabsOf(1), second);
        // The ruler shows the paragraph with the caret, so it must match the first paragraph
        // whatever became of the second.
        QCOMPARE(f.tabMarkers(), first);
        sw::UndoManager* undo = f.document->undoManager();
        QCOMPARE(undo->undoActionName(), swTr("CHANGE_RULER"));
        // One undo has to restore both paragraphs, also when the move with a highlighted field has
        // changed the two of them.
        undo->undo();
        QCOMPARE(f.tabsOf(0), (QList<double>{40, 120}));
        QCOMPARE(f.tabsOf(1), (QList<double>{40, 120}));
        QVERIFY(!undo->canUndo());
    }

    // A press on the ruler away from its markers puts a left tab stop there, as the text view's
    // ruler does: where the button is released along the ruler, or nowhere when it is let go off it.
    void aPressOnTheRulerAddsALeftTab_data()
    {
        QTest::addColumn<double>("pressed"); // a location in the text
        QTest::addColumn<double>("released");
        QTest::addColumn<bool>("offTheRuler");
        QTest::newRow("a click") << 200.0 << 200.0 << false;
        QTest::newRow("dragged along") << 200.0 << 160.0 << false;
        // The release location is the same as the press here; what counts is that the pointer ends
        // below the ruler.
        QTest::newRow("dragged off") << 200.0 << 200.0 << true;
    }
    void aPressOnTheRulerAddsALeftTab()
    {
        QFETCH(double, pressed);
        QFETCH(double, released);
        QFETCH(bool, offTheRuler);
        RulerFixture f;
        QVERIFY(f.editor);
        f.editor->setSelectedRange(sw::TextRange(7, 0)); // in the first paragraph
        CCRulerView& ruler = f.host.ruler;
        // Turns a location in the text into a mouse position on the ruler. Rounding to a whole
        // pixel loses a fraction, so the exact stop has to be worked back from the pixel later.
        const auto pixel = [&](double location, int y) {
            return QPoint(int(std::lround(ruler.positionForLocation(f.origin() + location))), y);
        };
        const QPoint from = pixel(pressed, 3);
        // The press must hit empty ruler: on a marker it would be no test of adding a stop.
        QVERIFY(!ruler.markerAtMousePosition(from));
        // Off the ruler means 40 pixels below its lower edge; otherwise the pointer stays at
        // height 3, level with the press.
        const QPoint to = pixel(released, offTheRuler ? ruler.height() + 40 : 3);
        QTest::mousePress(&ruler, Qt::LeftButton, {}, from);
        QTest::mouseMove(&ruler, to);
        QTest::mouseRelease(&ruler, Qt::LeftButton, {}, to);
        sw::UndoManager* undo = f.document->undoManager();
        // Holds for each row, as the caret is in the first paragraph and a press restyles that one
        // alone.
        QCOMPARE(f.tabsOf(1), (QList<double>{40, 120}));
        if (offTheRuler) {
            QCOMPARE(f.tabsOf(0), (QList<double>{40, 120}));
            QCOMPARE(f.tabMarkers(), (QList<double>{40, 120}));
            QVERIFY(!undo->canUndo());
            return;
        }
        // The expected stop comes from the released pixel and not from the row's number, because
        // of the rounding in pixel(). The tolerance of 1.5 below then confirms that this is still
        // the place the row asked for.
        const double at = ruler.locationForPosition(to.x()) - f.origin();
        QCOMPARE(f.tabsOf(0).size(), 3);
        // 160 and 200 both lie beyond the existing stop at 120, so the new one is last whether
        // stops are appended or sorted.
        QCOMPARE(f.tabsOf(0).last(), at);
        QVERIFY(qAbs(at - released) < 1.5);
        QCOMPARE(f.tabMarkers(), f.tabsOf(0));
        const auto style = f.text->getLayoutManager()->textStorage()->attributesAt(0).paragraphStyle();
        QCOMPARE(int(style->tabStops().last().type()), int(sw::TextTab::Left));
        QCOMPARE(undo->undoActionName(), swTr("CHANGE_RULER"));
        undo->undo();
        QCOMPARE(f.tabsOf(0), (QList<double>{40, 120}));
        QVERIFY(!undo->canUndo());
    }

    // A left tab stop added by a press on the ruler: Tab typed next in the edited text goes to it.
    void tabGoesToTheStopAddedOnTheRuler()
    {
        RulerFixture f;
        QVERIFY(f.editor);
        f.editor->setSelectedRange(sw::TextRange(8, 0)); // after "Artist\tA"
        CCRulerView& ruler = f.host.ruler;
        // 80 falls between the stops at 40 and 120. With "Artist" ending before 40, its tab
        // carries "A" to that stop, and a second tab then meets the new stop before the one at
        // 120.
        const QPoint at(int(std::lround(ruler.positionForLocation(f.origin() + 80))), 3);
        QTest::mouseClick(&ruler, Qt::LeftButton, {}, at);
        QCOMPARE(f.tabsOf(0).size(), 3);
        const double stop = ruler.locationForPosition(at.x()) - f.origin();
        // The keys are sent to the canvas and not to the editor; the string compared below shows
        // that they reached the edited text.
        QTest::keyClick(f.canvas, Qt::Key_Tab);
        QTest::keyClicks(f.canvas, QStringLiteral("Z"));
        const sw::TextStorage& storage = *f.text->getLayoutManager()->textStorage();
        QCOMPARE(storage.string().left(10), QStringLiteral("Artist\tA\tZ"));
        // The caret was at 8, so the typed tab takes position 8 and "Z" position 9, the one
        // character measured here.
        const QRectF box = f.editor->layoutManager()->boundingRectForCharacterRange(
            sw::TextRange(9, 1), f.editor->textContainer());
        const double padding = f.editor->textContainer()->lineFragmentPadding();
        // The rectangle's left edge counts the padding in and the stop's location doesn't, so the
        // padding comes off before they are compared.
        QVERIFY2(qAbs(box.left() - padding - stop) < 1.0,
                 qPrintable(QStringLiteral("Z at %1, the stop at %2").arg(box.left() - padding).arg(stop)));
    }

    // The edit over, the ruler lets the text's markers go.
    void endingTheEditClearsTheRuler()
    {
        RulerFixture f;
        QVERIFY(!f.host.ruler.markers().isEmpty());
        // Called directly, as the editor would on finishing, so the test covers the canvas's
        // response alone.
        f.canvas->textDidEndEditing(*f.editor, sw::kTextMovementOther);
        QVERIFY(f.host.ruler.markers().isEmpty());
    }

    // Undo gives back the stored margin and leaves the margins shown.
    void outerMarginUndo()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        // Written straight to the element, past the undo stack, so 7 is a known earlier value for
        // the step to store. The margins are hidden first so that the change to shown can be seen.
        f.element->outerMargin = 7;
        f.document->ftDocumentController()->m_bShowMargins = false;
        f.step([&] { f.canvas->editor().changeDiameterMargine(ElementEditor::DiscMargin::kOuter, 3); });
        QCOMPARE(f.element->outerMargin, 3.0);
        QVERIFY(f.document->ftDocumentController()->m_bShowMargins);
        f.document->undoManager()->undo();
        QCOMPARE(f.element->outerMargin, 7.0);
        QVERIFY(f.document->ftDocumentController()->m_bShowMargins);
        // Redo must bring back 3, the value of the step, and not merely cancel the undo's effect
        // on the display.
        f.document->undoManager()->redo();
        QCOMPARE(f.element->outerMargin, 3.0);
    }

    void textWrapUndo()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        // Set directly so that turning the wrap off is a change whatever a new element starts
        // with; undo then has to return true.
        f.element->wrap = true;
        f.step([&] { f.canvas->editor().setTextWrap(false); });
        QVERIFY(!f.element->wrap);
        f.document->undoManager()->undo();
        QVERIFY(f.element->wrap);
    }
};

SW_TEST(TestDocViewRulers)
#include "tst_docviewrulers.moc"
