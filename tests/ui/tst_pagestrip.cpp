// The page strip: which icons show for a width, a page count and a current
// page, the arrows, the clicks it sends up the chain, the holder's
// notifications, and the band it paints.
#include "TestSupport.h"
#include "app/CCDPageToolbarCell.h"
#include "app/CCDPagesRadioMode.h"
#include "document/CCDocumentChanging.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ActionRouter.h"

#include <QImage>
#include <QPainter>
#include <QToolButton>

using sw::ActionRouter;

namespace {

// Checks a strip of page icons between two arrows: which pages fit, which one is marked, what the
// strip asks for and what it paints. Holder plays the document, and the strip reads pages, current
// page and tool tips from it when a test calls the strip directly or when Holder posts a
// notification. Requests go the other way, through ActionRouter to Canvas, which records them. A
// request leaves the mark where it is until the holder reports a new page. The width decides how
// many icons fit, so the tests size the strip before they report pages.
class Holder : public CCDocumentChanging
{
public:
    int active = 0;
    QVariantList types;
    int activeDocument() const override { return active; }
    QVariantList availableDocumentTypes() const override { return types; }
    QString descriptionByDocIndex(unsigned index) const override
    {
        // The first page has no description, which covers the empty tool tip; index 1 gives "page
        // 2".
        return index == 0 ? QString() : QStringLiteral("page %1").arg(index + 1);
    }
    // Changes the data without telling the strip, so a test has to call the strip or post()
    // afterwards.
    void setPages(int count, int current)
    {
        types.clear();
        // Types start at 3, the lowest with an icon in iconsByType_data(). The longest strip here,
        // eight pages, uses 3 to 10, well below the upper end at 36.
        for (int i = 0; i < count; ++i)
            types << 3 + i;
        active = current;
    }
    void post(const char* name) const
    {
        // Posted as the interface pointer, so the sender is identified by the base that the strip
        // knows and not by Holder.
        sw::NotificationCenter::defaultCenter().post(QString::fromLatin1(name),
                                                     static_cast<const CCDocumentChanging*>(this));
    }
};

// Answers changeDesignElement: at the end of the chain.
class Canvas : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void changeDesignElement(QObject* sender)
    {
        auto* strip = qobject_cast<CCDPagesRadioMode*>(sender);
        // -100 is no page number, so a request from a sender that is not a strip shows up in the
        // comparison instead of passing for a page.
        requested << (strip ? strip->selectedPage() : -100);
        tags << (strip ? strip->tag() : 0);
    }
    QList<int> requested;
    QList<int> tags;
};

// Lists the page indexes of the visible cells from left to right, such as "2 3 4"; a strip without
// cells gives an empty string.
QString cellTags(const CCDPagesRadioMode& strip)
{
    QStringList tags;
    for (const CCDPageToolbarCell* cell : strip.cells())
        tags << QString::number(cell->tag());
    return tags.join(QLatin1Char(' '));
}

// Returns the position among the visible cells, not the page index: page 4 in a strip showing 2 3
// 4 is column 2. -1 means that no visible cell is marked.
int checkedColumn(const CCDPagesRadioMode& strip)
{
    for (int c = 0; c < strip.cells().size(); ++c)
        if (strip.cells()[c]->isChecked())
            return c;
    return -1;
}

} // namespace

class TestPageStrip : public QObject
{
    Q_OBJECT

private slots:
    // Each arrow and each cell takes 24 points. A width of 120 leaves 72 between the arrows, room
    // for three cells, and the right arrow follows the last cell: 24 + 3 * 24 = 96. With fewer
    // pages than room it moves in, so four pages put it at 120 even in a width of 300.
    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("rightX");
        QTest::newRow("120 points, fifth of five") << 120 << 5 << 4 << 2 << "2 3 4" << true << false << 96;
        QTest::newRow("room for all, last current")
            << 300 << 4 << 3 << 0 << "0 1 2 3" << true << false << 120;
        QTest::newRow("room for all, first current")
            << 300 << 4 << 0 << 0 << "0 1 2 3" << false << true << 120;
        QTest::newRow("one page") << 300 << 1 << 0 << 0 << "0" << false << false << 48;
        QTest::newRow("two pages, second current") << 300 << 2 << 1 << 0 << "0 1" << true << false << 72;
        QTest::newRow("no pages") << 300 << 0 << 0 << 0 << "" << false << false << 24;
        // A current page left over from earlier must not enable the left arrow when there are no
        // pages.
        QTest::newRow("no pages, stale current") << 300 << 0 << 2 << 0 << "" << false << false << 24;
        // No cell fits, but the arrows still follow the current page: page 1 of 0 to 2 has
        // neighbours on both sides.
        QTest::newRow("narrower than the arrows") << 30 << 3 << 1 << 1 << "" << true << true << 24;
        QTest::newRow("exactly the arrows") << 48 << 3 << 0 << 0 << "" << false << true << 24;
        // Page 7 of three does not scroll the strip past its end: the three cells stay, none is
        // marked, and only the way back is open.
        QTest::newRow("current past the end") << 120 << 3 << 7 << 0 << "0 1 2" << true << false << 96;
    }
    void layout()
    {
        QFETCH(int, width);
        QFETCH(int, pages);
        QFETCH(int, current);
        QFETCH(int, first);
        QFETCH(QString, tags);
        QFETCH(bool, left);
        QFETCH(bool, right);
        QFETCH(int, rightX);
        CCDPagesRadioMode strip;
        strip.resize(width, 24);
        Holder holder;
        holder.setPages(pages, current);
        strip.pageCountChanged(holder);
        QCOMPARE(strip.firstPageOrigin(), first);
        QCOMPARE(cellTags(strip), tags);
        QCOMPARE(strip.prevScrollButton()->isEnabled(), left);
        QCOMPARE(strip.nextScrollButton()->isEnabled(), right);
        QCOMPARE(strip.nextScrollButton()->x(), rightX);
        // The current page is marked when it is shown, and no cell otherwise.
        const int column = current - first;
        // Fifth of five: 4 - 2 = 2, the last of three cells. Current past the end: 7 - 0 = 7,
        // beyond the cells, so -1 is expected.
        QCOMPARE(checkedColumn(strip), column >= 0 && column < strip.cells().size() ? column : -1);
    }

    void stepsLeftThroughFivePages()
    {
        CCDPagesRadioMode strip;
        strip.resize(120, 24);
        Holder holder;
        holder.setPages(5, 4);
        strip.pageCountChanged(holder);
        // The strip scrolls no further than it must. Pages 3 and 2 are already visible and leave
        // it alone, 1 and 0 each pull it one to the left, going back to 1 changes nothing, and 4
        // pulls it to the right end.
        const QList<QPair<int, QString>> walk = {{3, "2 3 4"}, {2, "2 3 4"}, {1, "1 2 3"},
                                                 {0, "0 1 2"}, {1, "0 1 2"}, {4, "2 3 4"}};
        for (const auto& [current, tags] : walk) {
            holder.active = current;
            strip.activePageChanged(holder);
            QCOMPARE(cellTags(strip), tags);
            QCOMPARE(strip.cells()[checkedColumn(strip)]->tag(), current);
        }
    }

    void resizingKeepsTheCurrentPageVisible()
    {
        CCDPagesRadioMode strip;
        strip.resize(400, 24);
        // A visible widget gets its resize event at once, while a hidden one gets it when shown,
        // so the strip has to be on screen for the checks right after resize().
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        Holder holder;
        holder.setPages(8, 6);
        strip.pageCountChanged(holder);
        QCOMPARE(cellTags(strip), QStringLiteral("0 1 2 3 4 5 6 7"));
        // Three cells fit again, and page 6 becomes the last of them, hence column 2.
        strip.resize(120, 24);
        QCOMPARE(cellTags(strip), QStringLiteral("4 5 6"));
        QCOMPARE(checkedColumn(strip), 2);
        // With room for all eight pages the strip scrolls back to the first and leaves no gap at
        // the right.
        strip.resize(400, 24);
        QCOMPARE(strip.firstPageOrigin(), 0);
    }

    void clicksAskThroughTheChain()
    {
        Canvas canvas;
        ActionRouter::setApplicationController(&canvas);
        CCDPagesRadioMode strip;
        strip.resize(300, 24);
        Holder holder;
        holder.setPages(3, 1);
        strip.pageCountChanged(holder);
        QTest::mouseClick(strip.cells()[2], Qt::LeftButton);
        // The strip asks; the page changes only when the holder reports it.
        QCOMPARE(checkedColumn(strip), 1);
        // A click on the page that is already current still sends a request.
        QTest::mouseClick(strip.cells()[1], Qt::LeftButton);
        strip.selectPrevPage();
        strip.selectNextPage();
        // The arrows count from the page last asked for, not from the one the holder reports:
        // after the request for 1, back gives 0 and forward gives 1. Counting from the holder's
        // page 1, forward would have given 2.
        QCOMPARE(canvas.requested, (QList<int>{2, 1, 0, 1}));
        QCOMPARE(canvas.tags, (QList<int>{-1, -1, -1, -1}));
        // The router was given the address of a local object, so it is reset before canvas goes
        // out of scope.
        ActionRouter::reset();
    }

    void arrowsIdleWithoutPages()
    {
        Canvas canvas;
        ActionRouter::setApplicationController(&canvas);
        CCDPagesRadioMode strip;
        strip.resize(300, 24);
        Holder holder;
        // A stale current page of 3 with no pages: neither arrow may turn it into a request for
        // page 2 or 4.
        holder.setPages(0, 3);
        strip.pageCountChanged(holder);
        strip.selectPrevPage();
        strip.selectNextPage();
        QVERIFY(canvas.requested.isEmpty());
        ActionRouter::reset();
    }

    void followsOnlyItsHolder()
    {
        CCDPagesRadioMode strip;
        strip.resize(300, 24);
        Holder holder, other;
        holder.setPages(3, 2);
        other.setPages(5, 0);
        // Setting the holder does not read its pages yet; the count is still 0 until the holder
        // itself posts.
        strip.setDocument(&holder);
        other.post("Page Count Changed");
        QCOMPARE(strip.pageCount(), 0);
        holder.post("Page Count Changed");
        QCOMPARE(strip.pageCount(), 3);
        QCOMPARE(checkedColumn(strip), 2);
        QCOMPARE(strip.cells()[1]->toolTip(), QStringLiteral("page 2"));
        QCOMPARE(strip.cells()[0]->toolTip(), QString());
        holder.active = 0;
        holder.post("Active Page Changed");
        QCOMPARE(checkedColumn(strip), 0);
        // Without a holder the strip stops listening but keeps what it showed, so the mark stays
        // on page 0 although the holder moves to 1.
        strip.setDocument(nullptr);
        holder.active = 1;
        holder.post("Active Page Changed");
        QCOMPARE(checkedColumn(strip), 0);
    }

    // 3 and 36 are the ends of the range, with 2 and 37 just outside. Several types share an
    // image: 3, 25 and 30 all use page_disc.
    void iconsByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("image");
        QTest::newRow("disc") << 3 << "page_disc";
        QTest::newRow("spine") << 8 << "page_spine";
        QTest::newRow("super jewel box DVD rear") << 21 << "page_dvdsjb_outside";
        QTest::newRow("labelflash") << 25 << "page_disc";
        QTest::newRow("vhs face") << 27 << "page_vhsspacelable";
        QTest::newRow("ruzid super coverage") << 30 << "page_disc";
        QTest::newRow("ruzid full long") << 35 << "page_pappafulllong";
        QTest::newRow("custom") << 36 << "page_custom";
        QTest::newRow("below the range") << 2 << "";
        QTest::newRow("above the range") << 37 << "";
    }
    void iconsByType()
    {
        QFETCH(int, type);
        QFETCH(QString, image);
        QCOMPARE(CCDPagesRadioMode::imageNameByDocumentType(type), image);
        if (image.isEmpty()) {
            // Has to be set before the call that warns; Qt Test also fails the row if the expected
            // warning does not appear.
            QTest::ignoreMessage(QtWarningMsg, "Unregistered Document Type");
            QVERIFY(!CCDPagesRadioMode::imageByDocumentType(type));
        } else {
            QVERIFY(CCDPagesRadioMode::imageByDocumentType(type));
        }
    }

    void paintsItsBandAndIcons()
    {
        CCDPagesRadioMode strip;
        strip.resize(200, 24);
        Holder holder;
        holder.setPages(2, 0);
        strip.pageCountChanged(holder);
        QImage image(strip.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        // DrawChildren without DrawWindowBackground leaves unpainted areas as they were, so the
        // white fill shows where the band ends.
        strip.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The band's edge, and its inside, are shaded; past its right end stays white.
        QVERIFY(qGray(image.pixel(4, 12)) < 250);
        // With two cells the right arrow starts at 24 + 2 * 24 = 72, so this samples x 92, just
        // inside the band's end at 96.
        QVERIFY(qGray(image.pixel(strip.nextScrollButton()->x() + 20, 1)) < 255);
        QCOMPARE(image.pixel(199, 12), QColor(Qt::white).rgb());
        // The second icon (a cover) draws ink inside its cell.
        const QPoint cell = strip.cells()[1]->mapTo(&strip, QPoint(0, 0));
        int ink = 0;
        // Counts the dark pixels of the cell, adding 1 for each grey value below 160. More than 20
        // are required, so a few stray dark pixels do not pass for an icon.
        for (int y = 0; y < CCDPageToolbarCell::kSize; ++y)
            for (int x = 0; x < CCDPageToolbarCell::kSize; ++x)
                ink += qGray(image.pixel(cell.x() + x, cell.y() + y)) < 160;
        QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
    }
};

SW_TEST(TestPageStrip)
#include "tst_pagestrip.moc"
