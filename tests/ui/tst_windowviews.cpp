// The window's content view hosting the tool bar in the editing pane, the tab
// view with its own tab row and band, its plated tab buttons, and the scroll
// view that shows a text while empty.
#include "TestSupport.h"
#include "app/CCDContentView.h"
#include "app/CCDToolbar.h"
#include "platform/Defaults.h"
#include "platform/Resources.h"
#include "views/CCDImageTabCell.h"
#include "views/CCDTabViewWithCustomTabs.h"
#include "views/CCScrollViewWithText.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Draws the widget and its children onto plain white. DrawWindowBackground is left out of the
// flags, so a pixel that nothing paints stays white, and the paint tests below rely on that to
// tell painted from unpainted. The image has one pixel per point, so widget coordinates index it
// directly.
QImage renderAlone(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// Each test builds its views afresh. The standard defaults and the resource root are shared by the
// whole process, so a test that depends on them has to clear them or put them back.
class TestWindowViews : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so no tool bar starts from a
    // configuration stored earlier.
    void init() { sw::Defaults::standard().removeObjectForKey(CCDToolbar::configurationKey()); }

    void toolbarHostedInTheEditingPane()
    {
        QObject controller;
        CCDContentView content;
        content.resize(900, 600);
        auto* left = new QWidget(&content);
        left->setGeometry(0, 0, 200, 600);
        auto* right = new QWidget(&content);
        right->setGeometry(200, 0, 700, 600);
        auto* strip = new QWidget(right);
        auto* canvas = new QWidget(right);
        // Made without a parent; the content view moves it into the right pane. It is then
        // destroyed with content, before the controller, which is declared first for that reason.
        auto* toolbar = new CCDToolbar(&controller);
        content.setRightView(right);
        content.setStatusBarView(strip);
        content.setCanvasView(canvas);
        content.setToolbar(toolbar);
        content.show();
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        content.arrangeToolBar(false);
        QCOMPARE(toolbar->parentWidget(), right);
        const int th = toolbar->sizeHint().height();
        // The bar starts at x 1 yet keeps the pane's full width, so it reaches one point past the
        // right edge. With a height of 50, the strip would lie at 50 and the canvas at 74, 526
        // high.
        QCOMPARE(toolbar->geometry(), QRect(1, 0, 700, th));
        QCOMPARE(strip->geometry(), QRect(0, th, 700, 24));
        QCOMPARE(canvas->geometry(), QRect(0, th + 24, 700, 600 - th - 24));

        // A mode change re-places at once; so does resizing the pane.
        toolbar->setDisplayMode(CCDToolbar::DisplayModeIconAndLabel);
        // Read again because the labels can change the height. No events are processed before the
        // comparison, so a placement put off to the event loop would fail here.
        const int labelled = toolbar->sizeHint().height();
        QCOMPARE(strip->y(), labelled);
        // Only the pane is resized, not the content view, so the layout has to follow the pane's
        // own size.
        right->resize(500, 400);
        QCOMPARE(toolbar->width(), 500);
        QCOMPARE(canvas->geometry(), QRect(0, labelled + 24, 500, 400 - labelled - 24));
    }

    void toolbarWithoutPaneStaysPut()
    {
        QObject controller;
        CCDContentView content;
        CCDToolbar toolbar(&controller);
        content.setToolbar(&toolbar);
        content.arrangeToolBar(true);
        QVERIFY(!toolbar.parentWidget());
    }

    void tabRowPlacement_data()
    {
        // A width of 0 stands for the row's own width plus 12, which is known only once the tabs
        // have been added.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("centred");
        QTest::newRow("wide: centred") << 600 << true;
        QTest::newRow("narrower than the row plus 20: 10 from the right") << 0 << false;
    }
    void tabRowPlacement()
    {
        QFETCH(int, width);
        QFETCH(bool, centred);
        CCDTabViewWithCustomTabs tabs;
        for (const char* identifier : {"music", "photo", "video", "data", "design"})
            tabs.addTabViewItem(QString::fromLatin1(identifier), QString::fromLatin1(identifier),
                                new QWidget);
        const int tw = tabs.customTabs()->width();
        // Centring at this width would leave 6 points on each side; the row stands at x 2 instead,
        // 10 from the right edge.
        const int w = width ? width : tw + 12;
        tabs.resize(w, 300);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QCOMPARE(tabs.customTabs()->y(), 18);
        // Half points round up: a row 301 wide in 600 leaves 149.5, so x is 150.
        if (centred)
            QCOMPARE(tabs.customTabs()->x(), int(std::ceil((w - tw) * 0.5)));
        else
            QCOMPARE(tabs.customTabs()->x(), w - tw - 10);
        const int h = tabs.customTabs()->height();
        // Down by the tab row, and 7 points shorter by it: 6 past the view's bottom.
        QCOMPARE(tabs.contentRect(), QRect(0, 18 + h - 5, w, 300 - h - 7));
    }

    void selectingByIdentifier()
    {
        CCDTabViewWithCustomTabs tabs;
        // Attached before the first item is added, so the selection that adding it makes is
        // counted too.
        QSignalSpy selected(&tabs, &CCDTabViewWithCustomTabs::didSelectTabViewItem);
        auto* design = new QWidget;
        tabs.addTabViewItem(QStringLiteral("music"), QStringLiteral("Music"), new QWidget);
        tabs.addTabViewItem(QStringLiteral("design"), QStringLiteral("Design"), design);
        QCOMPARE(tabs.selectedIdentifier(), QStringLiteral("music"));
        QVERIFY(tabs.selectTabViewItemWithIdentifier(QStringLiteral("design")));
        QCOMPARE(tabs.selectedIdentifier(), QStringLiteral("design"));
        QCOMPARE(tabs.viewForIdentifier(QStringLiteral("design")), design);
        // An unknown identifier is refused and the selection stays as it was.
        QVERIFY(!tabs.selectTabViewItemWithIdentifier(QStringLiteral("generators")));
        QCOMPARE(tabs.selectedIdentifier(), QStringLiteral("design"));
        // One signal for music, selected as the first item added, and one for design; the refused
        // identifier adds none.
        QCOMPARE(selected.size(), 2);
        QCOMPARE(selected.last().at(0).toString(), QStringLiteral("design"));
        // A click on a tab button selects its item.
        auto* musicButton = tabs.customTabs()->findChildren<CCDImageTabCell*>().first();
        QTest::mouseClick(musicButton, Qt::LeftButton);
        QCOMPARE(tabs.selectedIdentifier(), QStringLiteral("music"));
    }

    void paintsTheBandAndPlates()
    {
        CCDTabViewWithCustomTabs tabs;
        tabs.addTabViewItem(QStringLiteral("music"), QStringLiteral("Music"), new QWidget);
        tabs.addTabViewItem(QStringLiteral("photo"), QStringLiteral("Photo"), new QWidget);
        tabs.resize(300, 200);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        const QImage image = renderAlone(tabs);
        // The band starts halfway down the tab row, which itself begins at 18: for a row 24 high,
        // at 30.
        const int y0 = int(tabs.customTabs()->height() * 0.5 + 18);
        // The dark first line of the band, left of the tab row, and the corner picture at its end.
        QVERIFY(qGray(image.pixel(2, y0)) < 200);
        // White means unpainted here, so the band has ended within 20 lines.
        QCOMPARE(image.pixel(2, y0 + 20), QColor(Qt::white).rgb());
        QVERIFY(qGray(image.pixel(300 - 2, y0 + 2)) < 255);

        // The braces matter: with QString() this line would declare a function instead of a cell.
        CCDImageTabCell cell(QString{});
        cell.resize(cell.sizeHint());
        const QImage off = renderAlone(cell);
        // Qt ignores setChecked on a button that is not checkable, so the cell has to make itself
        // checkable for the plate to appear.
        cell.setChecked(true);
        const QImage on = renderAlone(cell);
        QCOMPARE(off.pixel(cell.width() / 2, cell.height() / 2), QColor(Qt::white).rgb());
        QVERIFY(qGray(on.pixel(cell.width() / 2, cell.height() / 2)) < 230);
    }

    void emptyText()
    {
        CCScrollViewWithText scroll;
        QVERIFY(!scroll.emptyString().isEmpty());
        QVERIFY(scroll.drawsEmptyString());
        scroll.resize(300, 200);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        // The text is painted on the viewport, and grab paints afresh, so the second picture needs
        // no event loop to show the change.
        const QImage shown = scroll.viewport()->grab().toImage();
        scroll.setDrawEmptyString(false);
        const QImage hidden = scroll.viewport()->grab().toImage();
        QVERIFY(shown != hidden);

        QTemporaryDir empty;
        const QString root = sw::Resources::root();
        // The root is swapped only while the view is constructed, which shows that the text is
        // read then and not when asked for. It is put back before the check, since a failing
        // QVERIFY returns at once and would leave later tests with the empty folder.
        sw::Resources::setRoot(empty.path());
        CCScrollViewWithText withoutResource;
        sw::Resources::setRoot(root);
        QVERIFY(withoutResource.emptyString().isEmpty());
    }
};

SW_TEST(TestWindowViews)
#include "tst_windowviews.moc"
