// The ruler: units and tab pictures, the context menu that carries a fresh
// marker to the client's command, markers dragged along or off with the client
// asked, and what it paints (no label cut at an end).
#include "TestSupport.h"
#include "platform/ui/ActionRouter.h"
#include "views/CCRulerClient.h"
#include "views/CCRulerMarker.h"
#include "views/CCRulerView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTimer>

#include <cmath>

using sw::ActionRouter;

namespace {

// A canvas at zoom `scale` whose location 0 lies at ruler pixel `zero`; it
// adds the menu's marker as its changeRulerFromMenu: does.
class Client : public QObject, public CCRulerClient
{
    Q_OBJECT
public:
    // With the defaults a location L lies at pixel 10 + 2 * L, so location 20 is at pixel 50.
    // Tests that work these numbers by hand depend on both values.
    double scale = 2;
    double zero = 10;
    bool allowRemove = true;
    bool snap = false;
    QStringList calls;

    double rulerScale(const CCRulerView&) const override { return scale; }
    double rulerZeroPosition(const CCRulerView&) const override { return zero; }
    // The returned location is the one the marker gets. With snap set it is rounded to the nearest
    // multiple of 5: 42 gives 8.4, rounded to 8, and so 40.
    double rulerWillMoveMarker(CCRulerView&, CCRulerMarker&, double location) override
    {
        return snap ? std::round(location / 5) * 5 : location;
    }
    // The marker already has its new location when this is called, so the log shows where it ended
    // up and not where it came from.
    void rulerDidMoveMarker(CCRulerView&, CCRulerMarker& marker) override
    {
        calls << QStringLiteral("moved to %1").arg(marker.markerLocation());
    }
    // The question is logged before it is answered, so a refusal leaves its trace in calls too.
    bool rulerShouldRemoveMarker(CCRulerView&, CCRulerMarker&) override
    {
        calls << QStringLiteral("may remove?");
        return allowRemove;
    }
    void rulerDidRemoveMarker(CCRulerView&, CCRulerMarker&) override { calls << QStringLiteral("removed"); }

    // Invokable because the menu reaches it by name through the router, with the chosen action as
    // sender. The action's represented object carries the ruler and the marker made for this
    // opening of the menu. That marker supplies just the location, while the action's tag supplies
    // the kind of tab.
    Q_INVOKABLE void changeRulerFromMenu(QObject* sender)
    {
        auto* item = qobject_cast<QAction*>(sender);
        const QVariantMap info = ActionRouter::representedObject(item).toMap();
        auto* ruler = qobject_cast<CCRulerView*>(info.value(QStringLiteral("NSRulerView")).value<QObject*>());
        auto* marker =
            qobject_cast<CCRulerMarker*>(info.value(QStringLiteral("NSRulerMarker")).value<QObject*>());
        // A failed check here leaves this method only, but it still counts against the running
        // test, which then finds no marker added.
        QVERIFY(info.value(QStringLiteral("FTAddNewMarker")).toBool());
        menuMarkers << marker;
        ruler->addMarkerWithTab(ActionRouter::tag(item), marker->markerLocation());
    }
    // One entry for each menu command received, kept to compare the markers' identities and to
    // count the commands.
    QList<CCRulerMarker*> menuMarkers;
};

// Chooses the item of the open context menu once the event loop runs it.
void chooseFromPopup(int index, int* markersWhileOpen, const CCRulerView* ruler)
{
    // Must be called before the click that opens the menu, because the timer fires from the event
    // loop that runs while the popup is up. The lambda copies the pointers, so the caller's
    // counter and ruler have to live until then.
    QTimer::singleShot(0, [=] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        *markersWhileOpen = int(ruler->markers().size());
        // The markers were counted above, before this call, since triggering the action is what
        // makes the client add one.
        popup->actions().at(index)->trigger();
        popup->close();
    });
}

// The event is delivered synchronously, so control comes back once the ruler has dealt with it. It
// needs the position twice, in the ruler's own coordinates and on the screen.
void rightClick(CCRulerView& ruler, const QPoint& at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, ruler.mapToGlobal(at));
    QApplication::sendEvent(&ruler, &event);
}

// Press, one single move and release. The move is built by hand so that it names no button as its
// cause but reports the left one as held, which is how a move during a drag looks.
void drag(CCRulerView& ruler, const QPoint& from, const QPoint& to)
{
    QTest::mousePress(&ruler, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), ruler.mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&ruler, &move);
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, to);
}

// A horizontal ruler 400 pixels long counting points, 4 pixels a point from pixel 0.
struct PointsRuler
{
    // Declared before the ruler, so it is destroyed after it: the ruler is given a pointer to this
    // client.
    Client client;
    CCRulerView ruler{Qt::Horizontal};

    // At these settings the 400 pixels cover locations 0 to 100, and location 50 is at pixel 200.
    PointsRuler()
    {
        client.scale = 4;
        client.zero = 0;
        ruler.resize(400, ruler.height());
        ruler.setClient(&client);
        ruler.setMeasurementUnits(QStringLiteral("Points"));
    }
};

// Where to press to grab the marker. It comes from the picture's rectangle, not from the location,
// because the image origin shifts the picture against the location.
QPoint markerCentre(const CCRulerView& ruler, const CCRulerMarker& marker)
{
    return ruler.imageRectForMarker(marker).center().toPoint();
}

} // namespace

class TestRulerView : public QObject
{
    Q_OBJECT

private slots:
    void tabPictures_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("image");
        // The number in the picture's name does not follow the type: 0, 1 and 2 give tab3, tab4
        // and tab5, while 3 gives tab2. Types outside 0 to 3 give an empty name.
        QTest::newRow("left") << 0 << "tab3";
        QTest::newRow("right") << 1 << "tab4";
        QTest::newRow("centre") << 2 << "tab5";
        QTest::newRow("decimal") << 3 << "tab2";
        QTest::newRow("past the types") << 4 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void tabPictures()
    {
        QFETCH(int, type);
        QFETCH(QString, image);
        QCOMPARE(CCRulerView::imageForTab(type), image);
    }

    void unitsFromThePreference_data()
    {
        QTest::addColumn<int>("preference");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("points");
        // An inch is 72 points and 25.4 millimetres, so a millimetre is about 2.83 points.
        QTest::newRow("millimetres") << 0 << "Millimeters" << 72 / 25.4;
        QTest::newRow("inches") << 1 << "Inches" << 72.0;
        QTest::newRow("points") << 2 << "Points" << 1.0;
        QTest::newRow("unknown: the ruler keeps its unit") << 3 << "Inches" << 72.0;
    }
    void unitsFromThePreference()
    {
        QFETCH(int, preference);
        QFETCH(QString, unit);
        QFETCH(double, points);
        CCRulerView ruler(Qt::Horizontal);
        // Gives the ruler a known unit to start from. The row with the unknown preference expects
        // Inches because of this line.
        ruler.setMeasurementUnits(QStringLiteral("Inches"));
        ruler.setMeasurementUnits(CCRulerView::unitNameForMeasurementUnits(preference));
        QCOMPARE(ruler.measurementUnits(), unit);
        QCOMPARE(CCRulerView::pointsPerUnit(unit), points);
        // A unit name the ruler does not know is refused with false, and the unit in use stays.
        QVERIFY(!ruler.setMeasurementUnits(QStringLiteral("Furlongs")));
        QCOMPARE(ruler.measurementUnits(), unit);
    }

    // Runs the whole chain: the click opens the menu with a fresh marker, the queued choice
    // triggers an item, the router finds the client's command, and the client adds the tab to the
    // ruler.
    void contextMenuAddsTheChosenTab()
    {
        Client client;
        // The menu's actions find changeRulerFromMenu through the application controller, so the
        // client has to be installed before an item is chosen.
        ActionRouter::setApplicationController(&client);
        CCRulerView ruler(Qt::Horizontal);
        ruler.resize(400, ruler.height());
        ruler.setClient(&client);
        // The test owns the menu, and the ruler is handed the bare pointer. Being declared later,
        // the menu goes before the ruler does.
        std::unique_ptr<QMenu> menu(CCRulerView::makeTabStopMenu(nullptr));
        ruler.setContextMenu(menu.get());
        ruler.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ruler));

        // Starts at a value that no count can have, so the 0 expected below also shows that the
        // queued choice has run.
        int markersWhileOpen = -1;
        chooseFromPopup(3, &markersWhileOpen, &ruler);
        rightClick(ruler, QPoint(50, 5));
        // While the menu is open its marker is not among the ruler's markers; choosing an item is
        // what adds one.
        QCOMPARE(markersWhileOpen, 0);
        QCOMPARE(ruler.markers().size(), 1);
        const CCRulerMarker* decimal = ruler.markers().first();
        QCOMPARE(decimal->imageName(), QStringLiteral("tab2"));
        QCOMPARE(decimal->markerLocation(), 20.0); // (50 - 10) / 2
        QCOMPARE(decimal->representedObject().toInt(), 3);
        QCOMPARE(decimal->imageOrigin(), QPointF(5, 0));

        // The next menu carries a marker of its own; the one placed stays.
        chooseFromPopup(0, &markersWhileOpen, &ruler);
        rightClick(ruler, QPoint(110, 5));
        QCOMPARE(client.menuMarkers.size(), 2);
        QVERIFY(client.menuMarkers[0] != client.menuMarkers[1]);
        QCOMPARE(ruler.markers().size(), 2);
        QCOMPARE(ruler.markers().at(1)->imageName(), QStringLiteral("tab3"));
        // (110 - 10) / 2 = 50, and the control-click further down gives (210 - 10) / 2 = 100 in
        // the same way.
        QCOMPARE(ruler.markers().at(1)->markerLocation(), 50.0);

        // A control-click opens the menu too.
        chooseFromPopup(1, &markersWhileOpen, &ruler);
        QTest::mouseClick(&ruler, Qt::LeftButton, Qt::ControlModifier, QPoint(210, 5));
        QCOMPARE(ruler.markers().size(), 3);
        QCOMPARE(ruler.markers().at(2)->imageName(), QStringLiteral("tab4"));
        QCOMPARE(ruler.markers().at(2)->markerLocation(), 100.0);
        // The client ends with this function, so it must not stay behind as the application
        // controller for later tests.
        ActionRouter::reset();
    }

    // Prepares the menu without opening it, so what its actions carry can be read with no popup
    // and no client. Until a menu is set there is nothing to prepare and the result is null.
    void menuCarriesItsInformation()
    {
        CCRulerView ruler(Qt::Horizontal);
        QMenu menu;
        menu.addAction(QStringLiteral("Left"));
        menu.addAction(QStringLiteral("Right"));
        QVERIFY(!ruler.prepareContextMenu(QPointF(10, 3)));
        ruler.setContextMenu(&menu);
        QCOMPARE(ruler.prepareContextMenu(QPointF(30, 3)), &menu);
        CCRulerMarker* first = ruler.pendingMarker();
        QVERIFY(first);
        QCOMPARE(first->imageName(), QStringLiteral("tab3"));
        // The menu's own marker has its image origin at 0, unlike the tabs placed by
        // addMarkerWithTab, which have theirs at 5.
        QCOMPARE(first->imageOrigin(), QPointF(0, 0));
        // The actions share one marker: whichever is chosen, the command finds the same ruler and
        // the same location.
        for (const QAction* action : menu.actions()) {
            const QVariantMap info = ActionRouter::representedObject(action).toMap();
            QCOMPARE(info.value(QStringLiteral("NSRulerView")).value<QObject*>(), &ruler);
            QCOMPARE(info.value(QStringLiteral("NSRulerMarker")).value<QObject*>(), first);
        }
        // Preparing again replaces the pending marker, and neither preparation adds anything to
        // the ruler.
        ruler.prepareContextMenu(QPointF(60, 3));
        QVERIFY(ruler.pendingMarker() != first);
        QVERIFY(ruler.markers().isEmpty());
    }

    void verticalRulerWithoutMenu()
    {
        CCRulerView ruler(Qt::Vertical);
        ruler.resize(ruler.width(), 300);
        QVERIFY(!ruler.contextMenu());
        rightClick(ruler, QPoint(5, 40));
        QVERIFY(ruler.markers().isEmpty());
        QVERIFY(!ruler.accessoryView());
        // An accessory view is not kept: the getter still gives null after one was set. The ruler
        // itself serves as a handy widget to pass.
        ruler.setAccessoryView(&ruler);
        QVERIFY(!ruler.accessoryView());
    }

    void draggingAMarker()
    {
        Client client;
        client.snap = true;
        CCRulerView ruler(Qt::Horizontal);
        ruler.resize(400, ruler.height());
        ruler.setClient(&client);
        CCRulerMarker* marker = ruler.addMarkerWithTab(1, 20);
        QCOMPARE(ruler.markerAtMousePosition(markerCentre(ruler, *marker)), marker);
        // The marker at location 20 is drawn around pixel 10 + 2 * 20 = 50, so pixel 300 is far
        // from it.
        QVERIFY(!ruler.markerAtMousePosition(QPointF(300, 20)));
        // A control-click belongs to the menu and moves nothing.
        const QPoint start = markerCentre(ruler, *marker);
        QTest::mousePress(&ruler, Qt::LeftButton, Qt::ControlModifier, start);
        QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::ControlModifier, start + QPoint(60, 0));
        QCOMPARE(marker->markerLocation(), 20.0);
        // 40 pixels right is 20 points at 200 %; the client snaps to 5.
        drag(ruler, start, start + QPoint(41, 0));
        // The 41 pixels make 20.5 points, so the client is asked about a location near 40.5. 40.5
        // / 5 = 8.1 rounds to 8, which gives 40.
        QCOMPARE(marker->markerLocation(), 40.0);
        // The exact list also shows that the control-click reported no move, that the drag
        // reported one, and that a drag along the ruler does not ask about removal.
        QCOMPARE(client.calls, QStringList{QStringLiteral("moved to 40")});
    }

    void draggingAMarkerOff_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<int>("left");
        QTest::addColumn<QStringList>("calls");
        // The client is asked first and told afterwards. A refusal ends after the question, and a
        // marker that is not removable never gets as far as the question, even with a client that
        // would agree.
        QTest::newRow("the client lets it go") << true << true << 0 << QStringList{"may remove?", "removed"};
        QTest::newRow("the client keeps it") << false << true << 1 << QStringList{"may remove?"};
        QTest::newRow("not removable") << true << false << 1 << QStringList{};
    }
    void draggingAMarkerOff()
    {
        QFETCH(bool, allowed);
        QFETCH(bool, removable);
        QFETCH(int, left);
        QFETCH(QStringList, calls);
        Client client;
        client.allowRemove = allowed;
        CCRulerView ruler(Qt::Horizontal);
        ruler.resize(400, ruler.height());
        ruler.setClient(&client);
        CCRulerMarker* marker = ruler.addMarkerWithTab(0, 20);
        marker->setRemovable(removable);
        // Pressed right over its location, then pulled straight down.
        const QPoint start(int(ruler.positionForLocation(20)), markerCentre(ruler, *marker).y());
        // The press is at x = 10 + 2 * 20 = 50 and the pull has no sideways part, so a marker that
        // stays has no reason to change its location.
        drag(ruler, start, start + QPoint(0, 80));
        QCOMPARE(ruler.markers().size(), left);
        // The marker is read only when it should still be there, since a removed one may no longer
        // exist.
        if (left)
            QCOMPARE(marker->markerLocation(), 20.0);
        QCOMPARE(client.calls, calls);
    }

    // The point is given in the coordinates of the widget passed along with it, and the ruler has
    // to map it to its own before deciding.
    void mouseUpInsideTheRuler()
    {
        QWidget window;
        auto* ruler = new CCRulerView(Qt::Horizontal, &window);
        ruler->setGeometry(0, 0, 300, ruler->height());
        auto* below = new QWidget(&window);
        below->setGeometry(0, 40, 300, 100);
        QVERIFY(ruler->tryHandleMouseUpAtPoint(QPointF(10, 5), ruler));
        // The lower widget begins at y = 40, so its y of -30 is 10 in the window, inside the
        // ruler. Its y of 5 in the next check is 45, below the ruler.
        QVERIFY(ruler->tryHandleMouseUpAtPoint(QPointF(10, -30), below));
        QVERIFY(!ruler->tryHandleMouseUpAtPoint(QPointF(10, 5), below));
    }

    void paintsMarksAndMarkers()
    {
        PointsRuler points;
        CCRulerView& ruler = points.ruler;
        // Taken before the marker is added, as the background against which the marker's ink is
        // found.
        QImage bare = ruler.grab().toImage();
        ruler.addMarkerWithTab(3, 50); // at pixel 200
        QImage marked = ruler.grab().toImage();
        const double ratio = marked.devicePixelRatio();
        // A labelled mark every 10 points (40 pixels) stands the whole rule high.
        // Marks are hairlines through pixel centres, so probe at x = 40.5 (one device pixel at any ratio).
        const int base = int((ruler.height() - 2) * ratio);
        // At a ratio of 1 this is column 40, at a ratio of 2 column 81: in both cases the column
        // that holds the hairline.
        const int mark = int(40.5 * ratio);
        QVERIFY(qGray(bare.pixel(mark, base)) < 120);
        QVERIFY(qGray(bare.pixel(mark, int((ruler.height() - 14) * ratio))) < 120);
        // The decimal marker's dot is ink where the bare ruler had none.
        int changed = 0;
        // Counts the device pixels that differ over the full height, within 10 pixels either side
        // of the marker at pixel 200.
        for (int y = 0; y < bare.height(); ++y)
            for (int x = int(190 * ratio); x < int(210 * ratio); ++x)
                changed += bare.pixel(x, y) != marked.pixel(x, y);
        QVERIFY(changed > 5);
    }

    // A label that the ruler's end would cut reads as another number ("-20" as "20"): it is left out,
    // and the whole ones beside it stay. Labels every 20 points, 40 pixels apart.
    void onlyWholeLabelsShow_data()
    {
        QTest::addColumn<double>("zero");
        QTest::addColumn<int>("cutFrom");
        QTest::addColumn<int>("cutTo");
        QTest::addColumn<int>("wholeFrom");
        QTest::addColumn<int>("wholeTo");
        // Location -20 falls at pixel 37 - 40 = -3, so its label would be cut at the start.
        // Location 0 is at pixel 37, and its whole label is looked for from 40 on, clear of the
        // mark.
        QTest::newRow("-20 at the start") << 37.0 << 0 << 30 << 40 << 50;
        // Location 180 falls at 35 + 360 = 395, too near the end at 400 for its label. Location
        // 160 is at 355, with its whole label looked for from 357. Both ranges begin after the
        // mark, whose own ink would otherwise be counted.
        QTest::newRow("180 at the end") << 35.0 << 396 << 400 << 357 << 372;
    }
    void onlyWholeLabelsShow()
    {
        QFETCH(double, zero);
        QFETCH(int, cutFrom);
        QFETCH(int, cutTo);
        QFETCH(int, wholeFrom);
        QFETCH(int, wholeTo);
        Client client;
        client.scale = 2;
        client.zero = zero;
        CCRulerView ruler(Qt::Horizontal);
        ruler.resize(400, ruler.height());
        ruler.setClient(&client);
        ruler.setMeasurementUnits(QStringLiteral("Points"));
        const QImage image = ruler.grab().toImage();
        const double ratio = image.devicePixelRatio();
        // The labels' band, above the shorter marks; only the labelled marks cross it.
        const auto inkIn = [&](int from, int to) {
            // Counts dark device pixels between two ruler columns, the end column excluded.
            int ink = 0;
            for (int y = int((ruler.height() - 15) * ratio); y < int((ruler.height() - 9) * ratio); ++y)
                for (int x = int(from * ratio); x < int(to * ratio); ++x)
                    ink += qGray(image.pixel(x, y)) < 160;
            return ink;
        };
        // Exactly none: even a part of the cut label would show up here.
        QCOMPARE(inkIn(cutFrom, cutTo), 0);
        QVERIFY(inkIn(wholeFrom, wholeTo) > 3);
    }

    // A tab stop's marker shows as much ink clear of the rule's own marks as an indent's
    // marker does, whatever the kind of tab: on the marks it would read as one of them.
    void tabMarkersShowAsIndentsDo()
    {
        // Location 52, used for the markers below, is at pixel 208, between the labelled marks at
        // 200 and 240.
        PointsRuler points;
        CCRulerView& ruler = points.ruler;
        const QImage bare = ruler.grab().toImage();
        const auto inkAdded = [&](CCRulerMarker* marker) {
            // Replaces the whole set of markers, so each picture is measured without the one
            // before it.
            ruler.setMarkers({marker});
            const QImage marked = ruler.grab().toImage();
            const double ratio = marked.devicePixelRatio();
            const QRectF box = ruler.imageRectForMarker(*marker);
            // A pixel counts when it is dark now and was light on the bare ruler. Ink that falls
            // on one of the rule's own marks adds nothing, because there it cannot be told from
            // the mark.
            int ink = 0;
            for (int y = int(box.top() * ratio); y < int(box.bottom() * ratio); ++y)
                for (int x = int(box.left() * ratio); x < int(box.right() * ratio); ++x)
                    ink += qGray(marked.pixel(x, y)) < 128 && qGray(bare.pixel(x, y)) >= 128;
            // Turns device pixels into square ruler pixels: 40 of them at a ratio of 2 are an area
            // of 10.
            return ink / (ratio * ratio);
        };
        const double indent =
            inkAdded(new CCRulerMarker(&ruler, 52, QStringLiteral("headIndent"), QPointF(4.5, 0)));
        // With an indent of 0 the comparisons below would hold for tabs that paint nothing at all.
        QVERIFY(indent > 0);
        for (int type = 0; type < 4; ++type) {
            const double tab =
                inkAdded(new CCRulerMarker(&ruler, 52, CCRulerView::imageForTab(type), QPointF(5, 0)));
            QVERIFY2(tab >= indent,
                     qPrintable(QStringLiteral("tab %1: %2 < %3").arg(type).arg(tab).arg(indent)));
        }
    }
};

// Both Q_OBJECT classes are declared in this source file and not in a header, which is why its moc
// output is included right below.
SW_TEST(TestRulerView)
#include "tst_rulerview.moc"
