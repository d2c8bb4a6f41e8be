// The disc design element: fold-line segments and snapping edges, the card's
// own outlines, rescaling guards and the archive of one element.
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "ComponentTesting.h"
#include "TestSupport.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDWrappingPath.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/components/CFTCounterField.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTLayoutGuideline.h"

#include <QPainterPath>

#include <cmath>
#include <memory>

// The data tables carry _foldLine inside a QVariant, through addColumn and QFETCH, so Qt's
// meta-type system must know the type. The macro specialises a Qt template and has to stand
// outside any namespace, hence its place above the anonymous one.
Q_DECLARE_METATYPE(_foldLine)

namespace {

using Segments = QList<QList<double>>;

// Rounds to two decimals so that the tables can hold short literals: 100 minus half of 28.3465 is
// 85.8268 and becomes 85.83. The lists are then compared exactly, in the order the element gives
// its segments.
Segments segments(const CFTCDDocument& element)
{
    Segments list;
    for (const _foldLineCoordinates& s : element.GetFoldLinesCoordinates())
        list << QList<double>{std::round(s.x1 * 100) / 100, std::round(s.y1 * 100) / 100,
                              std::round(s.x2 * 100) / 100, std::round(s.y2 * 100) / 100};
    return list;
}

// The archive's constructor flag decides the direction: true writes, false reads. One non-const
// Serialize serves both, which is why writing from a const element needs the cast.
QVariantMap written(const CFTCDDocument& element)
{
    CDDArchive archive(true);
    const_cast<CFTCDDocument&>(element).Serialize(archive);
    return archive.Dettach();
}

// Reads over the element as it stands, not over a fresh one, so the caller decides which old
// values the reading has to replace. The result is Serialize's own, false when the reading is
// refused.
bool readInto(CFTCDDocument& element, const QVariantMap& dictionary)
{
    CDDArchive archive(false);
    archive.Attach(dictionary);
    return element.Serialize(archive);
}

// A component that notes its id when drawn.
template <typename Base> class Logged : public Base
{
public:
    // The arguments are taken by value and passed on, so a nullptr keeps its own type and still
    // converts to the pointer parameter of Base's constructor.
    template <typename... Args>
    Logged(QList<int>* log, int id, Args... args) : Base(args...), log(log), id(id)
    {
    }
    // Replaces the drawing of Base altogether: nothing is painted, and the log lists the ids in
    // the order of the calls. The list belongs to the test and has to outlive the component.
    void Draw(CDDDrawer*, bool, const CFTComponentsInterface*, bool, bool) override { *log << id; }
    QList<int>* log;
    int id;
};

} // namespace

class TestDiscDesignElement : public QObject
{
    Q_OBJECT
private slots:
    // How the rows use the four numbers of a fold line: the second is the direction, 1 for
    // vertical and 0 or 2 for horizontal. A third of 1 makes the first a fraction of the size, 0
    // makes it millimetres. For millimetres the last is -1 for a band in the middle, -2 for both
    // ends, or a positive distance from the far edge.
    void foldSegments_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<_foldLine>("line");
        QTest::addColumn<QList<double>>("indents"); // LI, LHI, RI, RHI, SH, SL
        QTest::addColumn<Segments>("expected");
        const QList<double> none{0, 0, 0, 0, 0, 0};
        QTest::newRow("fraction, horizontal")
            << QSizeF(200, 100) << _foldLine{0.5, 2, 1, 0} << none << Segments{{0, 50, 200, 50}};
        QTest::newRow("fraction, vertical")
            << QSizeF(200, 100) << _foldLine{0.25, 1, 1, 0} << none << Segments{{50, 0, 50, 100}};
        // 10 mm are 28.35 units, so the two lines lie 14.17 to either side of the middle at 100.
        QTest::newRow("centred vertical band of 10 mm")
            << QSizeF(200, 100) << _foldLine{10, 1, 0, -1} << none
            << Segments{{85.83, 0, 85.83, 100}, {114.17, 0, 114.17, 100}};
        // The height is exactly 10 mm, so the upper line of the band falls on y = 0 and is
        // dropped, as in the last row; the lower one, on the far edge at 28.35, stays.
        QTest::newRow("centred band as high as the element: only the lower one")
            << QSizeF(200, 10 * CFTCDDocument::k) << _foldLine{10, 0, 0, -1} << none
            << Segments{{0, 28.35, 200, 28.35}};
        // The height indents shorten each line around the middle of the height. On the left 60 of
        // 100 leaves (100 - 60) / 2 = 20 to 80; on the right the skew height of 40 leaves 30 to
        // 70.
        QTest::newRow("both ends, vertical, left tab")
            << QSizeF(200, 100) << _foldLine{10, 1, 0, -2} << QList<double>{20, 60, 0, 0, 40, 0}
            << Segments{{28.35, 20, 28.35, 80}, {171.65, 30, 171.65, 70}};
        // The lines start at the skew length of 5 and end at 35, which is 5 + 30 with the right
        // indent.
        QTest::newRow("both ends, horizontal, right tab")
            << QSizeF(200, 100) << _foldLine{10, 0, 0, -2} << QList<double>{0, 0, 30, 50, 0, 5}
            << Segments{{5, 28.35, 35, 28.35}, {5, 71.65, 35, 71.65}};
        // The lines lie 10 mm and 5 mm from the far edge: 100 - 28.35 = 71.65 and 100 - 14.17 =
        // 85.83.
        QTest::newRow("distance, horizontal: from the lower edge")
            << QSizeF(200, 100) << _foldLine{5, 0, 0, 10} << none
            << Segments{{0, 71.65, 200, 71.65}, {0, 85.83, 200, 85.83}};
        QTest::newRow("distance, vertical: from the right edge, full height")
            << QSizeF(200, 100) << _foldLine{5, 1, 0, 10} << none
            << Segments{{171.65, 0, 171.65, 100}, {185.83, 0, 185.83, 100}};
        // Same line as in the row before, but a right height indent of 60 cuts both segments to 20
        // to 80, centred on the height.
        QTest::newRow("distance, vertical: over the right tab")
            << QSizeF(200, 100) << _foldLine{5, 1, 0, 10} << QList<double>{0, 0, 30, 60, 0, 0}
            << Segments{{171.65, 20, 171.65, 80}, {185.83, 20, 185.83, 80}};
        QTest::newRow("starting at the origin: dropped")
            << QSizeF(200, 100) << _foldLine{0, 1, 1, 0} << none << Segments{};
    }
    // The segments depend on the size and the indents as well as on the line itself, so both are
    // in place before SetFoldLines. The format is edited as a copy and takes effect through
    // setFormat.
    void foldSegments()
    {
        QFETCH(QSizeF, size);
        QFETCH(_foldLine, line);
        QFETCH(QList<double>, indents);
        QFETCH(Segments, expected);
        CFTCDDocument element;
        element.setSize(size.width(), size.height());
        CFTCDDocument::Format edited = element.format();
        edited.leftIndent = indents[0];
        edited.leftHeightIndent = indents[1];
        edited.rightIndent = indents[2];
        edited.rightHeightIndent = indents[3];
        edited.skewHeight = indents[4];
        edited.skewLength = indents[5];
        element.setFormat(edited);
        element.SetFoldLines({line});
        QCOMPARE(segments(element), expected);
    }

    // The element's own edges come first in the array, then the fold positions. A vertical fold
    // adds to x alone and a horizontal one to y alone: the 10 mm band gives 100 - 14.17 and 100 +
    // 14.17 in x, the half-height fold gives 50 in y. The method returns how many values it wrote.
    void snapsToEdgesAndFoldLines()
    {
        CFTCDDocument element;
        element.setSize(200, 100);
        element.SetFoldLines({{10, 1, 0, -1}, {0.5, 2, 1, 0}});
        float xs[8] = {}, ys[8] = {};
        QCOMPARE(element.getXSnapArrayTo(xs), 4);
        QCOMPARE(QList<float>(xs, xs + 4), QList<float>({0, 200, float(100 - 5 * CFTCDDocument::k),
                                                         float(100 + 5 * CFTCDDocument::k)}));
        QCOMPARE(element.getYSnapArrayTo(ys), 3);
        QCOMPARE(QList<float>(ys, ys + 3), QList<float>({0, 100, 50}));
        QCOMPARE(element.getXSnapArrayFrom(xs), 0);
        QCOMPARE(element.getMaxSnapXTo(), 200.0f);
        QCOMPARE(element.getMaxSnapYFrom(), 100.0f);
        QCOMPARE(element.getMinSnapXTo(), 0.0f);
    }

    // Forty centred bands offer 80 positions besides the two edges, more than the array may take.
    // The extra slot holds -7 as a marker: a write past kMaxSnapValues would change it, so both
    // the returned count and the memory behind the last value are checked.
    void snapArraysKeepTheirBound()
    {
        CFTCDDocument element;
        element.setSize(200, 100);
        element.SetFoldLines(std::vector<_foldLine>(40, {10, 1, 0, -1}));
        float values[CFTCDDocument::kMaxSnapValues + 1] = {};
        values[CFTCDDocument::kMaxSnapValues] = -7;
        QCOMPARE(element.getXSnapArrayTo(values), CFTCDDocument::kMaxSnapValues);
        QCOMPARE(values[CFTCDDocument::kMaxSnapValues], -7.0f);
    }

    // The catalogue's outline has its step where the element's fold lies.
    void foldLiesOnTheStepOfTheCatalogueOutline()
    {
        auto format = CCDDesignElementFormat::designElementFormat(34, QString());
        QVERIFY(format);
        QCOMPARE(format->getID(), QStringLiteral("RuzidFullShort"));
        CFTCDDocument element;
        element.setSize(format->getWidth(), format->getHeight());
        CFTCDDocument::Format edited = element.format();
        edited.leftIndent = format->getLeftIndent();
        edited.leftHeightIndent = format->getLeftHeightIndent();
        edited.skewHeight = format->getSkewHeight();
        edited.skewLength = format->getSkewLength();
        element.setFormat(edited);
        element.SetFoldLines(format->getFoldLines());
        const QRectF rect(0, 0, format->getWidth(), format->getHeight());
        const QPainterPath outline =
            CCDDesignElementFormat::designSurfacePathForRect(rect, format.get(), nullptr, 1.0, 0);
        // Collects the x of the outline's vertical edges that lie inside the card. Two
        // neighbouring points with nearly the same x form such an edge, and the margin of 0.5 on
        // both sides leaves out the left and right borders, which would otherwise count as steps.
        QVector<double> stepXs;
        for (const QPolygonF& polygon : outline.toSubpathPolygons())
            for (qsizetype i = 0; i + 1 < polygon.size(); ++i)
                if (std::abs(polygon[i].x() - polygon[i + 1].x()) < 0.01 && polygon[i].x() > 0.5 &&
                    polygon[i].x() < rect.width() - 0.5)
                    stepXs << polygon[i].x();
        // Without this check an outline with no inner edge would show up only as a failed match,
        // and the message below would call first() on an empty vector.
        QVERIFY(!stepXs.isEmpty());
        bool onStep = false;
        // Only vertical folds can match, hence the test for equal x. One fold on one step is
        // enough, since a card may have other folds that lie elsewhere.
        for (const _foldLineCoordinates& s : element.GetFoldLinesCoordinates())
            for (double x : stepXs)
                onStep = onStep || (s.x1 == s.x2 && std::abs(s.x1 - x) < 0.01);
        QVERIFY2(onStep, qPrintable(QStringLiteral("steps at %1").arg(stepXs.first())));
    }

    // A re-format and its undo: the element's geometry taken before gives back
    // exactly what it wrote, whatever format came between.
    void geometryGivesTheElementBack_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("disc label, then a folded card") << 3 << 34;
        QTest::newRow("folded card, then a disc label") << 34 << 3;
        QTest::newRow("folded card, then another") << 34 << 10;
    }

    // Compares the whole written dictionary rather than chosen fields, so a value that Geometry
    // fails to carry shows up as long as Serialize writes it. The fold segments are compared
    // separately, because they are worked out from the lines and the size.
    void geometryGivesTheElementBack()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        auto before = CCDDesignElementFormat::designElementFormat(first, QString());
        auto between = CCDDesignElementFormat::designElementFormat(second, QString());
        QVERIFY(before && between);
        CFTCDDocument element;
        element.setGeometry(CFTCDDocument::Geometry::ofFormat(*before, QStringLiteral("Paper A")));
        const QVariantMap original = written(element);
        const Segments folds = segments(element);
        // Taken by value before the second format goes in, so it still holds the first format's
        // numbers when it is set again.
        const CFTCDDocument::Geometry taken = element.geometry();
        element.setGeometry(CFTCDDocument::Geometry::ofFormat(*between, QString()));
        // Makes sure that the second format really changed the element; otherwise the comparison
        // after the undo would pass without proving anything.
        QVERIFY(written(element) != original);
        QCOMPARE(element.format().paperFormatName.string(), QStringLiteral(""));
        element.setGeometry(taken);
        QCOMPARE(written(element), original);
        QCOMPARE(segments(element), folds);
    }

    void outlines_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("modes");
        QTest::newRow("wrap off: none") << false << 5 << QRectF(0, 0, 118, 118) << 0 << QList<int>{};
        QTest::newRow("mode 3: the hole alone") << true << 3 << QRectF(0, 0, 118, 118) << 1 << QList<int>{4};
        // The rectangle reaches past the 118 by 118 card on all sides. Of the wrap types found, 4
        // is the hole, as the mode 3 row shows, while 0 and 1 come from edges.
        QTest::newRow("mode 5: edges meeting the rectangle and the hole")
            << true << 5 << QRectF(-10, -10, 200, 200) << 3 << QList<int>{0, 1, 4};
        // A small rectangle near the middle meets no edge, yet the hole is still returned: it does
        // not depend on the rectangle here.
        QTest::newRow("mode 5: a rectangle away from the edges")
            << true << 5 << QRectF(50, 50, 2, 2) << 1 << QList<int>{4};
    }
    void outlines()
    {
        QFETCH(bool, wrap);
        QFETCH(int, mode);
        QFETCH(QRectF, rect);
        QFETCH(int, count);
        QFETCH(QList<int>, modes);
        CFTCDDocument element;
        element.wrap = wrap;
        CFTCDDocument::Format edited = element.format();
        edited.outerDiameter = 110; // the card's corners lie beyond the disc
        element.setFormat(edited);
        const auto paths = element.GetPathsForTextWrap(nullptr, rect, true, textWrap(mode));
        QCOMPARE(int(paths.size()), count);
        QList<int> found;
        for (const CDDWrappingPath* path : paths)
            found << path->getWrapType();
        // Sorted because the test fixes which outlines are returned, not their order; the expected
        // lists are written in ascending order.
        std::sort(found.begin(), found.end());
        QCOMPARE(found, modes);
    }

    // For these two types the hole's size comes from the type and not from the format. The
    // expected diameters are 62.8 * 72 / 25.4 and 50.1 * 72 / 25.4.
    void lightScribeHoles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("diameter");
        QTest::newRow("title label") << 24 << 178.01574803149606;
        QTest::newRow("content label") << 23 << 142.0157480314961;
    }
    void lightScribeHoles()
    {
        QFETCH(int, type);
        QFETCH(double, diameter);
        CFTCDDocument element;
        element.setDocumentType(documentType(type));
        CFTCDDocument::Format edited = element.format();
        // Neither 0 nor 33 is an expected diameter, so a hole taken from the format by mistake
        // would fail. With smallDiameter set, the 0 would even give no outline at all.
        edited.innerDiameterSmall = 0;
        edited.innerDiameterLarge = 33;
        element.setFormat(edited);
        element.smallDiameter = true;
        // The hole is returned even with kWrapNone and an empty rectangle. Its centre at (59, 59)
        // is the middle of the default card of 118 by 118.
        const auto paths = element.GetPathsForTextWrap(nullptr, QRectF(), true, kWrapNone);
        QCOMPARE(paths.size(), size_t(1));
        const QRectF hole = paths.front()->getPath().boundingRect();
        QCOMPARE(hole.width(), diameter);
        QCOMPARE(hole.center(), QPointF(59, 59));
    }

    // Both inner diameters are cleared so that the result does not hang on smallDiameter. The
    // outer diameter is cleared too, since the rectangle covers the whole card and edge outlines
    // could otherwise fill the list.
    void holeOfDiameterZeroGivesNoOutline()
    {
        CFTCDDocument element;
        CFTCDDocument::Format edited = element.format();
        edited.innerDiameterSmall = edited.innerDiameterLarge = 0;
        edited.outerDiameter = 0;
        element.setFormat(edited);
        QVERIFY(!element.HasInnerHole());
        QVERIFY(element.GetPathsForTextWrap(nullptr, QRectF(0, 0, 118, 118), true, kWrapAny).empty());
    }

    // The valid row scales by 200 / 100 = 2 and 100 / 50 = 2, which doubles origin and size. In
    // the others a zero, negative, infinite or NaN size must leave the component alone, as one bad
    // factor would spoil its coordinates for good. NaN needs its own row because each ordered
    // comparison with it is false, so a plain check for <= 0 lets it through.
    void rescaleGuardsItsSizes_data()
    {
        QTest::addColumn<QSizeF>("current");
        QTest::addColumn<QSizeF>("next");
        QTest::addColumn<QRectF>("expected");
        const QRectF unchanged(10, 10, 20, 20);
        QTest::newRow("double") << QSizeF(100, 50) << QSizeF(200, 100) << QRectF(20, 20, 40, 40);
        QTest::newRow("new width 0") << QSizeF(100, 50) << QSizeF(0, 100) << unchanged;
        QTest::newRow("new height negative") << QSizeF(100, 50) << QSizeF(100, -1) << unchanged;
        QTest::newRow("new width infinite") << QSizeF(100, 50) << QSizeF(qInf(), 100) << unchanged;
        QTest::newRow("current height 0") << QSizeF(100, 0) << QSizeF(100, 50) << unchanged;
        QTest::newRow("current width NaN") << QSizeF(qQNaN(), 50) << QSizeF(100, 50) << unchanged;
    }
    void rescaleGuardsItsSizes()
    {
        QFETCH(QSizeF, current);
        QFETCH(QSizeF, next);
        QFETCH(QRectF, expected);
        CFTCDDocument element;
        element.setSize(current.width(), current.height());
        auto* box = new CFTFilledBasicShape(10, 10, 20, 20, nullptr);
        element.AddObject(box, 0, false);
        element.updateComponentsToNewDocSize(next.width(), next.height());
        QCOMPARE(box->GetNSBoundRect(), expected);
    }

    // Nearly every value differs from the default and from its neighbours, so a key that is
    // missing or swapped with another shows in the comparison. A new archived field belongs here
    // with such a value.
    void fullElementReadsBackEqual()
    {
        CFTCDDocument element;
        element.setDocumentType(documentType(5));
        element.setSize(331.5, 240.25);
        element.smallDiameter = false;
        CFTCDDocument::Format edited = element.format();
        edited.units = 1;
        edited.paperFormatName = QStringLiteral("A4 Plain");
        edited.formatID = QStringLiteral("TrayInsert");
        edited.formatDescription = QStringLiteral("Tray card");
        edited.cornerRadius = 4;
        edited.innerDiameterSmall = 12;
        edited.innerDiameterLarge = 30;
        // Zero is a valid diameter and has to come back as 0. Only negative ones fall back to the
        // default, as minimalElementReadsTheDefaults shows.
        edited.outerDiameter = 0;
        edited.rightIndent = 3;
        edited.rightHeightIndent = 120;
        edited.skewHeight = 7;
        edited.skewLength = 2;
        element.setFormat(edited);
        element.innerMargin = 1;
        element.outerMargin = 2;
        element.wrap = false;
        element.SetFoldLines({{6.5, 1, 0, -2}, {0.5, 0, 1, 0}});
        CDDColor red(1, 0, 0, 1);
        element.getDefaultBox()->SetFillColor(&red);
        auto* front = new CFTFilledBasicShape(10, 20, 30, 40, nullptr);
        front->SetFillColor(&red);
        element.AddObject(front, 0, false);
        element.AddObject(new CFTFilledBasicShape(1, 2, 3, 4, nullptr), 0, true);
        element.AddLayoutGuideline(new CFTLayoutGuideline(kGuidelineVertical, 100), 0);
        auto* locked = new CFTLayoutGuideline(kGuidelineHorizontal, 50);
        locked->Lock();
        element.AddLayoutGuideline(locked, 0);

        const QVariantMap dictionary = written(element);
        // Checks the stored form as well as the round trip, since a change made to both writing
        // and reading would pass the latter: numbers are text with three decimals, flags are YES,
        // and the vertical guideline type is 0.
        const QVariantList lines = dictionary.value("Front Side").toMap().value("Layout Guidelines").toList();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].toMap().value("Origin"), QVariant(QStringLiteral("100.000")));
        QCOMPARE(lines[1].toMap().value("Locked"), QVariant(QStringLiteral("YES")));
        QCOMPARE(lines[0].toMap().value("Layout Guideline Type"), QVariant(QStringLiteral("0")));
        QCOMPARE(dictionary.value("Card Width"), QVariant(QStringLiteral("331.500")));

        CFTCDDocument back;
        QVERIFY(readInto(back, dictionary));
        QCOMPARE(int(back.getDocumentType()), 5);
        QCOMPARE(back.getWidth(), 331.5);
        QCOMPARE(back.getHeight(), 240.25);
        QCOMPARE(back.format().units, 1);
        QCOMPARE(back.smallDiameter, false);
        QCOMPARE(back.format().paperFormatName, element.format().paperFormatName);
        QCOMPARE(back.format().formatID, element.format().formatID);
        QCOMPARE(back.format().formatDescription, element.format().formatDescription);
        QCOMPARE(QList<double>({back.format().cornerRadius, back.format().innerDiameterSmall,
                                back.format().innerDiameterLarge, back.format().outerDiameter,
                                back.format().rightIndent, back.format().rightHeightIndent,
                                back.format().skewHeight, back.format().skewLength, back.innerMargin,
                                back.outerMargin}),
                 QList<double>({4, 12, 30, 0, 3, 120, 7, 2, 1, 2}));
        QCOMPARE(back.wrap, false);
        QCOMPARE(back.GetFoldLines(), element.GetFoldLines());
        // The segments are compared too, because they follow from the lines, the size and the
        // indents, and have to be right after reading without another SetFoldLines call.
        QCOMPARE(back.GetFoldLinesCoordinates(), element.GetFoldLinesCoordinates());
        QCOMPARE(*back.getDefaultBox()->GetFillColor(), red);
        QCOMPARE(back.GetComponents(0, false).size(), size_t(1));
        QCOMPARE(back.GetComponents(0, false).front()->GetNSBoundRect(), QRectF(10, 20, 30, 40));
        QCOMPARE(*back.GetComponents(0, false).front()->GetFillColor(), red);
        QCOMPARE(back.GetComponents(0, true).front()->GetNSBoundRect(), QRectF(1, 2, 3, 4));
        const auto& guidelines = back.GetLayoutGuidelines(0);
        QCOMPARE(guidelines.size(), size_t(2));
        QCOMPARE(guidelines[0]->getType(), kGuidelineVertical);
        QCOMPARE(guidelines[0]->getPosition(), 100.0);
        QVERIFY(guidelines[1]->isLocked());
        QCOMPARE(guidelines[1]->getType(), kGuidelineHorizontal);
    }

    // The linked text that begins or ends with a frame, searched side by side in one list.
    void linkedTextByItsEndFrames()
    {
        CFTCDDocument element;
        auto* text = new CFTTextExt;
        for (int i = 0; i < 3; ++i)
            text->pushTextBlock(CFTTextExt::kAfterLast);
        QCOMPARE(text->blockCount(), 3);
        element.AddObject(text, 0, false);
        const int sides = element.getSideCount();
        int side = -1;
        QCOMPARE(element.textExtHavingTextBlock(text->getBlockAtPos(0), false, side), text);
        QCOMPARE(side, 0);
        QCOMPARE(element.textExtHavingTextBlock(text->getBlockAtPos(2), false, side), text);
        QCOMPARE(element.textExtHavingTextBlock(text->getBlockAtPos(1), false, side), nullptr);
        QCOMPARE(side, sides);
        // The text lies in the foreground list, so searching the background one fails even for its
        // first frame.
        QCOMPARE(element.textExtHavingTextBlock(text->getBlockAtPos(0), true, side), nullptr);
        QCOMPARE(element.textExtHavingTextBlock(nullptr, false, side), nullptr);
        QCOMPARE(side, sides);
    }

    // A linked text counts with its selected frames only, any other component whole.
    void boundOfASelectionWithALinkedText()
    {
        CFTTextExt text;
        CFTTextBlock* first = nullptr;
        CFTTextBlock* second = nullptr;
        text.pushTextBlock(CFTTextExt::kAfterLast, 100, 100, 50, 40, &first);
        text.pushTextBlock(CFTTextExt::kAfterLast, 300, 200, 50, 40, &second);
        QVERIFY(first && second);
        // Starts from a known selection, whatever pushing the frames has left selected.
        text.deselectAll();
        text.selectTextBlock(first);
        CFTFilledBasicShape shape(10, 20, 30, 40, nullptr);
        double l = 0, t = 0, r = 0, b = 0;
        CFTCDDocument::GetBoundForSelectedComponents(&l, &t, &r, &b, {&text, &shape});
        // The selected frame covers 100, 100 to 150, 140 and the shape 10, 20 to 40, 60, which
        // together give 10, 20, 150, 140. The second frame would have pushed the right edge to
        // 350.
        QCOMPARE(QList<double>({l, t, r, b}), QList<double>({10, 20, 150, 140}));
        // Adds to the selection instead of replacing it: the left edge stays at the first frame's
        // 100 while the right one moves to 300 + 50 = 350.
        text.selectTextBlock(second);
        CFTCDDocument::GetBoundForSelectedComponents(&l, &t, &r, &b, {&text});
        QCOMPARE(QList<double>({l, t, r, b}), QList<double>({100, 100, 350, 240}));
        // With no component the starting values come back: left and top at 1e6, right and bottom
        // at -1e6. Such a bound is inside out, so a caller has to rule out an empty list before
        // computing a width or height from it.
        CFTCDDocument::GetBoundForSelectedComponents(&l, &t, &r, &b, {});
        QCOMPARE(QList<double>({l, t, r, b}), QList<double>({1e6, 1e6, -1e6, -1e6}));
    }

    void drawingChosenComponents()
    {
        QList<int> log;
        CFTCDDocument element;
        auto* first = new Logged<CFTFilledBasicShape>(&log, 1, 0, 0, 10, 10, nullptr);
        auto* counter = new Logged<CFTCounterField>(&log, 2, 0, 0, nullptr);
        auto* last = new Logged<CFTFilledBasicShape>(&log, 3, 0, 0, 10, 10, nullptr);
        for (CFTComponent* component : std::initializer_list<CFTComponent*>{first, counter, last})
            element.AddObject(component, 0, false);
        // Lives on the stack because it is not added to the element, unlike the three components
        // above.
        Logged<CFTFilledBasicShape> stranger(&log, 4, 0, 0, 10, 10, nullptr);
        CDDDrawer drawer(false);

        // In the element's order, whatever the list's; what the element lacks is left out.
        element.DrawComponentsWithDocumentZOrder({&stranger, last, first}, &drawer);
        QCOMPARE(log, QList<int>({1, 3}));
        // Of a list, only its counter and file fields.
        log.clear();
        // This static method knows no element, so the stranger is left out here for its type and
        // not for being foreign. The counter is drawn although it stands in the middle of the
        // list.
        CFTCDDocument::DrawCounterComponents({last, counter, &stranger}, &drawer);
        QCOMPARE(log, QList<int>({2}));
    }

    // The element starts with values other than the defaults, so the test also shows that a
    // missing key resets its field instead of keeping the old value. Negative sizes and diameters
    // count as missing: a width of -5 becomes 118, an inner diameter of -1 becomes 15.
    void minimalElementReadsTheDefaults()
    {
        CFTCDDocument element;
        element.wrap = false;
        CFTCDDocument::Format edited = element.format();
        edited.cornerRadius = 9;
        edited.paperFormatName = QStringLiteral("stale");
        element.setFormat(edited);
        QVERIFY(readInto(
            element,
            QVariantMap{{"Card Width", "-5"}, {"OuterDiameter", "-3"}, {"InnerDiameterSmall", "-1"}}));
        QCOMPARE(element.getWidth(), 118.0);
        QCOMPARE(element.format().cornerRadius, 0.0);
        QCOMPARE(element.format().outerDiameter, 118.0);
        QCOMPARE(element.format().innerDiameterSmall, 15.0);
        QCOMPARE(element.format().innerDiameterLarge, 40.0);
        QCOMPARE(element.innerMargin, 10.0);
        QCOMPARE(element.wrap, true);
        QVERIFY(element.format().paperFormatName.isEmpty());
        QVERIFY(element.GetFoldLines().empty());
        QVERIFY(element.GetLayoutGuidelines(0).empty());
        QVERIFY(element.isEmpty());
    }

    // Unlike the plain fields, which a reading replaces, fold lines add up: one held before plus
    // one read gives two, each with its segment. Code that reads into a used element has to clear
    // its lines first if it wants only the new ones.
    void readFoldLinesAreAppended()
    {
        CFTCDDocument source;
        source.setSize(200, 100);
        source.SetFoldLines({{0.5, 2, 1, 0}});
        CFTCDDocument element;
        element.setSize(200, 100);
        element.SetFoldLines({{0.25, 1, 1, 0}});
        QVERIFY(readInto(element, written(source)));
        QCOMPARE(element.GetFoldLines().size(), size_t(2));
        QCOMPARE(element.GetFoldLinesCoordinates().size(), size_t(2));
    }

    // An item of a side that cannot be made costs only itself, in either list.
    void unreadableSideItemIsSkipped_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("foreground") << "Components";
        QTest::newRow("background") << "Back Components";
    }
    void unreadableSideItemIsSkipped()
    {
        QFETCH(QString, list);
        CFTCDDocument element;
        const bool back = list == QLatin1String("Back Components");
        element.AddObject(new CFTFilledBasicShape(1, 2, 3, 4, nullptr), 0, back);
        element.AddObject(new CFTFilledBasicShape(5, 6, 7, 8, nullptr), 0, back);
        QVariantMap dictionary = written(element);
        QVariantMap side = dictionary.value("Front Side").toMap();
        QVariantList items = side.value(list).toList();
        QCOMPARE(items.size(), 2);
        QVariantMap teapot = items[0].toMap();
        teapot.insert("Class ID", QStringLiteral("Teapot"));
        // After both insertions the list is the text, the first shape, the teapot and the second
        // shape, so a bad item stands at the start and another between two good ones.
        items.insert(1, teapot);
        items.insert(0, QStringLiteral("not a record"));
        side.insert(list, items);
        dictionary.insert("Front Side", side);

        CFTCDDocument read;
        // Has to come before the reading. It also makes the warning a requirement, as Qt Test
        // fails when an announced message does not appear.
        QTest::ignoreMessage(QtWarningMsg, "Unknown nClassID (=0)");
        QVERIFY(readInto(read, dictionary));
        const auto& components = read.GetComponents(0, back);
        QCOMPARE(components.size(), size_t(2));
        // The origins 1 and 5 tell the two shapes apart and show that they keep their order once
        // the bad items are gone.
        QCOMPARE(components[0]->GetOriginX(), 1.0);
        QCOMPARE(components[1]->GetOriginX(), 5.0);
        QVERIFY(read.GetComponents(0, !back).empty());
    }

    // A reading archive with nothing attached has no dictionary to read from, and Serialize
    // reports that by returning false.
    void entryWithoutRecordIsRefused()
    {
        CFTCDDocument element;
        CDDArchive archive(false);
        QVERIFY(!element.Serialize(archive));
    }

    // A side without components or guidelines is written as an empty dictionary, with no keys for
    // its empty lists. The reading has to cope with their absence, which
    // minimalElementReadsTheDefaults covers.
    void emptyListsWriteNoArrays()
    {
        const QVariantMap side = written(CFTCDDocument()).value("Front Side").toMap();
        QVERIFY(side.isEmpty());
        QVERIFY(written(CFTCDDocument()).value("key_FoldLinesArray").toMap().isEmpty());
    }
};

SW_TEST(TestDiscDesignElement)
#include "tst_discdesignelement.moc"
