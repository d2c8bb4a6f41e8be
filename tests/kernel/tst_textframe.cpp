// The plain text frame: picking, edge handles and their limits, fitting to the
// text by the alignment word, group scaling, copying and the archive, with a
// frame archived inside another ("Linked Text").
// Numbers in the archive do not follow the locale: SW_TEST_ALSO_UNDER_GERMAN_LOCALE.
#include "ComponentArchiving.h"
#include "TestSupport.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTDefComponentText.h"
#include "platform/text/TextAttributes.h"

#include <memory>
#include <numbers>
#include <vector>

using namespace sw::test;

namespace {

// A frame in the element's default look, with the given text.
std::unique_ptr<CFTAText> frame(double x, double y, double w, double h, const QString& text = {},
                                int alignment = kTextAlignLeft)
{
    // The style is local to this helper; the frame it returns lives longer than the style does.
    CFTDefComponentText style;
    style.Init();
    style.SetAlignment(textAlignment(alignment));
    auto made = std::make_unique<CFTAText>(x, y, w, h, &style);
    // Without text SetString is not called at all, so an empty frame starts without the pending
    // fit that a string change leaves behind.
    if (!text.isEmpty())
        made->SetString(CDDString(text));
    return made;
}

} // namespace

// Expected sizes are taken from the frame's own text object wherever they depend on the font, so
// the checks do not hang on the metrics of one machine.
class TestTextFrame : public QObject
{
    Q_OBJECT
private slots:
    void newFrame()
    {
        CFTDefComponentText style;
        style.Init();
        CFTAText text(20, 30, &style);
        // Without a given size the frame starts 3 wide and as high as its text needs at least.
        QCOMPARE(text.GetSizeX(), 3.0);
        QCOMPARE(text.GetSizeY(), text.GetText()->minSizeY());
        // Keeps the comparison above from passing with two zero heights.
        QVERIFY(text.GetSizeY() > 5);
        QCOMPARE(int(text.getType()), 4);
        QCOMPARE(text.getClassID(), 3);
    }

    void picking_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("action"); // -1: not picked
        QTest::newRow("empty: inside is the body") << "" << false << QPointF(150, 40) << 6;
        // The frame spans x = 10 to 210, so this point is exactly on its left border; the border
        // of an empty frame does not count as its body, whatever the tolerance.
        QTest::newRow("empty: on the border") << "" << false << QPointF(10, 40) << -1;
        QTest::newRow("empty: outside") << "" << false << QPointF(5, 40) << -1;
        QTest::newRow("text: on a glyph") << "MMMMMMMM" << false << QPointF(18, 16) << 6;
        // Inside the frame but off the letters, the pick still succeeds, only with action 3 in
        // place of 6. A fill turns the whole area into body, as the next row shows.
        QTest::newRow("text: beside the glyphs") << "MMMMMMMM" << false << QPointF(190, 50) << 3;
        QTest::newRow("text, filled: beside the glyphs") << "MMMMMMMM" << true << QPointF(190, 50) << 6;
    }
    void picking()
    {
        QFETCH(QString, text);
        QFETCH(bool, filled);
        QFETCH(QPointF, point);
        QFETCH(int, action);
        auto f = frame(10, 10, 200, 50, text);
        f->SetFilled(filled);
        bool selected = false;
        // PickMe replaces this starting value when it picks; after a miss the action is not looked
        // at.
        actionType got = kActionThroughSelection;
        CFTComponent* picked = f->PickMe(point.x(), point.y(), selected, 4.5, got, 0);
        QCOMPARE(picked != nullptr, action >= 0);
        if (action >= 0)
            QCOMPARE(int(got), action);
    }

    // A turned frame is picked in its own coordinates.
    void pickingTurned()
    {
        auto f = frame(0, 40, 100, 20);
        // Angles are in radians. The quarter turn about (50, 50) makes the frame cover x = 40 to
        // 60 and y = 0 to 100, so (50, 10) is now inside, while (10, 50), inside the unturned box,
        // is outside.
        f->SetAngle(std::numbers::pi / 2); // now upright about (50, 50)
        bool selected = false;
        actionType action = kActionThroughSelection;
        QVERIFY(f->PickMe(50, 10, selected, 4.5, action, 0));
        QVERIFY(!f->PickMe(10, 50, selected, 4.5, action, 0));
    }

    void handles_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("dot");
        QTest::newRow("left edge") << QPointF(12, 30) << 6;
        QTest::newRow("right edge") << QPointF(208, 30) << 14;
        // Dot 0 means no handle. The point is 2 units above the top and within 4.5 of the left
        // edge's line, so the tolerance works across the edge but does not lengthen it.
        QTest::newRow("left edge, above the frame") << QPointF(12, 8) << 0;
        // Only the left and right edges can be dragged, which is also why cursorRects() expects no
        // top and bottom rectangles.
        QTest::newRow("top middle: no handle") << QPointF(110, 10) << 0;
        QTest::newRow("inside") << QPointF(100, 30) << 0;
    }
    void handles()
    {
        QFETCH(QPointF, point);
        QFETCH(int, dot);
        auto f = frame(10, 10, 200, 50);
        QCOMPARE(f->PickMyDot(point.x(), point.y(), 4.5), dot);
    }

    void cursorRects()
    {
        auto f = frame(10, 10, 200, 50);
        SRect rects[8];
        QCOMPARE(f->getCursorRectsByType(kCursorLeftRight, rects, true, 3), 2);
        // The strip reaches 3 units to each side of the edge at x = 10, so it starts at 7 and is 6
        // wide; it runs the frame's full height. The right edge at 210 gives 207 in the same way.
        QCOMPARE(QRectF(rects[0].x, rects[0].y, rects[0].width, rects[0].height), QRectF(7, 10, 6, 50));
        QCOMPARE(QRectF(rects[1].x, rects[1].y, rects[1].width, rects[1].height), QRectF(207, 10, 6, 50));
        QCOMPARE(f->getCursorRectsByType(kCursorTopBottom, rects, true, 3), 0);
        QCOMPARE(f->getCursorRectsByType(kCursorLeftRight, rects, false, 3), 0);
    }

    // The right edge stops where the text ends; the mouse's overshoot has to be
    // undone before the edge follows again.
    void edgeDragStopsAtTheText()
    {
        auto f = frame(100, 10, 200, 30, QStringLiteral("Hello world"));
        f->ExpandByText();
        // The fit has settled the height; the width goes back to 200 so that the edge has room to
        // travel before it meets the text.
        f->SetSize(200, f->GetSizeY());
        const double content = f->GetText()->getContSizeX();
        int dot = 14;
        // Starting the operation on a dot marks the frame as sized by hand and begins a new count
        // of the mouse's travel.
        f->StartOperation(operMode(4), nullptr, 0, dot);
        QVERIFY(f->isDontAutoResize());
        // The mouse asks for 200 - 300 = -100, but the width stops at the content's width and the
        // left edge stays at 100.
        f->MoveDot(dot, -300, 0, nullptr);
        QCOMPARE(f->GetSizeX(), content);
        QCOMPARE(f->GetOriginX(), 100.0);
        // Travel adds up from the start of the drag, not from the edge's stopped place: -300 + 50
        // asks for a width of -50, which is still too narrow.
        f->MoveDot(dot, 50, 0, nullptr); // still behind the limit
        QCOMPARE(f->GetSizeX(), content);
        // -300 + 50 + 260 = 10, so the width is 200 + 10.
        f->MoveDot(dot, 260, 0, nullptr); // 10 past where the drag began
        QCOMPARE(f->GetSizeX(), 210.0);
        // The mouse went past the left edge, yet the drag keeps its handle and does not turn into
        // one of the opposite edge.
        QCOMPARE(dot, 14);

        // The left edge: its limit keeps the content's width to the right edge.
        int left = 6;
        // A new start drops the travel of the first drag. The right edge is now at 100 + 210 = 310
        // and has to stay there while the left one moves.
        f->StartOperation(operMode(4), nullptr, 0, left);
        f->MoveDot(left, 1000, 0, nullptr);
        QCOMPARE(f->GetOriginX() + f->GetSizeX(), 310.0);
        QCOMPARE(f->GetSizeX(), content);
    }

    // A turned frame's unmoved edge keeps its place on the page.
    void turnedEdgeDragKeepsTheOtherEdge()
    {
        auto f = frame(0, 40, 100, 20);
        f->SetAngle(std::numbers::pi / 2);
        int dot = 14;
        f->StartOperation(operMode(4), nullptr, 0, dot);
        // After a quarter turn the frame's own x axis points down the page, so a vertical move of
        // 30 changes the width, from 100 to 130.
        f->MoveDot(dot, 0, 30, nullptr); // the right edge is at the bottom on the page
        QCOMPARE(f->GetSizeX(), 130.0);
        // The origin belongs to the unturned box, so it has to shift for the other edge to stay
        // put. The turned frame now covers y = 0 to 130 and its centre is (50, 65), which puts the
        // origin at (-15, 55).
        QCOMPARE(f->GetOriginX() + f->GetSizeX() / 2, 50.0);
        QCOMPARE(f->GetOriginY() + f->GetSizeY() / 2, 65.0); // the top edge stayed at y = 0
    }

    void fitByAlignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("keptX"); // 0 left edge, 0.5 centre, 1 right edge
        QTest::addColumn<double>("keptY");
        QTest::newRow("left, top") << 0 << 0.0 << 0.0;
        QTest::newRow("centre") << 1 << 0.5 << 0.0;
        QTest::newRow("right") << 2 << 1.0 << 0.0;
        QTest::newRow("justified: like left") << 4 << 0.0 << 0.0;
        // The alignment word joins a horizontal value (0, 1, 2 or 4) with a vertical one: 0x10
        // keeps the middle and 0x20 the bottom, and without either the top stays.
        QTest::newRow("right, middle") << (2 | 0x10) << 1.0 << 0.5;
        QTest::newRow("centre, bottom") << (1 | 0x20) << 0.5 << 1.0;
    }
    void fitByAlignment()
    {
        QFETCH(int, alignment);
        QFETCH(double, keptX);
        QFETCH(double, keptY);
        auto f = frame(100, 100, 10, 10, {}, alignment);
        f->SetString(CDDString(QStringLiteral("Some words\nand a line")));
        CDDText* text = f->GetText();
        // Measured before the fit, so that the frame is compared with what the text needed and not
        // with the result of the fit itself.
        const double w = text->getContSizeX(), h = text->getContSizeY();
        f->ExpandByText();
        QCOMPARE(f->GetSizeX(), w);
        QCOMPARE(f->GetSizeY(), h);
        // The kept point is at the same fraction of the old width, 10, and of the new one. With
        // right alignment the edge stays at 110, so x becomes 110 - w; centred it is 105 - w / 2.
        // The next line does the same for y.
        QCOMPARE(f->GetOriginX() + keptX * w, 100 + keptX * 10);
        QCOMPARE(f->GetOriginY() + keptY * h, 100 + keptY * 10);
    }

    // A frame sized by hand keeps a width its text does not need; a text that
    // needs more widens it and ends the hand sizing.
    void handSizedFrame()
    {
        auto f = frame(0, 0, 300, 20, QStringLiteral("Hi"));
        // No MoveDot is needed: starting the operation is enough to mark the frame as sized by
        // hand, and ending it leaves the mark in place.
        f->StartOperation(operMode(4), nullptr, 0, 14);
        f->EndOperation(operMode(4));
        f->ExpandByText();
        QCOMPARE(f->GetSizeX(), 300.0);
        QVERIFY(f->isDontAutoResize());
        // Sixty wide letters need more than 300, which the check on the new width confirms. The
        // mark is then cleared, so the frame is sized by its text again.
        f->SetString(CDDString(QString(60, u'W')));
        f->ExpandByText();
        QCOMPARE(f->GetSizeX(), f->GetText()->getContSizeX());
        QVERIFY(f->GetSizeX() > 300);
        QVERIFY(!f->isDontAutoResize());
    }

    void hugeContentKeepsTheWidth()
    {
        auto f = frame(0, 0, 50, 20);
        // Width and height are judged separately: a width this large is refused and the old 50
        // stays, while the height of 30 is taken.
        f->ExpandBySize(1000000, 30);
        QCOMPARE(f->GetSizeX(), 50.0);
        QCOMPARE(f->GetSizeY(), 30.0);
    }

    // The pending fit of a string change is done by the next drawing.
    void fitWaitsForTheDraw()
    {
        auto f = frame(0, 0, 10, 10);
        f->SetString(CDDString(QStringLiteral("Wider than ten")));
        QCOMPARE(f->GetSizeX(), 10.0);
        // A copy, so that the pointer passed to SetFontAttr does not point into the frame's own
        // attributes. The look is unchanged, yet setting it still carries out the fit.
        const sw::TextAttributes look = *f->GetFontAttr(nullptr);
        f->SetFontAttr(&look); // a style change fits at once
        QCOMPARE(f->GetSizeX(), f->GetText()->getContSizeX());
    }

    void groupScaling_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("x");
        // The position scales but the size does not. With factor 2 the left edge goes from 10 to
        // 20; centred, 25 goes to 50 and less half the width gives 35; on the right, 40 goes to 80
        // and less 30 gives 50.
        QTest::newRow("left: the left edge scales") << 0 << 20.0;
        QTest::newRow("centre: the centre scales") << 1 << 35.0;
        QTest::newRow("right: the right edge scales") << 2 << 50.0;
        // Unlike the fit to the text, scaling does not treat 2 | 0x10 as right aligned: the left
        // edge scales and x is 20.
        QTest::newRow("right with a vertical anchor: like left") << (2 | 0x10) << 20.0;
    }
    void groupScaling()
    {
        QFETCH(int, alignment);
        QFETCH(double, x);
        auto f = frame(10, 20, 30, 40, {}, alignment);
        // The factors are 2 across and 3 down, measured from (0, 0); the top goes from 20 to 60 in
        // every row.
        f->updateCoordWithKoeff(2, 3, 0, 0);
        QCOMPARE(f->GetNSBoundRect(), QRectF(x, 60, 30, 40));
    }

    void representation_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper case") << 0x10 << true << "HELLO THERE";
        // Only the first letter of the whole text changes, not that of each word.
        QTest::newRow("capitalised: first letter") << 1 << true << "Hello there";
        // With apply false the type is kept for later reading, but the characters stay as they
        // are.
        QTest::newRow("stored only") << 0x10 << false << "hello there";
    }
    void representation()
    {
        QFETCH(int, type);
        QFETCH(bool, apply);
        QFETCH(QString, expected);
        auto f = frame(0, 0, 10, 10, QStringLiteral("hello there"));
        f->setRepresentationType(objectRepType(type), apply);
        QCOMPARE(f->GetString().string(), expected);
        QCOMPARE(int(f->representationType()), type);
    }

    void copy()
    {
        auto source = frame(0, 0, 40, 20, QStringLiteral("x"), kTextAlignRight);
        const CDDColor red(1, 0, 0, 1), blue(0, 0, 1, 1);
        source->SetFillColor(&red);
        source->SetTextColor(&blue);
        // Marks the source as sized by hand, so that the copy of this mark can be checked too.
        source->StartOperation(operMode(1), nullptr, 0, 0);
        // The target differs from the source in place, size and alignment, so values left uncopied
        // would show.
        auto target = frame(5, 5, 10, 10);
        target->Copy(source.get());
        QVERIFY(target->GetHaveBackColor() && target->isDontAutoResize());
        QCOMPARE(int(target->GetAlignment()), int(kTextAlignRight));
        QCOMPARE(*target->GetFillColor(), red);
        QCOMPARE(*target->GetTextColor(), blue);
        QVERIFY(target->GetString().isEmpty()); // the text itself is not copied
        QCOMPARE(target->GetNSBoundRect(), QRectF(0, 0, 40, 20));
    }

    void archive()
    {
        auto f = frame(12, 34, 56, 20, QStringLiteral("Archived"), 2 | 0x10);
        const CDDColor yellow(1, 1, 0, 1);
        f->SetFillColor(&yellow);
        f->StartOperation(operMode(6), nullptr, 0, 0);
        const QVariantMap keys = written(*f);
        // QVERIFY2 prints the key, so a failure names the entry that is missing.
        for (const char* key : {"Text Storage 2", "Fill Background", "Background Color", "Text Color",
                                "Horizontal Alignment", "Dont AutoResize"})
            QVERIFY2(keys.contains(key), key);
        // 2 | 0x10 is 18; the combined word is stored as one decimal number.
        QCOMPARE(keys.value("Horizontal Alignment").toString(), QStringLiteral("18"));
        QVERIFY(!keys.contains("Linked Text"));
        OwnedList list;
        CFTComponent* read = CFTComponent::SerializeFromArchive(reading(keys), &list.items, nullptr);
        auto* back = dynamic_cast<CFTAText*>(read);
        // Also catches a failed read, since the cast of a null pointer is null.
        QVERIFY(back);
        QCOMPARE(back->GetString().string(), QStringLiteral("Archived"));
        QVERIFY(back->GetHaveBackColor() && back->isDontAutoResize());
        QCOMPARE(*back->GetFillColor(), yellow);
        QCOMPARE(int(back->GetAlignment()), 2 | 0x10);
        QCOMPARE(back->GetOriginX(), 12.0);
    }

    // Older documents: class id 5 is a text frame read without the template.
    void legacyTitledText()
    {
        auto f = frame(0, 0, 10, 10, QStringLiteral("Old"));
        QVariantMap keys = written(*f);
        // Only the class entry is replaced; the other entries remain those of a plain text frame.
        keys.insert("Class ID", "Titled Text");
        CFTDefComponentText style;
        style.Init();
        // The template is right aligned and the archived frame left aligned, so a result of 0
        // shows that the template had no say.
        style.SetAlignment(kTextAlignRight);
        OwnedList list;
        CFTComponent* read = CFTComponent::SerializeFromArchive(reading(keys), &list.items, &style);
        QVERIFY(read && read->getClassID() == ComponentClass::kText);
        QCOMPARE(int(read->GetAlignment()), 0); // the archived word, not the template's
    }

    void linkedText_data()
    {
        QTest::addColumn<QString>("nestedClass");
        QTest::addColumn<bool>("withList");
        QTest::addColumn<int>("count");
        // The linked frame is read while its holder is still being read and enters the list ahead
        // of it: two items, with the holder last.
        QTest::newRow("a text frame: read first") << "Text" << true << 2;
        QTest::newRow("a circle text is a text frame") << "Circle Text" << true << 2;
        QTest::newRow("a panel: nothing") << "Address Panel" << true << 1;
        QTest::newRow("unknown class: nothing") << "Teapot" << true << 1;
        // The list is not handed over in this row, so it stays empty and the count is 0.
        QTest::newRow("no list: not read") << "Text" << false << 0;
    }
    void linkedText()
    {
        QFETCH(QString, nestedClass);
        QFETCH(bool, withList);
        QFETCH(int, count);
        auto nested = frame(1, 2, 30, 20, QStringLiteral("Linked"));
        QVariantMap nestedKeys = written(*nested);
        // Done on the written map, so one plain frame can stand for each class named in the rows.
        nestedKeys.insert("Class ID", nestedClass);
        auto holder = frame(50, 60, 30, 20, QStringLiteral("Holder"));
        QVariantMap keys = written(*holder);
        keys.insert("Linked Text", nestedKeys);
        // The warning is expected for this one row and has to be announced before reading. The
        // unknown nested class does not stop the holder from being read.
        if (nestedClass == "Teapot")
            QTest::ignoreMessage(QtWarningMsg, "Unknown nClassID (=0)");
        OwnedList list;
        if (withList) {
            QVERIFY(CFTComponent::SerializeFromArchive(reading(keys), &list.items, nullptr));
        } else {
            // No list takes the object in here, so the slot has to hold and free it.
            std::unique_ptr<CFTComponent> alone(
                CFTComponent::SerializeFromArchive(reading(keys), nullptr, nullptr));
            QVERIFY(alone);
        }
        QCOMPARE(int(list.items.size()), count);
        // The casts to a text frame are valid only in the rows with two items, where both are text
        // frames.
        if (count == 2) {
            QCOMPARE(static_cast<CFTAText*>(list.items[0])->GetString().string(), QStringLiteral("Linked"));
            QCOMPARE(static_cast<CFTAText*>(list.items[1])->GetString().string(), QStringLiteral("Holder"));
        }
    }
};

SW_TEST(TestTextFrame)
#include "tst_textframe.moc"
