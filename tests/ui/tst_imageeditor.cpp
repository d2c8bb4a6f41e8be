// The crop editor driven with mouse and wheel events on its picture view:
// the fitted scale and its slider, wheel steps, rubber bands in every
// direction, resizing by an edge, fit to selection, the buttons' codes, the
// cursor areas, and the stand-in image-filter plug-in in its place.
#include "DialogScript.h"
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "inspector/CCImageEditorController.h"
#include "inspector/CCImageEditorView.h"
#include "platform/picture/Image.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTemporaryDir>

namespace {

// The scripts know the editor's dialog by this name, both to answer it and to drive it.
const QString kName = QStringLiteral("ImageEditor");

// One flat colour, so a pixel taken anywhere in the picture has a known value. The default is
// twice as wide as high, which makes the width decide the fit in a square area.
std::shared_ptr<sw::Image> picture(int width = 1000, int height = 500)
{
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(QColor(200, 120, 40));
    return sw::Image::fromBitmap(bitmap);
}

// Positions are given in picture units, with y growing upwards, and turned into widget points at
// the scale of that moment. A test can so use the same coordinates at whatever scale the view has.
void sendMouse(CCImageEditorView* view, QEvent::Type type, QPointF pictureUnits,
               Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF at = view->toWidget(pictureUnits);
    // Qt reports the buttons still held after the event: none on release, the pressed one during a
    // move. The move itself names no button as its cause, hence the second choice below.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

// The stop halfway gives the view an intermediate move, so a result that wrongly adds up from one
// move to the next would show. With equal ends this is a plain click.
void drag(CCImageEditorView* view, QPointF from, QPointF to)
{
    sendMouse(view, QEvent::MouseButtonPress, from);
    sendMouse(view, QEvent::MouseMove, (from + to) / 2);
    sendMouse(view, QEvent::MouseMove, to);
    sendMouse(view, QEvent::MouseButtonRelease, to);
}

// The delta is an angle in eighths of a degree, as Qt counts it, so 120 is one notch of a common
// wheel. The pixel delta stays null.
void wheel(CCImageEditorView* view, int delta)
{
    const QPointF at(10, 10);
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &event);
}

QSlider* slider(QDialog* dialog)
{
    return dialog->findChild<QSlider*>(QStringLiteral("_scaleSlider"));
}

} // namespace

// The editor is one shared object whose window outlives a run. The tests therefore start from a
// window of known size and throw the editor away afterwards; scales such as 0.32 hold only for the
// 400 x 400 area.
class TestImageEditor : public QObject
{
    Q_OBJECT

    CCImageEditorController& editor() { return CCImageEditorController::sharedImageEditor(); }

    // The window made by a first run, its content area 400 x 400.
    void prepareWindow()
    {
        DialogScript script;
        // The window is there to be measured only after a run, so one is started and ended at once
        // with 0.
        script.answer(kName, 0);
        editor().startEditor(picture(), false, QRectF(), QSizeF());
        QDialog* window = editor().window();
        auto* area = window->findChild<QScrollArea*>(QStringLiteral("_scrollView"));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The window is larger than its picture area by frames and controls, so it grows by what
        // the area lacks: an area of 380 x 350 adds 20 and 50.
        const QSize grow = QSize(400, 400) - area->viewport()->size();
        window->resize(window->size() + grow);
        // The layout may follow the resize only when events are processed, so this waits instead
        // of comparing once.
        QTRY_COMPARE(area->viewport()->size(), QSize(400, 400));
        QCOMPARE(editor().pictureView()->contentSize(), QSizeF(400, 400));
        // The runs that follow show the window themselves, and find it with the size set here.
        window->hide();
    }

    // Runs the editor, handing the shown view to `act`; answers the run's code.
    int run(const std::shared_ptr<sw::Image>& image,
            const std::function<int(QDialog*, CCImageEditorView*)>& act, bool useSelection = false,
            const QRectF& rect = QRectF())
    {
        DialogScript script;
        // Stays -1 when the window never appears and act is not called.
        int code = -1;
        script.drive(kName, [&](QDialog* dialog) {
            dialog->show();
            if (!QTest::qWaitForWindowExposed(dialog))
                return 0;
            code = act(dialog, editor().pictureView());
            return code;
        });
        const bool accepted = editor().startEditor(image, useSelection, rect, image->size());
        // An accepted run gives 1, a rejected one 0, and -1 means that the checks in act never
        // ran. An act that returns 1 thus comes back as 1 only if startEditor answered true.
        return accepted ? 1 : (code == -1 ? -1 : 0);
    }

private slots:
    // Needed before each test, because cleanup() drops the editor together with its window.
    void init() { prepareWindow(); }
    void cleanup()
    {
        // The environment and its roots are reset as well, since plugInRunsInstead() points them
        // at a folder that is deleted when that test ends.
        CCImageEditorController::resetShared();
        CAEnvironment::resetShared();
        CAEnvironment::resetRoots();
    }

    void fitsThePictureAndItsSlider()
    {
        // QCOMPARE and QVERIFY leave with a bare return, which a callback returning int cannot
        // have. The checks sit in a small lambda called on the spot; after a failure the callback
        // still goes on and ends the run.
        run(picture(1000, 500), [](QDialog* dialog, CCImageEditorView* view) {
            // min(400 / 1000, 400 / 500) * 0.8; the slider at -(1 / 0.32 - 1) * 8.
            [&] {
                QCOMPARE(view->getScaleFactor(), 0.32);
                QCOMPARE(slider(dialog)->value(), -17);
                QVERIFY(!view->isTouched());
            }();
            return 0;
        });
    }

    // Before the window first shows, the fit is computed for the area it shows with.
    void firstRunFitsTheAreaItWillShow()
    {
        // Drops the window init() sized, so that the run below makes a new one. Its area is not
        // known beforehand, and the expected scale is computed from the size it really has.
        CCImageEditorController::resetShared();
        run(picture(1000, 500), [](QDialog* dialog, CCImageEditorView* view) {
            const QSize area = dialog->findChild<QScrollArea*>()->viewport()->size();
            [&] {
                // An area not yet laid out would make the comparison below say little.
                QVERIFY(area.width() > 100);
                QVERIFY(qAbs(view->getScaleFactor() -
                             std::min(area.width() / 1000.0, area.height() / 500.0) * 0.8) < 1e-9);
            }();
            return 0;
        });
    }

    void wheelSteps_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("expected");
        // Up to 1.0 a notch changes the scale by 0.025, above it by 0.2: 0.5 becomes 0.525 and 1.1
        // becomes 1.3. Exactly 1.0 still takes the small step down.
        QTest::newRow("down at 1.0") << 1.0 << -120 << 0.975;
        QTest::newRow("up at 1.1") << 1.1 << 120 << 1.3;
        QTest::newRow("up at 0.5") << 0.5 << 120 << 0.525;
        QTest::newRow("down at 3") << 3.0 << -120 << 2.8;
        // 0.02 is the lower limit; a full step would give -0.005, a negative scale.
        QTest::newRow("down at the least") << 0.02 << -120 << 0.02;
    }
    void wheelSteps()
    {
        QFETCH(double, start);
        QFETCH(int, delta);
        QFETCH(double, expected);
        run(picture(), [&](QDialog* dialog, CCImageEditorView* view) {
            view->setScaleFactor(start);
            wheel(view, delta);
            [&] {
                QVERIFY(qAbs(view->getScaleFactor() - expected) < 1e-9);
                // The slider holds whole numbers and must follow the wheel. At 0.525 the value is
                // -(1 / 0.525 - 1) * 8, about -7.24, so the slider shows -7.
                QCOMPARE(slider(dialog)->value(),
                         qRound(CCImageEditorController::sliderValueForScale(view->getScaleFactor())));
            }();
            return 0;
        });
    }

    void zoomButtonsDoubleAndHalve()
    {
        run(picture(), [](QDialog* dialog, CCImageEditorView* view) {
            // Slider value 0 is scale 1, which makes the steps easy to follow: 2 after zooming in,
            // then 1 and 0.5 after zooming out twice.
            slider(dialog)->setValue(0);
            dialog->findChild<QAbstractButton*>(QStringLiteral("_zoomIn"))->click();
            [&] { QCOMPARE(view->getScaleFactor(), 2.0); }();
            dialog->findChild<QAbstractButton*>(QStringLiteral("_zoomOut"))->click();
            dialog->findChild<QAbstractButton*>(QStringLiteral("_zoomOut"))->click();
            [&] { QCOMPARE(view->getScaleFactor(), 0.5); }();
            return 0;
        });
    }

    void rubberBands_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("stored");
        QTest::addColumn<QRectF>("reported");
        // The stored rectangle starts at the pressed point and keeps the direction in its signs:
        // from (100, 400) to (300, 300) is width 200 and height -100. The reported one is the same
        // area with positive sizes, so its y is 400 - 100 = 300.
        QTest::newRow("down-right") << QPointF(100, 400) << QPointF(300, 300) << QRectF(100, 400, 200, -100)
                                    << QRectF(100, 300, 200, 100);
        QTest::newRow("up-left") << QPointF(600, 100) << QPointF(300, 400) << QRectF(600, 100, -300, 300)
                                 << QRectF(300, 100, 300, 300);
        QTest::newRow("up-right") << QPointF(100, 100) << QPointF(400, 300) << QRectF(100, 100, 300, 200)
                                  << QRectF(100, 100, 300, 200);
        // The end point is held to the picture's corner (1000, 0), which leaves 1000 - 900 = 100
        // for the width and 0 - 100 = -100 for the height.
        QTest::newRow("past the picture, clamped") << QPointF(900, 100) << QPointF(1500, -50)
                                                   << QRectF(900, 100, 100, -100) << QRectF(900, 0, 100, 100);
    }
    void rubberBands()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QRectF, stored);
        QFETCH(QRectF, reported);
        const int code = run(picture(), [&](QDialog*, CCImageEditorView* view) {
            drag(view, from, to);
            [&] {
                QVERIFY(view->isSelected());
                // Releasing a newly drawn band leaves the signs as they are; only getSelection()
                // turns them positive.
                QCOMPARE(view->storedSelection(), stored);
                QCOMPARE(view->getSelection(), reported);
            }();
            return 1;
        });
        // Also shows that the callback was reached; otherwise the checks inside it would have been
        // skipped unseen.
        QCOMPARE(code, 1);
        QVERIFY(editor().isSelected());
        // The result is read from the controller after the run has ended, and in the positive
        // form.
        QCOMPARE(editor().getSelectedRect(), reported);
        // The built-in window hands back a rectangle and no picture; a plug-in run does fill
        // outputImage().
        QVERIFY(editor().outputImage().isNull());
    }

    void visualLeftEdgeOfAFlippedBandMovesTheStoredRightEdge()
    {
        run(picture(), [](QDialog*, CCImageEditorView* view) {
            // Drawn from right to left, so the stored x is 600, the right side as seen, and the
            // width is -300.
            drag(view, QPointF(600, 100), QPointF(300, 400));
            [&] { QVERIFY(view->isSelectionHFlipped()); }();
            // The band was stored normalised on release; its left edge is now x.
            drag(view, QPointF(300, 250), QPointF(250, 250));
            // The left side moved by 50 while the right one stayed at 600: x is 250 and the width
            // 600 - 250 = 350.
            [&] { QCOMPARE(view->getSelection(), QRectF(250, 100, 350, 300)); }();
            return 0;
        });
        // Pressed on a band still flipped, the visual left edge is the stored x + width edge.
        run(picture(), [](QDialog*, CCImageEditorView* view) {
            drag(view, QPointF(600, 100), QPointF(300, 400));
            view->setSelection(QRectF(600, 100, -300, 300));
            // Press, move and release are sent singly here, to see the stored rectangle before the
            // release changes it.
            sendMouse(view, QEvent::MouseButtonPress, QPointF(300, 250));
            sendMouse(view, QEvent::MouseMove, QPointF(250, 250));
            // The stored x stays at 600 and the width grows from -300 to -350, because the side
            // being dragged is x + width.
            [&] { QCOMPARE(view->storedSelection(), QRectF(600, 100, -350, 300)); }();
            sendMouse(view, QEvent::MouseButtonRelease, QPointF(250, 250));
            // Releasing after an edge drag does turn the signs: 600 - 350 = 250 becomes x, and the
            // width is 350.
            [&] { QCOMPARE(view->storedSelection(), QRectF(250, 100, 350, 300)); }();
            return 0;
        });
    }

    void moveKeepsTheSizeInsideThePicture()
    {
        run(picture(), [](QDialog*, CCImageEditorView* view) {
            drag(view, QPointF(100, 100), QPointF(300, 300));
            // The press is inside the band, so it moves by (-300, 50). The x of 100 - 300 = -200
            // is held at 0, y becomes 150, and the size of 200 x 200 is not cut.
            drag(view, QPointF(200, 200), QPointF(-100, 250));
            [&] { QCOMPARE(view->getSelection(), QRectF(0, 150, 200, 200)); }();
            return 0;
        });
    }

    void rightClickFitsAndRestores()
    {
        run(picture(), [](QDialog*, CCImageEditorView* view) {
            const double before = view->getScaleFactor();
            // The press alone does the work; no release is sent for the right button in this test.
            sendMouse(view, QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton);
            [&] { QCOMPARE(view->getScaleFactor(), before); }(); // nothing to fit
            drag(view, QPointF(100, 100), QPointF(300, 200));
            sendMouse(view, QEvent::MouseButtonPress, QPointF(150, 150), Qt::RightButton);
            // min(400 / (200 * 1.2), 400 / (100 * 1.2))
            [&] {
                QVERIFY(qAbs(view->getScaleFactor() - 400 / 240.0) < 1e-9);
                QVERIFY(view->isFitToSelection());
            }();
            // The second press goes back to the scale from before the fit, not to a newly computed
            // one.
            sendMouse(view, QEvent::MouseButtonPress, QPointF(150, 150), Qt::RightButton);
            [&] {
                QCOMPARE(view->getScaleFactor(), before);
                QVERIFY(!view->isFitToSelection());
            }();
            // Dragging the selection ends the fitted state.
            sendMouse(view, QEvent::MouseButtonPress, QPointF(150, 150), Qt::RightButton);
            // The point lies within the selection, so this drag moves it and does not draw a new
            // band.
            drag(view, QPointF(200, 150), QPointF(210, 150));
            [&] { QVERIFY(!view->isFitToSelection()); }();
            return 0;
        });
    }

    void buttonsEndTheRun_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Set") << "_setButton" << true;
        QTest::newRow("Cancel, a rectangle drawn") << "_cancelButton" << false;
    }
    void buttonsEndTheRun()
    {
        QFETCH(QString, button);
        QFETCH(bool, accepted);
        DialogScript script;
        script.drive(kName, [&](QDialog* dialog) {
            dialog->show();
            // Both rows draw a rectangle, so Cancel has to refuse the run even though there is a
            // selection. The events go straight to the view, which is why nothing waits for the
            // window here.
            drag(editor().pictureView(), QPointF(100, 100), QPointF(300, 200));
            dialog->findChild<QPushButton*>(button)->click();
            // The click has already settled the dialog's result; passing it on makes the button,
            // not the script, decide the run.
            return dialog->result();
        });
        QCOMPARE(editor().startEditor(picture(), false, QRectF(), QSizeF()), accepted);
        // The window still exists after the run and is only hidden.
        QVERIFY(!editor().window()->isVisible());
    }

    // A release without width or height chooses nothing (a crop of that size leaves no picture).
    void flatBandLeavesNoSelection_data()
    {
        QTest::addColumn<QPointF>("to");
        // The band starts at (100, 100), so this end gives width 0 and height 200; the next row is
        // flat the other way, and the last in both.
        QTest::newRow("no width") << QPointF(100, 300);
        QTest::newRow("no height") << QPointF(400, 100);
        QTest::newRow("a click") << QPointF(100, 100);
    }
    void flatBandLeavesNoSelection()
    {
        QFETCH(QPointF, to);
        run(picture(), [&](QDialog*, CCImageEditorView* view) {
            drag(view, QPointF(100, 100), to);
            // The run is accepted on purpose: an accepted run may still have no selection, so
            // isSelected() has to be asked as well.
            return 1;
        });
        QVERIFY(!editor().isSelected());
        QVERIFY(editor().getSelectedRect().isEmpty());
    }

    // A caller's selection is shifted into the picture, then clipped to it.
    void callerSelectionKeptInsideThePicture_data()
    {
        QTest::addColumn<QRectF>("given");
        QTest::addColumn<QRectF>("reported");
        QTest::newRow("inside") << QRectF(10, 20, 30, 40) << QRectF(10, 20, 30, 40);
        // The right side would be at 1100, so x goes back by 100 to 800, and y rises from -20 to
        // 0. The size is kept.
        QTest::newRow("partly outside, shifted") << QRectF(900, -20, 200, 100) << QRectF(800, 0, 200, 100);
        // A width of 1200 fits nowhere in 1000, so shifting is not enough and the rectangle is cut
        // to 0..1000.
        QTest::newRow("wider than the picture") << QRectF(-100, 50, 1200, 100) << QRectF(0, 50, 1000, 100);
        // Each direction is treated by itself: x is shifted from 900 to 700 so that 300 fits,
        // while the height of 600 is cut to 500.
        QTest::newRow("taller, shifted then clipped") << QRectF(900, 0, 300, 600) << QRectF(700, 0, 300, 500);
    }
    void callerSelectionKeptInsideThePicture()
    {
        QFETCH(QRectF, given);
        QFETCH(QRectF, reported);
        // The callback touches nothing, so what comes back is the caller's rectangle as the editor
        // took it over.
        run(
            picture(), [](QDialog*, CCImageEditorView*) { return 1; }, true, given);
        QVERIFY(editor().isSelected());
        QCOMPARE(editor().getSelectedRect(), reported);
    }

    void cursorAreas_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("kind");
        // Selection (200, 100, 400, 200) at scale 1: s = 6.
        QTest::newRow("outside: box") << QPointF(50, 50) << 4;
        QTest::newRow("inside: open hand") << QPointF(400, 200) << 8;
        // These points lie less than 6 units inside one side and far from the others. The sides
        // are x = 200 and 600, y = 100 and 300, and the top is at 300 because y grows upwards.
        QTest::newRow("left edge") << QPointF(202, 200) << 0;
        QTest::newRow("right edge") << QPointF(597, 200) << 0;
        QTest::newRow("top edge") << QPointF(400, 298) << 1;
        QTest::newRow("bottom edge") << QPointF(400, 103) << 1;
        // Near two sides at once the corner wins over the edge. Opposite corners share a kind,
        // since they are dragged along the same diagonal.
        QTest::newRow("top-left corner") << QPointF(201, 299) << 2;
        QTest::newRow("bottom-right corner") << QPointF(599, 101) << 2;
        QTest::newRow("top-right corner") << QPointF(599, 299) << 3;
        QTest::newRow("bottom-left corner") << QPointF(201, 101) << 3;
    }
    void cursorAreas()
    {
        QFETCH(QPointF, at);
        QFETCH(int, kind);
        run(picture(), [&](QDialog*, CCImageEditorView* view) {
            view->setScaleFactor(1);
            // Without a selection the same point answers 4, whatever it answers later.
            [&] { QCOMPARE(view->cursorTypeAt(at), 4); }();
            view->setSelection(QRectF(200, 100, 400, 200));
            view->adobtPositionToCenter();
            [&] { QCOMPARE(view->cursorTypeAt(at), kind); }();
            return 0;
        });
    }

    void drawsDimmedOutsideTheSelection()
    {
        run(picture(), [](QDialog*, CCImageEditorView* view) {
            // At 0.4 the picture is 400 x 200, so both sampled points are in the 400 x 400 area.
            view->setScaleFactor(0.4);
            view->setSelection(QRectF(250, 125, 500, 250));
            const QImage shot = view->grab().toImage();
            // The selection covers x 250..750 and y 125..375: the first point is its centre, the
            // second lies outside it but still on the picture.
            const QColor inside = shot.pixelColor(view->toWidget(QPointF(500, 250)).toPoint());
            const QColor outside = shot.pixelColor(view->toWidget(QPointF(100, 60)).toPoint());
            [&] {
                QCOMPARE(inside, QColor(200, 120, 40));
                // Red is 200 in the picture. The range asks for a clearly darker value that is
                // still far from black, so the picture remains visible there.
                QVERIFY(outside.red() < 150 && outside.red() > 100);
            }();
            return 0;
        });
    }

    void drawsThePictureAtEveryScale_data()
    {
        QTest::addColumn<bool>("vector");
        QTest::addColumn<double>("scale");
        // Two kinds of picture at five scales give ten rows, named like "SVG at 0.3".
        for (bool vector : {false, true})
            for (double scale : {0.1, 0.3, 0.7, 1.0, 3.0})
                QTest::addRow("%s at %g", vector ? "SVG" : "bitmap", scale) << vector << scale;
    }
    void drawsThePictureAtEveryScale()
    {
        QFETCH(bool, vector);
        QFETCH(double, scale);
        // The fill #c87828 is (200, 120, 40), the colour of picture(), so both kinds are checked
        // against the same values.
        const std::shared_ptr<sw::Image> image =
            vector ? sw::Image::fromData("<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='500'>"
                                         "<rect width='1000' height='500' fill='#c87828'/></svg>")
                   : picture();
        QVERIFY(image);
        run(image, [&](QDialog*, CCImageEditorView* view) {
            view->setScaleFactor(scale);
            const QImage shot = view->grab().toImage();
            const QPoint middle = view->toWidget(QPointF(500, 250)).toPoint();
            [&] {
                // Asking for a pixel outside the image gives an invalid colour, so this failure is
                // told apart from wrong drawing.
                QVERIFY(shot.rect().contains(middle));
                const QColor seen = shot.pixelColor(middle);
                // Two steps of tolerance per channel leave room for rounding when the picture is
                // scaled or the SVG is rendered.
                QVERIFY2(qAbs(seen.red() - 200) <= 2 && qAbs(seen.green() - 120) <= 2 &&
                             qAbs(seen.blue() - 40) <= 2,
                         qPrintable(seen.name()));
            }();
            return 0;
        });
    }

    void plugInRunsInstead()
    {
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("Tintwell.so"));
        QVERIFY(QFile::copy(QStringLiteral(SW_TINTWELL_GOOD), target));
        // The roots are copied and only the plug-in folders replaced, so the others keep their
        // values.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.plugInFolders = {folder.path()};
        CAEnvironment::setRoots(roots);
        // init() has already run the editor, so the shared environment may have been made with the
        // old folders; it is dropped after the new ones are set.
        CAEnvironment::resetShared();

        DialogScript script; // the built-in window must not run
        const std::shared_ptr<sw::Image> image = picture(64, 32);
        // No answer was queued for the window, so the true here comes from the plug-in.
        QVERIFY(editor().startEditor(image, true, QRectF(4, 5, 20, 10), image->size()));
        QCOMPARE(editor().getSelectedRect(), QRectF(4, 5, 20, 10));
        QVERIFY(editor().isSelected());
        // The plug-in's picture has the full size of 64 x 32, not the 20 x 10 of the selection.
        QCOMPARE(editor().outputImage().size(), QSize(64, 32));
        QVERIFY(script.seen().isEmpty());
    }
};

SW_TEST(TestImageEditor)
#include "tst_imageeditor.moc"
