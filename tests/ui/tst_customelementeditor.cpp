// The custom design-element dialog's preview and list icons.
#include "TestSupport.h"
#include "kernel/catalogues/CCDCustomElement.h"
#include "kernel/ui/CCDCustomElementController.h"
#include "kernel/ui/CCDCustomElementEditor.h"

#include <QImage>

namespace {

// Both greys go through QColor's own rounding to 8 bits, because the tests compare pixels exactly,
// with no tolerance.
const QRgb kGrey = QColor::fromRgbF(0.5f, 0.5f, 0.5f).rgba();
const QRgb kDarkGrey = QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3).rgba();
const QRgb kWhite = QColor(Qt::white).rgba();

// Renders the editor offscreen: grab() paints a widget that was never shown. The pixel coordinates
// in the tests hold for a 200 x 100 image, so a change to the resize moves all of them. A null
// element is allowed and stands for nothing selected.
QImage preview(const CCDCustomElement* element)
{
    CCDCustomElementEditor editor;
    editor.resize(200, 100);
    // The editor is destroyed on return, before the caller's element, so the pointer stays valid
    // for as long as the editor lives.
    editor.replaceCustomElementParameters(element);
    return editor.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

CCDCustomElement card(double w, double h)
{
    CCDCustomElement element = CCDCustomElement::elementWithName(QStringLiteral("Card"));
    element.setRectangular(true);
    element.setWidth(w);
    element.setHeight(h);
    return element;
}

} // namespace

class TestCustomElementEditor : public QObject
{
    Q_OBJECT
private slots:
    // 300 x 100 points in 0.75 of 200 x 100: scale 2, a 150 x 50 card centred.
    void previewOfACard()
    {
        const CCDCustomElement element = card(300, 100);
        const QImage image = preview(&element);
        QCOMPARE(image.size(), QSize(200, 100));
        // The card covers x 25 to 174 and y 25 to 74, since (200 - 150) / 2 = 25 and 25 + 150 - 1
        // = 174. These points are its outermost pixels and its middle.
        for (const QPoint& p : {QPoint(25, 25), QPoint(174, 74), QPoint(100, 50), QPoint(174, 25)})
            QCOMPARE(image.pixel(p), kWhite);
        // One pixel beyond each of the four edges, so a card that is off by one in size or
        // position fails here.
        for (const QPoint& p :
             {QPoint(24, 50), QPoint(175, 50), QPoint(100, 24), QPoint(100, 75), QPoint(0, 0)})
            QCOMPARE(image.pixel(p), kDarkGrey);
    }

    void previewWithoutElement()
    {
        // Without an element the ground is the lighter grey, from the middle to the corner; the
        // dark ground appears only once there is an element.
        const QImage image = preview(nullptr);
        QCOMPARE(image.pixel(100, 50), kGrey);
        QCOMPARE(image.pixel(0, 0), kGrey);
    }

    // An element with no extent shows the dark ground alone.
    void previewOfAnElementWithoutSize()
    {
        const CCDCustomElement element = card(0, 0);
        const QImage image = preview(&element);
        QCOMPARE(image.pixel(100, 50), kDarkGrey);
    }

    void icons_data()
    {
        QTest::addColumn<QVariantMap>("element");
        QTest::addColumn<QPoint>("grey");
        QTest::addColumn<QPoint>("clear");
        // With 120 fitted to 20 pixels the scale is 1/6, so the hole is 6 pixels wide, from 7 to
        // 13. The point (10, 10) lies in it, and (10, 1) lies on the ring.
        QTest::newRow("disc 120, hole 36")
            << QVariantMap{{"CircOuterDiameter", 120.0}, {"CircHoleDiameter", 36.0}} << QPoint(10, 1)
            << QPoint(10, 10);
        // The scale is 20 / 200 = 0.1. The 10 pixel height leaves 5 rows free above, so the card
        // starts at row 5: row 6 is grey and row 4 is still clear.
        QTest::newRow("card 200 x 100: 20 x 10, centred")
            << card(200, 100).dictionary() << QPoint(1, 6) << QPoint(10, 4);
    }
    void icons()
    {
        QFETCH(QVariantMap, element);
        QFETCH(QPoint, grey);
        QFETCH(QPoint, clear);
        const QImage icon = CCDCustomElementController::iconForElement(CCDCustomElement(element))
                                .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), QSize(20, 20));
        QCOMPARE(icon.pixel(grey), kGrey);
        // Only alpha is compared, as the colour of a fully transparent pixel carries no meaning.
        QCOMPARE(qAlpha(icon.pixel(clear)), 0);
    }

    // No extent: a transparent icon, not a transform of NaNs.
    void iconOfAnElementWithoutSize_data()
    {
        QTest::addColumn<QVariantMap>("element");
        QTest::newRow("nothing written") << QVariantMap{{"Name", "E"}};
        QTest::newRow("zero card") << card(0, 0).dictionary();
        // One side is not zero here, so a check of the width alone would let this element through
        // to the scaling.
        QTest::newRow("card of zero height") << card(100, 0).dictionary();
    }
    void iconOfAnElementWithoutSize()
    {
        QFETCH(QVariantMap, element);
        const QImage icon = CCDCustomElementController::iconForElement(CCDCustomElement(element));
        QCOMPARE(icon.size(), QSize(20, 20));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                QCOMPARE(qAlpha(icon.pixel(x, y)), 0);
    }
};

SW_TEST(TestCustomElementEditor)
#include "tst_customelementeditor.moc"
