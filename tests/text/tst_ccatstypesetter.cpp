// Spacing after a paragraph does not change the width of its last line.
#include "TestSupport.h"

#include "text/CCATSTypesetter.h"

#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

using sw::TextRange;

namespace {

// A container 200 points wide with a shape in its lower part: a line whose
// proposed rectangle reaches below y = 20 may only use the left 120 points.
class NarrowingContainer : public sw::TextContainer
{
public:
    NarrowingContainer() : TextContainer(QSizeF(200, 200)) { setLineFragmentPadding(0); }
    QRectF lineFragmentRectForProposedRect(const QRectF& proposed, QRectF* remaining) override
    {
        QRectF rect = TextContainer::lineFragmentRectForProposedRect(proposed, remaining);
        if (rect.bottom() > 20)
            rect.setWidth(qMin<qreal>(rect.width(), 120));
        return rect;
    }
};

struct Result
{
    QList<sw::LineFragment> lines;
};

Result layOut(std::unique_ptr<sw::Typesetter> typesetter, qreal spacingAfter)
{
    sw::ParagraphStyle style;
    style.setParagraphSpacing(spacingAfter);
    sw::TextAttributes look;
    look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
    look.setParagraphStyle(style);
    // About 150 points of text: one line in 200 points, two in 120.
    auto storage = std::make_shared<sw::TextStorage>(
        sw::AttributedString(QStringLiteral("the width of a line over here"), look));
    sw::LayoutManager layout;
    if (typesetter)
        layout.setTypesetter(std::move(typesetter));
    NarrowingContainer container;
    layout.setTextStorage(storage);
    layout.addTextContainer(&container);
    return Result{layout.lineFragments()};
}

} // namespace

class TestCCATSTypesetter : public QObject
{
    Q_OBJECT
private slots:
    void spacingAfterKeepsTheLineWidth_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<qreal>("spacingAfter");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<qreal>("firstWidth");
        // 14 + 12 reaches the narrow part; the plain typesetter's line narrows and breaks.
        QTest::newRow("plain, spacing after 12") << false << 12.0 << 2 << 120.0;
        QTest::newRow("linked text, spacing after 12") << true << 12.0 << 1 << 200.0;
        QTest::newRow("plain, no spacing") << false << 0.0 << 1 << 200.0;
        QTest::newRow("linked text, no spacing") << true << 0.0 << 1 << 200.0;
    }
    void spacingAfterKeepsTheLineWidth()
    {
        QFETCH(bool, linked);
        QFETCH(qreal, spacingAfter);
        QFETCH(int, lineCount);
        QFETCH(qreal, firstWidth);
        const Result result = layOut(
            linked ? std::make_unique<CCATSTypesetter>() : std::make_unique<sw::Typesetter>(), spacingAfter);
        QCOMPARE(result.lines.size(), lineCount);
        QCOMPARE(result.lines.first().rect.width(), firstWidth);
        // The last line's height still holds the spacing after.
        const sw::LineFragment& last = result.lines.last();
        QVERIFY(qAbs(last.rect.height() - last.usedRect.height() - spacingAfter) < 0.01);
    }

    void rectanglesBesideTheWidthStay()
    {
        NarrowingContainer container;
        CCATSTypesetter linked;
        sw::Typesetter plain;
        const QRectF proposed(0, 0, 200, 14);
        const auto a = linked.lineFragmentRects(&container, 0, proposed, 2, 3, 12);
        const auto b = plain.lineFragmentRects(&container, 0, proposed, 2, 3, 12);
        QCOMPARE(a.lineFragmentRect, QRectF(0, 0, 200, 31));
        QCOMPARE(b.lineFragmentRect, QRectF(0, 0, 120, 31));
        QCOMPARE(a.usedRect, QRectF(0, 3, 200, 16));
        QCOMPARE(b.usedRect, QRectF(0, 3, 120, 16));
        // A line with no room stays without room.
        const auto none = linked.lineFragmentRects(&container, 0, QRectF(0, 190, 200, 14), 0, 0, 12);
        QVERIFY(none.lineFragmentRect.isEmpty());
    }
};

SW_TEST(TestCCATSTypesetter)
#include "tst_ccatstypesetter.moc"
