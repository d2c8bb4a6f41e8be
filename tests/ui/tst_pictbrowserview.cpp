// The clip-art browser over the fixture library: the category it opens on,
// keyword search, a folder the user chooses (or does not), and an internet
// search against a loopback server whose progress shows in the field and
// whose stop leaves the results that arrived.
#include "CatalogueTesting.h"
#include "DialogScript.h"
#include "GridGeometry.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "catalogues/CCGoogleSearch.h"
#include "catalogues/ui/CCPictBrowserView.h"
#include "catalogues/ui/CCSearchField.h"
#include "foundation/CAEnvironment.h"
#include "platform/Defaults.h"
#include "platform/archive/KeyedArchiveWriter.h"
#include "views/CCPictCatalog.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

using sw::CCPictBrowserView;
using sw::test::imageSearchResult;
using sw::test::LoopbackServer;

namespace {

constexpr int kWait = 10000;

// A category index: {"values": [{"name", "hint"}...]}.
QByteArray categoryIndex(const QStringList& names)
{
    sw::KeyedArchiveWriter archive;
    QList<sw::PlistUid> values;
    for (const QString& name : names)
        values.append(archive.dictionary({{archive.string("name"), archive.string(name)},
                                          {archive.string("hint"), archive.string(QString())}}));
    return archive.finish(archive.dictionary({{archive.string("values"), archive.array(values)}}));
}

QStringList references(const sw::CCPictCatalog& grid)
{
    QStringList found;
    for (int i = 0; i < grid.model().cellCount(); ++i)
        found.append(grid.model().cellAt(i).imageRef);
    return found;
}

// A library in the folder whose first category, "Many", holds count pictures (and "Other" one),
// opened on "Many".
void installLibraryOfMany(const QTemporaryDir& library, int count)
{
    QStringList many;
    for (int i = 0; i < count; ++i) {
        many.append(QStringLiteral("Many/p%1.png").arg(i));
        sw::test::writeTestFile(library.filePath("ClipArt/Images/" + many.last()),
                                sw::test::pngBytes({8, 8}, Qt::red));
    }
    sw::test::writeTestFile(library.filePath("ClipArt/Images/Other/o.png"),
                            sw::test::pngBytes({8, 8}, Qt::red));
    sw::test::writeTestFile(library.filePath("Index/Many.idx"), categoryIndex(many));
    sw::test::writeTestFile(library.filePath("Index/Other.idx"), categoryIndex({"Other/o.png"}));
    CAEnvironment::Roots roots = CAEnvironment::roots();
    roots.bundleLibrary = library.path();
    CAEnvironment::setRoots(roots);
    sw::Defaults::standard().setInteger(1, "ClipArtCategoryIndex");
}

// A browser of that size, shown, over a library of count pictures in the folder; null when it never shows.
std::unique_ptr<CCPictBrowserView> shownBrowser(const QTemporaryDir& library, int count, QSize size)
{
    installLibraryOfMany(library, count);
    auto browser =
        std::make_unique<CCPictBrowserView>(nullptr, library.filePath("Index"), library.filePath("none.idx"));
    browser->resize(size);
    browser->show();
    if (!QTest::qWaitForWindowExposed(browser.get()))
        return nullptr;
    return browser;
}

} // namespace

class TestPictBrowserView : public QObject
{
    Q_OBJECT

    QString clipArt() const { return QStringLiteral(SW_CLIPART_FIXTURE) + "/BundleLibrary/ClipArt/Images"; }

private slots:
    void init()
    {
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = QStringLiteral(SW_CLIPART_FIXTURE) + "/BundleLibrary";
        CAEnvironment::setRoots(roots);
        // The categories in title order: Choose custom folder, Food, Signs and Symbols, Transportation.
        sw::Defaults::standard().setInteger(4, "ClipArtCategoryIndex");
    }
    void cleanup()
    {
        CAEnvironment::resetRoots();
        sw::Defaults::standard().removeObjectForKey("ClipArtCategoryIndex");
        sw::Defaults::standard().removeObjectForKey("FTImageSearchServer");
    }

    void opensOnTheSavedCategory()
    {
        CCPictBrowserView browser;
        QCOMPARE(browser.categoryPopupButton()->count(), 5);
        QCOMPARE(browser.categoryPopupButton()->currentIndex(), 4);
        QCOMPARE(browser.currentCategoryName(), QStringLiteral("Transportation"));
        QCOMPARE(browser.catalog()->imagesCount(), 3);
        QVERIFY(references(*browser.catalog()).contains("Transportation/Red car.pdf"));
        browser.categoryPopup(2);
        QCOMPARE(browser.currentCategoryName(), QStringLiteral("Food"));
        QCOMPARE(sw::Defaults::standard().integerForKey("ClipArtCategoryIndex"), 2);
    }

    void keywordSearchShowsExactHitsFirst()
    {
        CCPictBrowserView browser;
        browser.searchField()->setText("Red Car");
        QTest::keyClick(browser.searchField(), Qt::Key_Return);
        QCOMPARE(browser.currentCategoryName(), QStringLiteral("Search Result"));
        const QStringList found = references(*browser.catalog()).mid(0, browser.catalog()->imagesCount());
        QVERIFY(found.size() >= 2);
        QCOMPARE(found.first(), QStringLiteral("Transportation/Red car.pdf"));
        QVERIFY(found.contains("Transportation/Red carriage.pdf"));
        // Choosing a category again puts the field back into the collection mode, emptied.
        browser.searchField()->searchCell()->internetItem()->trigger();
        browser.categoryPopup(2);
        QCOMPARE(browser.searchField()->text(), QString());
        QCOMPARE(browser.searchField()->searchCell()->action(), QStringLiteral("searchText:"));
    }

    // The grid's view as wide as each row gives: the rule's columns of 74 x 90-point cells, the last
    // cut at the view's edge where the view holds it in part (no sideways scroll bar), its cell still
    // taking the click where it shows.
    void cellsKeepTheirSizeAtEveryWidth_data() { gridgeometry::addViewWidths(); }
    void cellsKeepTheirSizeAtEveryWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(bool, cut);
        QTemporaryDir library;
        // Two or three rows, which the view shows without a scroll bar; the browser made as much wider
        // than the view as its margins take.
        const QSize size(width, 700);
        int margins = 0;
        if (const auto probe = shownBrowser(library, 6, size))
            margins = probe->width() - probe->catalog()->scrollArea()->viewport()->width();
        const std::unique_ptr<CCPictBrowserView> browser = shownBrowser(library, 6, size + QSize(margins, 0));
        QVERIFY(browser);
        sw::CCPictCatalog* grid = browser->catalog();
        QScrollArea* area = grid->scrollArea();
        QTRY_COMPARE(area->viewport()->width(), width);
        QVERIFY(!area->verticalScrollBar()->isVisible());
        QCOMPARE(grid->model().columns(), columns);
        gridgeometry::checkCells(*grid, 6, width, columns, cut);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        // Nor slid sideways by a swipe where a column is cut.
        const QPoint origin = grid->pos();
        QWheelEvent swipe(QPointF(20, 20), area->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(-240, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &swipe);
        QCOMPARE(grid->pos(), origin);
        const QRect last = grid->cellFrame(columns - 1).toRect();
        const QPoint strip = grid->mapTo(area->viewport(), QPoint(last.left() + 3, last.bottom() - 4));
        const QImage before = area->viewport()->grab().toImage();
        QTest::mouseClick(grid, Qt::LeftButton, {}, last.center());
        QCOMPARE(grid->selectedIndex(), columns - 1);
        const QImage shot = area->viewport()->grab().toImage();
        QVERIFY(shot.pixelColor(strip) != before.pixelColor(strip));
    }

    // Each cell stands 2.5 points right and down of the grid's own layout; its plate is drawn at
    // the cell's origin rounded up, 74 points wide, so the plate's border passes the cell's right
    // edge by half a point, and that half point takes no click.
    void eachCellStandsWithItsPlate()
    {
        QTemporaryDir library;
        const std::unique_ptr<CCPictBrowserView> browser = shownBrowser(library, 6, {400, 400});
        QVERIFY(browser);
        sw::CCPictCatalog* grid = browser->catalog();
        const int columns = grid->model().columns();
        for (int index : {0, columns - 1, columns}) {
            const QRectF frame = grid->cellFrame(index);
            QCOMPARE(frame, QRectF((index % columns) * 77 + 2.5, (index / columns) * 93 + 2.5, 74, 90));
            QTest::mouseClick(grid, Qt::LeftButton, {}, frame.center().toPoint());
            QCOMPARE(grid->selectedIndex(), index);
            const QImage shot = grid->grab().toImage();
            // The plate's border, grey, across its middle and down its centre.
            const auto border = [&shot](QPoint at) {
                const QColor c = shot.pixelColor(at);
                return c.red() == c.blue() && c.red() > 150 && c.red() < 230;
            };
            const int y = int(frame.top()) + 30;
            const int x = int(frame.center().x());
            int left = -1, right = -1, top = -1;
            for (int px = int(frame.left()) - 2; px <= int(frame.right()) + 2; ++px) {
                if (border({px, y})) {
                    left = left < 0 ? px : left;
                    right = px;
                }
            }
            for (int py = int(frame.top()) - 2; top < 0 && py < int(frame.top()) + 10; ++py)
                top = border({x, py}) ? py : -1;
            const QPoint plate(int(std::ceil(frame.left())), int(std::ceil(frame.top())));
            QCOMPARE(QRect(left, top, right - left + 1, 1), QRect(plate, QSize(74, 1)));
            QCOMPARE(grid->cellAtPoint(QPointF(left + 0.5, y)), index);
            QCOMPARE(grid->cellAtPoint(QPointF(right + 0.25, y)), index);
            QCOMPARE(grid->cellAtPoint(QPointF(right + 0.75, y)), -1);
        }
    }

    void returningToACategoryRestoresItsScrollOffset()
    {
        QTemporaryDir library;
        const std::unique_ptr<CCPictBrowserView> browser = shownBrowser(library, 60, {250, 300});
        QVERIFY(browser);
        QCOMPARE(browser->catalog()->imagesCount(), 60);
        QScrollBar* bar = browser->catalog()->scrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 500);
        bar->setValue(500);
        browser->categoryPopup(2);
        QCOMPARE(bar->value(), 0);
        browser->categoryPopup(1);
        QCOMPARE(bar->value(), 501);
    }

    void customFolder_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void customFolder()
    {
        QFETCH(bool, chosen);
        QTemporaryDir folder;
        sw::test::writeTestFile(folder.filePath("sub/one.png"), sw::test::pngBytes({8, 8}, Qt::red));
        CCPictBrowserView browser;
        const QStringList before = references(*browser.catalog());
        DialogScript script;
        script.answerPanel("Choose folder",
                           chosen ? sw::DialogRunner::OKButton : sw::DialogRunner::CancelButton,
                           {folder.path()});
        browser.categoryPopupButton()->setCurrentIndex(1);
        browser.categoryPopup(1);
        QVERIFY(script.finished());
        QVERIFY(script.panels().first().choosesFolders);
        if (chosen) {
            // Every entry below the folder, folders too.
            QCOMPARE(browser.catalog()->imagesCount(), 2);
            QVERIFY(references(*browser.catalog()).contains("PREFIX_FILE" + folder.filePath("sub/one.png")));
            QCOMPARE(browser.categoryPopupButton()->itemText(1), QStringLiteral("Custom Folder"));
        } else {
            QCOMPARE(references(*browser.catalog()), before);
            QCOMPARE(browser.categoryPopupButton()->currentIndex(), 4);
        }
        // The category shown before stays the current one.
        QCOMPARE(browser.currentCategoryName(), QStringLiteral("Transportation"));
    }

    void internetSearchShowsProgressAndStops()
    {
        LoopbackServer server;
        server.routes["/t1"] = LoopbackServer::Route::answer(200, sw::test::pngBytes({4, 4}, Qt::red));
        server.routes["/t2"] = LoopbackServer::Route::answer(200, sw::test::pngBytes({4, 4}, Qt::green));
        server.routes["/t3"] = LoopbackServer::Route::answer(200, sw::test::pngBytes({4, 4}, Qt::blue));
        server.routes["/t3"].hold = true;
        server.routes["/images"] = LoopbackServer::Route::answer(
            200,
            imageSearchResult("http://pictures.example/1.jpg", "http://a.example/", server.url("/t1")) +
                imageSearchResult("http://pictures.example/2.jpg", "http://b.example/", server.url("/t2")) +
                imageSearchResult("http://pictures.example/3.jpg", "http://c.example/", server.url("/t3")));
        sw::Defaults::standard().setObject(server.url(""), "FTImageSearchServer");

        CCPictBrowserView browser;
        browser.resize(250, 400);
        sw::CCSearchField* field = browser.searchField();
        field->searchCell()->internetItem()->trigger();
        field->setText("a b");
        field->sendAction();
        QCOMPARE(browser.currentCategoryName(), QStringLiteral("Search Result"));
        QVERIFY(QTest::qWaitFor([&] { return server.hits.value("/t3") == 1; }, kWait));
        QCOMPARE(browser.catalog()->imagesCount(), 3);
        // Two of three arrived: 20 + 77 * 2 / 3 percent, seen in the field.
        QCOMPARE(field->doubleValue(), 20 + 77.0 * 2 / 3);
        const QImage shot = field->grab().toImage();
        const QColor coloured = shot.pixelColor(QPoint(field->width() / 3, 4) * shot.devicePixelRatio());
        QVERIFY2(coloured.blue() > coloured.red() + 40, qPrintable(coloured.name()));

        // The stop button: the two results stay, the third placeholder goes.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 6, 10));
        QCOMPARE(field->doubleValue(), 0.0);
        server.release();
        QTest::qWait(50);
        QCOMPARE(browser.catalog()->imagesCount(), 2);
        const QStringList found = references(*browser.catalog());
        QVERIFY(found.at(0).startsWith("PREFIX_URL_NEED_LOAD http://pictures.example/1.jpg"));
        QVERIFY(found.at(1).startsWith("PREFIX_URL_NEED_LOAD http://pictures.example/2.jpg"));
    }
};

SW_TEST(TestPictBrowserView)
#include "tst_pictbrowserview.moc"
