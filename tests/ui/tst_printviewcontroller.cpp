// The print sheet with real widgets and scripted dialogs: the controls by
// media type, the bleed stepper per unit, the paper pop-up per media, exact
// titles, the stored bleed and DPI, the printing tip, and printing through
// the sheet's view to PDF.
#include "DialogScript.h"
#include "PrintSheetScript.h"
#include "PrintingTesting.h"
#include "TestSupport.h"
#include "foundation/CCDMainPropertiesController.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/Defaults.h"
#include "platform/PropertyList.h"
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/CCDLightScribePrinting.h"
#include "printing/PaperFormatLookup.h"
#include "printing/RecentPaperFormats.h"
#include "printing/ui/CCDPaperPreview.h"
#include "printing/ui/CCDPaperSelectionController.h"
#include "printing/ui/CCDPrintViewController.h"
#include "printing/ui/CCDPrintingAlertController.h"
#include "printing/ui/PaperPrintOperation.h"
#include "tests/printing/PaperFormatTesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

using namespace printingtest;

namespace {

// Points to a millimetre; the 3 mm bleed used below is about 8.504 points.
constexpr double kMm = 72 / 25.4;
const QString kLabelflash = QString::fromUtf8("Labelflash\u2122 Full Label");

// An empty id gives null, meaning no paper format, and is not looked up.
std::shared_ptr<const CCDPaperFormat> format(const QString& id)
{
    return id.isEmpty() ? nullptr : PaperFormatLookup::formatWithId(id);
}

// Two disc elements of type 3, 117 mm square, which is about 331.65 points a side.
std::unique_ptr<CCDDocument> discDocument()
{
    return document({{3, {117 * kMm, 117 * kMm}}, {3, {117 * kMm, 117 * kMm}}});
}

// For the tests that need the sheet's result alone: 1 after Print, 0 after Cancel.
int runSheet(CCDPrintViewController& sheet, const std::function<void()>& action)
{
    return runPrintSheet(sheet, action).code;
}

// The first showing fills the drive lists; no drive here, so the disc media bring their alert.
void showWithoutDrives(CCDPrintViewController& sheet)
{
    // At most one alert is queued, by the sheet's current medium. Paper printers and disc trays
    // queue none.
    DialogScript alerts;
    if (sheet.mediaType() == CCDPrintViewController::LightScribe)
        alerts.answer(QStringLiteral("LightScribeNotReady"), 0);
    else if (sheet.mediaType() == CCDPrintViewController::LabelFlash)
        alerts.answer(QStringLiteral("LabelFlashNotReady"), 0);
    sheet.windowDidBecomeKey();
    // Confirms that the expected alert did come. A failure is recorded but by default leaves just
    // this helper, and the calling test goes on.
    QVERIFY(alerts.finished());
}

} // namespace

// The sheets here have made-up printers and no disc drives. A freshly built sheet already has its
// controls set from the stored settings, while its preview and drive lists wait for the first
// showing. Tests therefore call windowDidBecomeKey, or show the window, before they look at the
// preview, and build a second sheet to see what the first one stored.
class TestPrintViewController : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        startAsFirstSheet();
        // Fixed names keep the results independent of the printers installed on the machine.
        PaperPrintOperation::setPrinterNamesSource([] { return QStringList{"P", "Q"}; });
        // An empty list of devices, so that no real drive is searched for or opened.
        CCDLabelFlashPrinting::setDeviceSource([] { return std::vector<std::unique_ptr<ScsiDevice>>(); });
    }
    // Qt Test runs this after every row, a failed one included, so the replaced sources do not
    // leak into the next.
    void cleanup()
    {
        PaperPrintOperation::setPrinterNamesSource(nullptr);
        CCDLabelFlashPrinting::setDeviceSource({});
    }

    void controlsByMedia_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("media");
        QTest::addColumn<QString>("dragText");
        QTest::addColumn<QString>("paperLabel");
        QTest::addColumn<QString>("printerLabel");
        QTest::addColumn<int>("optionsTab");
        QTest::addColumn<bool>("calibrate");
        // Media 0 and 1 share options tab 0 and the calibration and zoom controls. The disc
        // drives, 2 and 3, have a tab each and neither of those controls.
        QTest::newRow("paper printer") << "Avery L7676" << 0 << "Drag Design Elements to the Paper"
                                       << "Paper Type:"
                                       << "Printer:" << 0 << true;
        QTest::newRow("disc tray") << "Epson R800/R1800 (CD Tray)" << 1 << "Drag Design Elements to the Paper"
                                   << "Tray Type:"
                                   << "Printer:" << 0 << true;
        QTest::newRow("LightScribe") << "LightScribe Full Label" << 2
                                     << "Drag Design Elements to the Preview area"
                                     << "Type:"
                                     << "Device:" << 1 << false;
        QTest::newRow("Labelflash") << kLabelflash << 3 << "Drag Design Elements to the Preview area"
                                    << "Type:"
                                    << "Device:" << 2 << false;
    }
    void controlsByMedia()
    {
        QFETCH(QString, paper);
        QFETCH(int, media);
        QFETCH(QString, dragText);
        QFETCH(QString, paperLabel);
        QFETCH(QString, printerLabel);
        QFETCH(int, optionsTab);
        QFETCH(bool, calibrate);
        auto doc = discDocument();
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, format(paper).get(), false);
        // Fills the lists and takes care of the alert the two drive media raise; an unanswered one
        // would be in the way of the checks.
        showWithoutDrives(sheet);
        QCOMPARE(sheet.mediaType(), media);
        QCOMPARE(outlet<QLabel>(sheet, "_dragAndDropText")->text(), dragText);
        QCOMPARE(outlet<QLabel>(sheet, "_selectText")->text(), paperLabel);
        QCOMPARE(outlet<QLabel>(sheet, "_printerText")->text(), printerLabel);
        QCOMPARE(outlet<QStackedWidget>(sheet, "_printingPropertiesTabView")->currentIndex(), optionsTab);
        // The window is not shown here, so isVisible would be false for every control. isVisibleTo
        // asks whether the control would show along with its window.
        QCOMPARE(outlet<QPushButton>(sheet, "_btnCalibrate")->isVisibleTo(sheet.window()), calibrate);
        QCOMPARE(outlet<QSlider>(sheet, "_zoom")->isVisibleTo(sheet.window()), calibrate);
        // The medium is derived from the paper passed in and stored at once, without Print.
        QCOMPARE(sw::Defaults::standard().integerForKey(QStringLiteral("FTMediaType")), media);
        QCOMPARE(sheet.paperFormatID(), paper);
        // The sheet starts on its paper's size, whatever the print settings held.
        QCOMPARE(info.paperSize, CCDPaperFormat::paperSizeForPaperFormat(*format(paper)));
        // Paper printers list the system's printers.
        QStringList printers;
        for (int i = 0; i < outlet<QComboBox>(sheet, "_printerList")->count(); ++i)
            printers.append(outlet<QComboBox>(sheet, "_printerList")->itemText(i));
        // Media 2 and 3 list drives instead of printers, and with none present their list is
        // empty.
        QCOMPARE(printers, media <= 1 ? (QStringList{"P", "Q"}) : QStringList());
    }

    void bleedStepperPerUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<double>("stored7point2");
        // 7.2 points are 0.1 inch, or 2.54 mm. The maximum is a round figure in each unit, not an
        // exact conversion: 100 mm would be about 3.94 inches or 283 points.
        QTest::newRow("millimetres") << 0 << 1.0 << 100.0 << "mm" << 2.54;
        QTest::newRow("inches") << 1 << 0.5 << 3.9 << "in" << 0.1;
        QTest::newRow("points") << 2 << 5.0 << 280.0 << "pt" << 7.2;
    }
    void bleedStepperPerUnit()
    {
        QFETCH(int, unit);
        QFETCH(double, step);
        QFETCH(double, maximum);
        QFETCH(QString, abbreviation);
        QFETCH(double, stored7point2);
        // Set before the sheet is built, because step, maximum and abbreviation are checked
        // straight after construction.
        CCDMainPropertiesController::properties().setMeasurementUnits(unit);
        auto doc = discDocument();
        sw::PrintInfo info;
        {
            // In a scope of its own, so this sheet is gone before a bleed is stored. Without a
            // stored value the bleed does not count as custom.
            CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
            QCOMPARE(outlet<QDoubleSpinBox>(sheet, "_bleedsField")->singleStep(), step);
            QCOMPARE(outlet<QDoubleSpinBox>(sheet, "_bleedsField")->maximum(), maximum);
            QCOMPARE(outlet<QLabel>(sheet, "_meauserementsBleedLabel")->text(), abbreviation);
            QVERIFY(!sheet.isCustomBleeds());
        }
        // The setting is in points whatever the unit shown.
        sw::Defaults::standard().setDouble(7.2, QStringLiteral("FTCustomBleeds"));
        CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
        QVERIFY(sheet.isCustomBleeds());
        QCOMPARE(outlet<QDoubleSpinBox>(sheet, "_bleedsField")->value(), stored7point2);
        // Back in points, with some room for the rounding of the field to its unit.
        QVERIFY(qAbs(sheet.bleedsSize() - 7.2) < 0.01);
    }

    void paperPopupPerMedia_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QStringList>("items");
        const QString all = QStringLiteral("All Paper or CD Tray Formats...");
        // Empty titles stand for the gaps between groups. For a paper printer these are the plain
        // papers, then the sheet's own paper with the recent ones, then the entry for the full
        // list.
        QTest::newRow("paper printer, with recent sheets")
            << "Avery L7676" << QStringList{"US Plain", "A4 Plain", "", "Avery L7676", "Herma 4093", "", all};
        QTest::newRow("disc tray") << "Epson R800/R1800 (CD Tray)"
                                   << QStringList{"Epson R800/R1800 (CD Tray)", "", all};
        // The LightScribe papers come in a fixed order with Content before Title, whichever of
        // them the sheet uses.
        QTest::newRow("LightScribe") << "LightScribe Title Label"
                                     << QStringList{"LightScribe Full Label", "LightScribe Content Label",
                                                    "LightScribe Title Label", "", all};
        QTest::newRow("Labelflash") << kLabelflash << QStringList{kLabelflash, "", all};
    }
    void paperPopupPerMedia()
    {
        QFETCH(QString, paper);
        QFETCH(QStringList, items);
        // Added for every row, yet expected for the paper printer alone: recent sheets of paper do
        // not show up under the other media.
        RecentPaperFormats::shared().add(QStringLiteral("Herma 4093"));
        auto doc = discDocument();
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, format(paper).get(), false);
        showWithoutDrives(sheet);
        QCOMPARE(sheet.paperPopupItems(), items);
        // Filling the pop-up must not change the paper the sheet was opened with.
        QCOMPARE(sheet.paperFormatID(), paper);
    }

    // Back to a paper printer with LightScribe elements: a sheet of disc labels.
    void mediaChangeToPaperLooksForDiscLabels()
    {
        // Only a LightScribe element and no disc label, so the sheet cannot find a paper by
        // matching the element's own type.
        auto doc = document({{22, {118 * kMm, 118 * kMm}}});
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, format("LightScribe Full Label").get(), false);
        showWithoutDrives(sheet);
        QCOMPARE(sheet.mediaType(), 2);
        // Setting the index leaves the pop-up's action unrun, so mediaTypeChange is called by
        // hand.
        outlet<QComboBox>(sheet, "_mediaTypePopup")->setCurrentIndex(0);
        sheet.mediaTypeChange();
        QVERIFY(sheet.paperFormat());
        // A negative index would mean that the paper has no label of type 3, the type of the disc
        // elements in discDocument.
        QVERIFY(sheet.paperFormat()->labelIndexWithType(3) >= 0);
        QCOMPARE(sheet.mediaType(), 0);
        QCOMPARE(sheet.paperFormatID(), sheet.paperFormat()->idString());
        // The settings passed in are the ones the sheet works on, so a change of paper shows up in
        // them at once.
        QCOMPARE(info.paperSize, CCDPaperFormat::paperSizeForPaperFormat(*sheet.paperFormat()));
    }

    void zoomSteps()
    {
        auto doc = discDocument();
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
        sheet.windowDidBecomeKey();
        QSlider* zoom = outlet<QSlider>(sheet, "_zoom");
        QCOMPARE(zoom->value(), zoom->minimum());
        // The slider counts in percent: a step up from 100 gives 150, which the view takes as a
        // zoom of 1.5.
        zoom->setValue(100);
        sheet.zoomIn();
        QCOMPARE(zoom->value(), 150);
        QCOMPARE(sheet.imageView()->zoom(), 1.5);
        // More steps than the slider has room for, here and below, to show that zooming stops at
        // both ends.
        for (int i = 0; i < 10; ++i)
            sheet.zoomIn();
        QCOMPARE(zoom->value(), zoom->maximum());
        for (int i = 0; i < 20; ++i)
            sheet.zoomOut();
        QCOMPARE(zoom->value(), zoom->minimum());
    }

    // The spinner and its caption show from the sheet's set-up until its first showing has built the preview.
    void progressCaptionUntilThePreviewIsBuilt()
    {
        auto doc = discDocument();
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
        auto* caption = outlet<QLabel>(sheet, "_progress_caption");
        auto* spinner = outlet<QProgressBar>(sheet, "_progress");
        QCOMPARE(caption->text(), QStringLiteral("Preparing the preview..."));
        // The window is not up yet, so visibility is asked relative to it. After the showing,
        // isVisible gives the real state.
        QVERIFY(caption->isVisibleTo(sheet.window()));
        QVERIFY(spinner->isVisibleTo(sheet.window()));
        // No preview exists before the first showing, so callers have to expect null from
        // imageView().
        QVERIFY(!sheet.imageView());
        // The window has to be really shown: in a hidden one isVisible would be false anyway, and
        // the last two checks would prove nothing.
        sheet.window()->show();
        sheet.windowDidBecomeKey();
        QVERIFY(sheet.imageView());
        QVERIFY(!caption->isVisible());
        QVERIFY(!spinner->isVisible());
    }

    // The window's own updates: the slider's zoom goes back to the view, and while the paper
    // tab is shown the paper list follows the papers chosen lately (on the preview it stays).
    void windowUpdatesFollowZoomAndPaperTab()
    {
        // The recent papers are shared by the whole program, so the list is emptied at the start,
        // and again at the end for the tests that follow.
        RecentPaperFormats::shared().clear();
        auto doc = discDocument();
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
        sheet.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.window()));
        sheet.windowDidBecomeKey();
        QComboBox* paper = outlet<QComboBox>(sheet, "_paperList");
        const auto listed = [paper](const QString& id) { return paper->findText(id) >= 0; };
        const QString herma = QStringLiteral("Herma 4093");
        QVERIFY(!listed(herma));

        // Set on the view behind the slider's back. The next update writes the slider's value,
        // divided by 100, over it.
        sheet.imageView()->setZoom(3);
        QTRY_COMPARE(sheet.imageView()->zoom(), outlet<QSlider>(sheet, "_zoom")->value() / 100.0);

        RecentPaperFormats::shared().add(herma);
        // That something does not happen cannot be polled for, so this is a fixed wait. It has to
        // be longer than the time between the window's updates, or the next check would pass
        // without proving anything.
        QTest::qWait(600);
        QVERIFY(!listed(herma));
        QTest::mouseClick(outlet<QPushButton>(sheet, "_btnPaperFormat"), Qt::LeftButton);
        QCOMPARE(outlet<QTabWidget>(sheet, "_tabView")->currentIndex(), 1);
        const QString avery = QStringLiteral("Avery L6043");
        // Not listed beforehand, so its appearance below can only come from the add while the
        // paper tab is open.
        QVERIFY(!listed(avery));
        RecentPaperFormats::shared().add(avery);
        QTRY_VERIFY(listed(avery));
        // Added while the preview was shown and left out then; the rebuild on the paper tab picks
        // it up too.
        QVERIFY(listed(herma));
        RecentPaperFormats::shared().clear();
    }

    // A row clicked on the paper tab only previews: the Paper Type pop-up keeps the sheet's
    // paper, which Cancel leaves and OK (the chooser's Replace) changes.
    void paperPopupShowsTheSheetsPaper_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("after");
        QTest::newRow("Cancel") << false << "Avery L6015";
        QTest::newRow("OK") << true << "Avery 5931";
    }
    void paperPopupShowsTheSheetsPaper()
    {
        QFETCH(bool, ok);
        QFETCH(QString, after);
        RecentPaperFormats::shared().clear();
        auto doc = discDocument();
        sw::PrintInfo info;
        // The starting paper and the one selected later are both named, so a pop-up that wrongly
        // followed the table would show a different text.
        CCDPrintViewController sheet(doc.get(), &info, format("Avery L6015").get(), false);
        sheet.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.window()));
        sheet.windowDidBecomeKey();
        QComboBox* paper = outlet<QComboBox>(sheet, "_paperList");
        auto* table = outlet<QTableWidget>(sheet, "_predefinedTableView");
        QTest::mouseClick(outlet<QPushButton>(sheet, "_btnPaperFormat"), Qt::LeftButton);
        QCOMPARE(paper->currentText(), QStringLiteral("Avery L6015"));
        // Looked up by its exact text, since the row's position depends on the table's contents.
        const auto rows = table->findItems(QStringLiteral("Avery 5931"), Qt::MatchExactly);
        QVERIFY(!rows.isEmpty());
        table->selectRow(rows.first()->row());
        // Proves that the selection did reach the preview, so the unchanged pop-up is not just the
        // result of a click that had no effect.
        const CCDPaperFormat* previewed = sheet.paperSelectionController()->paperView()->format();
        QVERIFY(previewed);
        QCOMPARE(previewed->idString(), QStringLiteral("Avery 5931"));
        QCOMPARE(paper->currentText(), QStringLiteral("Avery L6015"));
        // The window's own updates, which rebuild the pop-up on this tab, keep it so.
        sheet.windowDidUpdate();
        QCOMPARE(paper->currentText(), QStringLiteral("Avery L6015"));
        QCOMPARE(sheet.paperFormat()->idString(), QStringLiteral("Avery L6015"));
        QTest::mouseClick(outlet<QPushButton>(sheet, ok ? "_btnOk" : "_btnCancel"), Qt::LeftButton);
        QCOMPARE(outlet<QTabWidget>(sheet, "_tabView")->currentIndex(), 0);
        // Polled, because the pop-up may be brought up to date only by one of the window's later
        // updates.
        QTRY_COMPARE(paper->currentText(), after);
        QCOMPARE(sheet.paperFormat()->idString(), after);
        RecentPaperFormats::shared().clear();
    }

    // The paper tab ends with the sheet's own Cancel and OK: one row of buttons.
    void paperTabHasOneRowOfButtons()
    {
        auto doc = discDocument();
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
        sheet.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.window()));
        sheet.windowDidBecomeKey();
        QTest::mouseClick(outlet<QPushButton>(sheet, "_btnPaperFormat"), Qt::LeftButton);
        QCOMPARE(outlet<QTabWidget>(sheet, "_tabView")->currentIndex(), 1);
        QStringList shown;
        // Buttons on the tab page not shown are not visible and drop out, as do buttons without
        // text. A second Cancel or OK belonging to the paper chooser would turn up here as an
        // extra name.
        for (const QPushButton* button : sheet.window()->findChildren<QPushButton*>())
            if (button->isVisible() && !button->text().isEmpty())
                shown << button->objectName();
        // findChildren follows the object tree, not the layout, so the names are sorted before the
        // comparison.
        shown.sort();
        QCOMPARE(shown, QStringList({"_btnCalibrate", "_btnCancel", "_btnOk", "_btnPaperFormat", "_btnZoomIn",
                                     "_btnZoomOut"}));
    }

    void titlesResolveExactly()
    {
        // The id "Avery" is also how built-in titles such as "Avery L7676" begin, so a match by
        // prefix could pick one of those instead.
        auto custom = papertest::customFormat(QStringLiteral("Avery"));
        CCDPaperFormats::addCustomPaperFormat(custom);
        // The pop-up lists recent papers, so this puts the custom one within reach.
        RecentPaperFormats::shared().add(QStringLiteral("Avery"));
        auto doc = discDocument();
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, nullptr, true);
        sheet.windowDidBecomeKey();
        QVERIFY(sheet.paperPopupItems().contains(QStringLiteral("Avery")));
        // Selecting a title only moves the pop-up; popUpPaper is what applies it to the sheet.
        sheet.selectPaperPopupItemWithTitle(QStringLiteral("Avery"));
        sheet.popUpPaper();
        QVERIFY(sheet.paperFormat());
        // The maker tells the custom format from a built-in one whose title merely starts the same
        // way.
        QCOMPARE(sheet.paperFormat()->manufacturer(), QStringLiteral("Mine"));
        QCOMPARE(sheet.paperFormatID(), QStringLiteral("Avery"));
        // Plain paper by its titles.
        sheet.selectPaperPopupItemWithTitle(QStringLiteral("US Plain"));
        sheet.popUpPaper();
        QVERIFY(sheet.isPlainPaper());
        // US Letter, 8.5 by 11 inches, at 72 points to the inch.
        QCOMPARE(info.paperSize, QSizeF(612, 792));
        QCOMPARE(sheet.paperFormatID(), QStringLiteral("US Plain"));
    }

    void bleedStoredOnlyWhenSet()
    {
        CCDMainPropertiesController::properties().setMeasurementUnits(0);
        auto doc = discDocument();
        sw::PrintInfo info;
        {
            // No format and the last argument true make a plain-paper sheet. Nobody touches its
            // bleed, so printing must leave the setting absent; a stored value would turn up as a
            // custom bleed in the next sheet.
            CCDPrintViewController sheet(doc.get(), &info, nullptr, true);
            QCOMPARE(runSheet(sheet, [&] { sheet.Print(); }), 1);
            QVERIFY(!sw::Defaults::standard().hasStoredValue(QStringLiteral("FTCustomBleeds")));
        }
        {
            // A label sheet after a plain-paper print keeps its own computed bleed.
            CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
            sheet.windowDidBecomeKey();
            QVERIFY(!sheet.isCustomBleeds());
            // The paper's own bleed in points, not taken from the settings.
            QCOMPARE(sheet.imageView()->bleed(), 2.5);
            // Shown to hundredths of a millimetre.
            QCOMPARE(outlet<QDoubleSpinBox>(sheet, "_bleedsField")->value(),
                     std::round(2.5 * 25.4 / 72 * 100) / 100);
        }
        {
            CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
            sheet.windowDidBecomeKey();
            // Changing the field makes the bleed custom and passes it to the preview at once,
            // converted to points: 3 mm become about 8.504.
            outlet<QDoubleSpinBox>(sheet, "_bleedsField")->setValue(3); // the user's 3 mm
            QVERIFY(sheet.isCustomBleeds());
            QVERIFY(qAbs(sheet.imageView()->bleed() - 3 * kMm) < 1e-6);
            QCOMPARE(runSheet(sheet, [&] { sheet.Print(); }), 1);
        }
        // Stored by Print, and in points although the field shows millimetres, so a later change
        // of unit does not alter its meaning.
        QVERIFY(qAbs(sw::Defaults::standard().doubleForKey(QStringLiteral("FTCustomBleeds")) - 3 * kMm) <
                1e-6);
        CCDPrintViewController next(doc.get(), &info, format("Avery L7676").get(), false);
        next.windowDidBecomeKey();
        // Back through points to millimetres, the field shows the user's 3 again.
        QCOMPARE(outlet<QDoubleSpinBox>(next, "_bleedsField")->value(), 3.0);
        QVERIFY(qAbs(next.imageView()->bleed() - 3 * kMm) < 1e-6);
    }

    // A bleed field the user never touched gives the bleed it was given, not its rounding to the
    // unit's hundredths (2.5 pt shows as 0.88 mm, which is 2.4945 pt): the paper's computed
    // bleed, or the one stored from an earlier sheet.
    void untouchedBleedKeptExactly_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("the paper's") << false;
        QTest::newRow("stored") << true;
    }
    void untouchedBleedKeptExactly()
    {
        QFETCH(bool, stored);
        CCDMainPropertiesController::properties().setMeasurementUnits(0);
        // Stored before the sheet is built. Both rows then have a bleed of 2.5, and the difference
        // left between them is whether it counts as custom.
        if (stored)
            sw::Defaults::standard().setDouble(2.5, QStringLiteral("FTCustomBleeds"));
        auto doc = discDocument();
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, format("JAC 987349-1").get(), false);
        sheet.windowDidBecomeKey();
        // The field holds the rounded 0.88, while bleedsSize() must still give 2.5. Reading the
        // bleed back from the field would lose about 0.0055 points.
        QCOMPARE(outlet<QDoubleSpinBox>(sheet, "_bleedsField")->value(), 0.88);
        QCOMPARE(sheet.isCustomBleeds(), stored);
        QCOMPARE(sheet.bleedsSize(), 2.5);
        QCOMPARE(sheet.imageView()->bleed(), 2.5);
        QCOMPARE(runSheet(sheet, [&] { sheet.Print(); }), 1);
        // Checked again because Print takes up the bleed once more, and that must not bring in the
        // rounded value.
        QCOMPARE(sheet.imageView()->bleed(), 2.5);
        // Printing alone does not turn the paper's own bleed into a stored one.
        QCOMPARE(sw::Defaults::standard().hasStoredValue(QStringLiteral("FTCustomBleeds")), stored);
        // An exact comparison: a stored bleed that was not touched is not rewritten as 2.4945.
        if (stored)
            QCOMPARE(sw::Defaults::standard().doubleForKey(QStringLiteral("FTCustomBleeds")), 2.5);
    }

    // The DPI typed and the bleed and DPI a print starts with reach the settings file at once,
    // written on the writer thread, not when the application quits.
    void settingsOnDiskAtOnce_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("bleed");
        // The typed DPI is stored as it is, 1000, while a print start limits it to 600. A bleed of
        // -1 means that none may be in the file.
        QTest::newRow("DPI typed") << false << 1000 << -1.0;
        QTest::newRow("print start") << true << 600 << 3 * kMm;
    }
    void settingsOnDiskAtOnce()
    {
        QFETCH(bool, print);
        QFETCH(int, dpi);
        QFETCH(double, bleed);
        CCDMainPropertiesController::properties().setMeasurementUnits(0);
        auto doc = discDocument();
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
        sheet.windowDidBecomeKey();
        outlet<QSpinBox>(sheet, "_DPIField")->setValue(1000);
        // Changed in both rows, so the first one shows that finishing the DPI entry does not store
        // the bleed.
        outlet<QDoubleSpinBox>(sheet, "_bleedsField")->setValue(3);
        if (print)
            QCOMPARE(runSheet(sheet, [&] { sheet.Print(); }), 1);
        else
            sheet.DPIEditAction();
        // Reads the file itself, since Defaults could answer from memory before anything is
        // written. A missing file gives an invalid value, which counts as 0 and keeps the polling
        // going.
        const auto onDisk = [](const char* key) {
            const std::optional<QVariant> file = sw::PropertyList::readFile(sw::Defaults::standardPath());
            return file ? file->toMap().value(QString::fromLatin1(key)) : QVariant();
        };
        // Polled, because the writer thread works on its own time.
        QTRY_COMPARE(onDisk("FTCustomDPI").toInt(), dpi);
        // Not polled: once the DPI is in the file, the bleed of the same print has to be there as
        // well.
        if (bleed > 0)
            QVERIFY(qAbs(onDisk("FTCustomBleeds").toDouble() - bleed) < 1e-6);
        else
            QVERIFY(!onDisk("FTCustomBleeds").isValid());
    }

    void dpiClampedAndPrinted_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("dpi");
        // Printing holds the DPI between 150 and 600: 0 and 100 are raised to 150, 300 stays, 1000
        // is cut to 600.
        QTest::newRow("0") << 0 << 150;
        QTest::newRow("100") << 100 << 150;
        QTest::newRow("300") << 300 << 300;
        QTest::newRow("1000") << 1000 << 600;
    }
    void dpiClampedAndPrinted()
    {
        QFETCH(int, typed);
        QFETCH(int, dpi);
        auto doc = discDocument();
        sw::PrintInfo info;
        // Vector output has no resolution to measure, so the elements are printed as bitmaps.
        CCDMainPropertiesController::properties().vectorPrintingCheck(true); // bitmaps
        CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
        outlet<QSpinBox>(sheet, "_DPIField")->setValue(typed);
        sheet.DPIEditAction();
        // Finishing the entry stores the number as typed; the limits apply when Print runs, and
        // the next check finds the limited value in the same setting.
        QCOMPARE(sw::Defaults::standard().integerForKey(QStringLiteral("FTCustomDPI")), typed);
        QCOMPARE(runSheet(sheet, [&] { sheet.Print(); }), 1);
        QCOMPARE(sw::Defaults::standard().integerForKey(QStringLiteral("FTCustomDPI")), dpi);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        const PaperPrintResult result = sheet.printOnPaper(pdf);
        QVERIFY2(result.ok, qPrintable(result.reason));
        // The paper fills the page from its corner; a margin or centring would shift the labels.
        QCOMPARE(info.leftMargin, 0.0);
        QVERIFY(!info.horizontallyCentered);
        const QList<int> ppi = pdfImageResolutions(pdf);
        // Without an image the loop below would pass with nothing checked.
        QVERIFY(!ppi.isEmpty());
        // One pixel per inch either way allows for the rounding of image sizes to whole pixels.
        for (int value : ppi)
            QVERIFY2(qAbs(value - dpi) <= 1, qPrintable(QString::number(value)));
    }

    void tipUntilSwitchedOff_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("tip");
        // The tip depends on the kind of tray and not on printing to a tray as such: the Primera
        // one brings none.
        QTest::newRow("Epson") << "Epson R800/R1800 (CD Tray)" << true;
        QTest::newRow("Canon") << "Canon Type J Tray (CD Tray)" << true;
        QTest::newRow("Primera") << "Primera Bravo (CD Tray)" << false;
        QTest::newRow("paper") << "Avery L7676" << false;
    }
    void tipUntilSwitchedOff()
    {
        QFETCH(QString, paper);
        QFETCH(bool, tip);
        auto doc = discDocument();
        sw::PrintInfo info;
        // The first round switches the tip off, so the second, with a new sheet, must print
        // without it.
        for (int round = 0; round < 2; ++round) {
            CCDPrintViewController sheet(doc.get(), &info, format(paper).get(), false);
            const bool expected = tip && round == 0;
            const PrintSheetRun run = runPrintSheet(
                sheet, [&] { sheet.Print(); }, expected, true);
            QCOMPARE(run.code, 1);
            QVERIFY(run.finished);
            // Checks both directions: a tip missing in the first round fails just like one that
            // comes back in the second.
            QCOMPARE(run.seen.contains(QStringLiteral("PrintingAlert")), expected);
        }
        // For papers without a tip the switch is not touched, so there is nothing to check.
        if (tip)
            QVERIFY(!sw::Defaults::standard().boolForKey(QStringLiteral("FTShowPrintingDialogAtStartUp")));
    }

    void printEntryQueries()
    {
        auto doc = discDocument();
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, format("LightScribe Full Label").get(), false);
        QCOMPARE(sheet.lightScribeImageIndex(), -1); // no view yet
        // The sheet just keeps this value and hands it back.
        sheet.setContext(QStringLiteral("context"));
        QCOMPARE(sheet.context().toString(), QStringLiteral("context"));
        // Available before there is a view. toSize rounds to whole points, so the sizes are
        // compared without fractions.
        QCOMPARE(sheet.lightScribeImageRect().size().toSize(), QSize(334, 334));
        QCOMPARE(sheet.labelFlashImageRect().size().toSize(), QSize(332, 332));
        // Asking for the print view builds it if need be and puts it in print mode, so the sheet
        // does not have to be shown first.
        CCDPrintingView* view = sheet.printView();
        QCOMPARE(view->viewMode(), int(CCDPrintingView::PrintMode));
        // LightScribe labels take any disc-drive element; these are disc labels.
        QCOMPARE(sheet.lightScribeImageIndex(), -1);
        QCOMPARE(sheet.labelFlashImageIndex(), -1);
        // The first showing comes after the queries, so its alert is dealt with before the sheet
        // is run and cancelled.
        showWithoutDrives(sheet);
        QCOMPARE(runSheet(sheet, [&] { sheet.Cancel(); }), 0);
    }

    void renderingFailureStopsThePrint()
    {
        // The first element can be printed; the second, 100000 points a side, cannot be made into
        // a bitmap.
        auto doc = document({{3, {117 * kMm, 117 * kMm}}, {3, {100000, 100000}}});
        CCDMainPropertiesController::properties().vectorPrintingCheck(true); // bitmaps: too large for one
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        const PaperPrintResult result = sheet.printOnPaper(pdf);
        QVERIFY(!result.ok);
        // The reason names the element that failed. Indexes start at 0, so 1 is the second one.
        QVERIFY2(result.reason.contains(doc->descriptionByDocIndex(1)), qPrintable(result.reason));
        // A failed print must not leave a partial file behind.
        QVERIFY(!QFile::exists(pdf));
    }

    void unknownPrinterIsReported()
    {
        auto doc = discDocument();
        sw::PrintInfo info;
        // Not among P and Q, the printers set up in init.
        info.printerName = QStringLiteral("Gone");
        CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
        // With no path given the job goes to the printer named in the settings, and the reason has
        // to name that printer when it is unknown.
        const PaperPrintResult result = sheet.printOnPaper();
        QVERIFY(!result.ok);
        QVERIFY(result.reason.contains(QStringLiteral("Gone")));
    }

    // The printer shown is the settings' one where listed, else the first:
    // a list standing in for the system's has no system default to fall to.
    void printerShownForTheSettings_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("shown");
        QTest::newRow("listed") << "Q"
                                << "Q";
        QTest::newRow("gone") << "R"
                              << "P";
        QTest::newRow("none") << ""
                              << "P";
    }
    void printerShownForTheSettings()
    {
        QFETCH(QString, settings);
        QFETCH(QString, shown);
        auto doc = discDocument();
        PrintSheetRequest request{doc.get(), sw::PrintInfo(), format("Avery L7676"), false};
        request.printInfo.printerName = settings;
        CCDPrintViewController sheet(request);
        // Used through the PrintSheet interface, the way a document sees it.
        PrintSheet& printSheet = sheet;
        // Showing the window fills the printer list, so the check needs no call to
        // windowDidBecomeKey.
        printSheet.window()->show();
        QCOMPARE(outlet<QComboBox>(sheet, "_printerList")->currentText(), shown);
        // The sheet's settings follow the pop-up: with "R" gone, "P" is shown and is also the
        // printer the job will go to.
        QCOMPARE(printSheet.printInfo().printerName, shown);
    }

    // The document's request: the sheet works on its own copy of the print
    // settings, and fills its view and pop-ups when its window first shows.
    void sheetForADocumentRequest()
    {
        auto doc = discDocument();
        PrintSheetRequest request{doc.get(), sw::PrintInfo(), format("Avery L7676"), false};
        request.printInfo.printerName = QStringLiteral("Q");
        CCDPrintViewController sheet(request);
        PrintSheet& printSheet = sheet;
        // The sheet's own settings already have the paper's size, before the window is shown.
        QCOMPARE(printSheet.printInfo().paperSize,
                 CCDPaperFormat::paperSizeForPaperFormat(*request.defPaper));
        // The request keeps its 612 by 792 points, which shows that the sheet changed a copy.
        QCOMPARE(request.printInfo.paperSize, QSizeF(612, 792));
        QVERIFY(!sheet.imageView());
        printSheet.window()->show();
        QVERIFY(sheet.imageView());
        QCOMPARE(outlet<QComboBox>(sheet, "_printerList")->currentText(), QStringLiteral("Q"));
        QCOMPARE(printSheet.paperFormatID(), QStringLiteral("Avery L7676"));
        QCOMPARE(printSheet.lightScribeOptions()._copiesNumber, 1);
        // Print mode is set apart from the showing, on the view that already exists.
        printSheet.preparePrintView();
        QCOMPARE(sheet.imageView()->viewMode(), int(CCDPrintingView::PrintMode));
    }

    void printPanel_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("printed");
        // The code is what the scripted print panel returns: 1 goes on to write the PDF, 0 stops.
        QTest::newRow("print") << 1 << true;
        QTest::newRow("cancel") << 0 << false;
    }
    void printPanel()
    {
        QFETCH(int, code);
        QFETCH(bool, printed);
        auto doc = discDocument();
        sw::PrintInfo info;
        CCDPrintViewController sheet(doc.get(), &info, format("Avery L7676").get(), false);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        DialogScript script;
        script.answer(QStringLiteral("PrintPanel"), code);
        // The second argument asks for the print panel; the other tests leave it out and print
        // without one.
        const PaperPrintResult result = sheet.printOnPaper(pdf, true);
        QVERIFY(script.finished());
        QCOMPARE(result.ok, printed);
        // Cancelling is reported apart from failing: ok is false, cancelled is true and there is
        // no reason to show the user.
        QCOMPARE(result.cancelled, !printed);
        QVERIFY(result.reason.isEmpty());
        // After a cancel no file may have been created.
        QCOMPARE(QFile::exists(pdf), printed);
    }
};

SW_TEST(TestPrintViewController)
#include "tst_printviewcontroller.moc"
