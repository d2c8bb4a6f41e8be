// The canvas's scroll view and what it places along its edges: the layer
// switch and its click zones, the zoom pop-up, the link view in and out, and
// the rulers, which assistive technology finds with their markers.
#include "TestSupport.h"
#include "app/CCDDocScrollView.h"
#include "app/CCDTabButton.h"
#include "app/CCDZoomPopUp.h"
#include "platform/ui/ActionRouter.h"
#include "views/CCRulerMarker.h"
#include "views/CCRulerView.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <algorithm>

using sw::ActionRouter;

namespace {

// Receives the actions as the application's controller. The methods are invokable by name, and
// each records what the sender shows at the moment of the action, so a control must update itself
// before it sends.
class ScrollController : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void editBackButton(QObject* sender)
    {
        auto* layerSwitch = qobject_cast<CCDTabButton*>(sender);
        // A sender that is not a CCDTabButton is recorded as false rather than dereferenced.
        backgrounds << (layerSwitch && layerSwitch->editBackground());
    }
    Q_INVOKABLE void setZoom(QObject* sender)
    {
        auto* popUp = qobject_cast<CCDZoomPopUp*>(sender);
        // Title and tag go into one string, such as "Fit Page 3".
        zooms << QStringLiteral("%1 %2").arg(popUp->titleOfSelectedItem()).arg(popUp->selectedTag());
    }
    QList<bool> backgrounds;
    QStringList zooms;
};

class LinkView : public QWidget
{
public:
    // The height of 22 is what the scroll view must reserve. The width of 200 is not used:
    // edgesAndLinkView expects the view to be as wide as the viewport.
    QSize sizeHint() const override { return {200, 22}; }
};

} // namespace

class TestDocScrollView : public QObject
{
    Q_OBJECT

private slots:
    void layerSwitchZones_data()
    {
        // Where the click is: x from the left edge, from the middle or from the right edge.
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("startsOnBackground");
        // The actions the controller should receive. An empty list means that the click sends
        // nothing and the layer stays as it was.
        QTest::addColumn<QList<bool>>("sent");
        QTest::newRow("left part chooses the foreground") << 10 << "left" << true << QList<bool>{false};
        QTest::newRow("right part chooses the background") << 0 << "middle" << false << QList<bool>{true};
        QTest::newRow("left part, already foreground") << 10 << "left" << false << QList<bool>{};
        // This row and the next click outside both pills. Each starts on the layer opposite to the
        // nearer pill, so a zone that reached too far would send an action and fail.
        QTest::newRow("left margin") << 5 << "left" << true << QList<bool>{};
        QTest::newRow("right end") << 20 << "right" << false << QList<bool>{};
    }
    void layerSwitchZones()
    {
        QFETCH(int, x);
        QFETCH(QString, from);
        QFETCH(bool, startsOnBackground);
        QFETCH(QList<bool>, sent);
        ScrollController controller;
        ActionRouter::setApplicationController(&controller);
        CCDTabButton layerSwitch;
        // The fixed offsets need this width to land in separate zones: at 100 the clicks fall at 5
        // and 10 on the left, 50 in the middle and 80 on the right.
        QVERIFY(layerSwitch.width() >= 100);
        QCOMPARE(layerSwitch.tag(), 87);
        layerSwitch.setEditBackground(startsOnBackground);
        const int width = layerSwitch.width();
        // For a width of 120, 20 from the right edge is x = 100, and 0 from the middle is x = 60.
        const int at = from == "left" ? x : from == "middle" ? width / 2 + x : width - x;
        QTest::mouseClick(&layerSwitch, Qt::LeftButton, {}, QPoint(at, 7));
        QCOMPARE(controller.backgrounds, sent);
        // The switch must agree with what it sent, or keep its starting layer when it sent
        // nothing.
        QCOMPARE(layerSwitch.editBackground(), sent.isEmpty() ? startsOnBackground : sent.first());
        // Drops the controller from the router before the local object goes out of scope.
        ActionRouter::reset();
    }

    // Each pill says which layer it edits, the chosen one highlighted.
    void layerSwitchNamesTheLayers()
    {
        CCDTabButton layerSwitch;
        const QFontMetrics metrics(layerSwitch.font());
        // The room counted on for one pill: half the switch less 18, so 42 for a width of 120.
        // Each title must fit with 2 to spare.
        const int pill = layerSwitch.width() / 2 - 18;
        for (const QString& title : {QStringLiteral("Foreground"), QStringLiteral("Background")})
            QVERIFY2(metrics.horizontalAdvance(title) <= pill - 2, qPrintable(title));
        const QImage front = layerSwitch.grab().toImage();
        // The grabbed image is in device pixels while the positions are in widget coordinates. At
        // a ratio of 2 the point (10, 3) is read at pixel (20, 6).
        const qreal ratio = front.devicePixelRatio();
        // Text in both pills: dark on the light one, light on the chosen one.
        int lightInLeft = 0, darkInRight = 0;
        // The top and bottom three rows are left out, so the switch's outer edge does not count as
        // text.
        for (int y = 3; y < layerSwitch.height() - 3; ++y)
            for (int x = 10; x < pill; ++x) {
                // The comparison adds 1 or 0. A new switch edits the foreground, so its left pill
                // is the chosen one and carries the light text.
                lightInLeft += qGray(front.pixel((QPointF(x, y) * ratio).toPoint())) > 200;
                // Scans the same number of columns in the right half, starting at x = 10, which is
                // 2 past the middle.
                darkInRight +=
                    qGray(front.pixel((QPointF(layerSwitch.width() / 2 + x - 8, y) * ratio).toPoint())) < 120;
            }
        // More than ten pixels are asked for, so a few stray ones can't pass for a title.
        QVERIFY(lightInLeft > 10);
        QVERIFY(darkInRight > 10);
    }

    void layerSwitchShowsTheLayer()
    {
        CCDTabButton layerSwitch;
        const QImage front = layerSwitch.grab().toImage();
        layerSwitch.setEditBackground(true);
        const QImage back = layerSwitch.grab().toImage();
        QVERIFY(front != back);
        // Each picture has ink: the switch is never drawn blank.
        const qreal ratio = front.devicePixelRatio();
        // Gray below 200 means something darker than near-white was drawn at that point. One point
        // is probed for each state, since a mere difference between the pictures would still allow
        // one of them to be empty.
        QVERIFY(qGray(front.pixel((QPointF(12, 4) * ratio).toPoint())) < 200);
        QVERIFY(qGray(back.pixel(
                    (QPointF(layerSwitch.width() / 2 - 5, layerSwitch.height() / 2) * ratio).toPoint())) <
                200);
    }

    void zoomPopUp()
    {
        ScrollController controller;
        ActionRouter::setApplicationController(&controller);
        CCDZoomPopUp popUp;
        QStringList titles;
        for (int i = 0; i < popUp.count(); ++i)
            titles << popUp.itemText(i);
        // The empty entry takes up an index too, which puts "100%" at 6.
        QCOMPARE(titles, (QStringList{"Fit Width", "Fit Height", "Fit Page", "", "50%", "75%", "100%", "125%",
                                      "150%", "200%", "300%"}));
        QCOMPARE(popUp.itemText(CCDZoomPopUp::kInitialIndex), QStringLiteral("100%"));
        // The fit entries carry their index plus one: 2 for "Fit Height" here, and 3 for "Fit
        // Page" in the action below.
        QCOMPARE(popUp.itemData(1).toInt(), 2);
        QCOMPARE(popUp.tag(), 32);
        popUp.setCurrentIndex(2);
        // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the test
        // emits it itself.
        emit popUp.activated(2);
        QCOMPARE(controller.zooms, QStringList{QStringLiteral("Fit Page 3")});
        QCOMPARE(CCDZoomPopUp::titleForZoomFactor(1.5), QStringLiteral("150%"));
        QCOMPARE(CCDZoomPopUp::titleForZoomFactor(0.333), QStringLiteral("33%"));
        // In floating point 0.57 * 100 is slightly less than 57, so plain truncation would give
        // 56%. Yet 0.999 must give 99% and not 100%, so rounding to the nearest is wrong as well:
        // the title has to cut off fractions but absorb the tiny error.
        QCOMPARE(CCDZoomPopUp::titleForZoomFactor(0.57), QStringLiteral("57%"));
        QCOMPARE(CCDZoomPopUp::titleForZoomFactor(0.999), QStringLiteral("99%"));
        popUp.setTitle(QStringLiteral("150%"));
        QCOMPARE(popUp.title(), QStringLiteral("150%"));
        ActionRouter::reset();
    }

    void edgesAndLinkView()
    {
        CCDDocScrollView scroll;
        scroll.resize(500, 400);
        scroll.show();
        // Geometry is checked only once the window is exposed, when the layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        QCOMPARE(scroll.viewWithTag(87), scroll.layerSwitch());
        QCOMPARE(scroll.viewWithTag(32), scroll.zoomPopUp());
        QVERIFY(!scroll.viewWithTag(113));
        // The switch at the scroller's left end, the zoom container at its right.
        const QScrollBar* scroller = scroll.horizontalScrollBar();
        // All three positions are mapped to the scroll view, so they compare correctly whatever
        // the widgets' direct parents are.
        const QPoint switchAt = scroll.layerSwitch()->mapTo(&scroll, QPoint());
        const QPoint scrollerAt = scroller->mapTo(&scroll, QPoint());
        const QPoint zoomAt = scroll.zoomContainer()->mapTo(&scroll, QPoint());
        QVERIFY(switchAt.x() < scrollerAt.x());
        QVERIFY(zoomAt.x() >= scrollerAt.x() + scroller->width());
        // At least 60 points, more when the style's pop-up needs it for "888%".
        QCOMPARE(scroll.zoomContainer()->width(), std::max(60, scroll.zoomPopUp()->faceWidth()));

        const int fullHeight = scroll.viewport()->height();
        // Declared after scroll and so destroyed before it. A widget on the stack must not still
        // be a child when its parent is destroyed, since Qt would delete it.
        LinkView link;
        scroll.showLinkView(&link);
        QCOMPARE(scroll.viewWithTag(113), &link);
        QCOMPARE(link.property("tag").toInt(), 113);
        QCOMPARE(scroll.viewport()->height(), fullHeight - 22);
        const QRect viewport = scroll.viewport()->geometry();
        // QRect::bottom() is y + height - 1, so the first row below the viewport is bottom() + 1.
        QCOMPARE(link.geometry(), QRect(viewport.x(), viewport.bottom() + 1, viewport.width(), 22));
        // Showing the same view again must not take another 22 from the viewport.
        scroll.showLinkView(&link);
        QCOMPARE(scroll.viewport()->height(), fullHeight - 22);
        scroll.hideLinkView();
        QVERIFY(!scroll.viewWithTag(113));
        // Hiding also gives up the parent, so the link view belongs to its creator again.
        QVERIFY(!link.parent());
        QCOMPARE(scroll.viewport()->height(), fullHeight);
    }

    void rulers()
    {
        CCDDocScrollView scroll;
        scroll.resize(500, 400);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        const QRect bare = scroll.viewport()->geometry();
        scroll.setHasHorizontalRuler(true);
        // Having a ruler and showing it are separate: the view exists now but takes no room until
        // rulers are made visible.
        QVERIFY(!scroll.horizontalRulerView()->isVisible());
        scroll.setRulersVisible(true);
        CCRulerView* ruler = scroll.horizontalRulerView();
        QVERIFY(ruler->isVisible());
        QCOMPARE(ruler->orientation(), Qt::Horizontal);
        QCOMPARE(scroll.viewport()->y(), bare.y() + ruler->height());
        // The ruler ends exactly where the viewport begins, with no gap or overlap.
        QCOMPARE(ruler->geometry().bottom() + 1, scroll.viewport()->y());
        // Rulers are already visible, so the vertical one must appear and move the viewport at
        // once.
        scroll.setHasVerticalRuler(true);
        QCOMPARE(scroll.viewport()->x(), bare.x() + scroll.verticalRulerView()->width());
        scroll.setRulersVisible(false);
        QVERIFY(!ruler->isVisible());
        // One call hides both rulers, and the viewport must return to exactly its first geometry.
        QCOMPARE(scroll.viewport()->geometry(), bare);
    }

    // A click on a ruler (a tab stop added while a text is edited) leaves the keys with the
    // canvas in the scroll view, so that Tab typed next goes into the text.
    void aClickOnARulerLeavesTheKeysWithTheCanvas()
    {
        CCDDocScrollView scroll;
        scroll.resize(500, 400);
        auto* canvas = new QWidget;
        canvas->setFocusPolicy(Qt::StrongFocus);
        canvas->resize(800, 600);
        // From here the scroll view owns the canvas, so the test does not delete it.
        scroll.setWidget(canvas);
        scroll.setHasHorizontalRuler(true);
        scroll.setRulersVisible(true);
        scroll.show();
        scroll.activateWindow();
        // QApplication::focusWidget() reports a widget only while its window is active, so the
        // focus checks need this wait.
        QVERIFY(QTest::qWaitForWindowActive(&scroll));
        canvas->setFocus();
        QCOMPARE(QApplication::focusWidget(), canvas);
        QTest::mouseClick(scroll.horizontalRulerView(), Qt::LeftButton, {}, QPoint(100, 5));
        QCOMPARE(QApplication::focusWidget(), canvas);
    }

    // The window driver and screen readers find the rulers beside the viewport, and on a ruler
    // its markers: named after their kind, where their pictures stand on the screen.
    void rulersOnTheAccessibilityTree()
    {
        CCDDocScrollView scroll;
        scroll.resize(500, 400);
        scroll.setHasHorizontalRuler(true);
        scroll.setRulersVisible(true);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        CCRulerView* ruler = scroll.horizontalRulerView();
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&scroll);
        QVERIFY(view);
        QAccessibleInterface* found = nullptr;
        // The ruler is looked up by its object, so the test does not depend on its place among the
        // children.
        for (int i = 0; i < view->childCount(); ++i)
            if (view->child(i) && view->child(i)->object() == ruler)
                found = view->child(i);
        QVERIFY2(found, "the scroll view does not offer its ruler");
        QCOMPARE(found->text(QAccessible::Name), QStringLiteral("Horizontal Ruler"));
        // Parent and child links are answered separately and must agree, or a client walking up
        // the tree would end elsewhere.
        QCOMPARE(found->parent()->object(), &scroll);

        ruler->addMarkerWithTab(0, 40);
        ruler->addMarkerWithTab(2, 120);
        // Tabs are named after their type number, 0 and 2 here, while other markers are named
        // after their string: "headIndent" must read "Head Indent".
        auto* indent = new CCRulerMarker(ruler, 10, QStringLiteral("headIndent"), QPointF(4.5, 0));
        ruler->addMarker(indent);
        QCOMPARE(found->childCount(), 3);
        const QStringList names{"Left Tab", "Center Tab", "Head Indent"};
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* marker = found->child(i);
            QVERIFY(marker && marker->isValid());
            QCOMPARE(marker->text(QAccessible::Name), names[i]);
            QCOMPARE(marker->parent()->object(), ruler);
            // Child i must be marker i of ruler->markers(), since the rectangle check below pairs
            // the two lists by index.
            QCOMPARE(found->indexOfChild(marker), i);
            // The picture's rectangle has fractions; toAlignedRect gives the smallest whole-number
            // rectangle that contains it.
            const QRect local = ruler->imageRectForMarker(*ruler->markers()[i]).toAlignedRect();
            // Accessible rectangles are in screen coordinates, so the corner is mapped while the
            // size stays the same.
            QCOMPARE(marker->rect(), QRect(ruler->mapToGlobal(local.topLeft()), local.size()));
            // Looks the marker up by a screen point. Comparing pointers also requires the ruler to
            // hand out the same interface for a marker each time, not a new one per call.
            QCOMPARE(found->childAt(marker->rect().center().x(), marker->rect().center().y()), marker);
        }
        ruler->removeMarker(indent);
        // The interface obtained earlier must follow the change without being queried again.
        QCOMPARE(found->childCount(), 2);
    }
};

SW_TEST(TestDocScrollView)
#include "tst_docscrollview.moc"
