// A shape dragged from the shapes browser of a document window shows the shape
// it drops, drawn at the canvas's zoom: the application's own payload, a real
// canvas and a real browser grid. The cell's thumbnail keeps its size whatever
// the zoom, so it fails here.
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/Services.h"
#include "base/DocumentTypes.h"
#include "canvas/CCDDocView.h"
#include "catalogues/ui/CShapeBrowserView.h"
#include "foundation/CAEnvironment.h"
#include "foundation/PictureReference.h"
#include "platform/picture/Image.h"
#include "platform/ui/ActionRouter.h"
#include "views/CCPictCatalog.h"

#include <QMimeData>
#include <QTest>

#include <cmath>

namespace {

constexpr int kShapeLoadWait = 20000;

// The share of the image's pixels that carry ink.
double shapeInkShare(const QImage& image)
{
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y).alpha() > 0;
    return image.isNull() ? 0 : double(ink) / (qint64(image.width()) * image.height());
}

} // namespace

class TestShapeDragImage : public QObject
{
    Q_OBJECT
    apptest::WindowTestEnvironment m_env;

private slots:
    void init()
    {
        m_env.start({"NSWindow Frame Document"});
        // The application's own shape payload, whatever an earlier class left.
        sw::installServices();
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = QStringLiteral(SW_BUILT_LIBRARY);
        CAEnvironment::setRoots(roots);
    }
    void cleanup() { m_env.stop(); }

    void drawnAtTheCanvasZoom_data()
    {
        QTest::addColumn<double>("percent");
        QTest::newRow("50 %") << 50.0;
        QTest::newRow("100 %") << 100.0;
        QTest::newRow("200 %") << 200.0;
    }
    void drawnAtTheCanvasZoom()
    {
        QFETCH(double, percent);
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        auto* canvas = qobject_cast<CCDDocView*>(window->docView());
        QVERIFY(canvas);
        canvas->setZoomByValue(percent);

        sw::CShapeBrowserView browser;
        sw::CCPictCatalog* grid = browser.catalog();
        browser.resize(250, 1300);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTRY_VERIFY_WITH_TIMEOUT(grid->model().cellAt(0).loaded, kShapeLoadWait);
        // In the application the browser is part of the document window, which stays the main one.
        window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        QCOMPARE(sw::ActionRouter::mainWindow(), window->window());
        const QString file = sw::PictureReference::filePath(grid->model().cellAt(0).imageRef);
        const std::shared_ptr<sw::Image> picture = sw::Image::fromFile(file);
        QVERIFY2(picture && picture->isValid(), qPrintable(file));

        // The grid drags a cell it has shown.
        // Asked again until it comes: each answer's payload is owned here, none left behind.
        sw::CCPictCatalog::Drag drag;
        std::unique_ptr<QMimeData> data;
        QTRY_VERIFY_WITH_TIMEOUT((drag = grid->dragForCell(0), data.reset(drag.data), data != nullptr),
                                 kShapeLoadWait);
        // The shape at the picture's size with a point of room on each side, scaled by the zoom.
        const double zoom = percent / 100.0;
        const QSizeF shape = picture->size();
        const QSize expected(int(std::ceil((shape.width() + 2) * zoom - 1e-9)),
                             int(std::ceil((shape.height() + 2) * zoom - 1e-9)));
        QCOMPARE(drag.image.size(), expected);
        QVERIFY(shapeInkShare(drag.image.toImage()) > 0.05);
        QCOMPARE(drag.hotSpot, drag.image.rect().center());
    }
};

SW_TEST(TestShapeDragImage)
#include "tst_shapedragimage.moc"
