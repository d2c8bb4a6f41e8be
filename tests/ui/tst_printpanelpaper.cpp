// A label sheet printed through the platform's real print panel: File ▸
// Print…, the sheet's Print, then in the panel "Print to File (PDF)" and its
// Print button. The panel puts its own default paper on the printer; the
// PDF must still be the sheet's paper with every label where it belongs,
// discs round, with and without the printer's calibration.
#include "DialogScript.h"
#include "PdfReadBack.h"
#include "PrintedSheetCheck.h"
#include "TestSupport.h"
#include "platform/Defaults.h"
#include "platform/ui/ActionRouter.h"
#include "printing/ui/CCDDocumentPrinting.h"
#include "printing/ui/PaperPrintOperation.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

using namespace printingtest;

namespace {

const QString kPrinter = QStringLiteral("P");
const QString kPdfChoice = QStringLiteral("Print to File (PDF)");

} // namespace

// Qt Test runs init, one data row and cleanup in turn, so a row starts from fresh hooks and
// settings. The row queues its answers to both dialogs first, then triggers the print, and checks
// the PDF last.
class TestPrintPanelPaper : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        startAsFirstSheet();
        CCDDocumentPrinting::setDiscDrives([] { return DiscDrives(); });
        PaperPrintOperation::setPrinterNamesSource([] { return QStringList{kPrinter}; });
        // A calibrated row stores its values under the same printer name, so the dictionary is
        // overwritten with a null value before each row to keep them out of the next.
        sw::Defaults::standard().setObject(QVariant(), QStringLiteral("FTCalibrationDictionary"));
    }
    void cleanup()
    {
        // The hooks are static and outlive this object. Qt Test calls cleanup after a failed or
        // skipped row too, so they are reset here and not at the end of the test.
        CCDDocumentPrinting::setDiscDrives(nullptr);
        PaperPrintOperation::setPrinterNamesSource(nullptr);
    }

    void sheetTrueToSize_data() { printedsheet::sheetRows(); }
    void sheetTrueToSize()
    {
        QFETCH(QString, paper);
        QFETCH(bool, calibrated);
        if (!PdfReadBack::toolsAvailable())
            QSKIP("poppler's tools are not installed");
        const auto sheetFormat = printedsheet::format(paper);
        QVERIFY(sheetFormat);
        RecentPaperFormats::shared().add(paper);
        if (calibrated)
            printedsheet::calibrate(kPrinter);
        const printedsheet::SheetDocument doc(*sheetFormat);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("printed.pdf"));

        // Stays -1 unless the print sheet's step writes through the pointer it is given; the PDF
        // check reads it afterwards.
        double bleed = -1;
        QString panelPaper;
        DialogScript script;
        printedsheet::drivePrintSheet(script, paper, kPrinter, doc, *sheetFormat, &bleed);
        // The lambda captures locals by reference and runs only while the action below is being
        // sent, so those locals must outlive that call.
        script.drive(QStringLiteral("PrintPanel"), [&](QDialog* dialog) {
            auto* panel = qobject_cast<QPrintDialog*>(dialog);
            // The cast to int matches panel->result(); two different return types would not
            // compile.
            if (!panel)
                return int(QDialog::Rejected);
            panel->show();
            // QVERIFY expands to a bare return, which needs a void function. A failure leaves only
            // this inner lambda, and the panel's result is still returned.
            [&] {
                QVERIFY(printedsheet::choose(panel->findChild<QComboBox*>(QStringLiteral("printers")),
                                             kPdfChoice));
                auto* file = panel->findChild<QLineEdit*>(QStringLiteral("filename"));
                QVERIFY(file && file->isEnabled());
                // Typing replaces the selection, so a prefilled file name does not end up joined
                // to the path.
                file->selectAll();
                QTest::keyClicks(file, pdf);
                auto* buttons = panel->findChild<QDialogButtonBox*>();
                QVERIFY(buttons);
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                panelPaper = panel->printer()->pageLayout().pageSize().name();
            }();
            return panel->result();
        });
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("printDocument:"), doc.document.get(), nullptr));
        QVERIFY(script.finished());
        // The comparison is exact, so an additional alert or a changed order fails the row.
        QCOMPARE(script.seen(), (QStringList{QStringLiteral("PrintingView"), QStringLiteral("PrintPanel")}));
        QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
        const QStringList wrong = printedsheet::faults(
            pdf, *sheetFormat, bleed, printedsheet::shiftFor(kPrinter, *sheetFormat), folder.path());
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(wrong.join(QLatin1Char('\n')) +
                            QStringLiteral("\n(the panel left \u201c%1\u201d)").arg(panelPaper)));
    }
};

SW_TEST(TestPrintPanelPaper)
#include "tst_printpanelpaper.moc"
