// The printer calibration dialog with real widgets and scripted sheets: the
// shift loaded and stored per printer and pair, Restore Defaults and Cancel,
// no storing without a printer the system knows, typed shifts held to the
// fields and shown with their unit, dragging the label, the element picture's factor, the calibration
// sheet printed to PDF, and the entry from the print sheet.
#include "DialogScript.h"
#include "PrintingTesting.h"
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/Defaults.h"
#include "printing/PaperFormatLookup.h"
#include "printing/PrinterCalibration.h"
#include "printing/RecentPaperFormats.h"
#include "printing/ui/CCDCalibrationController.h"
#include "printing/ui/CCDPaperSelectionController.h"
#include "printing/ui/CCDPrintViewController.h"
#include "printing/ui/CCDPrintingAlertController.h"
#include "printing/ui/PaperPrintOperation.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace printingtest;

namespace {

constexpr double kMillimetre = 72 / 25.4;
const QString kSlimCase = QStringLiteral("Generic A4 Slim Case Inserts");

std::shared_ptr<const CCDPaperFormat> format(const QString& id)
{
    return PaperFormatLookup::formatWithId(id);
}

// Finds a widget of the dialog by its object name and type. It ends the run when there is none, so
// callers use the result without a null check, and renaming a widget in the dialog means renaming
// it here.
template <typename T> T* outlet(const CCDCalibrationController& dialog, const char* name)
{
    T* found = dialog.window()->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no outlet %s", name);
    return found;
}

// Points the shared dialog at a format, printer and, if given, a document's element. The 0 is the
// label index, so tests that need another label build the request themselves.
CCDCalibrationController& openOn(const CCDPaperFormat* paper, const QString& printer,
                                 CCDDocument* document = nullptr, CFTCDDocument* element = nullptr)
{
    return CCDCalibrationController::sharedCalibrationDialog({paper, 0, printer, document, element});
}

// Runs the dialog as a sheet; the action plays the user's part.
int runSheet(CCDCalibrationController& dialog, const std::function<void()>& action)
{
    // The script is set up before the sheet is shown, because it has to be waiting when the dialog
    // opens. Its result is what the action left on the dialog: 1 after OK, 0 after Cancel.
    DialogScript script;
    script.drive("CalibrationDialog", [&](QDialog* window) {
        window->show();
        action();
        return window->result();
    });
    // No test expects -2, so an end handler that was not called shows up as a wrong code and is
    // not mistaken for Cancel or OK.
    int ended = -2;
    QWidget parent;
    dialog.showAsSheetForWindow(&parent, [&](int code) { ended = code; });
    return ended;
}

// Reads the pair back through the same loader for either kind, so tests do not depend on the keys
// it is stored under.
QPointF storedPair(const QString& printer, bool direct)
{
    return PrinterCalibration::load(printer, direct);
}

// The bounding box of pixels that are not white.
QRect inkBox(const QImage& image)
{
    // Uniting with an empty QRect gives the other rectangle, so the first matching pixel starts
    // the box. An image without ink gives an empty box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).lightness() < 250)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The bounding box of reddish pixels (the element at half opacity).
QRect redBox(const QImage& image)
{
    // Red at half opacity over white comes out near 255,128,128 and passes. White fails on green
    // and blue, and black lines fail on red, so scales and outlines do not widen the box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            if (c.red() > 200 && c.green() < 180 && c.blue() < 180)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

class TestCalibrationDialog : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test. The stored values are cleared before the shared objects are dropped,
    // so that instances made later start from empty settings and not from what the previous test
    // left.
    void init()
    {
        for (const char* key :
             {"FTCalibrationDictionary", "PapperSelectionRecentList", "FTCustomPaperFormats"})
            sw::Defaults::standard().setObject(QVariant(), QString::fromLatin1(key));
        CCDPaperFormats::resetShared();
        RecentPaperFormats::resetShared();
        CCDPrintingAlertController::resetShared();
        CCDCalibrationController::resetShared();
        // Makes P and Q the printers the system knows, so the tests need none installed.
        PaperPrintOperation::setPrinterNamesSource([] { return QStringList{"P", "Q"}; });
        sw::PrintInfo::shared() = sw::PrintInfo();
    }
    // Drops the dialog and the scripted printer names even after a failed test, so neither reaches
    // the next one.
    void cleanup()
    {
        CCDCalibrationController::resetShared();
        PaperPrintOperation::setPrinterNamesSource(nullptr);
    }

    // Only x and y are stored for the printer, which is the pair for paper. The direct row must
    // therefore show zeros and not borrow the paper shift.
    void loadsThePairOfTheFormat_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<QPointF>("shown");
        QTest::newRow("paper format") << false << QPointF(1.5, -2);
        QTest::newRow("direct format, only x/y stored") << true << QPointF(0, 0);
    }
    void loadsThePairOfTheFormat()
    {
        QFETCH(bool, direct);
        QFETCH(QPointF, shown);
        sw::Defaults::standard().setObject(QVariantMap{{"Q", QVariantMap{{"x", 1.5}, {"y", -2.0}}}},
                                           PrinterCalibration::kDefaultsKey);
        // Works on a copy, since the catalogue's format is shared and const and the direct flag
        // must not reach other tests.
        auto paper = std::make_shared<CCDPaperFormat>(*format(kSlimCase));
        paper->setDirectToDisc(direct);
        auto& dialog = openOn(paper.get(), "Q");
        QCOMPARE(dialog.topImagePosition(), shown);
        QCOMPARE(outlet<QDoubleSpinBox>(dialog, "_hPositionField")->value(), shown.x());
        QCOMPARE(outlet<QDoubleSpinBox>(dialog, "_vPositionField")->value(), shown.y());

        // OK stores the pair of the format's kind, keeping the other.
        QCOMPARE(runSheet(dialog,
                          [&] {
                              outlet<QDoubleSpinBox>(dialog, "_hPositionField")->setValue(0.75);
                              outlet<QPushButton>(dialog, "_btnOkPage1")->click();
                          }),
                 1);
        // Only x was typed, so y must come back as it was shown: -2 for paper and 0 for direct.
        QCOMPARE(storedPair("Q", direct), QPointF(0.75, shown.y()));
        // In the direct row this shows that storing one pair left the other alone; in the paper
        // row it repeats that y was kept.
        QCOMPARE(storedPair("Q", false).y(), -2.0);
        const QPointF vector = CAEnvironment::calibrationVectorForPrinter("Q", direct);
        // The stored steps become points here: 0.75 * 2.85 = 2.1375. The tolerance allows for
        // rounding in single precision.
        QVERIFY(qAbs(vector.x() - 0.75 * 2.85) < 1e-4);
    }

    void restoreDefaultsStaysAfterCancel()
    {
        PrinterCalibration::save("P", false, QPointF(3, 3));
        auto& dialog = openOn(format(kSlimCase).get(), "P");
        QCOMPARE(dialog.topImagePosition(), QPointF(3, 3));
        QCOMPARE(runSheet(dialog,
                          [&] {
                              outlet<QPushButton>(dialog, "_btnRestoreDefaults")->click();
                              outlet<QDoubleSpinBox>(dialog, "_vPositionField")->setValue(2);
                              outlet<QPushButton>(dialog, "_btnCancelPage1")->click();
                          }),
                 0);
        // The reset is stored at once, so Cancel drops only the 2 typed after it. The pair goes
        // from 3,3 to 0,0 and does not return to 3,3.
        QCOMPARE(storedPair("P", false), QPointF(0, 0));
    }

    void nothingStoredWithoutAKnownPrinter()
    {
        PaperPrintOperation::setPrinterNamesSource([] { return QStringList(); });
        auto& dialog = openOn(format(kSlimCase).get(), "Gone");
        // Called by hand so that the buttons take their state from the printer list before they
        // are checked.
        dialog.windowDidUpdate();
        QVERIFY(!outlet<QPushButton>(dialog, "_btnOkPage1")->isEnabled());
        QVERIFY(!outlet<QPushButton>(dialog, "_btnRestoreDefaults")->isEnabled());
        // The handlers are called directly, past the disabled buttons, so they have to refuse on
        // their own. The last check relies on init having left no stored value.
        dialog.setTopImagePosition(QPointF(1, 1));
        dialog.btnOkPage1();
        dialog.restoreDefaults();
        QVERIFY(!sw::Defaults::standard().hasStoredValue(PrinterCalibration::kDefaultsKey));
    }

    // The shift is in steps of 2.85 points, about a millimetre: the fields say so.
    void shiftsShowTheirUnit()
    {
        auto& dialog = openOn(format(kSlimCase).get(), "P");
        for (const char* name : {"_hPositionField", "_vPositionField"}) {
            auto* field = outlet<QDoubleSpinBox>(dialog, name);
            field->setValue(1.5);
            // QDoubleSpinBox::text() includes the suffix, so this covers both the unit and the two
            // decimals.
            QCOMPARE(field->text(), QStringLiteral("1.50 mm"));
        }
    }

    void typedShiftsHeldToTheFieldsRange()
    {
        auto& dialog = openOn(format(kSlimCase).get(), "P");
        auto* field = outlet<QDoubleSpinBox>(dialog, "_hPositionField");
        // A position set from code is held to the same range as a typed one, each axis at its own
        // end. The vertical result is compared with the horizontal field's minimum, so the two
        // fields must share their range.
        dialog.setTopImagePosition(QPointF(1e9, -1e9));
        QCOMPARE(dialog.topImagePosition(), QPointF(field->maximum(), field->minimum()));
        field->setValue(2.5);
        QCOMPARE(dialog.topImagePosition().x(), 2.5);
    }

    // Typed key by key, a shift is kept as typed, and stored so.
    void typedShiftsKeptAsTyped_data()
    {
        // The values pass through unfinished states while typed, such as a lone minus sign or a
        // trailing point. Writing a rounded value back to the field in between would spoil the
        // keys that follow.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("shift");
        QTest::newRow("2.5") << "2.5" << 2.5;
        QTest::newRow("-1.25") << "-1.25" << -1.25;
        QTest::newRow("0.1") << "0.1" << 0.1;
    }
    void typedShiftsKeptAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(double, shift);
        auto& dialog = openOn(format(kSlimCase).get(), "P");
        auto* field = outlet<QDoubleSpinBox>(dialog, "_hPositionField");
        const int code = runSheet(dialog, [&] {
            field->setFocus();
            // Selecting the old text makes the first key replace it; otherwise the digits would
            // join the value already shown.
            field->selectAll();
            QTest::keyClicks(field, typed);
            // Leaving the field with Tab makes the spin box take the typed text as final before
            // the value is compared.
            QTest::keyClick(field, Qt::Key_Tab);
            // A failed comparison returns from the lambda only, before OK is clicked.
            QCOMPARE(field->value(), shift);
            QCOMPARE(dialog.topImagePosition().x(), shift);
            outlet<QPushButton>(dialog, "_btnOkPage1")->click();
        });
        QCOMPARE(code, 1);
        // The shift is stored in single precision, so the expected value takes the same path: 0.1
        // comes back as about 0.1000000015 and would not equal the plain double.
        QCOMPARE(storedPair("P", false).x(), double(float(shift)));
    }

    // Without a printer to calibrate the sheet says so where OK would store the shift.
    void withoutAPrinterTheSheetSaysWhy()
    {
        PaperPrintOperation::setPrinterNamesSource([] { return QStringList(); });
        // An empty printer name joins the empty printer list, so there is neither a chosen printer
        // nor one to choose.
        auto& dialog = openOn(format(kSlimCase).get(), QString());
        dialog.show();
        dialog.windowDidUpdate();
        auto* why = outlet<QLabel>(dialog, "_noPrinterText");
        QVERIFY(why->isVisible());
        QVERIFY(why->text().startsWith(QStringLiteral("No printer to calibrate")));
        QCOMPARE(outlet<QPushButton>(dialog, "_btnOkPage1")->toolTip(), why->text());
        QVERIFY(!outlet<QComboBox>(dialog, "_printerList")->isEnabled());
        // With a printer the text goes.
        PaperPrintOperation::setPrinterNamesSource([] { return QStringList{"P"}; });
        // The new name has to be known to the system and also present in the dialog's list, so
        // both are changed before the update.
        outlet<QComboBox>(dialog, "_printerList")->addItem(QStringLiteral("P"));
        dialog.windowDidUpdate();
        QVERIFY(!why->isVisible());
        QVERIFY(outlet<QPushButton>(dialog, "_btnOkPage1")->toolTip().isEmpty());
        dialog.btnCancelPage1();
    }

    void draggingTheLabel()
    {
        auto& dialog = openOn(format(kSlimCase).get(), "P");
        dialog.show();
        CCDCalibrationView* view = dialog.imageView();
        QVERIFY(view);
        // The first move of 3 pixels gives one step of 0.25 and the second, 20 pixels down, gives
        // two. The signs run against the drag: positive x prints further right and positive y
        // further up, as paperPrintShiftedAfterOk measures, so dragging right and down asks for a
        // shift to the left and up.
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(view, QPoint(103, 100)); // right: x lowered a step
        QTest::mouseMove(view, QPoint(103, 120)); // down 20: y raised two steps
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(103, 120));
        QCOMPARE(dialog.topImagePosition(), QPointF(-0.25, 0.5));
        dialog.btnCancelPage1();
    }

    void pictureFactorFollowsZoom()
    {
        auto doc = document({{4, {200, 150}}});
        auto& dialog = openOn(format(kSlimCase).get(), "P", doc.get(), doc->designByIndex(0));
        CCDCalibrationView* view = dialog.imageView();
        QCOMPARE(view->pictureFactor(), 1.0);
        dialog.setZoom(2);
        QCOMPARE(view->pictureFactor(), 3.0);
        // Zooming out keeps the finer picture, so the factor stays at 3; only a zoom beyond it,
        // here 4, raises it again.
        dialog.setZoom(1);
        QCOMPARE(view->pictureFactor(), 3.0);
        dialog.setZoom(4);
        QCOMPARE(view->pictureFactor(), 4.0);
    }

    void calibrationSheetOnPaper()
    {
        const auto paper = format(kSlimCase);
        const CCDLabelFormat& label = *paper->labelArray().front();
        // The element has the type and size of the label, so its red area on the sheet should
        // match the label's rectangle.
        auto doc = document({{label.labelType(), {label.width(), label.height()}}});
        PrinterCalibration::save("P", false, QPointF(4, -4)); // never on the printed sheet
        auto& dialog = openOn(paper.get(), "P", doc.get(), doc->designByIndex(0));
        QCOMPARE(dialog.imageView()->pictureFactor(), 1.0);
        QTemporaryDir folder;
        const QString pdf = folder.filePath("calibration.pdf");
        QVERIFY(dialog.printCalibrationSheet(pdf).ok);
        // Printing brings the picture to a factor of 2 by itself, without any zoom having been
        // set.
        QCOMPARE(dialog.imageView()->pictureFactor(), 2.0);
        const QSizeF page = pdfPageSize(pdf);
        QVERIFY(qAbs(page.width() - paper->customPaperSize().width()) < 0.5);

        const int dpi = 254; // 0.1 mm a pixel
        const QImage image = rasterize(pdf, dpi, folder.path());
        const double px = dpi / 72.0;
        const QRect red = redBox(image);
        // The label is given in points and the image in pixels, at 254 / 72 or about 3.53 pixels a
        // point. With the stored shift left out, the red box must land here.
        const QRectF nominal(label.x() * px, label.y() * px, label.width() * px, label.height() * px);
        // Centred within 0.1 mm; the edges blur by a pixel in the rasterising.
        const QPointF centre = QRectF(red).center();
        QVERIFY2(qAbs(centre.x() - nominal.center().x()) <= 1 &&
                     qAbs(centre.y() - nominal.center().y()) <= 1 &&
                     qAbs(red.width() - nominal.width()) <= 3 && qAbs(red.height() - nominal.height()) <= 3,
                 qPrintable(QString("red %1,%2 %3x%4 nominal %5,%6 %7x%8")
                                .arg(red.x())
                                .arg(red.y())
                                .arg(red.width())
                                .arg(red.height())
                                .arg(nominal.x())
                                .arg(nominal.y())
                                .arg(nominal.width())
                                .arg(nominal.height())));
        // No frame and no other outline: all ink lies on the label and its scales.
        const QRect ink = inkBox(image);
        // The scales may reach 60 points, about 21 mm, beyond the label on each side.
        QVERIFY(nominal.adjusted(-60 * px, -60 * px, 60 * px, 60 * px).contains(QRectF(ink)));
        // Two opposite corners are sampled just inside the edge, where a frame round the page
        // would show.
        QVERIFY(QColor(image.pixel(2, 2)).lightness() >= 250);
        QVERIFY(QColor(image.pixel(image.width() - 3, image.height() - 3)).lightness() >= 250);
    }

    void withoutALabelOnlyTheSheet_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("labelIndex");
        QTest::newRow("plain paper") << true << 0;
        QTest::newRow("index -1") << false << -1;
        QTest::newRow("index past the labels") << false << 99;
    }
    void withoutALabelOnlyTheSheet()
    {
        QFETCH(bool, plain);
        QFETCH(int, labelIndex);
        const auto paper = format(kSlimCase);
        // The request is built here because openOn fixes the label index at 0.
        auto& dialog = CCDCalibrationController::sharedCalibrationDialog(
            {plain ? nullptr : paper.get(), labelIndex, "P", nullptr, nullptr});
        QVERIFY(!dialog.imageView()->calibratedLabel());
        // Grabbing the widget makes it paint, so this also shows that painting works with no label
        // to draw.
        QVERIFY(!dialog.imageView()->grab().isNull());
    }

    void elementDroppedWithItsDocument()
    {
        auto doc = document({{4, {200, 150}}});
        auto& dialog = openOn(format(kSlimCase).get(), "P", doc.get(), doc->designByIndex(0));
        QVERIFY(dialog.imageView()->designElement());
        // The document owns the element, so the view has to let go of its pointer when the
        // document is destroyed while the dialog stays open.
        doc.reset();
        QVERIFY(!dialog.imageView()->designElement());
        dialog.setZoom(3); // rebuilding the picture reads nothing gone
        QVERIFY(!dialog.imageView()->grab().isNull());
    }

    void paperPrintShiftedAfterOk()
    {
        const auto paper = format(kSlimCase);
        const CCDLabelFormat& label = *paper->labelArray().front();
        auto doc = document({{label.labelType(), {label.width(), label.height()}}});
        sw::PrintInfo info;
        info.printerName = "P";
        CCDPrintViewController sheet(doc.get(), &info, paper.get(), false);
        // Called by hand, as the window is not activated in this test.
        sheet.windowDidBecomeKey();
        QTemporaryDir folder;
        const int dpi = 254; // 0.1 mm a pixel
        // The first ink from the left along the label's middle row, and from the top along its middle column.
        auto inkEdges = [&](const QString& name) {
            const QString pdf = folder.filePath(name + ".pdf");
            const PaperPrintResult result = sheet.printOnPaper(pdf);
            // A failed print gives -1,-1, which the check on the first measurement turns into a
            // failure.
            if (!result.ok)
                return QPoint(-1, -1);
            const QImage image = rasterize(pdf, dpi, folder.filePath(name));
            const double px = dpi / 72.0;
            const int row = int((label.y() + label.height() / 2) * px);
            const int column = int((label.x() + label.width() / 2) * px);
            // The scan runs along one line until the first dark pixel and stops at the image edge
            // when there is none.
            int left = 0;
            while (left < image.width() && qGray(image.pixel(left, row)) > 200)
                ++left;
            int top = 0;
            while (top < image.height() && qGray(image.pixel(column, top)) > 200)
                ++top;
            return QPoint(left, top);
        };
        QDir(folder.path()).mkdir("before");
        QDir(folder.path()).mkdir("after");
        const QPoint before = inkEdges("before");
        QVERIFY(before.x() > 0);

        {
            DialogScript script;
            // The values are typed into the dialog that the print sheet opens itself, so the test
            // covers the way from that sheet to the stored shift and back into its next print.
            script.drive("CalibrationDialog", [](QDialog* window) {
                window->show();
                window->findChild<QDoubleSpinBox*>("_hPositionField")->setValue(2);
                window->findChild<QDoubleSpinBox*>("_vPositionField")->setValue(1);
                window->findChild<QPushButton*>("_btnOkPage1")->click();
                return window->result();
            });
            sheet.calibratePrinter();
            // Without this, a dialog that did not open would show only as a print that had not
            // moved.
            QVERIFY(script.finished());
        }
        // At about 3.53 pixels a point the ink must move some 20.1 pixels right and 10.1 up. Image
        // rows count downwards, so moving up lowers y, hence the plus sign in the second
        // comparison.
        const QPoint after = inkEdges("after");
        const double px = dpi / 72.0;
        // x 2 moves the page 5.7 points right, y 1 moves it 2.85 points up.
        QVERIFY2(qAbs((after.x() - before.x()) - 2 * 2.85 * px) <= 1.5 &&
                     qAbs((after.y() - before.y()) + 1 * 2.85 * px) <= 1.5,
                 qPrintable(QString("before %1,%2 after %3,%4")
                                .arg(before.x())
                                .arg(before.y())
                                .arg(after.x())
                                .arg(after.y())));
    }

    void anotherFormatFromThePaperPage()
    {
        // Only the direct pair is stored, so 1,2 can appear at the end only if choosing the tray
        // loads the pair of the new format's kind.
        PrinterCalibration::save("P", true, QPointF(1, 2));
        auto& dialog = openOn(format(kSlimCase).get(), "P");
        auto* papers = outlet<QComboBox>(dialog, "_paperList");
        QCOMPARE(papers->currentText(), kSlimCase);
        QCOMPARE(papers->itemText(papers->count() - 1), QStringLiteral("All Paper or CD Tray Formats..."));

        // The last entry is a command that leads to the paper page rather than a format.
        papers->setCurrentIndex(papers->count() - 1);
        dialog.popUpPaper();
        QVERIFY(dialog.isPaperPageShown());
        CCDPaperSelectionController* chooser = dialog.paperSelectionController();
        // A direct-to-disc format chosen there loads the printer's direct pair.
        QString tray;
        // Takes the first direct-to-disc format with a label, since the label at index 0 is read
        // from it below.
        for (const auto& each : CCDPaperFormats::getShared().formatArray())
            if (each->directToDisc() && tray.isEmpty() && each->labelCount() > 0)
                tray = each->idString();
        QVERIFY(!tray.isEmpty());
        chooser->setCurrentFormat(tray, PaperFormatLookup::formatWithId(tray)->labelAtIndex(0)->labelType());
        QCOMPARE(chooser->getSelectedFormat()->idString(), tray);
        dialog.windowDidUpdate();
        // _btnOk and _btnCancelPage2 belong to the paper page; the buttons ending in Page1 close
        // the dialog itself.
        QVERIFY(outlet<QPushButton>(dialog, "_btnOk")->isEnabled());
        outlet<QPushButton>(dialog, "_btnOk")->click();
        QVERIFY(!dialog.isPaperPageShown());
        QCOMPARE(dialog.getSelectedFormat()->idString(), tray);
        QCOMPARE(dialog.topImagePosition(), QPointF(1, 2));

        // Cancel on the paper page changes nothing.
        dialog.showPaperTab();
        outlet<QPushButton>(dialog, "_btnCancelPage2")->click();
        QVERIFY(!dialog.isPaperPageShown());
        QCOMPARE(dialog.getSelectedFormat()->idString(), tray);
    }

    void entryFromThePrintSheet()
    {
        const auto paper = format(kSlimCase);
        const CCDLabelFormat& label = *paper->labelArray().front();
        auto doc = document({{label.labelType(), {label.width(), label.height()}}});
        sw::PrintInfo info;
        info.printerName = "Q";
        CCDPrintViewController sheet(doc.get(), &info, paper.get(), false);
        sheet.windowDidBecomeKey();
        CCDPrintingView* view = sheet.printView();
        QVERIFY(view);

        // The placed position with its element.
        const CalibrationRequest placed =
            CCDCalibrationController::requestForPrintedSheet(view, paper.get(), "Q", doc.get());
        // An index of 0 or more marks a position that holds an element; if there were several, the
        // last would be kept.
        int placedPosition = -1;
        for (size_t i = 0; i < view->designElementsMap().size(); ++i)
            if (view->designElementsMap()[i].designElementIndex >= 0)
                placedPosition = int(i);
        QVERIFY(placedPosition >= 0);
        // The view numbers its positions and the paper its labels, so the two are matched through
        // the label the position points to.
        QCOMPARE(placed.labelIndex,
                 paper->labelIndexWithLabel(view->designElementsMap()[size_t(placedPosition)].paperLabel));
        QCOMPARE(placed.element, doc->designByIndex(0));

        // Nothing placed: the largest position, without an element.
        view->removeDesignElementFromMap(placedPosition);
        const CalibrationRequest empty =
            CCDCalibrationController::requestForPrintedSheet(view, paper.get(), "Q", doc.get());
        QVERIFY(!empty.element);
        QCOMPARE(empty.labelIndex, 0);
        // With neither view nor paper the request still has to come back, and without an element
        // although a document is given.
        QVERIFY(!CCDCalibrationController::requestForPrintedSheet(nullptr, nullptr, "Q", doc.get()).element);

        // A format chosen in the dialog is taken back by the sheet.
        const auto other = format(QStringLiteral("Avery L7676"));
        DialogScript script;
        // The script acts through the shared dialog and not through its widgets: it sets another
        // format, confirms, and returns the OK code itself.
        script.drive("CalibrationDialog", [&](QDialog*) {
            auto& dialog = openOn(paper.get(), "Q");
            dialog.setPaperFormat(other.get(), other->paperSize());
            dialog.btnOkPage1();
            return 1;
        });
        sheet.calibratePrinter();
        // Checked before the next line reads the format through the pointer.
        QVERIFY(sheet.paperFormat());
        QCOMPARE(sheet.paperFormat()->idString(), other->idString());
    }
};

SW_TEST(TestCalibrationDialog)
#include "tst_calibrationdialog.moc"
