// The shape browser over the basic-shape library the build made: a file per
// shape name, each drawing its own kind; a cell for each with its localized
// name; a drag hands the grid's shape payload the file, never a picture.
#include "TestSupport.h"
#include "base/DocumentTypes.h"
#include "catalogues/ui/CShapeBrowserView.h"
#include "foundation/CAEnvironment.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "views/CCPictCatalog.h"

#include <QDir>
#include <QMimeData>
#include <QSet>
#include <QTest>

using sw::CShapeBrowserView;

namespace {

// Checks the built shape library and the browser that shows it. The first two tests read the files
// directly: each catalogue name has a PDF that renders with ink, and the 33 files map to 33
// different kinds. The last test opens the browser with a recording payload in place of the
// application's and compares each cell's drag with the file that payload was given. The library
// root and the payload are process-wide, so they are set per test and put back in cleanup.
constexpr int kLoadWait = 20000;

QString shapes()
{
    return QStringLiteral(SW_BUILT_LIBRARY) + "/BasicShapes";
}

// Only fully opaque white is discounted: QColor's comparison includes alpha, so half-transparent
// white still counts as ink. A null image has no pixels to visit and gives false.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 0 && c != QColor(Qt::white))
                return true;
        }
    }
    return false;
}

// The shapes are outlines on a transparent page: most of a thumbnail shows the
// plate below (they were drawn as black squares).
double opaqueShare(const QImage& image)
{
    // Counted in 64 bits, like the product below, so a large image can't overflow int. Any alpha
    // above 0 counts as a whole pixel, antialiased edges included. A null image gives 1, so it
    // fails the "below 0.5" check instead of passing as empty.
    qint64 opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            opaque += image.pixelColor(x, y).alpha() > 0;
    }
    return image.isNull() ? 1 : double(opaque) / (qint64(image.width()) * image.height());
}

} // namespace

class TestShapeBrowser : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The current roots are copied and only the library is replaced, so the other roots stay
        // as they were.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = QStringLiteral(SW_BUILT_LIBRARY);
        CAEnvironment::setRoots(roots);
    }
    void cleanup()
    {
        CAEnvironment::resetRoots();
        // The payload set in cellsAndDrags captures a local list by reference. It has to be
        // dropped here, because cleanup also runs after a failed check has left the test early.
        sw::CCPictCatalog::setShapePayload({});
    }

    void everyNameHasItsFile_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : basicShapeNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyNameHasItsFile()
    {
        QFETCH(QString, name);
        const QString path = shapes() + "/" + name + ".pdf";
        QVERIFY(QFileInfo::exists(path));
        const std::shared_ptr<sw::Image> image = sw::Image::fromFile(path);
        QVERIFY(image && image->isValid());
        QVERIFY(hasInk(image->rasterized(QSize(96, 96))));
        // The name is the catalogue's: the rectangle only by its own name.
        QCOMPARE(componentTypeByFileName(path) == kCompRectangle, name == "Rectangle");
    }

    void theLibraryHoldsOneFilePerKind()
    {
        const QStringList files = QDir(shapes()).entryList({"*.pdf"}, QDir::Files);
        QCOMPARE(files.size(), 33);
        // A set drops duplicates, so two files of the same kind would leave 32 entries and fail,
        // even with 33 files present.
        QSet<int> kinds;
        for (const QString& file : files)
            kinds.insert(int(componentTypeByFileName(file)));
        QCOMPARE(kinds.size(), 33);
    }

    void cellsAndDrags()
    {
        QStringList dragged;
        sw::CCPictCatalog::setShapePayload([&dragged](const QString& file, const QSizeF&) {
            dragged.append(file);
            sw::CCPictCatalog::Drag drag;
            // The receiver of the drag owns this raw pointer; the loop below deletes it. The kind
            // travels as decimal text, and the image is left unset, so the picture checked later
            // has to come from the grid.
            drag.data = new QMimeData;
            drag.data->setData(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::ProductDocument),
                               QByteArray::number(int(componentTypeByFileName(file))));
            return drag;
        });
        CShapeBrowserView browser;
        sw::CCPictCatalog* grid = browser.catalog();
        QCOMPARE(grid->imagesCount(), 33);
        QStringList hints;
        // The model may hold empty cells, which carry no name. Both lists are sorted before
        // comparing, so cell order doesn't matter but a missing or doubled name does.
        for (int i = 0; i < grid->model().cellCount(); ++i) {
            if (!grid->model().cellAt(i).isEmpty())
                hints.append(grid->model().cellAt(i).imageHint);
        }
        QStringList expected;
        for (const QString& name : basicShapeNames())
            expected.append(swTr(name));
        hints.sort();
        expected.sort();
        QCOMPARE(hints, expected);

        browser.resize(250, 1300);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        // Loading finishes while the event loop runs, so each cell is polled. The filled cells are
        // taken to be indexes 0 to 32.
        for (int i = 0; i < 33; ++i)
            QTRY_VERIFY_WITH_TIMEOUT(grid->model().cellAt(i).loaded, kLoadWait);
        for (int i = 0; i < 33; ++i) {
            sw::CCPictCatalog::Drag drag = grid->dragForCell(i);
            QVERIFY(drag.data);
            // dragForCell calls the payload, which appends its file, so the last entry belongs to
            // this cell.
            const QString file = dragged.last();
            QCOMPARE(
                drag.data->data(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::ProductDocument)).toInt(),
                int(componentTypeByFileName(file)));
            QVERIFY(!drag.data->hasImage());
            QVERIFY2(opaqueShare(drag.image.toImage()) < 0.5, qPrintable(grid->model().cellAt(i).imageHint));
            QVERIFY(!drag.data->hasFormat("application/pdf"));
            // Only the names without folder and suffix are compared, as the cell's reference need
            // not be written as a plain path.
            QCOMPARE(QFileInfo(file).completeBaseName(),
                     QFileInfo(grid->model().cellAt(i).imageRef).completeBaseName());
            delete drag.data;
        }
    }
};

SW_TEST(TestShapeBrowser)
#include "tst_shapebrowser.moc"
