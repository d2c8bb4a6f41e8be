// A linked text of three frames drawn for printing, with a band that text may
// not run beside laid across the second frame: the text shows in every frame
// and nowhere else, keeps out of the band, and runs on from frame to frame.
#include "InkTesting.h"
#include "TestSupport.h"
#include "TextKitTesting.h"
#include "WrapShapes.h"
#include "WrapSide.h"

#include "base/CFTComponentsInterface.h"
#include "foundation/CCRenderingView.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/components/TextWrapPaths.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "text/CCLayoutManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

using namespace sw::test;

namespace {

using Side = WrapSide;

// Image pixels for each point of the view. The drawing and the ink checks must use the same value,
// or the rectangles would be looked up in the wrong place.
constexpr double kScale = 2.0;

bool inkedArea(const QImage& image, const QRectF& rect)
{
    return sw::test::inked(image, rect, kScale);
}

} // namespace

class TestLinkedTextRendering : public QObject
{
    Q_OBJECT
private slots:
    void threeFramesAroundABand()
    {
        // The frames cover x 10 to 130, 210 to 330 and 410 to 530, each from y 10 to 90. The band
        // covers x 200 to 340 and y 35 to 59, so it sticks out 10 points on both sides of the
        // second frame and leaves room above and below.
        const QRectF frames[] = {{10, 10, 120, 80}, {210, 10, 120, 80}, {410, 10, 120, 80}};
        const QRectF band(200, 35, 140, 24);
        CFTTextExt text;
        text.InitWithOneTextBlockHavingOrigin({.x = frames[0].x(),
                                               .y = frames[0].y(),
                                               .width = frames[0].width(),
                                               .height = frames[0].height()});
        for (int i = 1; i < 3; ++i)
            text.pushTextBlock(CFTTextExt::kAfterLast, frames[i].x(), frames[i].y(), frames[i].width(),
                               frames[i].height());
        sw::TextAttributes look;
        look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 10));
        // Twelve copies make 816 characters, so that the text runs on beyond the first frame.
        text.GetTextBlock()->getContents()->setAttributedString(sw::AttributedString(
            QStringLiteral("Words flow from one frame into the next and keep clear of the band. ")
                .repeated(12),
            look));
        WrapObstacle obstacle(rectOutline(band.x(), band.y(), band.width(), band.height()),
                              kWrapNoTextBeside);
        Side side;
        // The side and the view get the addresses of two locals, which therefore have to stay
        // alive until the last draw.
        side.list = {&text, &obstacle};

        CCRenderingView view(QRectF(0, 0, 540, 100), 0, {&text, &obstacle}, {}, nullptr, false, 0, false,
                             false, true, false, 72, &side);
        const QImage image = view.image(kScale);
        QVERIFY(!image.isNull());
        // Kept beside the test program for looking at. The result is not checked, so a folder that
        // cannot be written does not fail the test.
        image.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("linkedtext.png")));

        for (const QRectF& frame : frames)
            QVERIFY(inkedArea(image, frame));
        // The strips outside the frames stop one point short of them, 9 against 10 and 131 against
        // 130, so soft glyph edges at a border do not count as stray ink.
        QVERIFY(!inkedArea(image, QRectF(0, 0, 540, 9)));
        QVERIFY(!inkedArea(image, QRectF(0, 91, 540, 9)));
        QVERIFY(!inkedArea(image, QRectF(131, 0, 78, 100)));
        QVERIFY(!inkedArea(image, QRectF(331, 0, 78, 100)));
        // The part of the band inside the second frame, x 210 to 330, taken from y 36 to 58 to
        // leave the same margin.
        QVERIFY(!inkedArea(image, frames[1].intersected(band).adjusted(0, 1, 0, -1)));

        const sw::TextRange first = text.getBlockAtPos(0)->textBlock().containerRange();
        const sw::TextRange second = text.getBlockAtPos(1)->textBlock().containerRange();
        QVERIFY(first.length > 0);
        // The second range starts exactly where the first ends: no character is dropped or shown
        // twice between frames.
        QCOMPARE(second.location, first.end());
        QVERIFY(second.length > 0);

        // The band moving away reflows the frame it crossed on the next draw;
        // a draw with nothing changed keeps the layout.
        obstacle.SetOrigin(2000, 2000);
        view.image(kScale);
        // Read after the draw, since it is the draw that lays the text out again. Without the band
        // more characters fit into the same frame.
        const sw::TextRange reflowed = text.getBlockAtPos(1)->textBlock().containerRange();
        QVERIFY(reflowed.length > second.length);
        view.image(kScale);
        QCOMPARE(text.getBlockAtPos(1)->textBlock().containerRange(), reflowed);
    }
};

SW_TEST(TestLinkedTextRendering)
#include "tst_linkedtextrendering.moc"
