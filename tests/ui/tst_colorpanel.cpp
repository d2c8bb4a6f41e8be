// The shared colour panel: a floating panel that sends changeColor: to the
// main window's chain while it is key, keeps opacity, shows and drags a
// swatch's colour, and remembers its frame.
#include "TestSupport.h"
#include "platform/Defaults.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/WindowFrames.h"

#include <QApplication>
#include <QColorDialog>
#include <QDrag>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QScreen>

using sw::ActionRouter;
using sw::ColorPanel;

namespace {

class ColorTaker : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void changeColor(QObject* sender) { colors << qobject_cast<ColorPanel*>(sender)->color(); }
    QList<QColor> colors;
};

// A document window, key, whose controller takes the colours sent along its chain.
struct ColourTakingWindow
{
    QWidget window;
    ColorTaker controller;

    ColourTakingWindow()
    {
        ActionRouter::setWindowController(&window, &controller);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// The panel opened, the keys left with the window that had them; then made key, as a click into it
// does.
bool openAndClickInto(ColorPanel& panel)
{
    QWidget* before = QApplication::activeWindow();
    panel.orderFront();
    if (!QTest::qWaitForWindowExposed(&panel) ||
        (before && !QTest::qWaitFor([before] { return QApplication::activeWindow() == before; })))
        return false;
    panel.activateWindow();
    return QTest::qWaitForWindowActive(&panel);
}

// The panel opened white and key, and its basic colours: the first of the picker's swatch arrays
// (none when the panel did not come up).
QWidget* openBasicSwatches(ColorPanel& panel)
{
    panel.setColor(Qt::white);
    if (!openAndClickInto(panel))
        return nullptr;
    for (QWidget* child : panel.findChildren<QWidget*>())
        if (child->metaObject()->indexOfSignal("selected(int,int)") >= 0)
            return child;
    return nullptr;
}

// The picker's views by what they say: its swatch arrays (basic colours first, then the custom
// ones) and the large well that shows the panel's colour.
QList<QWidget*> viewsSaying(ColorPanel& panel, const char* signal)
{
    QList<QWidget*> views;
    for (QWidget* child : panel.findChildren<QWidget*>())
        if (child->metaObject()->indexOfSignal(signal) >= 0)
            views << child;
    return views;
}

// What a drag from the view carries: pressed at one point and moved past the drag distance. The
// drag ends at once on this platform; its object is read before it goes.
struct DragSeen
{
    bool started = false;
    QColor colour;
    QStringList formats;
};
DragSeen dragFrom(QWidget* view, const QPoint& at)
{
    struct Children : QObject
    {
        QList<QPointer<QObject>> added;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ChildAdded)
                added << static_cast<QChildEvent*>(event)->child();
            return false;
        }
    } children;
    view->installEventFilter(&children);
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QTest::mouseMove(view, at + QPoint(QApplication::startDragDistance() + 4, 2));
    view->removeEventFilter(&children);
    DragSeen seen;
    for (const QPointer<QObject>& child : std::as_const(children.added)) {
        const auto* drag = qobject_cast<const QDrag*>(child.data());
        if (!drag || !drag->mimeData())
            continue;
        seen.started = true;
        seen.colour = qvariant_cast<QColor>(drag->mimeData()->colorData());
        seen.formats = drag->mimeData()->formats();
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    return seen;
}

} // namespace

class TestColorPanel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ColorPanel::deleteShared(); }

    void sendsChangeColorToTheMainWindow()
    {
        ColourTakingWindow document;
        const ColorTaker& controller = document.controller;

        ColorPanel& panel = ColorPanel::shared();
        QVERIFY(ActionRouter::isPanel(&panel));
        QVERIFY(panel.showsAlpha());
        panel.setColor(Qt::red); // shown only
        QVERIFY(controller.colors.isEmpty());
        QVERIFY(openAndClickInto(panel));

        // The user picks a half-transparent blue in the panel.
        panel.findChild<QColorDialog*>()->setCurrentColor(QColor(0, 0, 255, 128));
        QVERIFY(!controller.colors.isEmpty());
        QCOMPARE(controller.colors.last(), QColor(0, 0, 255, 128));
        QCOMPARE(&ColorPanel::shared(), &panel);
    }

    // A swatch clicked twice (the next word to take the same blue): each click is a choice
    // that goes out, though the panel's colour stays as it was; so does Return in its field.
    void theSameColourChosenAgainGoesOutAgain()
    {
        ColourTakingWindow document;
        const ColorTaker& controller = document.controller;
        ColorPanel& panel = ColorPanel::shared();
        QWidget* swatches = openBasicSwatches(panel);
        QVERIFY(swatches);
        const QPoint firstSwatch(14, 12);
        QTest::mouseClick(swatches, Qt::LeftButton, {}, firstSwatch);
        QCOMPARE(controller.colors.size(), 1);
        const QColor chosen = controller.colors.last();
        QVERIFY(chosen != QColor(Qt::white));
        QTest::mouseClick(swatches, Qt::LeftButton, {}, firstSwatch);
        QCOMPARE(controller.colors, (QList<QColor>{chosen, chosen}));
        QLineEdit* html = nullptr;
        for (QLineEdit* field : panel.findChildren<QLineEdit*>())
            if (field->text().startsWith(u'#'))
                html = field;
        QVERIFY(html);
        QTest::keyClick(html, Qt::Key_Return);
        QCOMPARE(controller.colors, (QList<QColor>{chosen, chosen, chosen}));
    }

    // A swatch picked with the mouse gives the keys back to the document window (the letters typed
    // next go into the text being edited); the panel stays open. Its fields keep the keys.
    // On a busy machine the click's activation of the panel may come after the choice: it gives
    // the keys back then.
    void aSwatchPickedGivesTheKeysBack_data()
    {
        QTest::addColumn<bool>("lateActivation");
        QTest::newRow("the panel active as the choice is made") << false;
        QTest::newRow("the click's activation after the choice") << true;
    }
    void aSwatchPickedGivesTheKeysBack()
    {
        QFETCH(bool, lateActivation);
        ColourTakingWindow document;
        auto* text = new QLineEdit(&document.window);
        text->show();
        text->setFocus();
        ColorPanel& panel = ColorPanel::shared();
        QWidget* swatches = nullptr;
        if (lateActivation) {
            panel.orderFront();
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            QTRY_VERIFY(document.window.isActiveWindow());
            swatches = viewsSaying(panel, "selected(int,int)").value(0);
        } else {
            swatches = openBasicSwatches(panel);
        }
        QVERIFY(swatches);
        QTest::mouseClick(swatches, Qt::LeftButton, {}, QPoint(14, 12));
        QCOMPARE(document.controller.colors.size(), 1);
        if (lateActivation) {
            struct Activations : QObject
            {
                int count = 0;
                bool eventFilter(QObject*, QEvent* event) override
                {
                    count += event->type() == QEvent::WindowActivate;
                    return false;
                }
            } activations;
            panel.installEventFilter(&activations);
            QTest::qWait(0);
            panel.activateWindow();
            QTRY_COMPARE(activations.count, 1);
            panel.removeEventFilter(&activations);
        }
        QTRY_VERIFY(document.window.isActiveWindow());
        QVERIFY(panel.isVisible());
        QCOMPARE(QApplication::focusWidget(), text);

        // Clicked into its field, the panel takes the keys and keeps them for Return there.
        QLineEdit* html = nullptr;
        for (QLineEdit* field : panel.findChildren<QLineEdit*>())
            if (field->text().startsWith(u'#'))
                html = field;
        QVERIFY(html);
        QTest::mouseClick(html, Qt::LeftButton);
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QTest::keyClick(html, Qt::Key_Return);
        QCOMPARE(document.controller.colors.size(), 2);
        QTest::qWait(50);
        QVERIFY(panel.isActiveWindow());
    }

    // A press on a swatch shows its colour in the well, and sends nothing yet; dragged, the swatch
    // carries its colour as the large well carries the panel's: the same data, for the canvas to
    // take where it is dropped. Only a click (press and release) sends the colour.
    void swatchesShowAndDragTheirColour_data()
    {
        QTest::addColumn<int>("array");   // 0 the basic colours, 1 the custom ones
        QTest::addColumn<QPoint>("cell"); // column, row
        QTest::addColumn<QColor>("colour");
        QTest::newRow("basic: first") << 0 << QPoint(0, 0) << QColorDialog::standardColor(0);
        QTest::newRow("basic: third row, first column")
            << 0 << QPoint(0, 2) << QColorDialog::standardColor(2);
        QTest::newRow("basic: last") << 0 << QPoint(7, 5) << QColorDialog::standardColor(47);
        QColorDialog::setCustomColor(1, QColor(12, 34, 56));
        QTest::newRow("custom: second row") << 1 << QPoint(0, 1) << QColor(12, 34, 56);
    }
    void swatchesShowAndDragTheirColour()
    {
        QFETCH(int, array);
        QFETCH(QPoint, cell);
        QFETCH(QColor, colour);
        ColourTakingWindow document;
        const ColorTaker& controller = document.controller;
        ColorPanel& panel = ColorPanel::shared();
        panel.setColor(QColor(200, 200, 200));
        QVERIFY(openAndClickInto(panel));
        const QList<QWidget*> arrays = viewsSaying(panel, "selected(int,int)");
        const QList<QWidget*> wells = viewsSaying(panel, "colorDropped(QRgb)");
        QCOMPARE(arrays.size(), 2);
        QCOMPARE(wells.size(), 1);
        QWidget* swatches = arrays[array];
        const QSize size(swatches->sizeHint().width() / 8,
                         swatches->sizeHint().height() / (array == 0 ? 6 : 2));
        const QPoint at(cell.x() * size.width() + size.width() / 2,
                        cell.y() * size.height() + size.height() / 2);

        const DragSeen swatch = dragFrom(swatches, at);
        QVERIFY(swatch.started);
        QCOMPARE(swatch.colour, colour);
        QCOMPARE(panel.color(), colour);
        QVERIFY(controller.colors.isEmpty());
        const DragSeen well = dragFrom(wells.first(), QPoint(10, 10));
        QVERIFY(well.started);
        QCOMPARE(well.colour, colour);
        QCOMPARE(swatch.formats, well.formats);
        QVERIFY(controller.colors.isEmpty());

        panel.setColor(QColor(200, 200, 200));
        QTest::mousePress(swatches, Qt::LeftButton, {}, at);
        QCOMPARE(panel.color(), colour);
        QVERIFY(controller.colors.isEmpty());
        QTest::mouseRelease(swatches, Qt::LeftButton, {}, at);
        QCOMPARE(controller.colors, QList<QColor>{colour});
    }

    // Escape in the panel closes it, and it opens again whole, not as an empty window.
    void escapeClosesThePanel()
    {
        ColorPanel& panel = ColorPanel::shared();
        QVERIFY(openAndClickInto(panel));
        auto* picker = panel.findChild<QColorDialog*>();
        QTest::keyClick(picker, Qt::Key_Escape);
        QVERIFY(!panel.isVisible());
        panel.orderFront();
        QVERIFY(picker->isVisible());
    }

    void labelsShowWholeInsideThePanel_data()
    {
        QTest::addColumn<QString>("frame"); // stored; empty: none
        QTest::newRow("no frame stored") << QString();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("the first launch's small size, saved here")
            << QStringLiteral("100 80 201 309 0 0 %1 %2 ").arg(area.width()).arg(area.height());
    }
    void labelsShowWholeInsideThePanel()
    {
        QFETCH(QString, frame);
        if (!frame.isEmpty())
            sw::Defaults::standard().setString(frame, QStringLiteral("NSWindow Frame NSColorPanel"));
        ColorPanel& panel = ColorPanel::shared();
        panel.orderFront();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        int shown = 0;
        for (QLabel* label : panel.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().trimmed().isEmpty())
                continue;
            ++shown;
            const QRect inPanel(label->mapTo(&panel, QPoint()), label->size());
            QVERIFY2(panel.rect().contains(inPanel) && inPanel.left() > 0, qPrintable(label->text()));
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
        QVERIFY(shown > 0);
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("NSWindow Frame NSColorPanel"));
    }

    void remembersItsFrame()
    {
        sw::Defaults& defaults = sw::Defaults::standard();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        defaults.setString(QStringLiteral("100 100 600 480 0 0 %1 %2 ").arg(area.width()).arg(area.height()),
                           QStringLiteral("NSWindow Frame NSColorPanel"));
        ColorPanel& panel = ColorPanel::shared();
        panel.orderFront();
        QCOMPARE(panel.geometry().size(), QSize(600, 480));
        panel.move(panel.pos() + QPoint(10, 0));
        panel.hide();
        const QString saved = defaults.stringForKey(QStringLiteral("NSWindow Frame NSColorPanel"));
        QVERIFY2(saved.startsWith(QStringLiteral("110 ")), qPrintable(saved));
    }

    // A frame stored on a taller screen, or smaller than the picker needs: the panel comes up
    // whole on the screen there is, not reaching past its lower right corner.
    void showsWholeOnASmallerScreen()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Bottom-up: 20 points from the right edge and from the bottom.
        sw::Defaults::standard().setString(QStringLiteral("%1 20 201 309 0 0 %2 %3 ")
                                               .arg(area.width() - 221)
                                               .arg(area.width())
                                               .arg(area.height()),
                                           QStringLiteral("NSWindow Frame NSColorPanel"));
        ColorPanel& panel = ColorPanel::shared();
        panel.orderFront();
        QVERIFY(panel.width() > 221 || panel.height() > 329);
        QVERIFY2(area.contains(panel.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                      .arg(panel.x())
                                                                      .arg(panel.y())
                                                                      .arg(panel.width())
                                                                      .arg(panel.height())));
    }
};

SW_TEST(TestColorPanel)
#include "tst_colorpanel.moc"
