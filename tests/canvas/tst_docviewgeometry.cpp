// The canvas's binding, geometry and zoom: the element centred on pixel
// centres, the canvas growing for components left of or above the element,
// fit modes across window resizes, and the zoom commands with their limits.
#include "CanvasFixture.h"
#include "TestSupport.h"
#include "canvas/CanvasRulerHost.h"

#include "platform/NotificationCenter.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextEditor.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>
#include <QScrollBar>

#include <cmath>
#include <limits>

namespace {

// A scroll view with rulers, as the document window's.
class RulerScrollArea : public QScrollArea, public CanvasRulerHost
{
public:
    // Answers from the stored flag, so the ruler menu item's title can be tested without real
    // rulers.
    bool rulersVisible() const override { return shown; }
    void setRulersVisible(bool visible) override { shown = visible; }
    // Keeps only the latest client, so a test can set it to null and see whether a later call
    // claims the rulers again.
    void setVerticalRulerClient(CCDDocView* canvas) override { client = canvas; }
    // Offsets are appended, not overwritten, so a test can tell that the canvas reported one at
    // all and then look at the last.
    void setHorizontalRulerOriginOffset(double points) override { offsets.append(points); }
    // A null editor is recorded too. It marks the moment the rulers return from a text editor to
    // the canvas.
    void setRulerTextEditor(sw::TextEditor* editor) override { editors.append(editor); }
    bool shown = true;
    CCDDocView* client = nullptr;
    QList<double> offsets;
    QList<sw::TextEditor*> editors;
};

// A shape showing a picture from the web.
class WebShape : public CFTFilledBasicShape
{
public:
    // The shape sits at a fixed 20 by 20 place because only its address matters to the test.
    WebShape(const QString& address, CFTComponent* defaults)
        : CFTFilledBasicShape(10, 10, 20, 20, defaults), address(address)
    {
    }
    // Gives the component a picture address, which is what sets it apart from the plain shape
    // added beside it.
    QUrl getURL() const override { return QUrl(address); }
    QString address;
};

// zoom() is a factor with 1.0 for 100 %, while setZoomByValue() and the menu titles speak in
// percent. The comparisons below use percent.
double percentOf(const CCDDocView& canvas)
{
    return canvas.zoom() * 100;
}

// Builds a menu item for setZoom(). With tag 0 the percentage comes from the title, and tags 1 to
// 3 choose a fit mode, whatever the title says.
QAction* zoomItem(const QString& title, int tag, QObject* parent)
{
    return sw::ActionRouter::makeAction(title, QStringLiteral("setZoom:"), tag, parent);
}

} // namespace

// Unless a row names another viewport, the expected numbers rest on an 800 by 600 one and on a
// margin of 20 on each side of the element. Changing either in the fixture shifts nearly every
// origin and fit percentage here.
class TestDocViewGeometry : public QObject
{
    Q_OBJECT
private slots:
    void bindingPostsPageCountChanged()
    {
        const void* heard = nullptr;
        int count = 0;
        QObject observer;
        // Registered before the fixture exists, because the fixture binds the document while it is
        // constructed. The document cannot be named as sender yet, so the filter is null and the
        // sender is checked afterwards.
        sw::NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("Page Count Changed"),
                                                            nullptr, [&](const sw::Notification& note) {
                                                                heard = note.object;
                                                                ++count;
                                                            });
        CanvasFixture f(kDocumentDVDCover, QSizeF(120, 100));
        // Exactly one post is expected for a binding; a second would mean that the canvas binds or
        // announces twice.
        QCOMPARE(count, 1);
        QCOMPARE(heard, sw::objectIdentity(f.document.get()));
        QVERIFY(f.canvas->ftView());
        QCOMPARE(f.canvas->ftDocument(), f.element);
        QCOMPARE(f.canvas->getDefComponent(), static_cast<CFTComponent*>(f.element->getDefaultBox()));
    }

    void nullDocumentIsRefusedAndTheBindingKept()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(120, 100));
        CFTCDView* before = f.canvas->ftView();
        // The message must be announced before the call that prints it. QtTest also fails the test
        // if the warning never comes, so this line checks the warning as well.
        QTest::ignoreMessage(QtWarningMsg, "m_Document is nil");
        f.canvas->setDocument(nullptr);
        QCOMPARE(f.canvas->ftView(), before);
        QCOMPARE(f.canvas->document(), f.document.get());
    }

    void rebindingWhileEditingTheBackgroundEndsIt()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(120, 100));
        f.addShape(QRectF(10, 10, 20, 20));
        f.canvas->setEditBackgroundMode(true);
        QVERIFY(f.canvas->editBackgroundMode());
        // Background editing holds a cached picture of the design. It belongs to the old document,
        // so rebinding has to drop it along with the mode.
        QVERIFY(!f.canvas->cachedDesignView().isNull());
        auto other = CCDDocument::withElement(std::make_unique<CFTCDDocument>());
        f.canvas->setDocument(other.get());
        QVERIFY(!f.canvas->editBackgroundMode());
        QVERIFY(f.canvas->cachedDesignView().isNull());
        // Painting right after the switch shows that drawing does not depend on the dropped
        // picture.
        f.canvas->repaint();
        // The document going first leaves the canvas without a kernel view, not with a dangling one.
        other.reset();
        QVERIFY(!f.canvas->ftView());
        f.canvas->repaint();
    }

    // QtTest runs the test once for each row of the function with the same name plus _data. The
    // column names must match the QFETCH names, and the types must match too.
    void elementIsCentredOnPixelCentres_data()
    {
        QTest::addColumn<QSizeF>("element");
        QTest::addColumn<QSize>("viewport");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QSize>("canvas");
        // 800 - 120 leaves 680, half of it is 340, and the half pixel on top puts the origin on a
        // pixel centre: 340.5. Vertically, 600 - 100 gives 250.5 in the same way.
        QTest::newRow("small element, centred")
            << QSizeF(120, 100) << QSize(800, 600) << QPointF(340.5, 250.5) << QSize(800, 600);
        // 800 - 121 leaves 679, half of it is 339.5, which rounds up to 340 before the half pixel
        // is added. Without the rounding the origin would be 340 and lie on a pixel edge.
        QTest::newRow("odd leftover, rounded")
            << QSizeF(121, 99) << QSize(800, 600) << QPointF(340.5, 251.5) << QSize(800, 600);
        // Narrower than the element and its margins: 20 from the edge, the canvas grows.
        QTest::newRow("wider than the window")
            << QSizeF(900, 100) << QSize(800, 600) << QPointF(20.5, 250.5) << QSize(961, 600);
    }
    void elementIsCentredOnPixelCentres()
    {
        QFETCH(QSizeF, element);
        QFETCH(QSize, viewport);
        QFETCH(QPointF, origin);
        QFETCH(QSize, canvas);
        CanvasFixture f(kDocumentDVDCover, element, viewport);
        QCOMPARE(f.canvas->docOrigin(), origin);
        QCOMPARE(f.canvas->size(), canvas);
        // The transform must agree with docOrigin(): the element's own (0, 0) lands on the same
        // widget point.
        QCOMPARE(f.canvas->pointToWidget().map(QPointF(0, 0)), origin);
    }

    void componentsOutsideGrowAndShiftTheCanvas_data()
    {
        QTest::addColumn<QRectF>("component");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QPoint>("scroll");
        // Within the left margin already shown: nothing moves.
        QTest::newRow("left, within the margin")
            << QRectF(-200, 10, 50, 50) << QPointF(340.5, 250.5) << QSize(800, 600) << QPoint(0, 0);
        // The left edge at -400 needs 400 plus the margin of 20 before the element, so the origin
        // moves from 340.5 to 420.5. The height still equals the viewport's, so only the
        // horizontal bar can move to 1.
        QTest::newRow("far left") << QRectF(-400, 10, 50, 50) << QPointF(420.5, 250.5) << QSize(901, 600)
                                  << QPoint(1, 0);
        // The same vertically: 300 above plus the margin of 20 gives 320.5, and only the vertical
        // bar has room to move.
        QTest::newRow("far above") << QRectF(10, -300, 50, 50) << QPointF(340.5, 320.5) << QSize(800, 691)
                                   << QPoint(0, 1);
        // The canvas is 1431 wide and could scroll, yet the bar stays at 0, because the origin has
        // not moved.
        QTest::newRow("far right, grows only")
            << QRectF(1000, 10, 50, 50) << QPointF(340.5, 250.5) << QSize(1431, 600) << QPoint(0, 0);
    }
    void componentsOutsideGrowAndShiftTheCanvas()
    {
        QFETCH(QRectF, component);
        QFETCH(QPointF, origin);
        QFETCH(QSize, canvas);
        QFETCH(QPoint, scroll);
        CanvasFixture f(kDocumentDVDCover, QSizeF(120, 100));
        f.addShape(component);
        // Lays the canvas out again for the viewport's size, now with the added component in the
        // document.
        f.canvas->adobtSizeToDocumentSize(QSizeF(800, 600));
        QCOMPARE(f.canvas->docOrigin(), origin);
        QCOMPARE(f.canvas->size(), canvas);
        // The scroll view's point (1, 1) is scrolled to the top-left corner, as far as the canvas reaches.
        QCOMPARE(QPoint(f.area.horizontalScrollBar()->value(), f.area.verticalScrollBar()->value()), scroll);
    }

    void aComponentMillionsOfPointsAwayKeepsTheCanvasUsable()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(120, 100));
        // 3e9 is beyond the range of a 32-bit int, so a plain conversion of these coordinates to
        // pixels would overflow. QWIDGETSIZE_MAX is the largest size Qt lets a widget have.
        f.addShape(QRectF(-3e9, -3e9, 10, 10));
        f.addShape(QRectF(3e9, 3e9, 10, 10));
        f.canvas->adobtSizeToDocumentSize(QSizeF(800, 600));
        QVERIFY(f.canvas->width() <= QWIDGETSIZE_MAX && f.canvas->height() <= QWIDGETSIZE_MAX);
        const QPointF origin = f.canvas->docOrigin();
        // Limiting the size is not enough: the element itself must still lie inside the canvas, or
        // it could not be reached by scrolling.
        QVERIFY(origin.x() + 120 < f.canvas->width() && origin.y() + 100 < f.canvas->height());
        f.canvas->setZoomByValue(400);
        QVERIFY(f.canvas->width() <= QWIDGETSIZE_MAX);
    }

    void rulersFollowTheOrigin()
    {
        RulerScrollArea area;
        // Without a frame or scroll bars the viewport is the full 800 by 600, which the offsets
        // below count on.
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* canvas = new CCDDocView;
        // The scroll area takes ownership of the canvas. It is in place before the document is
        // bound, so the offset reported during binding is recorded.
        area.setWidget(canvas);
        area.resize(800, 600);
        area.show();
        auto made = std::make_unique<CFTCDDocument>();
        made->setSize(120, 100);
        // Declared after the area and therefore destroyed before it: the canvas outlives its
        // document here, which it has to allow for.
        const auto document = CCDDocument::withElement(std::move(made));
        canvas->setDocument(document.get());
        QVERIFY(!area.offsets.isEmpty());
        QCOMPARE(area.offsets.last(), 340.5);
        // The offset is in points, not pixels, so the pixel origin is divided by the zoom: 280.5 /
        // 2 = 140.25.
        canvas->setZoomByValue(200);
        // 800 - 240 = 560 left over, half of it in points at 200 %.
        QCOMPARE(area.offsets.last(), 280.5 / 2);
        canvas->setupRulerView();
        QCOMPARE(area.client, canvas);
        // An editor's rulers, then the canvas's again.
        area.client = nullptr;
        // While an editor has the rulers the canvas must not claim them. The client was cleared
        // above so that a claim would show.
        sw::TextEditor editor;
        canvas->setupRulers(&editor);
        QVERIFY(!area.client);
        canvas->setupRulers(nullptr);
        QCOMPARE(area.editors, (QList<sw::TextEditor*>{&editor, nullptr}));
        QCOMPARE(area.client, canvas);
        QAction* ruler =
            sw::ActionRouter::makeAction(QStringLiteral("Ruler"), QStringLiteral("showRuler:"), 0, &area);
        // Validating also rewrites the title: the host says its rulers are shown, so the item
        // offers to hide them.
        canvas->validateMenuItem(ruler);
        QCOMPARE(ruler->text(), QStringLiteral("Hide Ruler"));
    }

    void windowResizeKeepsTheFitMode()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        // Tag 1 is the fit to the width. The scale is the viewport's width over the element's plus
        // both margins: 800 / (400 + 40), about 181.8 %.
        QAction* width =
            sw::ActionRouter::makeAction(QStringLiteral("Fit Width"), QStringLiteral("zoomFit:"), 1, &f.area);
        f.canvas->zoomFit(width);
        QCOMPARE(f.canvas->fitSizeMode(), 1);
        QCOMPARE(percentOf(*f.canvas), 100.0 * 800 / 440);
        // The mode is kept, not just the scale, so the wider window gives 1000 / 440, about 227.3
        // %.
        f.area.resize(1000, 600);
        QCOMPARE(f.canvas->fitSizeMode(), 1);
        QCOMPARE(percentOf(*f.canvas), 100.0 * 1000 / 440);
    }

    void zoomTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("percent");
        // Titles close to 100 snap to it: 81 and 110 do, 120 does not. Values below 20 are raised
        // to 20.
        QTest::newRow("110 is near 100") << "110%" << 100.0;
        QTest::newRow("81 is near 100") << "81%" << 100.0;
        QTest::newRow("10 is raised to 20") << "10%" << 20.0;
        QTest::newRow("120 stays") << "120%" << 120.0;
        QTest::newRow("400 stays") << "400%" << 400.0;
    }
    void zoomTitles()
    {
        QFETCH(QString, title);
        QFETCH(double, percent);
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        f.canvas->setZoom(zoomItem(title, 0, &f.area));
        QCOMPARE(percentOf(*f.canvas), percent);
        // A percentage chosen by hand leaves fitting off (-1), so a later window resize has no fit
        // to apply.
        QCOMPARE(f.canvas->fitSizeMode(), -1);
    }

    void fitsToggleAndStopAtTheirLimits_data()
    {
        QTest::addColumn<QSizeF>("element");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("percent");
        // Tags and modes are numbered differently: tag 3, the whole element, gives mode 0, while
        // tags 1 and 2 give the modes of the same number.
        QTest::newRow("width") << QSizeF(400, 300) << 1 << 1 << 100.0 * 800 / 440;
        QTest::newRow("height") << QSizeF(400, 300) << 2 << 2 << 100.0 * 600 / 340;
        // The smaller scale wins. By width it is 800 / 640 = 125 %, by height 600 / 340, about 176
        // %, which would push the sides out of the window.
        QTest::newRow("whole, by width") << QSizeF(600, 300) << 3 << 0 << 100.0 * 800 / 640;
        QTest::newRow("whole, by height") << QSizeF(300, 500) << 3 << 0 << 100.0 * 600 / 540;
        // Unlimited, the height would give 600 / 60 = 1000 %, and for the huge element below 600 /
        // 3040, about 20 %.
        QTest::newRow("tiny element stops at 300") << QSizeF(20, 20) << 3 << 0 << 300.0;
        QTest::newRow("huge element stops at 50") << QSizeF(4000, 3000) << 3 << 0 << 50.0;
    }
    void fitsToggleAndStopAtTheirLimits()
    {
        QFETCH(QSizeF, element);
        QFETCH(int, tag);
        QFETCH(int, mode);
        QFETCH(double, percent);
        CanvasFixture f(kDocumentDVDCover, element);
        QAction* item = zoomItem(QStringLiteral("Fit"), tag, &f.area);
        f.canvas->setZoom(item);
        QCOMPARE(f.canvas->fitSizeMode(), mode);
        QCOMPARE(percentOf(*f.canvas), percent);
        // The same fit again switches fitting off and keeps the scale.
        f.canvas->setZoom(item);
        QCOMPARE(f.canvas->fitSizeMode(), -1);
        QCOMPARE(percentOf(*f.canvas), percent);
    }

    void zoomInThenOutComesBack()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        QAction* hundred = zoomItem(QStringLiteral("100%"), 0, &f.area);
        f.canvas->zoomIn(nullptr);
        // One step multiplies the scale by about 1.41, so two steps roughly double it.
        QVERIFY(percentOf(*f.canvas) > 141 && percentOf(*f.canvas) < 142);
        // The return value says whether the item is enabled. The check mark is set on the item
        // during the same call.
        QVERIFY(f.canvas->validateMenuItem(hundred));
        QVERIFY(!hundred->isChecked());
        f.canvas->zoomOut(nullptr);
        // 0.99999997: the steps are single-precision factors.
        QVERIFY(std::abs(f.canvas->zoom() - 1.0) < 1e-6);
        // The item is checked although the scale is not exactly 1, so the comparison has to allow
        // for the rounding of the steps.
        QVERIFY(f.canvas->validateMenuItem(hundred));
        QVERIFY(hundred->isChecked());
        // The origin comes back exactly, because rounding to whole pixels swallows the tiny error:
        // (800 - 400) / 2 + 0.5 = 200.5.
        QCOMPARE(f.canvas->docOrigin(), QPointF(200.5, 150.5));
    }

    // The limits disable only the menu items: the toolbar's steps go on past them.
    void zoomStepsGoPastTheMenuLimits()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        // Eight steps of about 1.41 reach roughly 16 times the size. The fourteen steps back end
        // six below 100 %, at about an eighth.
        for (int i = 0; i < 8; ++i)
            f.canvas->zoomIn(nullptr);
        QVERIFY(f.canvas->zoom() > CCDDocView::kZoomInLimit);
        for (int i = 0; i < 14; ++i)
            f.canvas->zoomOut(nullptr);
        QVERIFY(f.canvas->zoom() < CCDDocView::kZoomOutLimit);
    }

    void zoomValuesThatAreNoPercentageAreIgnored_data()
    {
        QTest::addColumn<double>("percent");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -50.0;
        // NaN fails every ordered comparison, so a check that only asks for percent <= 0 would let
        // it through.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    void zoomValuesThatAreNoPercentageAreIgnored()
    {
        QFETCH(double, percent);
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        // Starts from 150 rather than the default, so that falling back to 100 % would be noticed.
        f.canvas->setZoomByValue(150);
        f.canvas->setZoomByValue(percent);
        QCOMPARE(percentOf(*f.canvas), 150.0);
    }

    void fontManagerIsToldTheFirstSelectedTextsFont()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        CFTAText* first = f.addText(QRectF(10, 10, 100, 30));
        CFTAText* second = f.addText(QRectF(10, 60, 100, 30));
        sw::FontManager& fonts = sw::FontManager::sharedFontManager();
        f.view().select(first);
        f.canvas->selectionChanged();
        bool mixed = false;
        QCOMPARE(fonts.selectedFont(), *first->GetFont(&mixed));
        QVERIFY(!fonts.isMultiple());
        QVERIFY(!fonts.attributesAreMultiple());
        // Adds to the selection. The first text still supplies the font, and the manager reports
        // several, although the test gives neither text a font of its own.
        f.view().select(second);
        f.canvas->selectionChanged();
        QCOMPARE(fonts.selectedFont(), *first->GetFont(&mixed));
        QVERIFY(fonts.isMultiple());
        QVERIFY(fonts.attributesAreMultiple());
    }

    void arrivedPicturesRefreshOncePerComponentWithAnAddress_data()
    {
        QTest::addColumn<QString>("arrived");
        // Both rows expect the same count: the arrived address is not matched against the
        // components' addresses.
        QTest::newRow("one of theirs") << "http://example.com/a.png";
        QTest::newRow("nobody's") << "http://example.com/z.png";
    }
    void arrivedPicturesRefreshOncePerComponentWithAnAddress()
    {
        QFETCH(QString, arrived);
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        f.element->AddObject(
            new WebShape(QStringLiteral("http://example.com/a.png"), f.element->getDefaultBox()), 0, false);
        f.element->AddObject(
            new WebShape(QStringLiteral("http://example.com/b.png"), f.element->getDefaultBox()), 0, false);
        // Has no address, so it must not add a third notification.
        f.addShape(QRectF(50, 50, 10, 10));
        int notes = 0;
        QObject observer;
        // Registered after the shapes are added, and only for this canvas as sender, so just the
        // posts caused by the arriving picture are counted.
        sw::NotificationCenter::defaultCenter().addObserver(
            &observer, QStringLiteral("Change Selection Notification"), f.canvas,
            [&](const sw::Notification&) { ++notes; });
        sw::NotificationCenter::defaultCenter().post(
            sw::Notification{QStringLiteral("ImageHasLoadedFromInternet"), nullptr, arrived, {}});
        QCOMPARE(notes, 2);
    }

    void groupFitsIntoATargetKeepingItsAspect_data()
    {
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<QRectF>("first");
        QTest::addColumn<QRectF>("second");
        // The group (0, 0, 100, 50): two squares side by side.
        QTest::newRow("wider group: full width, centred down")
            << QRectF(0, 0, 200, 200) << QRectF(0, 50, 100, 100) << QRectF(100, 50, 100, 100);
        // Here the height decides: the smaller of 400 / 100 and 100 / 50 is 2. Of the 400 across,
        // 200 is left over, so the group starts at 10 + 100 = 110 and the second square at 110 +
        // 50 * 2 = 210.
        QTest::newRow("taller target: full height, centred across")
            << QRectF(10, 10, 400, 100) << QRectF(110, 10, 100, 100) << QRectF(210, 10, 100, 100);
    }
    void groupFitsIntoATargetKeepingItsAspect()
    {
        QFETCH(QRectF, target);
        QFETCH(QRectF, first);
        QFETCH(QRectF, second);
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        CFTComponent* a = f.addShape(QRectF(0, 0, 50, 50));
        CFTComponent* b = f.addShape(QRectF(50, 0, 50, 50));
        // The group's rectangle is passed in along with its members. It must enclose them, since
        // positions and scale are worked out relative to it.
        f.canvas->setSizeAccordingToRect(target, {a, b}, QRectF(0, 0, 100, 50));
        auto rectOf = [](const CFTComponent* c) {
            return QRectF(c->GetOriginX(), c->GetOriginY(), c->GetSizeX(), c->GetSizeY());
        };
        QCOMPARE(rectOf(a), first);
        QCOMPARE(rectOf(b), second);
    }

    void selectionChangeIsPostedWithTheCanvas()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        int count = 0;
        QObject observer;
        // Filtered by sender: the count rises only if the notification carries this canvas.
        sw::NotificationCenter::defaultCenter().addObserver(
            &observer, QStringLiteral("Change Selection Notification"), f.canvas,
            [&](const sw::Notification&) { ++count; });
        f.canvas->selectionChanged();
        QCOMPARE(count, 1);
    }
};

// The Q_OBJECT class is defined in a source file, not a header, so moc's output for it has to be
// included at the end, after the class.
SW_TEST(TestDocViewGeometry)
#include "tst_docviewgeometry.moc"
