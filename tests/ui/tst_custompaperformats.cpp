// The user's own paper formats with real widgets: the custom list's buttons
// (names counting up, Duplicate of a built-in format, Cancel restoring the
// stored version, OK renaming a clashing id, Delete asking first), and the
// editor page (drops from the palette, rotation, keys, typed values refused,
// the OK rule, the unit labels, the label outlines printed to PDF).
#include "DialogScript.h"
#include "PrintingTesting.h"
#include "TestSupport.h"
#include "foundation/CCDMainPropertiesController.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/Defaults.h"
#include "printing/LabelDrag.h"
#include "printing/PaperFormatLookup.h"
#include "printing/RecentPaperFormats.h"
#include "printing/ui/CCDCustomPaperFormatController.h"
#include "printing/ui/CCDCustomPaperView.h"
#include "printing/ui/CCDPaperSelectionController.h"
#include "printing/ui/PaperPrintOperation.h"
#include "tests/printing/PaperFormatTesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

using namespace printingtest;

namespace {

// Id of a built-in format, used both to look it up and to work out the id of its duplicate.
const QString kSlimCase = QStringLiteral("Generic A4 Slim Case Inserts");

// A missing widget stops the run with its name in the message, so the callers can use the result
// without a null check.
template <typename T> T* child(QWidget* root, const char* name)
{
    T* found = root->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// The ids in memory, in list order. Compared with storedIds below, they show that a change reached
// both the shared list and the settings.
QStringList customIds()
{
    QStringList ids;
    for (const auto& format : CCDPaperFormats::sharedCustomFormats())
        ids.append(format->idString());
    return ids;
}

// Reads the raw settings entry instead of asking CCDPaperFormats, so a change made only in memory
// shows up as a difference.
QStringList storedIds()
{
    QStringList ids;
    for (const QVariant& entry : sw::Defaults::standard().arrayForKey(CCDPaperFormats::kDefaultsKey))
        ids.append(entry.toMap().value("ID").toString());
    return ids;
}

// A disc of the first built-in disc element dropped at a point (y from the paper's top).
void dropDisc(CCDCustomPaperView* view, const QPointF& points)
{
    QMimeData data;
    LabelDrag::write(data, {3, QString()});
    // Paper points times zoom give widget pixels, so the same point on the paper is hit at any
    // zoom. Enter is sent before drop, as in a real drag. sendEvent returns only after the event
    // is handled, so the data can live on the stack.
    const QPointF at = points * view->zoom();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
}

// Holds a chooser of its own, not the shared one, so each test starts with fresh widgets. The
// window gets a real size and is shown, because the mouse and painting tests depend on laid-out
// widgets. The accessors follow the path from the chooser to its custom list, from there to the
// editor and on to the editor's page.
struct Chooser
{
    Chooser()
    {
        chooser.window()->resize(900, 700);
        chooser.window()->show();
        chooser.selectTab(CCDPaperSelectionController::CustomTab);
    }
    QWidget* window() const { return chooser.window(); }
    CCDCustomPaperFormatController* list() const { return chooser.customFormatController(); }
    CCDCustomPaperFormatEditor* editor() const { return list()->editor(); }
    QWidget* page() const { return editor()->page(); }
    void click(const char* name) { child<QPushButton>(window(), name)->click(); }
    void clickInEditor(const char* name) { child<QPushButton>(page(), name)->click(); }

    CCDPaperSelectionController chooser;
};

} // namespace

// Each test works on the shared custom formats and on the settings behind them. Tests that need
// existing formats add them first, and call customFormatsChanged so that the chooser takes them
// up. Edits then go through the real buttons and fields, and the results are read from memory,
// from the settings or from both.
class TestCustomPaperFormats : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The order matters. The settings are emptied first, and only then are the shared objects
        // reset and the formats loaded, so nothing from the last test is read back in. The units
        // are set last, on the fresh properties object; with 0 the editor shows millimetres, which
        // the typed values below rely on.
        for (const char* key : {"FTCustomPaperFormats", "PapperSelectionRecentList", "FTMeasurementUnits"})
            sw::Defaults::standard().setObject(QVariant(), QString::fromLatin1(key));
        CCDPaperFormats::resetShared();
        CCDPaperFormats::loadCustomFormats();
        RecentPaperFormats::resetShared();
        CCDMainPropertiesController::resetShared();
        CCDMainPropertiesController::properties().setMeasurementUnits(0);
    }

    void createdFormatsCountUp()
    {
        Chooser ui;
        for (int i = 0; i < 3; ++i) {
            ui.click("_createBtn");
            QVERIFY(ui.list()->isEditorShown());
            QVERIFY(!child<QPushButton>(ui.page(), "_okBtn")->isEnabled()); // no label yet
            dropDisc(ui.editor()->paperView(), QPointF(300, 300));
            // The OK button follows the number of labels: disabled on the empty paper, enabled as
            // soon as the disc is dropped.
            QVERIFY(child<QPushButton>(ui.page(), "_okBtn")->isEnabled());
            ui.clickInEditor("_okBtn");
            QVERIFY(!ui.list()->isEditorShown());
        }
        QCOMPARE(customIds(), QStringList({"Custom Paper", "Custom Paper 1", "Custom Paper 2"}));
        QCOMPARE(storedIds(), customIds());
        QCOMPARE(CCDPaperFormats::sharedCustomFormats().front()->manufacturer(), QStringLiteral("Custom"));
        QCOMPARE(ui.chooser.currentTab(), int(CCDPaperSelectionController::CustomTab));
        // The format just created is selected, so after three rounds the row is 2, counted from 0.
        QCOMPARE(ui.chooser.selectedCustomRow(), 2);
    }

    void duplicateOfABuiltInFormat()
    {
        Chooser ui;
        const auto builtIn = PaperFormatLookup::formatWithId(kSlimCase);
        // The label type is taken from the format's own first label, so the pair passed in
        // matches.
        ui.chooser.setCurrentFormat(kSlimCase, builtIn->labelArray().front()->labelType());
        QCOMPARE(ui.chooser.getSelectedFormat()->idString(), kSlimCase);
        ui.click("_customizeBtn");
        QVERIFY(ui.list()->isEditorShown());
        ui.clickInEditor("_okBtn");
        // OK without any edit is enough to keep the duplicate. It is found under the old id plus "
        // copy" and has as many labels as its source, while the built-in format keeps its
        // manufacturer and label count.
        const auto copy = CCDPaperFormats::customFormatByID(kSlimCase + " copy");
        QVERIFY(copy);
        QCOMPARE(copy->manufacturer(), QStringLiteral("Custom"));
        QCOMPARE(copy->labelCount(), builtIn->labelCount());
        QVERIFY(builtIn->manufacturer() != QStringLiteral("Custom"));
        QCOMPARE(PaperFormatLookup::formatWithId(kSlimCase)->labelCount(), builtIn->labelCount());
    }

    void cancelRestoresTheStoredVersion()
    {
        CCDPaperFormats::addCustomPaperFormat(papertest::customFormat("Mine"));
        Chooser ui;
        ui.chooser.customFormatsChanged(QString());
        ui.chooser.selectCustomRow(0);
        ui.click("_editBtn");
        child<QLineEdit>(ui.page(), "_nameField")->setText("Renamed");
        // Setting the text from code does not count as finished editing in a QLineEdit, so the
        // handler that takes over the name is called by hand.
        ui.editor()->nameField();
        ui.editor()->removeSelectedLabel();
        ui.editor()->selectLabelAtIndex(0);
        ui.clickInEditor("_removeBtn");
        // The editor changes the shared format itself and not a copy: the label is already gone
        // from the list before OK or Cancel. Cancel therefore has to bring back the stored
        // version, and cannot just close the page.
        QCOMPARE(CCDPaperFormats::sharedCustomFormats().front()->labelCount(), 0);
        ui.clickInEditor("_cancelBtn");
        QCOMPARE(customIds(), QStringList{"Mine"});
        QCOMPARE(CCDPaperFormats::sharedCustomFormats().front()->labelCount(), 1);
        // The preview shows the stored object, looked up again by id.
        ui.chooser.selectCustomRow(0);
        // Compares the pointers, not the contents. A preview still holding the object from before
        // Cancel would look alike but would no longer be the one in the list.
        QCOMPARE(ui.chooser.getSelectedFormat().get(), CCDPaperFormats::sharedCustomFormats().front().get());
    }

    void okRenamesAClashingId()
    {
        CCDPaperFormats::addCustomPaperFormat(papertest::customFormat("Mine"));
        CCDPaperFormats::addCustomPaperFormat(papertest::customFormat("Other"));
        Chooser ui;
        ui.chooser.customFormatsChanged(QString());
        ui.chooser.selectCustomRow(1);
        ui.click("_editBtn");
        child<QLineEdit>(ui.page(), "_nameField")->setText("Mine");
        ui.editor()->nameField();
        ui.clickInEditor("_okBtn");
        // The id typed in belongs to the first format, so the edited one gets a number and keeps
        // its place in the list. "Other" must be gone from memory and from the settings.
        QCOMPARE(customIds(), QStringList({"Mine", "Mine 1"}));
        QCOMPARE(storedIds(), customIds());
    }

    void failedWriteKeepsTheEditorOpen()
    {
        Chooser ui;
        ui.click("_createBtn");
        dropDisc(ui.editor()->paperView(), QPointF(300, 300));
        // The settings folder replaced by a file: the store cannot be written.
        const QString folder = QFileInfo(sw::Defaults::standard().filePath()).absolutePath();
        // With the folder moved aside and a plain file in its place, the settings can neither be
        // written there nor can the folder be created again.
        QVERIFY(QDir().rename(folder, folder + ".aside"));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DialogScript script;
        script.answer("CustomPaperSaveFailed", sw::DialogRunner::AlertFirstButtonReturn);
        ui.clickInEditor("_okBtn");
        // The folder is put back before the results are checked, so that a failing check below
        // does not leave the settings displaced for the tests that follow.
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().rename(folder + ".aside", folder));

        QCOMPARE(script.seen(), QStringList{"CustomPaperSaveFailed"});
        QVERIFY(ui.list()->isEditorShown());
        // After the failed write the label is still in the editor, but the format must not be in
        // the custom list, which would otherwise show something that was not stored.
        QCOMPARE(ui.editor()->paperFormat()->labelCount(), 1);
        QVERIFY(customIds().isEmpty());
        // Once the store can be written, OK keeps the format.
        ui.clickInEditor("_okBtn");
        QVERIFY(!ui.list()->isEditorShown());
        QCOMPARE(customIds(), QStringList{"Custom Paper"});
        // A successful write here also confirms that the settings folder is usable again for the
        // next test.
        QVERIFY(sw::Defaults::standard().synchronize());
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("yes") << int(sw::DialogRunner::AlertFirstButtonReturn) << QStringList{"Other"};
        QTest::newRow("no") << int(sw::DialogRunner::AlertSecondButtonReturn) << QStringList{"Mine", "Other"};
    }
    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        CCDPaperFormats::addCustomPaperFormat(papertest::customFormat("Mine"));
        CCDPaperFormats::addCustomPaperFormat(papertest::customFormat("Other"));
        Chooser ui;
        ui.chooser.customFormatsChanged(QString());
        QVERIFY(!child<QPushButton>(ui.window(), "_deleteBtn")->isEnabled()); // no row
        QVERIFY(!child<QPushButton>(ui.window(), "_editBtn")->isEnabled());
        ui.chooser.selectCustomRow(0);
        QVERIFY(child<QPushButton>(ui.window(), "_deleteBtn")->isEnabled());
        DialogScript script;
        script.answer("PaperPrompt", answer);
        ui.click("_deleteBtn");
        QCOMPARE(script.seen(), QStringList{"PaperPrompt"});
        // Ties the data rows to the buttons: with the yes/no pair the first button is the yes that
        // deletes, and the second leaves both formats in place.
        QCOMPARE(script.alerts().front().buttons, sw::AlertButton::yesNo());
        QCOMPARE(customIds(), left);
        QCOMPARE(storedIds(), left);
    }

    void controlsDisabledWhenEmbedded()
    {
        CCDPaperFormats::addCustomPaperFormat(papertest::customFormat("Mine"));
        Chooser ui;
        ui.chooser.setCustomControlsEnabled(false);
        // The list is refreshed after the controls were switched off, and with a format in it.
        // Such an update must not enable the buttons again.
        ui.chooser.customFormatsChanged("Mine");
        for (const char* name : {"_createBtn", "_editBtn", "_deleteBtn", "_customizeBtn"})
            QVERIFY2(!child<QPushButton>(ui.window(), name)->isEnabled(), name);
    }

    void editorLabelsByMouseKeysAndFields()
    {
        Chooser ui;
        ui.click("_createBtn");
        CCDCustomPaperView* view = ui.editor()->paperView();
        dropDisc(view, QPointF(300, 300));
        CCDPaperFormat* format = ui.editor()->paperFormat();
        QCOMPARE(format->labelCount(), 1);
        // Points at the label held by the format, so the checks below see each change without
        // fetching it again. It is not read after the label is deleted near the end.
        const CCDLabelFormat* label = format->labelAtIndex(0);
        // The drop point becomes the centre of the disc, not its corner. The small tolerance
        // allows for rounding in the float values.
        QVERIFY(qAbs(label->x() + label->width() / 2 - 300) < 0.01);
        QVERIFY(qAbs(label->y() + label->height() / 2 - 300) < 0.01);
        QCOMPARE(view->selectedIndex(), 0);

        // Typed: x 72 points shows 25.40 mm.
        auto* xField = child<QLineEdit>(ui.page(), "_labelXField");
        auto* yField = child<QLineEdit>(ui.page(), "_labelYField");
        xField->setText("25.4");
        yField->setText("0");
        // Fields show millimetres while the format keeps points: 25.4 mm times 72 / 25.4 is 72
        // points. The field is then rewritten with two decimals, which is why it reads 25.40.
        ui.editor()->labelPositionChange();
        QVERIFY(qAbs(label->x() - 72) < 0.001);
        QCOMPARE(xField->text(), QStringLiteral("25.40"));
        QCOMPARE(child<QLabel>(ui.page(), "_xUnit")->text(), QStringLiteral("mm"));
        {
            // The position is written above the guide line, left of the label.
            child<QSlider>(ui.page(), "_zoomSlider")->setValue(100);
            const QImage picture = view->grab().toImage();
            const int baseline = int(label->y() + label->height() / 2);
            int dark = 0;
            for (int x = 26; x < 70; ++x)
                for (int y = baseline - 12; y < baseline - 2; ++y)
                    dark += qGray(picture.pixel(x, y)) < 128;
            QVERIFY(dark > 20);
            QCOMPARE(qGray(picture.pixel(40, baseline - 30)), 255);
        }
        // Not a number: refused, the field shows the position kept.
        xField->setText("lots");
        ui.editor()->labelPositionChange();
        QCOMPARE(xField->text(), QStringLiteral("25.40"));

        // From x 0 ten points left in one move, then only moves back apply.
        xField->setText("0");
        ui.editor()->labelPositionChange();
        ui.editor()->moveSelectedLabel(-10, 0);
        QCOMPARE(label->x(), -10.0f);
        view->setFocus();
        // The label is already at -10, so Left changes nothing while Right moves it one point to
        // -9. One key press is one point, which is also why Down takes y from 0 to 1.
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(label->x(), -10.0f);
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(label->x(), -9.0f);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(label->y(), 1.0f);

        // Clicking empty paper clears the selection and the fields.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() - 5, view->height() - 5));
        QCOMPARE(view->selectedIndex(), -1);
        QVERIFY(xField->text().isEmpty());
        QVERIFY(!child<QPushButton>(ui.page(), "_rotateBtn")->isEnabled());

        // A click on the label (its ring, not the hole) selects it; a drag moves it by the mouse.
        const QPointF onRing(label->x() + label->width() - 20, label->y() + label->height() / 2);
        const QPoint at = (onRing * view->zoom()).toPoint();
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        QCOMPARE(view->selectedIndex(), 0);
        const float before = label->x();
        QTest::mouseMove(view, at + QPoint(20, 0));
        QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(20, 0));
        // The mouse moves in pixels and the label in points, so the distance is divided by the
        // zoom: 20 pixels are 20 points at zoom 1 and would be 10 at zoom 2.
        QVERIFY(qAbs(label->x() - (before + 20 / view->zoom())) < 0.01);

        // Space turns, Delete removes.
        QTest::keyClick(view, Qt::Key_Space);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(format->labelCount(), 0);
        QVERIFY(!child<QPushButton>(ui.page(), "_okBtn")->isEnabled());
        ui.clickInEditor("_cancelBtn");
        QVERIFY(customIds().isEmpty());
    }

    void onlyPaletteDragsDrop()
    {
        Chooser ui;
        ui.click("_createBtn");
        CCDCustomPaperView* view = ui.editor()->paperView();
        QMimeData text;
        text.setText("Avery");
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        // Sent although the enter was refused. Sending it directly skips Qt's own drag handling,
        // so the drop has to check its data by itself.
        QCoreApplication::sendEvent(view, &drop);
        QVERIFY(!drop.isAccepted());
        // A type and id naming no design element adds nothing.
        QMimeData unknown;
        // The data has the palette's own format, so it gets past the check on the kind of drag.
        // Only the lookup of the element fails, and no label may be added.
        LabelDrag::write(unknown, {36, "No Such Element"});
        QDropEvent none(QPointF(50, 50), Qt::CopyAction, &unknown, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &none);
        QCOMPARE(ui.editor()->paperFormat()->labelCount(), 0);
    }

    void rotateButton()
    {
        Chooser ui;
        ui.click("_createBtn");
        CCDPaperFormat* format = ui.editor()->paperFormat();
        CCDLabelFormat label;
        label.setLabelType(4);
        label.setX(10);
        label.setY(10);
        label.setWidth(100);
        label.setHeight(40);
        format->addLabel(label);
        ui.editor()->selectLabelAtIndex(0);
        ui.clickInEditor("_rotateBtn");
        const CCDLabelFormat* turned = format->labelAtIndex(0);
        // The turn keeps the centre. It is at 10 + 50 = 60 and 10 + 20 = 30; with width and height
        // swapped to 40 and 100 the corner is at 60 - 20 = 40 and 30 - 50 = -20. A negative y is
        // kept, and the field shows it as -7.06 mm.
        QCOMPARE(QRectF(turned->x(), turned->y(), turned->width(), turned->height()),
                 QRectF(40, -20, 40, 100));
        QCOMPARE(child<QLineEdit>(ui.page(), "_labelYField")->text(),
                 QString::number(-20 * 25.4 / 72, 'f', 2));
    }

    void paperSizesAndTypedSizes()
    {
        Chooser ui;
        ui.click("_createBtn");
        CCDPaperFormat* format = ui.editor()->paperFormat();
        auto* popup = child<QComboBox>(ui.page(), "_paperSizePopUp");
        auto* width = child<QLineEdit>(ui.page(), "_paperWidthField");
        auto* height = child<QLineEdit>(ui.page(), "_paperHeightField");
        QCOMPARE(popup->currentData().toInt(), 1);
        QVERIFY(!width->isEnabled());
        // Choosing size 3 before the custom entry, whose data is 0, shows that the custom size
        // starts from the last one chosen: 594.72 points, or 209.80 mm. Setting the index from
        // code is followed by a direct call of the handler.
        popup->setCurrentIndex(popup->findData(3));
        ui.editor()->paperSizePopUp();
        popup->setCurrentIndex(popup->findData(0));
        ui.editor()->paperSizePopUp();
        QVERIFY(width->isEnabled());
        QCOMPARE(width->text(), QString::number(594.72 * 25.4 / 72, 'f', 2));
        // Too large, zero and no number are refused; the fields show the size kept.
        for (const char* text : {"6000", "0", "-3", "wide", "inf"}) {
            width->setText(QString::fromLatin1(text));
            ui.editor()->customPaperSizeChange();
            QCOMPARE(width->text(), QString::number(594.72 * 25.4 / 72, 'f', 2));
        }
        width->setText("100");
        height->setText("50");
        // Both fields are filled before this single call, so width and height are taken over
        // together. 100 mm become about 283.46 points, and the paper size stays 0, the custom one.
        ui.editor()->customPaperSizeChange();
        QVERIFY(qAbs(format->customPaperSize().width() - 100 * 72 / 25.4) < 0.01);
        QCOMPARE(format->paperSize(), 0);
        child<QCheckBox>(ui.page(), "_directPrintingBtn")->click();
        QVERIFY(format->directToDisc());
    }

    void outlinesOnPaper()
    {
        Chooser ui;
        ui.click("_createBtn");
        CCDCustomPaperView* view = ui.editor()->paperView();
        dropDisc(view, QPointF(200, 200));
        dropDisc(view, QPointF(200, 560));
        CCDPaperFormat* format = ui.editor()->paperFormat();
        QTemporaryDir folder;
        const QString pdf = folder.filePath("outlines.pdf");
        QVERIFY(view->print(pdf).ok);
        QCOMPARE(pdfPageSize(pdf), QSizeF(612, 792));
        // At 72 dpi one pixel is one point, so the points used for the drops can be read directly
        // as pixels of the printed page.
        const int dpi = 72;
        const QImage image = rasterize(pdf, dpi, folder.path());
        for (const QPoint& centre : {QPoint(200, 200), QPoint(200, 560)}) {
            // Labels keep the order in which they were dropped, so the upper disc is 0 and the
            // lower one 1. Any limit between 200 and 560 would tell them apart.
            const CCDLabelFormat* label = format->labelAtIndex(centre.y() < 400 ? 0 : 1);
            QVERIFY(label->holeDiameter() > 0);
            QCOMPARE(QColor(image.pixel(centre)).lightness(), 255); // the hole stays empty
            // A point 10 points inside the outer edge lies on the ring, which has to be printed
            // dark, while the centre above stays white.
            QVERIFY(QColor(image.pixel(centre + QPoint(int(label->width() / 2 - 10), 0))).lightness() < 20);
        }
        // Nothing but the labels: no frame, no selection, no guide lines or text.
        QCOMPARE(QColor(image.pixel(2, 2)).lightness(), 255);
        // At x 2 on the height of the first disc's centre, where a guide line to the left of the
        // label would cross. The pixels before and after it test the corner of the page and an
        // empty area away from both discs.
        QCOMPARE(QColor(image.pixel(2, 200)).lightness(), 255);
        QCOMPARE(QColor(image.pixel(500, 700)).lightness(), 255);
    }
};

SW_TEST(TestCustomPaperFormats)
#include "tst_custompaperformats.moc"
