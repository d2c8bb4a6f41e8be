// The linked text and its frames: where new frames go, the text running through
// the frames in order (also after a frame is removed and restored), the
// selection, picking and link handles, operations on the shared text applied
// once, the archive with chains re-linked after reading, and copying out frames.
#include "ComponentArchiving.h"
#include "TestSupport.h"
#include "TextKitTesting.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/PropertyList.h"
#include "platform/text/AttributeName.h"
#include "platform/text/TextStorage.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextExtContainer.h"
#include "text/CCTextList.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include <QStringList>

#include <memory>
#include <vector>

using namespace sw::test;

namespace {

const QString kWords = QStringLiteral("Linked frames carry one text from the first box into the next ");

sw::AttributedString longText(int repeats = 30)
{
    sw::TextAttributes look;
    look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 10));
    return sw::AttributedString(kWords.repeated(repeats), look);
}

// A text of frames 120 × 40 at the given origins, holding text.
std::unique_ptr<CFTTextExt> linkedText(const std::vector<QPointF>& origins, const sw::AttributedString& text)
{
    auto made = std::make_unique<CFTTextExt>();
    made->InitWithOneTextBlockHavingOrigin(
        {.x = origins[0].x(), .y = origins[0].y(), .width = 120, .height = 40});
    for (size_t i = 1; i < origins.size(); ++i)
        made->pushTextBlock(CFTTextExt::kAfterLast, origins[i].x(), origins[i].y(), 120, 40);
    made->GetTextBlock()->getContents()->setAttributedString(text);
    return made;
}

std::unique_ptr<CFTTextExt> threeFrames(int repeats = 30)
{
    return linkedText({{0, 0}, {200, 0}, {400, 0}}, longText(repeats));
}

QList<sw::TextRange> ranges(const CFTTextExt& text)
{
    QList<sw::TextRange> result;
    for (int i = 0; i < text.blockCount(); ++i)
        result.append(text.getBlockAtPos(i)->textBlock().containerRange());
    return result;
}

CFTTextExt* readText(const QVariantMap& dictionary, OwnedList& owned)
{
    CFTComponent* made = CFTComponent::SerializeFromArchive(reading(dictionary), &owned.items, nullptr);
    return dynamic_cast<CFTTextExt*>(made);
}

} // namespace

class TestLinkedText : public QObject
{
    Q_OBJECT
private slots:
    void kinds()
    {
        CFTTextExt text;
        text.InitWithOneTextBlock();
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
        if (result < 0) {
            QCOMPARE(text.blockCount(), 1);
            QCOMPARE(text.getSelectedBlocks(), std::vector<CFTTextBlock*>{first});
            return;
        }
        QCOMPARE(text.blockCount(), 2);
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
        QCOMPARE(laid[1].location, laid[0].end());
        QCOMPARE(laid[2].location, laid[1].end());
        const int length = text->GetTextBlock()->getContents()->length();
        QVERIFY(laid[2].end() < length);
        QCOMPARE(text->containTextLength(), laid[2].end());
        // The overflow handle only on the flow's last frame.
        QCOMPARE(text->getBlockAtPos(0)->outgoingLinkKind(false), 0);
        QCOMPARE(text->getBlockAtPos(1)->outgoingLinkKind(false), 0);
        QCOMPARE(text->getBlockAtPos(2)->outgoingLinkKind(false), 1);
        QCOMPARE(text->getBlockAtPos(2)->outgoingLinkKind(true), 2);

        auto fits = threeFrames(1);
        QCOMPARE(fits->getBlockAtPos(2)->outgoingLinkKind(false), 0);
    }

    void removingAndRestoringTheMiddleFrame()
    {
        auto text = threeFrames();
        const QList<sw::TextRange> before = ranges(*text);
        CFTTextBlock* middle = text->getBlockAtPos(1);
        text->selectAll();
        QVERIFY(text->removeBlock(middle));
        QCOMPARE(text->blockCount(), 2);
        QVERIFY(!text->isSelected(middle));
        QCOMPARE(text->currentBlock(), text->getBlockAtPos(0));
        // The text runs on from the first frame into the last.
        QCOMPARE(text->getBlockAtPos(1)->textBlock().containerRange().location, before[0].end());
        QVERIFY(!text->removeBlock(middle));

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
        QCOMPARE(text->removeBlockWithMode(CFTTextExt::kBeforeFirst), 0);
        QCOMPARE(text->getSelectedBlocks(), (std::vector<CFTTextBlock*>{second, third}));
        QVERIFY(!text->isSelected(first));
    }

    void undoRecordsRecreateFrames()
    {
        auto text = threeFrames();
        CFTTextBlock* last = text->getBlockAtPos(2);
        const QPointF origin(last->GetOriginX(), last->GetOriginY());
        QCOMPARE(text->removeBlockWithMode(CFTTextExt::kAfterLast), 0);
        QCOMPARE(text->pushTextBlockWithUndo(CFTTextExt::kAfterLast), 0);
        QCOMPARE(text->blockCount(), 3);
        QCOMPARE(QPointF(text->getBlockAtPos(2)->GetOriginX(), text->getBlockAtPos(2)->GetOriginY()), origin);
        QCOMPARE(text->getLayoutManager()->textContainers().size(), 3);
    }

    // What the editing view asks when it snaps and wraps: the frames left as
    // targets, and whether a container asking for outlines is this text's.
    void deselectedFramesAndOwnContainers()
    {
        auto text = threeFrames();
        auto other = threeFrames();
        text->deselectAll();
        text->selectTextBlock(text->getBlockAtPos(1));
        QCOMPARE(text->getDeselectedBlocks(),
                 (std::vector<CFTTextBlock*>{text->getBlockAtPos(0), text->getBlockAtPos(2)}));

        const void* middle = text->getBlockAtPos(1)->textBlock().getContainer();
        QVERIFY(text->hasTextContainer(middle));
        QVERIFY(!other->hasTextContainer(middle));
        QVERIFY(!text->hasTextContainer(nullptr));
        CFTTextBlock* last = text->getBlockAtPos(2);
        QCOMPARE(text->removeBlockFromLayoutManager(last), 0);
        QVERIFY(!text->hasTextContainer(last->textBlock().getContainer()));
    }

    void refusalsWithoutFramesOrRecords()
    {
        CFTTextExt empty;
        QCOMPARE(empty.removeBlockWithMode(0), -1);
        QCOMPARE(empty.removeBlockWithMode(1), -1);
        QCOMPARE(empty.pushTextBlockWithUndo(0), -1);
        QCOMPARE(empty.removeBlockFromLayoutManager(nullptr), -1);
        QCOMPARE(empty.GetAngle(), 0.0);
        QVERIFY(!empty.IsHyphenation());
        QCOMPARE(empty.GetTextBlock(), nullptr);

        auto text = threeFrames();
        QCOMPARE(text->pushTextBlockWithUndo(0), -1);
        QCOMPARE(text->blockCount(), 3);
    }

    void framePicking_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("hit");
        // The frame is (10, 20, 100 × 60).
        QTest::newRow("inside") << QPointF(50, 50) << true;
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
        QTest::newRow("incoming at 3.3") << QPointF(13.3, 30) << 29;
        QTest::newRow("incoming at 3.4 is no link") << QPointF(13.4, 30) << 0;
        QTest::newRow("outgoing") << QPointF(130, 70) << 31;
        QTest::newRow("outgoing below the limit") << QPointF(130, 73.3) << 31;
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
        CFTTextBlock* lower = text->getBlockAtPos(0);
        CFTTextBlock* upper = text->getBlockAtPos(1);
        bool selected = false;
        actionType action = kActionBody;

        text->deselectAll();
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
        QVERIFY(text->isIntersectRect(150, -10, 250, 10));
        QCOMPARE(text->getSelectedBlocks(), std::vector<CFTTextBlock*>{text->getBlockAtPos(1)});
        QVERIFY(!text->isIntersectRect(1000, 1000, 1100, 1100));
        QVERIFY(text->getSelectedBlocks().empty());
    }

    void deleteListsSelectedFramesOnly()
    {
        auto text = threeFrames(1);
        text->selectAll();
        QVERIFY(text->deleteSubComponents().empty());
        text->deselectBlock(text->getBlockAtPos(0));
        QCOMPARE(text->deleteSubComponents().size(), size_t(2));
    }

    void cursorRectsStayInTheCallersArray()
    {
        CFTTextExt text;
        text.InitWithOneTextBlock();
        for (int i = 0; i < 40; ++i)
            text.pushTextBlock(CFTTextExt::kAfterLast);
        text.selectAll();
        SRect rects[CFTTextExt::kMaxCursorRects + 1];
        rects[CFTTextExt::kMaxCursorRects] = SRect{-7, -7, -7, -7};
        const int count = text.getCursorRectsByType(kCursorLeftRight, rects, true, 3);
        QVERIFY(count > 0);
        QVERIFY(count < CFTTextExt::kMaxCursorRects);
        QCOMPARE(rects[CFTTextExt::kMaxCursorRects].x, -7.0);
    }

    void sharedTextChangesOnce()
    {
        auto text = threeFrames(2);
        text->selectAll();
        QVERIFY(!text->IsHyphenation());
        text->SetHyphenation(true);
        QVERIFY(text->IsHyphenation());
        text->SetHyphenation(true);
        QVERIFY(!text->IsHyphenation());

        const sw::TextStorage& shared = *text->GetTextBlock()->getContents();
        text->underline();
        QCOMPARE(shared.attributesAt(0).number(sw::AttributeName::Underline), 1.0);
        text->underline();
        QCOMPARE(shared.attributesAt(0).number(sw::AttributeName::Underline), 0.0);

        text->raiseBaseline();
        QCOMPARE(float(shared.attributesAt(0).number(sw::AttributeName::BaselineOffset)), 0.1f);
        text->lowerBaseline();
        text->lowerBaseline();
        QCOMPARE(float(shared.attributesAt(0).number(sw::AttributeName::BaselineOffset)), -0.1f);
    }

    void frameScaling_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("x");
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
        frame.updateCoordWithKoeff(2, 3, 0, 0);
        QCOMPARE(frame.GetOriginX(), x);
        QCOMPARE(frame.GetOriginY(), 90.0);
        QCOMPARE(frame.GetSizeX(), 100.0);
    }

    void archiveRoundTrip()
    {
        auto text = threeFrames();
        CFTTextBlock* second = text->getBlockAtPos(1);
        CDDColor blue(0, 0, 1, 1);
        second->SetFillColor(&blue);
        second->SetInsetOffset(4);
        second->setHorizontalAlignment(2);
        text->SetFormatString(QStringLiteral("%1\t%2"));
        text->SetDelimeterString(QStringLiteral(";"));
        const sw::AttributedString shared = *text->GetTextBlock()->getAttributedString();

        const QVariantMap written = sw::test::written(*text);
        QCOMPARE(written.value(QString::fromLatin1(ArchiveKey::Blocks)).toList().size(), 3);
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
        QCOMPARE(read->getLayoutManager()->textContainers().size(), 3);
        // A text made after reading never takes an id read.
        CFTTextExt later;
        QVERIFY(later.textExtID() > read->textExtID());
    }

    void fieldsAndListsThroughTheXmlPropertyList()
    {
        auto text = threeFrames(1);
        sw::TextStorage& shared = *text->GetTextBlock()->getContents();
        sw::TextAttributes look = shared.attributesAt(0);
        sw::AttributedString content(QStringLiteral("Dear "), look);
        // Two fields of one tag side by side stay two fields.
        for (int i = 0; i < 2; ++i) {
            sw::TextAttributes field = look;
            field.setIdentityValue(sw::AttributeName::TextTag, CCTextTagAttribute::textTagAttribute(7));
            field.setForegroundColor(Qt::red);
            content.append(sw::AttributedString(QStringLiteral("NAME"), field));
        }
        content.append(sw::AttributedString(QStringLiteral("\nfirst\nsecond"), look));
        shared.setAttributedString(content);
        text->getBlockAtPos(0)->textBlock().SetListType(listType(CCTextList::Numbered));
        text->getBlockAtPos(2)->SetInsetOffset(6);
        CDDColor green(0, 1, 0, 1);
        text->getBlockAtPos(2)->SetFillColor(&green);
        const sw::AttributedString before = *text->GetTextBlock()->getAttributedString();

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
        QCOMPARE(read->GetTextBlock()->numberOfDataFields(), 1);
        // The items' markers share one list.
        QList<std::shared_ptr<CCTextList>> lists;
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
        auto head = linkedText({{0, 0}, {200, 0}}, longText());
        auto tail = std::make_unique<CFTTextExt>();
        tail->InitWithOneTextBlockHavingOrigin({.x = 400, .y = 0, .width = 120, .height = 40});
        head->setNextTextExt(tail.get());
        tail->setPrevTextExt(head.get());
        const QVariantMap headWritten = written(*head);
        const QVariantMap tailWritten = written(*tail);
        QVERIFY(headWritten.contains(QString::fromLatin1(ArchiveKey::TextStorage2)));
        QVERIFY(!tailWritten.contains(QString::fromLatin1(ArchiveKey::TextStorage2)));
        QCOMPARE(headWritten.value(QString::fromLatin1(ArchiveKey::NextExtendedTextID)).toInt(),
                 tail->textExtID());
        QCOMPARE(tailWritten.value(QString::fromLatin1(ArchiveKey::PreviousExtendedTextID)).toInt(),
                 head->textExtID());

        OwnedList owned;
        CFTTextExt* readHead = readText(headWritten, owned);
        CFTTextExt* readTail = readText(tailWritten, owned);
        CFTTextExt::restoreLinks(owned.items);
        QCOMPARE(readHead->getNextTextExt(), readTail);
        QCOMPARE(readTail->getPrevTextExt(), readHead);
        QCOMPARE(readTail->getLayoutManager(), readHead->getLayoutManager());
        const int headEnd = readHead->containTextLength();
        QVERIFY(headEnd > 0);
        const sw::TextRange continuation = readTail->getBlockAtPos(0)->textBlock().containerRange();
        QCOMPARE(continuation.location, headEnd);
        QVERIFY(!continuation.isEmpty());
        // Written again, the chain keeps its text at the head only.
        QVERIFY(!written(*readTail).contains(QString::fromLatin1(ArchiveKey::TextStorage2)));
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
        QVariantMap wa = written(*a), wb = written(*b);
        const QString prev = QString::fromLatin1(ArchiveKey::PreviousExtendedTextID);
        const QString next = QString::fromLatin1(ArchiveKey::NextExtendedTextID);
        const QString id = QString::fromLatin1(ArchiveKey::ExtendedTextID);
        wa[next] = b->textExtID();
        wb[prev] = a->textExtID();
        if (fault != QLatin1String("tail text"))
            wb.remove(QString::fromLatin1(ArchiveKey::TextStorage2));
        if (fault == QLatin1String("unknown"))
            wa[next] = b->textExtID() + 1000;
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
        if (fault == QLatin1String("cycle")) {
            // One link may stand; the flow never runs round.
            QVERIFY(!(ra->getNextTextExt() == rb && rb->getNextTextExt() == ra));
            return;
        }
        QCOMPARE(ra->getNextTextExt(), nullptr);
        QCOMPARE(rb->getPrevTextExt(), nullptr);
        QVERIFY(ra->getLayoutManager() != rb->getLayoutManager());
    }

    void copyingOutSelectedFrames()
    {
        auto text = threeFrames();
        const QList<sw::TextRange> laid = ranges(*text);
        const sw::AttributedString shared = *text->GetTextBlock()->getAttributedString();
        text->deselectAll();
        text->selectTextBlock(text->getBlockAtPos(0));
        text->selectTextBlock(text->getBlockAtPos(2));
        std::vector<CDDArchive> archives;
        QVERIFY(text->SerializeSelectedSubcomponents(archives));
        QCOMPARE(archives.size(), size_t(2));
        const int frames[] = {0, 2};
        for (int i = 0; i < 2; ++i) {
            OwnedList owned;
            CFTTextExt* copy = readText(archives[size_t(i)].Dettach(), owned);
            QVERIFY(copy);
            QCOMPARE(copy->blockCount(), 1);
            QCOMPARE(copy->GetTextBlock()->getContents()->string(),
                     shared.string().mid(laid[frames[i]].location, laid[frames[i]].length));
            QCOMPARE(copy->getBlockAtPos(0)->GetOriginX(), text->getBlockAtPos(frames[i])->GetOriginX());
        }

        text->selectAll();
        archives.clear();
        QVERIFY(text->SerializeSelectedSubcomponents(archives));
        QCOMPARE(archives.size(), size_t(1));
    }
};

SW_TEST(TestLinkedText)
#include "tst_linkedtext.moc"
