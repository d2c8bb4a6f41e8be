// The linked text and its frames: where new frames go, the text running through
// the frames in order (also after a frame is removed and restored), the
// selection, picking and link handles, operations on the shared text applied
// once, the archive with chains re-linked after reading, and copying out frames.
#include "ComponentTesting.h"
#include "TestSupport.h"
#include "TextKitTesting.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDText.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/PropertyList.h"
#include "platform/text/AttributeName.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextStorage.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextExtContainer.h"
#include "text/CCTextList.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QStringList>

#include <cmath>
#include <functional>
#include <numbers>

#include <memory>
#include <vector>

using namespace sw::test;

namespace {

// 62 characters with the space at the end, which keeps the last word of one repeat apart from the
// first word of the next.
const QString kWords = QStringLiteral("Linked frames carry one text from the first box into the next ");

// One font and size for the whole text, so that how much fits a frame depends on the repeats
// alone. Thirty repeats, 1860 characters, overflow three frames of 120 × 40; one repeat fits into
// them.
sw::AttributedString longText(int repeats = 30)
{
    sw::TextAttributes look;
    look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 10));
    return sw::AttributedString(kWords.repeated(repeats), look);
}

// A text of frames 120 × 40 at the given origins, holding text.
std::unique_ptr<CFTTextExt> linkedText(const std::vector<QPointF>& origins, const sw::AttributedString& text)
{
    // The first frame comes from the initialiser and the others are pushed behind it, so frame i
    // stands at origins[i]. At least one origin is needed, as the first is read unchecked. The
    // text goes in once, through the first frame, because all the frames show the same storage.
    // Each push selects its new frame, so slots that care about the selection reset it first.
    auto made = std::make_unique<CFTTextExt>();
    made->InitWithOneTextBlockHavingOrigin(
        {.x = origins[0].x(), .y = origins[0].y(), .width = 120, .height = 40});
    for (size_t i = 1; i < origins.size(); ++i)
        made->pushTextBlock(CFTTextExt::kAfterLast, origins[i].x(), origins[i].y(), 120, 40);
    made->GetTextBlock()->getContents()->setAttributedString(text);
    return made;
}

// The frames cover x 0 to 120, 200 to 320 and 400 to 520, all at y 0 to 40. The gaps of 80 let a
// point or rectangle address one frame alone.
std::unique_ptr<CFTTextExt> threeFrames(int repeats = 30)
{
    return linkedText({{0, 0}, {200, 0}, {400, 0}}, longText(repeats));
}

// Gives, in frame order, the part of the text that each frame holds. Comparing two such lists is
// how the slots below prove that a flow was put back exactly as it was.
QList<sw::TextRange> ranges(const CFTTextExt& text)
{
    QList<sw::TextRange> result;
    for (int i = 0; i < text.blockCount(); ++i)
        result.append(text.getBlockAtPos(i)->textBlock().containerRange());
    return result;
}

// Reads one written dictionary. The text is entered in owned.items, the list that restoreLinks()
// later goes through to join chains, so texts of one document have to be read into the same list.
// The result is null when the dictionary holds another kind of component.
CFTTextExt* readText(const QVariantMap& dictionary, OwnedList& owned)
{
    CFTComponent* made = CFTComponent::SerializeFromArchive(reading(dictionary), &owned.items, nullptr);
    return dynamic_cast<CFTTextExt*>(made);
}

} // namespace

// The slots work on small texts made by the helpers above, and none leaves anything for the next.
// Two facts explain most expectations: the frames share one text storage and one layout manager,
// with a container for each frame in flow order, while fill, outline, shadow, inset and angle
// belong to the single frame. Which frames a call reaches depends on the selection and on the
// current frame, which are kept apart.
class TestLinkedText : public QObject
{
    Q_OBJECT
private slots:
    void kinds()
    {
        CFTTextExt text;
        text.InitWithOneTextBlock();
        // Text and frame are told apart by class id, 16 and 17, since both report the same
        // component type, 40.
        QCOMPARE(text.getClassID(), 16);
        QCOMPARE(int(text.getType()), 40);
        QCOMPARE(text.getBlockAtPos(0)->getClassID(), 17);
        QCOMPARE(int(text.getBlockAtPos(0)->getType()), 40);
    }

    void placement_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("result");
        QTest::addColumn<QPointF>("origin"); // of the new frame
        // The new frame takes the size of its neighbour and stands 50 away from it: 20 + 180 + 50
        // = 250 below the last, and 20 - 180 - 50 = -210 above the first.
        QTest::newRow("after the last") << 0 << 0 << QPointF(10, 250);
        QTest::newRow("before the first") << 1 << 0 << QPointF(10, -210);
        QTest::newRow("another mode") << 2 << -1 << QPointF();
    }

    void placement()
    {
        QFETCH(int, mode);
        QFETCH(int, result);
        QFETCH(QPointF, origin);
        CFTTextExt text;
        text.InitWithOneTextBlockHavingOrigin({.x = 10, .y = 20, .width = 240, .height = 180});
        CFTTextBlock* first = text.getBlockAtPos(0);
        QCOMPARE(text.pushTextBlock(mode), result);
        // A mode that is refused must leave the text as it was, both the number of frames and the
        // selection.
        if (result < 0) {
            QCOMPARE(text.blockCount(), 1);
            QCOMPARE(text.getSelectedBlocks(), std::vector<CFTTextBlock*>{first});
            return;
        }
        QCOMPARE(text.blockCount(), 2);
        // A frame put before the first takes index 0 and moves the old one to 1.
        CFTTextBlock* made = text.getBlockAtPos(mode == 1 ? 0 : 1);
        QCOMPARE(QPointF(made->GetOriginX(), made->GetOriginY()), origin);
        QCOMPARE(QSizeF(made->GetSizeX(), made->GetSizeY()), QSizeF(240, 180));
        QCOMPARE(text.getSelectedBlocks(), std::vector<CFTTextBlock*>{made});
        QCOMPARE(text.currentBlock(), made);
        // The new frame's container stands where the frame does in the flow.
        QCOMPARE(text.getLayoutManager()->textContainers().indexOf(
                     static_cast<sw::TextContainer*>(made->textBlock().getContainer())),
                 mode == 1 ? 0 : 1);
    }

    void pushWithOutPointerRefusesBadMode()
    {
        CFTTextExt text;
        text.InitWithOneTextBlock();
        // Starts as a valid pointer so that the reset to null can be seen: a caller who ignores
        // the -1 does not go on working with an old frame.
        CFTTextBlock* out = text.getBlockAtPos(0);
        QCOMPARE(text.pushTextBlock(7, 0, 0, 10, 10, &out), -1);
        QCOMPARE(out, nullptr);
        QCOMPARE(text.blockCount(), 1);
    }

    void textRunsThroughTheFramesInOrder()
    {
        auto text = threeFrames();
        const QList<sw::TextRange> laid = ranges(*text);
        QCOMPARE(laid[0].location, 0);
        QVERIFY(!laid[0].isEmpty());
        // Each frame begins exactly where the one before it ends, so no character is lost or shown
        // twice at a border.
        QCOMPARE(laid[1].location, laid[0].end());
        QCOMPARE(laid[2].location, laid[1].end());
        const int length = text->GetTextBlock()->getContents()->length();
        // Makes sure that the text really overflows; otherwise the handle checks below would prove
        // nothing.
        QVERIFY(laid[2].end() < length);
        QCOMPARE(text->containTextLength(), laid[2].end());
        // The overflow handle only on the flow's last frame.
        QCOMPARE(text->getBlockAtPos(0)->outgoingLinkKind(false), 0);
        QCOMPARE(text->getBlockAtPos(1)->outgoingLinkKind(false), 0);
        QCOMPARE(text->getBlockAtPos(2)->outgoingLinkKind(false), 1);
        // With the argument true the same overflowing frame answers 2 instead of 1.
        QCOMPARE(text->getBlockAtPos(2)->outgoingLinkKind(true), 2);

        // With one repeat the text ends within the frames, so even the last one has no overflow to
        // report.
        auto fits = threeFrames(1);
        QCOMPARE(fits->getBlockAtPos(2)->outgoingLinkKind(false), 0);
    }

    void removingAndRestoringTheMiddleFrame()
    {
        auto text = threeFrames();
        // Taken before the removal, as the yardstick for the restored flow.
        const QList<sw::TextRange> before = ranges(*text);
        CFTTextBlock* middle = text->getBlockAtPos(1);
        text->selectAll();
        // The removed frame is still used through this pointer below, so the text has to keep the
        // object alive for a later restore. The frame leaves the list, the selection and the flow
        // together.
        QVERIFY(text->removeBlock(middle));
        QCOMPARE(text->blockCount(), 2);
        QVERIFY(!text->isSelected(middle));
        QCOMPARE(text->currentBlock(), text->getBlockAtPos(0));
        // The text runs on from the first frame into the last.
        QCOMPARE(text->getBlockAtPos(1)->textBlock().containerRange().location, before[0].end());
        // A frame that is already out is refused, so a repeated call cannot disturb the flow.
        QVERIFY(!text->removeBlock(middle));

        // The frame goes back to its old index 1 and not to the end, which puts its container in
        // the middle of the flow again. It comes back unselected although it was selected when
        // removed, and a second restore is refused.
        QVERIFY(text->restoreBlock(middle));
        QCOMPARE(text->getBlockAtPos(1), middle);
        QCOMPARE(ranges(*text), before);
        QVERIFY(!text->isSelected(middle));
        QVERIFY(!text->restoreBlock(middle));
    }

    void removingTheFirstFrameDeselectsIt()
    {
        auto text = threeFrames();
        text->selectAll();
        CFTTextBlock* first = text->getBlockAtPos(0);
        CFTTextBlock* second = text->getBlockAtPos(1);
        CFTTextBlock* third = text->getBlockAtPos(2);
        // The mode names the end at which a frame is taken away, here the first. The others stay
        // selected in their order.
        QCOMPARE(text->removeBlockWithMode(CFTTextExt::kBeforeFirst), 0);
        QCOMPARE(text->getSelectedBlocks(), (std::vector<CFTTextBlock*>{second, third}));
        QVERIFY(!text->isSelected(first));
    }

    void undoRecordsRecreateFrames()
    {
        auto text = threeFrames();
        CFTTextBlock* last = text->getBlockAtPos(2);
        // Copied before the removal, so that nothing has to be read from the old frame afterwards.
        const QPointF origin(last->GetOriginX(), last->GetOriginY());
        QCOMPARE(text->removeBlockWithMode(CFTTextExt::kAfterLast), 0);
        // Makes a frame from the record that the removal before it left, which is why it gets the
        // old place and not the default one 50 below its neighbour.
        QCOMPARE(text->pushTextBlockWithUndo(CFTTextExt::kAfterLast), 0);
        QCOMPARE(text->blockCount(), 3);
        QCOMPARE(QPointF(text->getBlockAtPos(2)->GetOriginX(), text->getBlockAtPos(2)->GetOriginY()), origin);
        // One container per frame: a container left behind by the removed frame would make this 4
        // and swallow part of the text.
        QCOMPARE(text->getLayoutManager()->textContainers().size(), 3);
        // The new frame is the one selected and current, and the text runs on into it.
        CFTTextBlock* made = text->getBlockAtPos(2);
        QCOMPARE(text->getSelectedBlocks(), std::vector<CFTTextBlock*>{made});
        QCOMPARE(text->currentBlock(), made);
        // The second frame's end is asked again here, after the new frame was added, so both sides
        // of the comparison come from the same layout.
        QCOMPARE(made->textBlock().containerRange().location, ranges(*text)[1].end());
        QVERIFY(!made->textBlock().containerRange().isEmpty());
    }

    // Undoing the addition of a text's only frame and redoing it keeps the text.
    void recreatingTheOnlyFrameKeepsTheText()
    {
        auto text = linkedText({{0, 0}}, longText(1));
        const QString words = text->GetTextBlock()->getContents()->string();
        // Leaves the text without frames. The words have to survive in the storage, as there is no
        // frame left to hold them.
        QCOMPARE(text->removeBlockWithMode(CFTTextExt::kAfterLast), 0);
        QCOMPARE(text->blockCount(), 0);
        QCOMPARE(text->pushTextBlockWithUndo(CFTTextExt::kAfterLast), 0);
        QCOMPARE(text->blockCount(), 1);
        QCOMPARE(text->GetTextBlock()->getContents()->string(), words);
        // The words being in the storage is not enough: the new frame must also be tied to the
        // flow so that it shows them.
        QVERIFY(!text->GetTextBlock()->containerRange().isEmpty());
    }

    // What the editing view asks when it snaps and wraps: the frames left as
    // targets, and whether a container asking for outlines is this text's.
    void deselectedFramesAndOwnContainers()
    {
        auto text = threeFrames();
        // A second text of the same shape, so that a container test that only looked at position
        // or size would mistake one for the other.
        auto other = threeFrames();
        text->deselectAll();
        text->selectTextBlock(text->getBlockAtPos(1));
        QCOMPARE(text->getDeselectedBlocks(),
                 (std::vector<CFTTextBlock*>{text->getBlockAtPos(0), text->getBlockAtPos(2)}));

        const void* middle = text->getBlockAtPos(1)->textBlock().getContainer();
        QVERIFY(text->hasTextContainer(middle));
        QVERIFY(!other->hasTextContainer(middle));
        // Null belongs to no text, so the answer is false and not a match with some frame without
        // a container.
        QVERIFY(!text->hasTextContainer(nullptr));
        CFTTextBlock* last = text->getBlockAtPos(2);
        // This takes only the container out of the flow. The frame still knows its container, but
        // the text must no longer call it its own.
        QCOMPARE(text->removeBlockFromLayoutManager(last), 0);
        QVERIFY(!text->hasTextContainer(last->textBlock().getContainer()));
    }

    void refusalsWithoutFramesOrRecords()
    {
        // Made without an initialiser, so it has no frame at all. Calls that need one answer -1,
        // null or a neutral value and must not reach for a first frame that is not there.
        CFTTextExt empty;
        QCOMPARE(empty.removeBlockWithMode(0), -1);
        QCOMPARE(empty.removeBlockWithMode(1), -1);
        QCOMPARE(empty.pushTextBlockWithUndo(0), -1);
        QCOMPARE(empty.removeBlockFromLayoutManager(nullptr), -1);
        QCOMPARE(empty.GetAngle(), 0.0);
        QVERIFY(!empty.IsHyphenation());
        QCOMPARE(empty.GetTextBlock(), nullptr);

        auto text = threeFrames();
        // Frames exist here but none has been removed, so there is no record to build from. The
        // call is refused and adds no default frame.
        QCOMPARE(text->pushTextBlockWithUndo(0), -1);
        QCOMPARE(text->blockCount(), 3);
    }

    void framePicking_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("hit");
        // The frame is (10, 20, 100 × 60).
        QTest::newRow("inside") << QPointF(50, 50) << true;
        // All four edges are outside: the point has to lie strictly between x 10 and 110 and
        // between y 20 and 80.
        QTest::newRow("left edge") << QPointF(10, 50) << false;
        QTest::newRow("right edge") << QPointF(110, 50) << false;
        QTest::newRow("top edge") << QPointF(50, 20) << false;
        QTest::newRow("bottom edge") << QPointF(50, 80) << false;
        QTest::newRow("just inside the corner") << QPointF(10.01, 20.01) << true;
    }

    void framePicking()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, hit);
        CFTTextBlock frame(10, 20, 100, 60, nullptr, false);
        bool selected = false;
        // Set to another action first, so that the 6 found after a hit must have been written by
        // the call.
        actionType action = kActionOutline;
        QCOMPARE(frame.PickMe(point.x(), point.y(), selected, 4, action, 0) != nullptr, hit);
        if (hit)
            QCOMPARE(int(action), 6);
    }

    void linkHandles_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("dot");
        // The frame is (10, 20, 120 × 60); tolerance 4.5 gives a limit of 3.375.
        QTest::newRow("incoming") << QPointF(10, 30) << 29;
        // The limit is three quarters of the tolerance, 4.5 × 0.75 = 3.375, so 3.3 away from the
        // handle hits and 3.4 misses.
        QTest::newRow("incoming at 3.3") << QPointF(13.3, 30) << 29;
        QTest::newRow("incoming at 3.4 is no link") << QPointF(13.4, 30) << 0;
        // The outgoing handle sits on the right edge, 10 above the bottom: (10 + 120, 20 + 60 -
        // 10) = (130, 70). The incoming one mirrors it on the left edge, 10 below the top.
        QTest::newRow("outgoing") << QPointF(130, 70) << 31;
        QTest::newRow("outgoing below the limit") << QPointF(130, 73.3) << 31;
        // Away from the link handles the ordinary handle test decides. The expected value is taken
        // from that function itself, so this row follows it if its codes change.
        QTest::newRow("a corner handle")
            << QPointF(10, 20) << CFTComponent::PickDot(10, 20, 4.5, 10, 20, 120, 60);
    }

    void linkHandles()
    {
        QFETCH(QPointF, point);
        QFETCH(int, dot);
        CFTTextBlock frame(10, 20, 120, 60, nullptr, false);
        QCOMPARE(frame.PickMyDot(point.x(), point.y(), 4.5), dot);
    }

    void pickingSelectsFrames()
    {
        // Frame 1 lies over frame 0 where they overlap (x 50...100).
        auto text = linkedText({{0, 0}, {50, 0}}, longText(2));
        // Frame 0 covers x 0 to 120 and frame 1 covers 50 to 170, so x = 75 is in both, 10 only in
        // the lower and 150 only in the upper.
        CFTTextBlock* lower = text->getBlockAtPos(0);
        CFTTextBlock* upper = text->getBlockAtPos(1);
        bool selected = false;
        actionType action = kActionBody;

        text->deselectAll();
        // With nothing selected the topmost frame under the point is taken. The call answers the
        // whole text, and which frame was hit shows only in the selection.
        QCOMPARE(text->PickMe(75, 20, selected, 4, action, 0), text.get());
        QCOMPARE(text->getSelectedBlocks(), std::vector<CFTTextBlock*>{upper});
        // A selected frame over an unselected one passes the click down.
        QCOMPARE(text->PickMe(75, 20, selected, 4, action, 0), text.get());
        QCOMPARE(text->getSelectedBlocks(), std::vector<CFTTextBlock*>{lower});
        QCOMPARE(text->currentBlock(), lower);

        // Shift adds and removes.
        QCOMPARE(text->PickMe(150, 20, selected, 4, action, CFTTextExt::kShiftKey), text.get());
        QCOMPARE(text->getSelectedBlocks(), (std::vector<CFTTextBlock*>{lower, upper}));
        QCOMPARE(text->currentBlock(), upper);
        // x = 10 is only in the lower frame, which is selected, so Shift takes it away. No current
        // frame remains although the upper one is still selected: the current frame does not pass
        // to another by itself here.
        QCOMPARE(text->PickMe(10, 20, selected, 4, action, CFTTextExt::kShiftKey), text.get());
        QCOMPARE(text->getSelectedBlocks(), std::vector<CFTTextBlock*>{upper});
        QCOMPARE(text->currentBlock(), nullptr);

        QCOMPARE(text->PickMe(500, 20, selected, 4, action, 0), nullptr);
        // Both selected: a click on them keeps the selection and answers the text.
        text->selectAll();
        QCOMPARE(text->PickMe(75, 20, selected, 4, action, 0), text.get());
        QCOMPARE(text->getSelectedBlocks().size(), size_t(2));
    }

    void rubberBand()
    {
        auto text = threeFrames(1);
        // The four numbers are two corners, not an origin and a size. Besides answering, the call
        // sets the selection to the frames met, so the miss further down empties it.
        // getIntersectBlocks() asks the same without touching the selection.
        QVERIFY(text->isIntersectRect(150, -10, 250, 10));
        QCOMPARE(text->getSelectedBlocks(), std::vector<CFTTextBlock*>{text->getBlockAtPos(1)});
        QVERIFY(!text->isIntersectRect(1000, 1000, 1100, 1100));
        QVERIFY(text->getSelectedBlocks().empty());
    }

    void deleteListsSelectedFramesOnly()
    {
        auto text = threeFrames(1);
        text->selectAll();
        // When all the frames are selected the list is empty; only a part of them is listed frame
        // by frame.
        QVERIFY(text->deleteSubComponents().empty());
        text->deselectBlock(text->getBlockAtPos(0));
        QCOMPARE(text->deleteSubComponents().size(), size_t(2));
    }

    void cursorRectsStayInTheCallersArray()
    {
        CFTTextExt text;
        text.InitWithOneTextBlock();
        // Makes 41 frames, enough for their rectangles to exceed the limit if the call did not
        // stop by itself.
        for (int i = 0; i < 40; ++i)
            text.pushTextBlock(CFTTextExt::kAfterLast);
        text.selectAll();
        SRect rects[CFTTextExt::kMaxCursorRects + 1];
        // One element more than the call may use, marked with -7. If the mark is gone afterwards,
        // the call wrote past the end of the array that it was promised.
        rects[CFTTextExt::kMaxCursorRects] = SRect{-7, -7, -7, -7};
        const int count = text.getCursorRectsByType(kCursorLeftRight, rects, true, 3);
        QVERIFY(count > 0);
        // The count stays below the limit, so it can serve as the bound of a loop over the
        // rectangles.
        QVERIFY(count < CFTTextExt::kMaxCursorRects);
        QCOMPARE(rects[CFTTextExt::kMaxCursorRects].x, -7.0);
    }

    void sharedTextChangesOnce()
    {
        // Two selected frames: a switch applied once per frame would cancel itself.
        auto text = linkedText({{0, 0}, {200, 0}}, longText(2));
        text->selectAll();
        QVERIFY(!text->IsHyphenation());
        text->SetHyphenation(true);
        QVERIFY(text->IsHyphenation());
        // The same argument as before now turns hyphenation off: the call works as a switch and
        // does not store its value. That is why it has to reach the shared text exactly once,
        // however many frames are selected.
        text->SetHyphenation(true);
        QVERIFY(!text->IsHyphenation());

        // A reference to the storage itself, so each read below sees the latest state and no copy
        // has to be refreshed.
        const sw::TextStorage& shared = *text->GetTextBlock()->getContents();
        // Underlining is a switch as well: the first call gives 1 and the second 0. Passed on by
        // both selected frames it would end where it began.
        text->underline();
        QCOMPARE(shared.attributesAt(0).number(sw::AttributeName::Underline), 1.0);
        text->underline();
        QCOMPARE(shared.attributesAt(0).number(sw::AttributeName::Underline), 0.0);

        text->raiseBaseline();
        QCOMPARE(float(shared.attributesAt(0).number(sw::AttributeName::BaselineOffset)), 0.1f);
        // Each call moves the baseline by 0.1, so one up and two down give 0.1 - 0.2 = -0.1. If
        // both frames passed the call on, the steps would be 0.2. The values are compared as
        // floats, because the sum in double is not exactly -0.1.
        text->lowerBaseline();
        text->lowerBaseline();
        QCOMPARE(float(shared.attributesAt(0).number(sw::AttributeName::BaselineOffset)), -0.1f);
    }

    void frameScaling_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("x");
        // The frame keeps its width of 100 and only one of its points is scaled, the one given by
        // the alignment. With factor 2 the right edge goes from 110 to 220, so x = 120; the centre
        // from 60 to 120, so x = 70; the left edge from 10 to 20.
        QTest::newRow("right") << 2 << 120.0;
        QTest::newRow("centre") << 1 << 70.0;
        QTest::newRow("left") << 0 << 20.0;
    }

    void frameScaling()
    {
        QFETCH(int, alignment);
        QFETCH(double, x);
        CFTTextBlock frame(10, 30, 100, 50, nullptr, false);
        frame.setHorizontalAlignment(alignment);
        // The vertical factor is 3 and does not depend on the alignment: y = 30 × 3 = 90 in each
        // row.
        frame.updateCoordWithKoeff(2, 3, 0, 0);
        QCOMPARE(frame.GetOriginX(), x);
        QCOMPARE(frame.GetOriginY(), 90.0);
        QCOMPARE(frame.GetSizeX(), 100.0);
    }

    void archiveRoundTrip()
    {
        auto text = threeFrames();
        // Only the middle frame gets settings of its own. They have to come back on the frame with
        // index 1, which also shows that the order of the frames is kept.
        CFTTextBlock* second = text->getBlockAtPos(1);
        CDDColor blue(0, 0, 1, 1);
        second->SetFillColor(&blue);
        second->SetInsetOffset(4);
        second->setHorizontalAlignment(2);
        text->SetFormatString(QStringLiteral("%1\t%2"));
        text->SetDelimeterString(QStringLiteral(";"));
        // A copy by value, so the comparison after reading does not depend on what happens to the
        // written text in the meantime.
        const sw::AttributedString shared = *text->GetTextBlock()->getAttributedString();

        // Written with its namespace because the variable of the same name is already in scope in
        // its own initialiser and would hide the function.
        const QVariantMap written = sw::test::written(*text);
        QCOMPARE(written.value(QString::fromLatin1(ArchiveKey::Blocks)).toList().size(), 3);
        // The text is stored with the linked text and not once per frame, as the frames only
        // divide it among themselves.
        QVERIFY(written.contains(QString::fromLatin1(ArchiveKey::TextStorage2)));

        OwnedList owned;
        CFTTextExt* read = readText(written, owned);
        QVERIFY(read);
        QCOMPARE(read->blockCount(), 3);
        QCOMPARE(*read->GetTextBlock()->getAttributedString(), shared);
        QCOMPARE(read->GetFormatString(), CDDString(QStringLiteral("%1\t%2")));
        QCOMPARE(read->GetDelimiterString(), CDDString(QStringLiteral(";")));
        CFTTextBlock* frame = read->getBlockAtPos(1);
        QCOMPARE(QPointF(frame->GetOriginX(), frame->GetOriginY()), QPointF(200, 0));
        QVERIFY(frame->IsFilled());
        QCOMPARE(frame->GetFillColor()->toQColor(), blue.toQColor());
        QCOMPARE(frame->GetInsetOffset(), 4.0);
        QCOMPARE(frame->horizontalAlignment(), 2);
        // The containers are counted as well, since frames could be read correctly and still hang
        // outside the flow.
        QCOMPARE(read->getLayoutManager()->textContainers().size(), 3);
        // A text made after reading never takes an id read.
        CFTTextExt later;
        QVERIFY(later.textExtID() > read->textExtID());
    }

    // Read frames hold the text as the written ones did before anything is drawn,
    // so what a copy-out or a chain takes from them right after opening is right.
    void readFramesHoldTheirTextBeforeDrawing()
    {
        auto text = threeFrames();
        const QList<sw::TextRange> before = ranges(*text);
        OwnedList owned;
        CFTTextExt* read = readText(written(*text), owned);
        QVERIFY(read);
        // Nothing has been drawn since the reading, so asking for the ranges must itself be enough
        // to get the text laid out.
        QCOMPARE(ranges(*read), before);
        QCOMPARE(read->containTextLength(), text->containTextLength());
    }

    void fieldsAndListsThroughTheXmlPropertyList()
    {
        auto text = threeFrames(1);
        sw::TextStorage& shared = *text->GetTextBlock()->getContents();
        sw::TextAttributes look = shared.attributesAt(0);
        sw::AttributedString content(QStringLiteral("Dear "), look);
        // Two fields of one tag side by side stay two fields.
        for (int i = 0; i < 2; ++i) {
            // The attribute is set anew for each NAME and compared by identity. Two neighbouring
            // runs that look alike would otherwise merge into one, and the number of runs checked
            // after reading would drop.
            sw::TextAttributes field = look;
            field.setIdentityValue(sw::AttributeName::TextTag, CCTextTagAttribute::textTagAttribute(7));
            field.setForegroundColor(Qt::red);
            content.append(sw::AttributedString(QStringLiteral("NAME"), field));
        }
        content.append(sw::AttributedString(QStringLiteral("\nfirst\nsecond"), look));
        shared.setAttributedString(content);
        // Goes through the first frame only, yet numbers the whole text. The inset and the colour
        // below are set on the last frame and must stay there.
        text->getBlockAtPos(0)->textBlock().SetListType(listType(CCTextList::Numbered));
        text->getBlockAtPos(2)->SetInsetOffset(6);
        CDDColor green(0, 1, 0, 1);
        text->getBlockAtPos(2)->SetFillColor(&green);
        const sw::AttributedString before = *text->GetTextBlock()->getAttributedString();

        // Unlike archiveRoundTrip(), which hands the dictionary straight to the reader, this goes
        // through XML bytes. Values that a property list cannot hold, or gives back as another
        // type, would be lost here.
        const QByteArray xml = sw::PropertyList::writeXml(written(*text));
        QVERIFY(!xml.isEmpty());
        const auto back = sw::PropertyList::read(xml);
        QVERIFY(back);
        OwnedList owned;
        CFTTextExt* read = readText(back->toMap(), owned);
        QVERIFY(read);
        const sw::AttributedString after = *read->GetTextBlock()->getAttributedString();
        QCOMPARE(after.string(), before.string());
        QCOMPARE(after.runs().size(), before.runs().size());
        // Both fields carry tag 7 and count as one data field, although they stay two runs in the
        // text.
        QCOMPARE(read->GetTextBlock()->numberOfDataFields(), 1);
        // The items' markers share one list.
        QList<std::shared_ptr<CCTextList>> lists;
        // Takes the list from the first character of each of the three paragraphs. The comparison
        // below is between pointers, so three equal but separate lists would fail.
        for (const sw::TextRange& paragraph : after.paragraphRanges(sw::TextRange(0, after.length())))
            lists.append(CCTextList::fromAttribute(
                after.attributeAt(sw::AttributeName::TextList, paragraph.location)));
        QCOMPARE(lists.size(), 3);
        QVERIFY(lists[0]);
        QCOMPARE(lists[1], lists[0]);
        QCOMPARE(lists[2], lists[0]);
        QCOMPARE(read->getBlockAtPos(2)->GetInsetOffset(), 6.0);
        QCOMPARE(read->getBlockAtPos(2)->GetFillColor()->toQColor(), green.toQColor());
    }

    void chainComesBackLinked()
    {
        // The long text overflows both frames of the head, so there is something left for the tail
        // to show once the two are joined again.
        auto head = linkedText({{0, 0}, {200, 0}}, longText());
        auto tail = std::make_unique<CFTTextExt>();
        tail->InitWithOneTextBlockHavingOrigin({.x = 400, .y = 0, .width = 120, .height = 40});
        // Both directions have to be set, since each text writes only the ids of its own
        // neighbours.
        head->setNextTextExt(tail.get());
        tail->setPrevTextExt(head.get());
        const QVariantMap headWritten = written(*head);
        const QVariantMap tailWritten = written(*tail);
        QVERIFY(headWritten.contains(QString::fromLatin1(ArchiveKey::TextStorage2)));
        // A tail that stored the text too would bring back a second copy, and restoreLinks()
        // refuses a tail that has a text of its own.
        QVERIFY(!tailWritten.contains(QString::fromLatin1(ArchiveKey::TextStorage2)));
        QCOMPARE(headWritten.value(QString::fromLatin1(ArchiveKey::NextExtendedTextID)).toInt(),
                 tail->textExtID());
        QCOMPARE(tailWritten.value(QString::fromLatin1(ArchiveKey::PreviousExtendedTextID)).toInt(),
                 head->textExtID());

        OwnedList owned;
        CFTTextExt* readHead = readText(headWritten, owned);
        CFTTextExt* readTail = readText(tailWritten, owned);
        // Must come after both texts are read: until then a text knows its neighbour only by an
        // id, which is looked up among the texts in the list. It also moves the tail's frame into
        // the head's layout manager, and only that lets the text run across.
        CFTTextExt::restoreLinks(owned.items);
        QCOMPARE(readHead->getNextTextExt(), readTail);
        QCOMPARE(readTail->getPrevTextExt(), readHead);
        QCOMPARE(readTail->getLayoutManager(), readHead->getLayoutManager());
        const int headEnd = readHead->containTextLength();
        QVERIFY(headEnd > 0);
        const sw::TextRange continuation = readTail->getBlockAtPos(0)->textBlock().containerRange();
        // The tail's frame starts at the very character where the head's last frame stopped.
        QCOMPARE(continuation.location, headEnd);
        QVERIFY(!continuation.isEmpty());
        // Written again, the chain keeps its text at the head only.
        QVERIFY(!written(*readTail).contains(QString::fromLatin1(ArchiveKey::TextStorage2)));
    }

    // A head pasted beside its chain (read again from a copy) must not share the
    // chain's id, or the next opening finds the id twice and breaks the chain.
    void pastedCopyKeepsTheChainApart()
    {
        auto head = linkedText({{0, 0}}, longText());
        // An empty tail, as all of the chain's text belongs to its head.
        auto tail = linkedText({{400, 0}}, sw::AttributedString());
        head->setNextTextExt(tail.get());
        tail->setPrevTextExt(head.get());
        OwnedList document;
        CFTTextExt* readHead = readText(written(*head), document);
        CFTTextExt* readTail = readText(written(*tail), document);
        CFTTextExt::restoreLinks(document.items);
        QCOMPARE(readHead->getNextTextExt(), readTail);

        // Copy the head alone and paste it: the copy names a next text that is not pasted.
        OwnedList pasted;
        // Read while the first head is still alive, so the id in the dictionary is already taken
        // and the copy has to get a new one.
        CFTTextExt* copy = readText(written(*readHead), pasted);
        CFTTextExt::restoreLinks(pasted.items);
        QCOMPARE(copy->getNextTextExt(), nullptr);
        QVERIFY(copy->textExtID() != readHead->textExtID());

        // Saved together and opened again, the chain still stands.
        OwnedList reopened;
        // All three texts go into one list, as in a saved document. The copy still names a next
        // text, and this must not pull the tail away from the real head.
        CFTTextExt* again = readText(written(*readHead), reopened);
        readText(written(*readTail), reopened);
        readText(written(*copy), reopened);
        CFTTextExt::restoreLinks(reopened.items);
        QVERIFY(again->getNextTextExt());
        // Checked in both directions, since a half-restored chain could have a next text that does
        // not point back.
        QCOMPARE(again->getNextTextExt()->getPrevTextExt(), again);
    }

    void brokenChainsStayUnlinked_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("tail with text of its own") << "tail text";
        QTest::newRow("unknown next id") << "unknown";
        QTest::newRow("same id twice") << "duplicate";
        QTest::newRow("each names the other") << "cycle";
    }

    void brokenChainsStayUnlinked()
    {
        QFETCH(QString, fault);
        auto a = linkedText({{0, 0}}, longText(2));
        auto b = linkedText({{200, 0}}, longText(1));
        // The dictionaries are edited by hand into a sound chain from a to b, and each row then
        // spoils one thing. Live texts could not be brought into such states.
        QVariantMap wa = written(*a), wb = written(*b);
        const QString prev = QString::fromLatin1(ArchiveKey::PreviousExtendedTextID);
        const QString next = QString::fromLatin1(ArchiveKey::NextExtendedTextID);
        const QString id = QString::fromLatin1(ArchiveKey::ExtendedTextID);
        wa[next] = b->textExtID();
        wb[prev] = a->textExtID();
        // Apart from the first row the second text loses its storage, as a proper tail would.
        // Without this each row would be refused for the tail's own text, and the fault it is
        // named for would go untested.
        if (fault != QLatin1String("tail text"))
            wb.remove(QString::fromLatin1(ArchiveKey::TextStorage2));
        if (fault == QLatin1String("unknown"))
            wa[next] = b->textExtID() + 1000;
        // b now bears the id of a, so that id stands for two texts and the one that a names as its
        // next belongs to nobody.
        if (fault == QLatin1String("duplicate"))
            wb[id] = a->textExtID();
        if (fault == QLatin1String("cycle")) {
            wb[next] = a->textExtID();
            wa[prev] = b->textExtID();
        }
        OwnedList owned;
        CFTTextExt* ra = readText(wa, owned);
        CFTTextExt* rb = readText(wb, owned);
        CFTTextExt::restoreLinks(owned.items);
        // Only the closed ring is forbidden here, as following it would never end. Which of the
        // two links survives, if any, is left open.
        if (fault == QLatin1String("cycle")) {
            // One link may stand; the flow never runs round.
            QVERIFY(!(ra->getNextTextExt() == rb && rb->getNextTextExt() == ra));
            return;
        }
        QCOMPARE(ra->getNextTextExt(), nullptr);
        QCOMPARE(rb->getPrevTextExt(), nullptr);
        // Unlinked texts must also lay out separately, or the text of one would run into the
        // frames of the other.
        QVERIFY(ra->getLayoutManager() != rb->getLayoutManager());
    }

    void copyingOutSelectedFrames()
    {
        auto text = threeFrames();
        const QList<sw::TextRange> laid = ranges(*text);
        const sw::AttributedString shared = *text->GetTextBlock()->getAttributedString();
        // The copies follow the selection's order, not the frames'.
        text->deselectAll();
        // Selected in the order 2, 0 so that the order of the selection differs from that of the
        // frames.
        text->selectTextBlock(text->getBlockAtPos(2));
        text->selectTextBlock(text->getBlockAtPos(0));
        std::vector<CDDArchive> archives;
        QVERIFY(text->SerializeSelectedSubcomponents(archives));
        QCOMPARE(archives.size(), size_t(2));
        const int frames[] = {2, 0};
        for (int i = 0; i < 2; ++i) {
            OwnedList owned;
            // Each archive holds a complete text with a single frame, so it can be read on its
            // own.
            CFTTextExt* copy = readText(archives[size_t(i)].Dettach(), owned);
            QVERIFY(copy);
            QCOMPARE(copy->blockCount(), 1);
            // The copy gets only the part that its frame showed, cut out of the shared text by the
            // range laid out before copying.
            QCOMPARE(copy->GetTextBlock()->getContents()->string(),
                     shared.string().mid(laid[frames[i]].location, laid[frames[i]].length));
            QCOMPARE(copy->getBlockAtPos(0)->GetOriginX(), text->getBlockAtPos(frames[i])->GetOriginX());
        }

        text->selectAll();
        // Emptied first, so that the count below stands for this call alone.
        archives.clear();
        QVERIFY(text->SerializeSelectedSubcomponents(archives));
        // With all frames selected one archive is made and not three: the text goes out as a whole
        // and is not cut into pieces.
        QCOMPARE(archives.size(), size_t(1));
    }

    // Snapping: the arrays give the turned bounds, two values a frame ("From" the
    // selected frames 0 and 2, "To" the other); the extremes the unturned edges.
    void snapQueries_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QList<float>>("xFrom");
        QTest::addColumn<QList<float>>("yFrom");
        QTest::addColumn<QList<float>>("xTo");
        QTest::addColumn<QList<float>>("yTo");
        QTest::newRow("unturned") << 0.0 << QList<float>{0, 120, 400, 520} << QList<float>{0, 40, 0, 40}
                                  << QList<float>{200, 320} << QList<float>{100, 140};
        // A frame of 120 × 40 turned a quarter about its centre covers 40 × 120. Frame 0 has its
        // centre at (60, 20), so x runs from 40 to 80 and y from -40 to 80; frame 1, centred at
        // (260, 120), gives 240 to 280 and 60 to 180.
        QTest::newRow("turned a quarter")
            << std::numbers::pi / 2 << QList<float>{40, 80, 440, 480} << QList<float>{-40, 80, -40, 80}
            << QList<float>{240, 280} << QList<float>{60, 180};
    }

    void snapQueries()
    {
        QFETCH(double, angle);
        QFETCH(QList<float>, xFrom);
        QFETCH(QList<float>, yFrom);
        QFETCH(QList<float>, xTo);
        QFETCH(QList<float>, yTo);
        auto text = linkedText({{0, 0}, {200, 100}, {400, 0}}, longText(1));
        for (int i = 0; i < 3; ++i)
            text->getBlockAtPos(i)->SetAngle(angle);
        text->deselectAll();
        text->selectTextBlock(text->getBlockAtPos(0));
        text->selectTextBlock(text->getBlockAtPos(2));

        // Runs one of the four array queries, passed as a member pointer, and returns the values
        // as a list. Eight places are enough for three frames with two values each.
        const auto values = [&](int (CFTTextExt::*query)(float*) const) {
            float written[8] = {};
            const int count = ((*text).*query)(written);
            QList<float> list;
            // Rounded to thousandths, because the sine and cosine of a quarter turn held in a
            // double are not exactly 1 and 0. Adding 0.0f turns a negative zero into a plain one,
            // which keeps failure messages readable.
            for (int i = 0; i < count; ++i)
                list.append(std::round(written[i] * 1000) / 1000 + 0.0f);
            return list;
        };
        QCOMPARE(values(&CFTTextExt::getXSnapArrayFrom), xFrom);
        QCOMPARE(values(&CFTTextExt::getYSnapArrayFrom), yFrom);
        QCOMPARE(values(&CFTTextExt::getXSnapArrayTo), xTo);
        QCOMPARE(values(&CFTTextExt::getYSnapArrayTo), yTo);
        QCOMPARE(text->getXSnapArrayFrom(nullptr), 0);
        QCOMPARE(text->getYSnapArrayTo(nullptr), 0);

        // The same numbers are expected in the turned row: the extremes ignore the angle, unlike
        // the arrays above.
        QCOMPARE(text->getMinSnapXFrom(), 0.0f);
        QCOMPARE(text->getMaxSnapXFrom(), 520.0f);
        QCOMPARE(text->getMinSnapYFrom(), 0.0f);
        QCOMPARE(text->getMaxSnapYFrom(), 40.0f);
        // The "To" extremes take in all the frames and not only the unselected one: frame 1 alone
        // would give 200 and 320, but 0 and 520 are expected. The 140 below is the bottom of frame
        // 1, 100 + 40.
        QCOMPARE(text->getMinSnapXTo(), 0.0f);
        QCOMPARE(text->getMaxSnapXTo(), 520.0f);
        QCOMPARE(text->getMinSnapYTo(), 0.0f);
        QCOMPARE(text->getMaxSnapYTo(), 140.0f);
        QCOMPARE(text->getMinOriginY(), 0.0f);

        text->deselectAll();
        // With no frame selected the search keeps its start values, 150000 for a minimum and
        // -150000 for a maximum, which lose against any real edge. The arrays are simply empty.
        QCOMPARE(text->getMinSnapXFrom(), 150000.0f);
        QCOMPARE(text->getMaxSnapYFrom(), -150000.0f);
        QCOMPARE(values(&CFTTextExt::getXSnapArrayFrom), QList<float>());
    }

    void groupResizeReachesTheSelectedFrames()
    {
        auto text = linkedText({{0, 0}, {200, 100}, {400, 0}}, longText(1));
        text->deselectAll();
        text->selectTextBlock(text->getBlockAtPos(0));
        text->selectTextBlock(text->getBlockAtPos(1));
        // The group's rectangle encloses the two selected frames: 320 is the right edge of frame 1
        // and 140 its bottom.
        const componenttest::GroupView view(QRectF(0, 0, 320, 140));
        // The resize belongs between the start and the end of an operation. Handle 15 is the
        // bottom right one, so the top left corner of the group stays at (0, 0).
        text->StartOperation(operMode(3), &view, 0, 15);
        text->ResizeWithGroupSize(0, 0, 320, 140, 0, 0, 640, 280, false, false);
        text->EndOperation(operMode(3));
        const auto bounds = [&](int i) { return text->getBlockAtPos(i)->GetNSBoundRect(); };
        QCOMPARE(bounds(0), QRectF(0, 0, 240, 80));
        // The group doubles in both directions, so the place of a frame in it doubles as well as
        // its size: (200, 100, 120 × 40) becomes (400, 200, 240 × 80). Frame 2 is not selected and
        // stays as it was.
        QCOMPARE(bounds(1), QRectF(400, 200, 240, 80));
        QCOMPARE(bounds(2), QRectF(400, 0, 120, 40));
    }

    // Turning the page of 300 × 200 a quarter either way: the frame (10, 20,
    // 100 × 40) turns with it, its centre (60, 40) going to (160, 60) or (40, 240).
    void pageTurnTurnsEveryFrame_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPointF>("origin");
        // The size stays 100 × 40 and only the angle turns, so the origin is the new centre less
        // half the size: (160 - 50, 60 - 20) = (110, 40). The other way it is (40 - 50, 240 - 20)
        // = (-10, 220), which may lie off the page.
        QTest::newRow("clockwise") << 1 << QPointF(110, 40);
        QTest::newRow("counter-clockwise") << -1 << QPointF(-10, 220);
    }

    void pageTurnTurnsEveryFrame()
    {
        QFETCH(int, direction);
        QFETCH(QPointF, origin);
        auto text = linkedText({{10, 20}, {10, 20}}, longText(1));
        // Replaces the width of 120 that linkedText() gives. Both frames are made alike, so one
        // expected origin serves for both.
        text->getBlockAtPos(1)->SetSize(100, 40);
        text->getBlockAtPos(0)->SetSize(100, 40);
        // Turning a page concerns all its contents, so it has to reach the frames with nothing
        // selected.
        text->deselectAll();
        text->changePageOrientation(direction, 300, 200);
        for (int i = 0; i < 2; ++i) {
            const CFTTextBlock* frame = text->getBlockAtPos(i);
            QCOMPARE(QPointF(frame->GetOriginX(), frame->GetOriginY()), origin);
            QCOMPARE(QSizeF(frame->GetSizeX(), frame->GetSizeY()), QSizeF(100, 40));
            // Angles are in radians, positive for clockwise.
            QCOMPARE(frame->GetAngle(), direction * std::numbers::pi / 2);
        }
    }

    void dotCoordinatesOfTheCurrentFrame_data()
    {
        QTest::addColumn<int>("dot");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("top left") << 5 << QPointF(200, 100);
        QTest::newRow("bottom left") << 7 << QPointF(200, 140);
        QTest::newRow("top right") << 13 << QPointF(320, 100);
        QTest::newRow("bottom right") << 15 << QPointF(320, 140);
    }

    void dotCoordinatesOfTheCurrentFrame()
    {
        QFETCH(int, dot);
        QFETCH(QPointF, point);
        auto text = linkedText({{0, 0}, {200, 100}}, longText(1));
        // Picking a frame makes it the current one, and the handle coordinates are taken from that
        // frame. (250, 120) lies inside frame 1, at 200 to 320 by 100 to 140.
        QCOMPARE(text->PickTextBlock(250, 120), text->getBlockAtPos(1));
        double x = -1, y = -1;
        text->GetDotCoord(dot, &x, &y);
        QCOMPARE(QPointF(x, y), point);

        // Without a current frame nothing is written.
        CFTTextExt empty;
        // -1 marks the variables as untouched, since no handle in the rows above has such a
        // coordinate.
        x = y = -1;
        empty.GetDotCoord(dot, &x, &y);
        QCOMPARE(QPointF(x, y), QPointF(-1, -1));
    }

    // Link handles of a head of two frames (0, 0) and (200, 0) and its tail
    // (400, 0), all 120 × 60: incoming at (x, 10), outgoing at (x + 120, 50).
    void framesByLinkHandle_data()
    {
        QTest::addColumn<bool>("next"); // else previous
        QTest::addColumn<QString>("from");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("crossed");
        QTest::newRow("next of the first frame") << true << "head" << QPointF(120, 50) << "head 1" << false;
        // The outgoing handle leads to the frame that follows in the flow. Within a text that is
        // the next frame; from the last frame it is the first frame of the next text, and only
        // then is the crossing reported.
        QTest::newRow("next of the head's last: the tail")
            << true << "head" << QPointF(320, 50) << "tail 0" << true;
        // A point on no handle stands for the text as a whole: the way forward goes to the next
        // text, although frame 0 under the point has a follower of its own.
        QTest::newRow("no handle: the next text") << true << "head" << QPointF(60, 30) << "tail 0" << true;
        QTest::newRow("next of the chain's end") << true << "tail" << QPointF(520, 50) << "none" << false;
        QTest::newRow("previous of the second frame")
            << false << "head" << QPointF(200, 10) << "head 0" << false;
        QTest::newRow("previous of the chain's start")
            << false << "head" << QPointF(0, 10) << "none" << false;
        QTest::newRow("previous of the tail: the head's last")
            << false << "tail" << QPointF(400, 10) << "head 1" << true;
        QTest::newRow("no handle: the text's last")
            << false << "head" << QPointF(60, 30) << "head 1" << false;
    }

    void framesByLinkHandle()
    {
        QFETCH(bool, next);
        QFETCH(QString, from);
        QFETCH(QPointF, point);
        QFETCH(QString, frame);
        QFETCH(bool, crossed);
        // Only the links between the texts are set and the layout managers are not joined, so the
        // search has to follow the links and the order of the frames, not the containers.
        CFTTextExt head, tail;
        head.InitWithOneTextBlockHavingOrigin({.x = 0, .y = 0, .width = 120, .height = 60});
        head.pushTextBlock(CFTTextExt::kAfterLast, 200, 0, 120, 60);
        tail.InitWithOneTextBlockHavingOrigin({.x = 400, .y = 0, .width = 120, .height = 60});
        head.setNextTextExt(&tail);
        tail.setPrevTextExt(&head);
        const CFTTextExt& asked = from == QLatin1String("head") ? head : tail;
        bool gotCrossed = false;
        const CFTTextBlock* got = next ? asked.getNextTextBlockByDot(point.x(), point.y(), 4.5, gotCrossed)
                                       : asked.getPrevTextBlockByDot(point.x(), point.y(), 4.5, gotCrossed);
        // The rows are filled before any frame exists, so they name the expected frame and the
        // name is turned into a pointer here.
        const QMap<QString, const CFTTextBlock*> frames{{"head 0", head.getBlockAtPos(0)},
                                                        {"head 1", head.getBlockAtPos(1)},
                                                        {"tail 0", tail.getBlockAtPos(0)},
                                                        {"none", nullptr}};
        QCOMPARE(got, frames.value(frame));
        QCOMPARE(gotCrossed, crossed);
    }

    void intersectingFramesLastFirst()
    {
        auto text = threeFrames(1);
        // The rectangle from x 100 to 450 touches all three frames. They come back from the last
        // to the first, so the topmost frame is met first.
        const std::vector<CFTTextBlock*> meeting = text->getIntersectBlocks(100, -10, 450, 10);
        QCOMPARE(meeting, (std::vector<CFTTextBlock*>{text->getBlockAtPos(2), text->getBlockAtPos(1),
                                                      text->getBlockAtPos(0)}));
        // From x 150 to 250 only frame 1 is touched, which leaves frames 2 and 0, again from the
        // top down.
        QCOMPARE(text->getNonIntersectBlocks(150, -10, 250, 10),
                 (std::vector<CFTTextBlock*>{text->getBlockAtPos(2), text->getBlockAtPos(0)}));
        // Asking changes no selection.
        QCOMPARE(text->getSelectedBlocks().size(), size_t(1));
    }

    void containerQueriesAndFlowJoining()
    {
        auto head = threeFrames(3);
        auto tail = linkedText({{600, 0}}, longText(1));
        CFTTextBlock* tailFrame = tail->getBlockAtPos(0);
        // Set before joining, because joining connects the container to another layout manager and
        // must not reset its inset.
        tailFrame->SetInsetOffset(3);
        const void* first = head->getBlockAtPos(0)->textBlock().getContainer();
        const void* last = head->getBlockAtPos(2)->textBlock().getContainer();
        QVERIFY(head->isTextBlockHavingTextContainerFirst(first));
        // Being first or last depends on the place in the flow, so the container of frame 2 is
        // last but not first, and null is neither.
        QVERIFY(!head->isTextBlockHavingTextContainerFirst(last));
        QVERIFY(head->isTextBlockHavingTextContainerLast(last));
        QVERIFY(!head->isTextBlockHavingTextContainerLast(nullptr));

        // The tail's frames join the head's flow after the head's frames, keeping their inset.
        tail->addToLayoutManager(head->sharedLayoutManager());
        QCOMPARE(tail->getLayoutManager(), head->getLayoutManager());
        QCOMPARE(head->getLayoutManager()->textContainers().size(), 4);
        QCOMPARE(head->getLayoutManager()->textContainers().last(),
                 static_cast<sw::TextContainer*>(tailFrame->textBlock().getContainer()));
        QCOMPARE(tailFrame->GetInsetOffset(), 3.0);
        // The tail's frame now continues the head's text where the head stops, which shows that it
        // is part of the same flow and not merely in the same list.
        QCOMPARE(tailFrame->textBlock().containerRange().location, head->containTextLength());

        // The container list kept at a delete comes back, and with it the flow.
        const QList<sw::TextRange> before = ranges(*head);
        // Keeps the list of containers as it is at this moment. It has to be called before any
        // container is taken out, or the list would already lack one.
        head->onDelete();
        QCOMPARE(head->savedContainers(), head->getLayoutManager()->textContainers());
        head->removeBlockFromLayoutManager(head->getBlockAtPos(1));
        QCOMPARE(head->getLayoutManager()->textContainers().size(), 3);
        // Puts the kept list back as a whole, so the middle container returns to its old place
        // between the others, and the equal ranges confirm it.
        head->replaceContainersSet(head->savedContainers());
        QCOMPARE(head->getLayoutManager()->textContainers().size(), 4);
        QCOMPARE(ranges(*head), before);
    }

    // A frame added to a text of a chain stands in the flow beside that text's
    // own frames, not at an end of the whole chain.
    void framesAddedInsideAChain_data()
    {
        QTest::addColumn<bool>("toHead"); // else to the tail
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("index"); // of the new frame's container in the flow
        // The head has container 0 and the tail container 1. A frame added behind the head's last
        // goes between them at 1 and moves the tail to 2; appending to the end of the flow would
        // give the wrong 2.
        QTest::newRow("after the head's last") << true << 0 << 1;
        QTest::newRow("before the head's first") << true << 1 << 0;
        QTest::newRow("after the tail's last") << false << 0 << 2;
        QTest::newRow("before the tail's first") << false << 1 << 1;
    }

    void framesAddedInsideAChain()
    {
        QFETCH(bool, toHead);
        QFETCH(int, mode);
        QFETCH(int, index);
        auto head = linkedText({{0, 0}}, longText(5));
        auto tail = linkedText({{400, 0}}, sw::AttributedString());
        // Joins the layouts first and links the texts afterwards, giving the state that
        // restoreLinks() leaves after reading a chain.
        tail->addToLayoutManager(head->sharedLayoutManager());
        head->setNextTextExt(tail.get());
        tail->setPrevTextExt(head.get());
        CFTTextExt& grown = toHead ? *head : *tail;
        CFTTextBlock* made = nullptr;
        QCOMPARE(grown.pushTextBlock(mode, 200, 0, 120, 40, &made), 0);
        const QList<sw::TextContainer*> flow = head->getLayoutManager()->textContainers();
        QCOMPARE(flow.size(), 3);
        // The index is looked up in the head's layout manager in each row, since both texts share
        // it even when the tail is the one that grows.
        QCOMPARE(flow.indexOf(static_cast<sw::TextContainer*>(made->textBlock().getContainer())), index);
        // The text runs through the head's frames, then the tail's.
        QList<sw::TextRange> laid = ranges(*head);
        // Puts the ranges of both texts in one list, so the border between head and tail is
        // checked like one between two frames.
        laid.append(ranges(*tail));
        for (int i = 1; i < laid.size(); ++i)
            QCOMPARE(laid[i].location, laid[i - 1].end());
    }

    // Which frames an operation reaches, with frames 0 and 2 selected and frame 1
    // current ("current") or no current frame: a "1" per frame that changed.
    void forwarding_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("changed");
        const QStringList selectedOnly{"fill colour", "filled",        "back colour",    "stroked",
                                       "line width",  "has shadow",    "default shadow", "shadow offset",
                                       "shadow blur", "shadow colour", "inset"};
        for (const QString& operation : selectedOnly)
            QTest::newRow(qPrintable(operation)) << operation << true << "101";
        // Outline colour and line style go to the current frame alone, even if it is not selected.
        // Only without a current frame do they fall back to the selected ones.
        QTest::newRow("stroke colour, current frame") << "stroke colour" << true << "010";
        QTest::newRow("stroke colour, no current frame") << "stroke colour" << false << "101";
        QTest::newRow("line style, current frame") << "line style" << true << "010";
        QTest::newRow("line style, no current frame") << "line style" << false << "101";
        // The colour of the text lives in the shared storage, so all three frames show it although
        // two are selected.
        QTest::newRow("text colour") << "text colour" << true << "111";
    }

    void forwarding()
    {
        QFETCH(QString, operation);
        QFETCH(bool, current);
        QFETCH(QString, changed);
        auto text = threeFrames(1);
        text->deselectAll();
        text->selectTextBlock(text->getBlockAtPos(0));
        text->selectTextBlock(text->getBlockAtPos(2));
        bool selected = false;
        actionType action = kActionBody;
        if (current) {
            // Makes frame 1 current without selecting it; the size checked below stays 2. This is
            // the state in which the two ways of choosing frames give different answers.
            text->PickTextBlock(260, 20);
        } else {
            // A shift-click that adds and then takes away frame 1 leaves no current frame.
            text->PickMe(260, 20, selected, 4, action, CFTTextExt::kShiftKey);
            text->PickMe(260, 20, selected, 4, action, CFTTextExt::kShiftKey);
            QCOMPARE(text->currentBlock(), nullptr);
        }
        QCOMPARE(text->getSelectedBlocks().size(), size_t(2));

        const CDDColor red(1, 0, 0, 1);
        // Maps the operation named in a row to the call on the text; the map of probes below does
        // the same for the check on one frame. A name missing from either gives an empty
        // std::function, and calling that throws, so the names have to agree.
        const QMap<QString, std::function<void()>> apply{
            {"fill colour", [&] { text->SetFillColor(&red); }},
            {"filled", [&] { text->SetFilled(true); }},
            {"back colour", [&] { text->SetHaveBackColor(true); }},
            {"stroked", [&] { text->SetStroked(true); }},
            {"line width", [&] { text->SetLineWidth(3); }},
            {"has shadow", [&] { text->SetHasShadow(true); }},
            {"default shadow", [&] { text->SetDefaultShadow(true); }},
            {"shadow offset", [&] { text->SetShadowOffset(3, 4); }},
            {"shadow blur", [&] { text->SetShadowBlurRadius(7); }},
            {"shadow colour", [&] { text->SetShadowColor(&red); }},
            {"inset", [&] { text->SetInsetOffset(5); }},
            {"stroke colour", [&] { text->SetStrokeColor(&red); }},
            {"line style", [&] { text->SetLineStyle(lineStyle(2)); }},
            {"text colour", [&] { text->SetTextColor(&red); }},
        };
        const auto isRed = [&](const CDDColor* c) { return c && c->toQColor() == red.toQColor(); };
        // A frame that was not reached must fail its probe. The values set, such as width 3, blur
        // 7 or inset 5, therefore have to differ from those of a fresh frame.
        const QMap<QString, std::function<bool(CFTTextBlock*)>> probe{
            {"fill colour", [&](CFTTextBlock* f) { return f->IsFilled() && isRed(f->GetFillColor()); }},
            {"filled", [](CFTTextBlock* f) { return f->IsFilled(); }},
            {"back colour", [](CFTTextBlock* f) { return f->GetHaveBackColor(); }},
            {"stroked", [](CFTTextBlock* f) { return f->IsStroked(); }},
            {"line width", [](CFTTextBlock* f) { return f->GetStrokeWidth() == 3.0f; }},
            {"has shadow", [](CFTTextBlock* f) { return f->HasShadow(); }},
            {"default shadow", [](CFTTextBlock* f) { return f->HasShadow(); }},
            {"shadow offset", [](CFTTextBlock* f) { return f->GetShadowOffsetX() == 3.0; }},
            {"shadow blur", [](CFTTextBlock* f) { return f->GetShadowBlurRadius() == 7.0; }},
            {"shadow colour", [&](CFTTextBlock* f) { return isRed(f->GetShadowColor()); }},
            {"inset", [](CFTTextBlock* f) { return f->GetInsetOffset() == 5.0; }},
            {"stroke colour", [&](CFTTextBlock* f) { return isRed(f->GetStrokeColor()); }},
            {"line style", [](CFTTextBlock* f) { return int(f->GetLineStyle()) == 2; }},
            {"text colour", [&](CFTTextBlock* f) { return isRed(f->GetTextColor()); }},
        };
        apply.value(operation)();
        // One digit per frame in order, so "101" reads as changed, unchanged, changed, and a
        // failure shows at once which frame was wrong.
        QString got;
        for (int i = 0; i < text->blockCount(); ++i)
            got += probe.value(operation)(text->getBlockAtPos(i)) ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(got, changed);
    }

    void gettersReadTheCurrentOrTheSelectedFrames()
    {
        auto text = threeFrames(1);
        CFTTextBlock* first = text->getBlockAtPos(0);
        CFTTextBlock* second = text->getBlockAtPos(1);
        const CDDColor red(1, 0, 0, 1), blue(0, 0, 1, 1);
        first->SetFillColor(&red);
        second->SetFillColor(&blue);
        // Makes the second frame current, and the colour getter follows it and not the first frame
        // in the list.
        text->PickTextBlock(260, 20);
        QCOMPARE(text->GetFillColor()->toQColor(), blue.toQColor());
        text->deselectBlock(second); // the first frame becomes current
        QCOMPARE(text->GetFillColor()->toQColor(), red.toQColor());

        // Shadow values: the one all selected frames share, else 0.
        text->selectAll();
        text->SetShadowOffset(2, 6);
        QCOMPARE(text->GetShadowOffsetX(), 2.0);
        // Now the x offsets are 2, 5 and 2 and no single value is shared, so 0 is answered. The y
        // offsets are still all 6, as each direction is judged for itself.
        second->SetShadowOffset(5, 6);
        QCOMPARE(text->GetShadowOffsetX(), 0.0);
        QCOMPARE(text->GetShadowOffsetY(), 6.0);
        // Having offsets is not the same as having a shadow. The flag is separate, and one
        // selected frame with it is enough for the text to report a shadow.
        QVERIFY(!text->HasShadow());
        second->SetHasShadow(true);
        QVERIFY(text->HasShadow() && text->IsShadowed());
        text->deselectAll();
        QVERIFY(!text->HasShadow());
        // With nothing selected the text answers what a plain component would, not the last value
        // of a frame.
        QCOMPARE(text->GetShadowOffsetX(), CFTComponent().GetShadowOffsetX());
    }

    // Operations on the shared text, with only the last frame selected: every
    // frame reads the change, whichever frame passed it on.
    void sharedTextOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("throughSelection"); // else through the first frame
        QTest::newRow("line spacing") << "line" << true;
        QTest::newRow("spacing before") << "before" << true;
        QTest::newRow("spacing after") << "after" << true;
        QTest::newRow("kerning") << "kern" << true;
        QTest::newRow("attributes") << "attributes" << false;
        QTest::newRow("font size") << "size" << false;
        QTest::newRow("font size change") << "size change" << false;
    }

    void sharedTextOperations()
    {
        QFETCH(QString, operation);
        QFETCH(bool, throughSelection);
        auto text = threeFrames(1);
        text->deselectAll();
        // Selecting only the last frame separates the two routes: it is neither the first frame
        // nor all of them, and still each frame must read the change.
        text->selectTextBlock(text->getBlockAtPos(2));
        sw::TextAttributes large;
        large.setFont(sw::Font(QStringLiteral("DejaVuSans"), 20));
        // Performs the operation named by the row. All are chosen so that value() gives 4
        // afterwards: spacings are set to 4, and fonts end at 20 points, set directly or as 10 +
        // 10.
        const auto apply = [&](CFTTextExt& t) {
            if (operation == QLatin1String("line"))
                t.SetSpacingLine(4);
            else if (operation == QLatin1String("before"))
                t.SetSpacingBeforeParagraph(4);
            else if (operation == QLatin1String("after"))
                t.SetSpacingAfterParagraph(4);
            else if (operation == QLatin1String("kern"))
                t.SetSpacingCharacter(4);
            else if (operation == QLatin1String("size"))
                t.SetFontSize(&sw::FontManager::sharedFontManager(), 20);
            else if (operation == QLatin1String("size change"))
                t.ChangeFontSize(&sw::FontManager::sharedFontManager(), 10);
            else
                t.SetFontAttr(&large);
        };
        // Reads the value that belongs to the operation. Font sizes are divided by 5, so 20 points
        // also give 4 and one expected number serves for all the rows. Without a font the answer
        // is 0, as for a text without frames.
        const auto value = [&](const CFTComponent& c) -> double {
            if (operation == QLatin1String("line"))
                return c.GetSpacingLine();
            if (operation == QLatin1String("before"))
                return c.GetSpacingBeforeParagraph();
            if (operation == QLatin1String("after"))
                return c.GetSpacingAfterParagraph();
            if (operation == QLatin1String("kern"))
                return c.GetSpacingCharacter();
            return c.GetFont(nullptr) ? c.GetFont(nullptr)->pointSize() / 5 : 0;
        };
        apply(*text);
        QCOMPARE(value(*text), 4.0);
        // Asks each frame separately, since the text's own getter might read only the frame that
        // passed the change on.
        for (int i = 0; i < text->blockCount(); ++i)
            QCOMPARE(value(*text->getBlockAtPos(i)), 4.0);
        QCOMPARE(value(CFTTextExt()), 0.0);

        // With no frame selected, what goes through the selection changes nothing.
        auto idle = threeFrames(1);
        idle->deselectAll();
        const double before = value(*idle);
        apply(*idle);
        // Spacings go through the selection and find nobody to carry them. Font calls go through
        // the first frame and change the text even with nothing selected.
        QCOMPARE(value(*idle), throughSelection ? before : 4.0);
    }

    void listTypeRoundTrip()
    {
        auto text = linkedText({{0, 0}, {200, 0}}, sw::AttributedString(QStringLiteral("a\nb\nc")));
        text->selectAll();
        const sw::TextStorage& shared = *text->GetTextBlock()->getContents();
        text->SetListType(listType(CCTextList::Numbered));
        QCOMPARE(int(text->GetListType()), int(CCTextList::Numbered));
        // The markers are real characters in the text, a tab, the number with its dot and another
        // tab before each item. Positions taken before the call no longer fit afterwards.
        QCOMPARE(shared.string(), QStringLiteral("\t1.\ta\n\t2.\tb\n\t3.\tc"));
        text->SetListType(listType(CCTextList::Bullet));
        QCOMPARE(int(text->GetListType()), int(CCTextList::Bullet));
        // Changing the kind has to take the old markers out before the new ones go in; a number
        // left over would show here as a 2. The two line ends show that no paragraph was added or
        // lost.
        QVERIFY(!shared.string().contains(QLatin1Char('2')));
        QCOMPARE(shared.string().count(QLatin1Char('\n')), 2);
        // Type 0 means no list, and removing it gives back the exact original string without stray
        // tabs.
        text->SetListType(listType(0));
        QCOMPARE(int(text->GetListType()), 0);
        QCOMPARE(shared.string(), QStringLiteral("a\nb\nc"));
    }

    // Lists live in the shared text: two selected frames change it as one engine
    // call does (a second call would append an item after a final line end).
    void listTypeReachesTheSharedTextOnce_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QList<int>>("types");
        QTest::newRow("numbered") << "a\nb\nc" << QList<int>{CCTextList::Numbered};
        QTest::newRow("numbered, final line end") << "a\nb\n" << QList<int>{CCTextList::Numbered};
        // The types are applied one after the other, so this row also covers the change of kind
        // with an empty paragraph in the middle and a line end at the close.
        QTest::newRow("numbered, then bullets") << "a\n\nb\n"
                                                << QList<int>{CCTextList::Numbered, CCTextList::Bullet};
        QTest::newRow("numbered, then none") << "a\nb\n" << QList<int>{CCTextList::Numbered, 0};
    }

    void listTypeReachesTheSharedTextOnce()
    {
        QFETCH(QString, content);
        QFETCH(QList<int>, types);
        auto text = linkedText({{0, 0}, {200, 0}}, sw::AttributedString(content));
        text->selectAll();
        // A frame on its own serves as the yardstick: its engine is called directly, once per
        // type, and the linked text with two selected frames must end up with the same string.
        CFTTextBlock alone(0, 0, 120, 40, nullptr, false);
        alone.textBlock().getContents()->setAttributedString(sw::AttributedString(content));
        for (int type : types) {
            text->SetListType(listType(type));
            alone.textBlock().SetListType(listType(type));
        }
        QCOMPARE(text->GetTextBlock()->getContents()->string(), alone.textBlock().getContents()->string());
        // Nothing selected, nothing changes.
        text->deselectAll();
        const QString before = text->GetTextBlock()->getContents()->string();
        text->SetListType(listType(CCTextList::Bullet));
        QCOMPARE(text->GetTextBlock()->getContents()->string(), before);
    }

    void drawingTheSelectedFramesOnly()
    {
        auto text = threeFrames();
        text->deselectAll();
        text->selectTextBlock(text->getBlockAtPos(0));
        text->selectTextBlock(text->getBlockAtPos(2));
        // Wide enough for the last frame, which ends at x = 520, and fully transparent, so that
        // any alpha found later was drawn.
        QImage image(540, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read, as an image should not
            // be examined while it is being painted on.
            QPainter painter(&image);
            CDDDrawer drawer(false, &painter);
            const componenttest::GroupView view{QRectF()};
            text->DrawSelected(&drawer, false, &view, false, false);
        }
        // Looks for a single drawn pixel in the 120 × 40 area of the frame that starts at the
        // given x, which tells whether the frame was drawn without depending on the shape of its
        // letters.
        const auto inked = [&](int left) {
            for (int y = 0; y < 40; ++y)
                for (int x = left; x < left + 120; ++x)
                    if (qAlpha(image.pixel(x, y)) > 0)
                        return true;
            return false;
        };
        QVERIFY(inked(0));
        QVERIFY(!inked(200));
        QVERIFY(inked(400));
    }

    void dataFieldsAndTheTextAsData()
    {
        auto text = threeFrames(1);
        auto other = threeFrames(1);
        sw::TextAttributes field;
        field.setIdentityValue(sw::AttributeName::TextTag, CCTextTagAttribute::textTagAttribute(7));
        sw::AttributedString content(QStringLiteral("Dear "));
        content.append(sw::AttributedString(QStringLiteral("NAME"), field));
        // An attributed string replaces the text together with its attributes, so the field's tag
        // arrives too; the comparison below covers both.
        text->SetObjectData(QVariant::fromValue(CDDString(content)));
        // Kept for the rest of the slot: setting new data changes the contents of this storage and
        // does not put another in its place.
        const sw::TextStorage* shared = text->GetTextBlock()->getContents();
        QCOMPARE(sw::AttributedString(*shared), content);

        text->selectAll();
        QCOMPARE(text->numberOfDataFields(), 1);
        QVERIFY(text->containDataFields());
        text->setHighlightedDataField(textTagAttribute(7));
        QCOMPARE(int(text->getHighlightedDataField()), 7);
        // Read from a second frame to show that the highlighted field reaches more than the first
        // one.
        QCOMPARE(int(text->getBlockAtPos(1)->getHighlightedDataField()), 7);

        CDDText* data = text->GetTextData();
        QVERIFY(data);
        QCOMPARE(sw::AttributedString(data->contents()), content);
        // The text can be compared with its data object or with its storage. The other text has
        // different words and must answer no to both.
        QVERIFY(text->isTextEqual(data));
        QVERIFY(!other->isTextEqual(data));
        QVERIFY(text->isTextEqual(shared));
        QVERIFY(!other->isTextEqual(shared));

        // Nothing selected: no fields are reported and nothing is the text's.
        text->deselectAll();
        QCOMPARE(text->numberOfDataFields(), 0);
        QVERIFY(!text->containDataFields());
        // The same storage was accepted a moment ago; without a selection the text no longer
        // claims it.
        QVERIFY(!text->isTextEqual(shared));

        // A plain string replaces the text; a value that is no text changes nothing.
        text->SetObjectData(QStringLiteral("plain"));
        QCOMPARE(shared->string(), QStringLiteral("plain"));
        // An invalid variant must not count as an empty string, or the words would be wiped out.
        text->SetObjectData(QVariant());
        QCOMPARE(shared->string(), QStringLiteral("plain"));
        // A text without frames has no contents to hand out, so the answer is null and callers
        // have to check for it.
        QCOMPARE(CFTTextExt().GetTextData(), nullptr);
    }
};

SW_TEST(TestLinkedText)
#include "tst_linkedtext.moc"
