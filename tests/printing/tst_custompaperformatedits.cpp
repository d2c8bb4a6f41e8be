// The custom paper-format editor's changes without its widgets: drops centred
// on the point, the edge-aware move, the quarter turn, the size pop-up and
// typed sizes, the OK rule and ids kept apart from every other format.
#include "PaperFormatTesting.h"
#include "TestSupport.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "printing/CustomPaperFormatEdits.h"

#include <cmath>

namespace {

using Edits = CustomPaperFormatEdits;

// US Letter with one 100 x 40 label at (x, y).
CCDPaperFormat letterWithLabel(float x, float y)
{
    // The move tests rely on these sizes: on 612 x 792 points, a 100 x 40 label touches the right
    // edge at x = 512 and the bottom edge at y = 752.
    CCDPaperFormat format;
    format.setId("Sheet");
    format.setPaperSize(1);
    CCDLabelFormat label;
    label.setLabelType(4);
    label.setX(x);
    label.setY(y);
    label.setWidth(100);
    label.setHeight(40);
    format.addLabel(label);
    return format;
}

// The index must name an existing label, because the pointer is used without a check.
QRectF frame(const CCDPaperFormat& format, int index)
{
    const CCDLabelFormat* label = format.labelAtIndex(index);
    return {label->x(), label->y(), label->width(), label->height()};
}

} // namespace

class TestCustomPaperFormatEdits : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. The shared lists are global,
    // so ids added by one test would otherwise change the numbers the next one expects.
    void init()
    {
        CCDPaperFormats::resetShared();
        CCDPaperFormats::sharedCustomFormats().clear();
    }

    void newFormatsCountUp()
    {
        QStringList ids;
        for (int i = 0; i < 3; ++i) {
            auto format = Edits::newFormat();
            QCOMPARE(format->manufacturer(), QStringLiteral("Custom"));
            QCOMPARE(format->paperSize(), 1);
            QCOMPARE(format->labelCount(), 0);
            QVERIFY(!format->directToDisc());
            ids.append(format->idString());
            // Adding the format to the shared list is what makes its id count as taken, so the
            // next round gets a number. The first id has no number and the second one gets 1.
            CCDPaperFormats::sharedCustomFormats().push_back(format);
        }
        QCOMPARE(ids, QStringList({"Custom Paper", "Custom Paper 1", "Custom Paper 2"}));
    }

    void duplicateOfABuiltInFormat()
    {
        const auto builtIn = CCDPaperFormats::getShared().paperFormatAtIndex(0);
        QVERIFY(builtIn && builtIn->labelCount() > 0);
        // Kept aside to check at the end that renaming the copy's manufacturer leaves the built-in
        // format alone.
        const QString manufacturer = builtIn->manufacturer();
        auto copy = Edits::duplicate(*builtIn);
        QCOMPARE(copy->manufacturer(), QStringLiteral("Custom"));
        QCOMPARE(copy->idString(), builtIn->idString() + " copy");
        QCOMPARE(copy->labelCount(), builtIn->labelCount());
        QCOMPARE(frame(*copy, 0),
                 QRectF(builtIn->labelAtIndex(0)->x(), builtIn->labelAtIndex(0)->y(),
                        builtIn->labelAtIndex(0)->width(), builtIn->labelAtIndex(0)->height()));
        QCOMPARE(builtIn->manufacturer(), manufacturer);

        // With the first copy listed, its id is taken, so a second duplicate has to add a number
        // after "copy".
        CCDPaperFormats::sharedCustomFormats().push_back(copy);
        QCOMPARE(Edits::duplicate(*builtIn)->idString(), builtIn->idString() + " copy 1");
    }

    void unifyId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("unique");
        QTest::newRow("free") << "Party Sheet"
                              << "Party Sheet";
        QTest::newRow("another user format") << "Mine"
                                             << "Mine 1";
        // The format is in the shared list under this very id, so the search must skip the format
        // itself or it would be renamed to "Own 1".
        QTest::newRow("the format itself only") << "Own"
                                                << "Own";
        QTest::newRow("plain US paper") << "US Plain"
                                        << "US Plain 1";
        QTest::newRow("plain A4 paper") << "A4 Plain"
                                        << "A4 Plain 1";
        QTest::newRow("the catalogue entry") << "All Paper or CD Tray Formats..."
                                             << "All Paper or CD Tray Formats... 1";
    }
    void unifyId()
    {
        QFETCH(QString, id);
        QFETCH(QString, unique);
        CCDPaperFormats::sharedCustomFormats().push_back(papertest::customFormat("Mine"));
        auto own = papertest::customFormat("Own");
        CCDPaperFormats::sharedCustomFormats().push_back(own);
        // The list holds the same object, so the new id appears there too. This puts the format in
        // conflict only with others: "Mine" meets the first entry and becomes "Mine 1", while
        // "Own" stays.
        own->setId(id);
        Edits::unifyId(*own);
        QCOMPARE(own->idString(), unique);
    }

    void builtInIdsAreTaken()
    {
        const QString taken = CCDPaperFormats::getShared().paperFormatAtIndex(0)->idString();
        CCDPaperFormat format;
        format.setId(taken);
        Edits::unifyId(format);
        // Checks the prefix and the space only, so the test holds whichever number is free among
        // the built-in ids.
        QVERIFY(format.idString().startsWith(taken + " "));
    }

    void dropCentresTheLabelOnThePoint()
    {
        // US Letter is 792 points high, so a drop at view y 392 from the bottom lies at 792 - 392
        // = 400 from the top, where label coordinates start. The existing label has index 0, so
        // the new one must return 1.
        CCDPaperFormat format = letterWithLabel(0, 0);
        const auto disc = CCDDesignElementFormat::designElementFormat(3, QString());
        QVERIFY(disc);
        // The point is in view coordinates, y from the paper's bottom.
        QCOMPARE(Edits::addLabelFromDrop(format, 3, QString(), QPointF(300, 392)), 1);
        const CCDLabelFormat* label = format.labelAtIndex(1);
        QCOMPARE(label->labelType(), 3);
        QVERIFY(qAbs(label->x() + label->width() / 2 - 300) < 1e-3);
        QVERIFY(qAbs(label->y() + label->height() / 2 - 400) < 1e-3);

        // An element that cannot be found gives -1 and adds nothing, so the count stays at 2.
        QCOMPARE(Edits::addLabelFromDrop(format, 36, "no such element", QPointF(10, 10)), -1);
        QCOMPARE(format.labelCount(), 2);
    }

    // The rows state one rule: a move that carries the label over an edge is taken whole, but once
    // it is past that edge only moves back towards the paper count. From x = 0, a step of -10
    // gives -10, the next -10 is refused, and +3 gives -7.
    void move_data()
    {
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QList<QPointF>>("moves");
        QTest::addColumn<QPointF>("end");
        QTest::newRow("inside") << QPointF(50, 50) << QList<QPointF>{{10, -5}} << QPointF(60, 45);
        QTest::newRow("past the left edge, then only back")
            << QPointF(0, 50) << QList<QPointF>{{-10, 0}, {-10, 0}, {3, 0}} << QPointF(-7, 50);
        QTest::newRow("past the top edge, then only back")
            << QPointF(50, 0) << QList<QPointF>{{0, -4}, {0, -1}, {0, 1}} << QPointF(50, -3);
        // The label's right side starts at 610 of 612. The first +5 takes it to 615, the second is
        // refused, and -1 leaves x at 514.
        QTest::newRow("past the right edge")
            << QPointF(510, 0) << QList<QPointF>{{5, 0}, {5, 0}, {-1, 0}} << QPointF(514, 0);
        // The lower side goes from 790 to 800, past 792, so the further +1 is refused.
        QTest::newRow("past the bottom edge")
            << QPointF(0, 750) << QList<QPointF>{{0, 10}, {0, 1}} << QPointF(0, 760);
        // The label is already past the left edge, so x refuses -2, while y still takes its +2. A
        // refusal on one axis must not block the other.
        QTest::newRow("axes apart") << QPointF(-1, 50) << QList<QPointF>{{-2, 2}} << QPointF(-1, 52);
    }
    void move()
    {
        QFETCH(QPointF, start);
        QFETCH(QList<QPointF>, moves);
        QFETCH(QPointF, end);
        CCDPaperFormat format = letterWithLabel(float(start.x()), float(start.y()));
        // The moves run one after another on the same format, since whether a step is taken
        // depends on where the last one left the label.
        for (const QPointF& delta : moves)
            Edits::moveLabel(format, 0, delta.x(), delta.y());
        QCOMPARE(frame(format, 0).topLeft(), end);
    }

    void editsWithoutALabelDoNothing()
    {
        CCDPaperFormat format = letterWithLabel(10, 10);
        // These are the indexes on either side of 0, the only valid one. Each edit must leave the
        // label as it was, and the typed position must also report that it was not taken.
        for (int index : {-1, 1}) {
            Edits::moveLabel(format, index, 5, 5);
            Edits::rotateLabel(format, index);
            Edits::removeLabel(format, index);
            QVERIFY(!Edits::setTypedLabelPosition(format, index, QPointF(1, 1)));
        }
        QCOMPARE(format.labelCount(), 1);
        QCOMPARE(frame(format, 0), QRectF(10, 10, 100, 40));
    }

    void rotateTurnsAboutTheCentre()
    {
        CCDPaperFormat format = letterWithLabel(10, 10);
        Edits::rotateLabel(format, 0);
        // The centre is (10 + 50, 10 + 20) = (60, 30). With the sides swapped to 40 x 100, the
        // corner is (60 - 20, 30 - 50) = (40, -20). The turn does not pull the label back onto the
        // paper.
        QCOMPARE(frame(format, 0), QRectF(40, -20, 40, 100));
        Edits::removeLabel(format, 0);
        QCOMPARE(format.labelCount(), 0);
    }

    void paperSizeTag_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("tag");
        for (int kind : {0, 1, 2, 3, 4, 6, 7, 8, 9})
            QTest::addRow("kind %d", kind) << kind << kind;
        // Kind 5 shares the pop-up entry of kind 1; the other kinds listed here are their own
        // tags.
        QTest::newRow("second letter kind") << 5 << 1;
    }
    void paperSizeTag()
    {
        QFETCH(int, kind);
        QFETCH(int, tag);
        CCDPaperFormat format;
        format.setPaperSize(kind);
        QCOMPARE(Edits::paperSizeTag(format), tag);
        // The tag must be one the pop-up offers, or there would be no entry to select for the
        // format.
        QVERIFY(Edits::paperSizeTags().contains(tag));
    }

    void choosingCustomKeepsTheSize_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QSizeF>("custom");
        // The sizes are in points, 72 to the inch: 8.26 x 11.68 inches for A4 and 8.5 x 11 for US
        // Letter.
        QTest::newRow("from A4") << 3 << QSizeF(594.72, 840.96);
        QTest::newRow("new format (US Letter)") << 1 << QSizeF(612, 792);
    }
    void choosingCustomKeepsTheSize()
    {
        QFETCH(int, before);
        QFETCH(QSizeF, custom);
        CCDPaperFormat format;
        // The order matters: choosing 0 takes over the size of the paper chosen just before it, so
        // the first call sets what the custom size must equal.
        Edits::choosePaperSize(format, before);
        Edits::choosePaperSize(format, 0);
        QCOMPARE(format.paperSize(), 0);
        QVERIFY(qAbs(format.customPaperSize().width() - custom.width()) < 1e-3);
        QVERIFY(qAbs(format.customPaperSize().height() - custom.height()) < 1e-3);
    }

    void typedPaperSize_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("taken");
        QTest::newRow("ordinary") << QSizeF(300, 400) << true;
        // The upper limit of 14400 is itself accepted; half a point more is not. Both sides must
        // also be above zero.
        QTest::newRow("largest") << QSizeF(14400, 14400) << true;
        QTest::newRow("too large") << QSizeF(14400.5, 100) << false;
        QTest::newRow("zero") << QSizeF(100, 0) << false;
        QTest::newRow("negative") << QSizeF(-5, 100) << false;
        // NaN compares false with everything, so a test that only rejects values outside the range
        // would let it through.
        QTest::newRow("not a number") << QSizeF(qQNaN(), 100) << false;
        QTest::newRow("infinite") << QSizeF(100, qInf()) << false;
    }
    void typedPaperSize()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, taken);
        CCDPaperFormat format;
        format.setPaperSize(3);
        QCOMPARE(Edits::setTypedPaperSize(format, size), taken);
        // A size that is taken switches the format to kind 0, custom. A refused one must leave the
        // A4 kind set above.
        QCOMPARE(format.paperSize(), taken ? 0 : 3);
        if (taken)
            QCOMPARE(format.customPaperSize(), size);
    }

    void typedLabelPosition_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<bool>("taken");
        QTest::newRow("inside") << QPointF(20, 30) << true;
        // Unlike a drag, a typed position may put the label fully off the paper; only far-off and
        // non-finite values are refused.
        QTest::newRow("off the paper") << QPointF(-20, 900) << true;
        QTest::newRow("far off") << QPointF(20000, 0) << false;
        QTest::newRow("not a number") << QPointF(0, qQNaN()) << false;
        QTest::newRow("infinite") << QPointF(-qInf(), 0) << false;
    }
    void typedLabelPosition()
    {
        QFETCH(QPointF, position);
        QFETCH(bool, taken);
        CCDPaperFormat format = letterWithLabel(10, 10);
        QCOMPARE(Edits::setTypedLabelPosition(format, 0, position), taken);
        // A refusal keeps both coordinates, even when just one of the typed values was bad.
        QCOMPARE(frame(format, 0).topLeft(), taken ? position : QPointF(10, 10));
    }

    void canAccept_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("label");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("id and label") << "Sheet" << true << true;
        QTest::newRow("no id") << "" << true << false;
        QTest::newRow("no label") << "Sheet" << false << false;
    }
    void canAccept()
    {
        QFETCH(QString, id);
        QFETCH(bool, label);
        QFETCH(bool, accepted);
        CCDPaperFormat format = letterWithLabel(0, 0);
        format.setId(id);
        // The helper's format starts with a label, so the row without one has to take it off. A
        // format needs both an id and a label to be accepted.
        if (!label)
            format.removeLabelAtIndex(0);
        QCOMPARE(Edits::canAccept(format), accepted);
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a .cpp file.
SW_TEST(TestCustomPaperFormatEdits)
#include "tst_custompaperformatedits.moc"
