// The highlighted data field: changing it, and painting it under the glyphs.
#include "TestSupport.h"
#include "TextKitTesting.h"

#include "text/CCLayoutManager.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include "platform/text/Font.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextView.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

using sw::TextRange;

namespace {

// Pixels per point in the rendered images. A 120-point column becomes 480 pixels wide, and a
// tolerance of one pixel in the checks is a quarter of a point.
constexpr int kScale = 4;
// Compared exactly, pixel by pixel, so it must differ from the white background and from the text
// colour. Pixels where a glyph's edge blends with it do not count as highlight.
const QColor kHighlight(0, 255, 0);

// Stands in for the view of a container and only records what the layout manager asks of it: the
// last selection, how often one was set and how often a repaint was requested.
class FakeView : public sw::TextView
{
public:
    sw::TextRange selectedRange() const override { return selection; }
    void setSelectedRange(const sw::TextRange& range) override
    {
        selection = range;
        ++selectionChanges;
    }
    void setNeedsDisplay() override { ++displays; }

    sw::TextRange selection;
    int selectionChanges = 0;
    int displays = 0;
};

// "Name: <field 3> and <field 4> or <field 3> again." in a 120-point column.
struct Fixture
{
    std::shared_ptr<sw::TextStorage> storage = std::make_shared<sw::TextStorage>();
    CCLayoutManager layout;
    sw::TextContainer container{QSizeF(120, 400)};
    TextRange first, other, second;

    // Builds the text before the layout manager sees it and remembers where the fields landed: the
    // first run of field 3 is at 6 to 27, field 4 at 32 to 37 and the second run of field 3 at 41
    // to 45.
    Fixture()
    {
        sw::TextAttributes look;
        look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
        auto add = [&](const QString& text, int tag) {
            // Taken before the append, so the current length is the location of the new piece:
            // after "Name: " it is 6, where the first field starts.
            const TextRange range(storage->length(), int(text.size()));
            sw::TextAttributes attributes = look;
            // Tag 0 stands for plain text here, and such pieces get no tag attribute at all.
            if (tag)
                attributes.setIdentityValue(sw::AttributeName::TextTag,
                                            CCTextTagAttribute::textTagAttribute(tag));
            storage->append(sw::AttributedString(text, attributes));
            return range;
        };
        add(QStringLiteral("Name: "), 0);
        first = add(QStringLiteral("Alexander Fieldington"), 3);
        add(QStringLiteral(" and "), 0);
        other = add(QStringLiteral("Other"), 4);
        add(QStringLiteral(" or "), 0);
        second = add(QStringLiteral("Alex"), 3);
        add(QStringLiteral(" again."), 0);
        // Without padding the text starts at x = 0 and has the full 120 points, so glyph
        // rectangles and painted bands can be compared directly.
        container.setLineFragmentPadding(0);
        layout.setTextStorage(storage);
        layout.addTextContainer(&container);
    }

    // Draws the top 100 points of the container over opaque white. The layout manager is a
    // parameter so that a plain one can be drawn in exactly the same way and the two images
    // compared.
    QImage render(sw::LayoutManager& manager)
    {
        QImage image(int(container.size().width()) * kScale, 100 * kScale, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        manager.drawGlyphs(&painter, TextRange(0, storage->length()), QPointF(0, 0));
        return image;
    }
};

// The highlighted rectangles: per line fragment, the runs of columns with
// highlight colour somewhere in the line's rows (glyphs cover only part of them).
struct Band
{
    int top, bottom, left, right; // pixels, inclusive
};
QList<Band> highlightBands(const QImage& image, sw::LayoutManager& layout, sw::TextContainer* container)
{
    QList<Band> bands;
    for (const sw::LineFragment& line : layout.lineFragments(container)) {
        const int top = qRound(line.rect.top() * kScale);
        // The last row belonging to the line. A line from 14 to 28 points covers the pixel rows 56
        // to 111; row 112 is already the next line's.
        const int bottom = qRound(line.rect.bottom() * kScale) - 1;
        int start = -1;
        // Runs one column past the image on purpose: there nothing is lit, which closes a run that
        // reaches the right edge. The width test in the inner loop keeps that extra column from
        // being read.
        for (int x = 0; x <= image.width(); ++x) {
            bool lit = false;
            for (int y = top; x < image.width() && y <= bottom && !lit; ++y)
                lit = QColor(image.pixel(x, y)) == kHighlight;
            if (lit && start < 0)
                start = x;
            if (!lit && start >= 0) {
                bands << Band{top, bottom, start, x - 1};
                start = -1;
            }
        }
    }
    return bands;
}

} // namespace

// The tests set a highlighted field on the fixture's layout manager and look at two effects: the
// calls that reach a view, counted by FakeView, and the pixels painted behind the glyphs. For the
// pixels, the fixture renders into an image, highlightBands finds the coloured rectangles line by
// line, and these are compared with the rectangles the layout reports for the character ranges.
// This relies on initTestCase having put the test colour into the application palette first.
class TestCCLayoutManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QPalette palette = QGuiApplication::palette();
        // Only the active colour group is changed, so the highlight is found by its colour only if
        // it is painted with that group's highlight colour.
        palette.setColor(QPalette::Active, QPalette::Highlight, kHighlight);
        QGuiApplication::setPalette(palette);
    }

    void changingTheHighlight()
    {
        Fixture f;
        FakeView view;
        // Written straight to the member, not through setSelectedRange, so selectionChanges is
        // still 0 when the layout manager makes its first change.
        view.selection = TextRange(5, 8);
        f.container.setTextView(&view);
        // 0 -> tag: the selection collapses to its start, no repaint asked.
        f.layout.setHighlightedDataField(3);
        QCOMPARE(f.layout.getHighlightedDataField(), 3);
        QCOMPARE(view.selection, TextRange(5, 0));
        QCOMPARE(view.displays, 0);
        // The same tag: nothing at all.
        f.layout.setHighlightedDataField(3);
        QCOMPARE(view.selectionChanges, 1);
        QCOMPARE(view.displays, 0);
        // Another tag, then none: the views repaint, the selection stays.
        f.layout.setHighlightedDataField(4);
        f.layout.setHighlightedDataField(0);
        QCOMPARE(view.displays, 2);
        QCOMPARE(view.selectionChanges, 1);
        QCOMPARE(f.layout.getHighlightedDataField(), 0);
        // The view is declared after the fixture and is destroyed first; the container must not
        // keep pointing at it.
        f.container.setTextView(nullptr);
    }

    void fieldOverTwoLinesPaintsTwoRectangles()
    {
        Fixture f;
        // The field wraps: "Alexander " ends the first line.
        TextRange line;
        f.layout.lineFragmentRectForCharacter(f.first.location, &line);
        // A precondition of the test: the line must end strictly inside the field. Should the font
        // or the column width change so that the field no longer wraps, this fails here and not in
        // the rectangle checks.
        QVERIFY(line.end() > f.first.location && line.end() < f.first.end());

        f.layout.setHighlightedDataField(3);
        const QList<Band> bands = highlightBands(f.render(f.layout), f.layout, &f.container);
        // Both runs of field 3 (the second on a later line), never field 4.
        QCOMPARE(bands.size(), 3);
        // Band edges are inclusive pixels and rectangle edges are points, hence the + 1: a
        // rectangle ending at 100 points ends at 400, and its last lit column is 399. A failed
        // check returns from the lambda only; the failure is recorded and the remaining bands are
        // still examined.
        auto expect = [&](const Band& band, const TextRange& range) {
            const QRectF rect = f.layout.boundingRectForCharacterRange(range, &f.container);
            QVERIFY2(qAbs(band.left - rect.left() * kScale) <= 1 &&
                         qAbs(band.right + 1 - rect.right() * kScale) <= 1,
                     qPrintable(QStringLiteral("%1..%2 for %3..%4")
                                    .arg(band.left)
                                    .arg(band.right)
                                    .arg(rect.left() * kScale)
                                    .arg(rect.right() * kScale)));
            QVERIFY(qAbs(band.top - rect.top() * kScale) <= 1 &&
                    qAbs(band.bottom + 1 - rect.bottom() * kScale) <= 1);
            QCOMPARE(rect.height(), f.layout.lineFragments().first().rect.height()); // one line each
        };
        // From the field's start to the end of its line, then from the next
        // line's start to the field's end.
        expect(bands[0], TextRange::fromTo(f.first.location, line.end()));
        // The continuation starts at the first character of the next line, so this rectangle
        // begins at the left edge of the column.
        expect(bands[1], TextRange::fromTo(line.end(), f.first.end()));
        expect(bands[2], f.second);
        const QRectF otherRect = f.layout.boundingRectForCharacterRange(f.other, &f.container);
        // Each band must lie wholly below, above, left of or right of field 4. Field 4 may share a
        // line with a band, so comparing rows alone would not be enough.
        for (const Band& band : bands)
            QVERIFY(band.top >= otherRect.bottom() * kScale - 1 || band.bottom < otherRect.top() * kScale ||
                    band.right < otherRect.left() * kScale || band.left > otherRect.right() * kScale);
    }

    void noHighlightDrawsAsThePlainLayoutManager()
    {
        Fixture f;
        sw::LayoutManager plain;
        // Size and padding must equal the fixture's; otherwise the lines would break differently
        // and the images would differ for reasons that have nothing to do with highlighting.
        sw::TextContainer container(f.container.size());
        container.setLineFragmentPadding(0);
        plain.setTextStorage(f.storage);
        plain.addTextContainer(&container);
        QCOMPARE(f.render(f.layout), f.render(plain));
        QVERIFY(highlightBands(f.render(f.layout), f.layout, &f.container).isEmpty());
    }

    void fieldRunningIntoTheNextContainer()
    {
        // Each container paints its own lines of a field that continues there.
        Fixture f;
        // Shrinking the first container to one line pushes the rest of the wrapped field into the
        // second one.
        f.container.setSize(QSizeF(120, 20)); // one line
        sw::TextContainer next(QSizeF(120, 400));
        next.setLineFragmentPadding(0);
        f.layout.addTextContainer(&next);
        f.layout.setHighlightedDataField(3);
        const TextRange nextRange = f.layout.characterRangeForTextContainer(&next);
        // A precondition again: the second container has to begin in the middle of the field, or
        // nothing would continue there.
        QVERIFY(nextRange.location > f.first.location && nextRange.location < f.first.end());
        QImage image(120 * kScale, 100 * kScale, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        // Only the second container's characters are drawn, with its own top left corner at the
        // image's origin, so its line rectangles can be used on the image unchanged.
        f.layout.drawGlyphs(&painter, nextRange, QPointF(0, 0));
        // Ends the painting before the image is read.
        painter.end();
        const QList<Band> bands = highlightBands(image, f.layout, &next);
        QCOMPARE(bands.size(), 2); // the field's rest, and its second run
        // The rest of the field starts its line, so its band has to begin at the left edge, give
        // or take one pixel.
        QVERIFY(bands[0].left <= 1);
    }
};

SW_TEST(TestCCLayoutManager)
#include "tst_cclayoutmanager.moc"
