// A label sheet printed to a real print queue: a CUPS daemon of the test's
// own holds the printer "Letter", whose default paper is US Letter and which
// also takes A4; its queue writes every job as PDF into a file. The print
// goes File ▸ Print…, the sheet's printer pop-up (listing the daemon's
// printers), its Print, the platform's print panel on that printer and the
// panel's Print. The file the queue wrote must be the sheet's paper with
// every label in place; a sheet the printer has no paper for is refused with
// a message before anything reaches the queue. Without the daemon the test
// fails and says why.
#include "DialogScript.h"
#include "PdfReadBack.h"
#include "PrintedSheetCheck.h"
#include "PrivateCups.h"
#include "TestSupport.h"
#include "platform/Defaults.h"
#include "platform/ui/ActionRouter.h"
#include "printing/ui/CCDDocumentPrinting.h"
#include "printing/ui/PaperPrintOperation.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

using namespace printingtest;

namespace {

const QString kQueue = QStringLiteral("Letter");
const QString kPostcardSheet = QStringLiteral("Postcard Labels");

// A 100 × 150 mm sheet of the user's, a size the queue's printer has no paper for.
void addPostcardSheet()
{
    if (CCDPaperFormats::customFormatByID(kPostcardSheet))
        return;
    auto format = std::make_shared<CCDPaperFormat>();
    format->setManufacturer(QStringLiteral("Custom"));
    format->setId(kPostcardSheet);
    format->setCustomPaperSize(QSizeF(100 * printedsheet::kMm, 150 * printedsheet::kMm));
    CCDLabelFormat label;
    label.setLabelType(3);
    label.setX(float(10 * printedsheet::kMm));
    label.setY(float(10 * printedsheet::kMm));
    label.setWidth(float(80 * printedsheet::kMm));
    label.setHeight(float(80 * printedsheet::kMm));
    label.setHoleDiameter(float(15 * printedsheet::kMm));
    format->addLabel(label);
    CCDPaperFormats::addCustomPaperFormat(format);
}

} // namespace

class TestPrintQueue : public QObject
{
    Q_OBJECT
    PrivateCups m_cups;
    int m_jobs = 0;

    struct Outcome
    {
        QStringList seen;
        QList<sw::AlertRequest> alerts;
        double bleed = -1;
    };

    // File ▸ Print… on the paper, the queue's printer in the sheet, then the
    // panel's Print on the printer it shows.
    Outcome print(const QString& paper, const printedsheet::SheetDocument& doc,
                  const CCDPaperFormat& sheetFormat, bool refused)
    {
        Outcome outcome;
        DialogScript script;
        printedsheet::drivePrintSheet(script, paper, kQueue, doc, sheetFormat, &outcome.bleed);
        script.drive(QStringLiteral("PrintPanel"), [&](QDialog* dialog) {
            auto* panel = qobject_cast<QPrintDialog*>(dialog);
            if (!panel)
                return int(QDialog::Rejected);
            panel->show();
            [&] {
                auto* printers = panel->findChild<QComboBox*>(QStringLiteral("printers"));
                QVERIFY(printers);
                QCOMPARE(printers->currentText(), kQueue);
                auto* buttons = panel->findChild<QDialogButtonBox*>();
                QVERIFY(buttons);
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            }();
            return panel->result();
        });
        if (refused)
            script.answer(QStringLiteral("PrintFailed"), sw::DialogRunner::AlertFirstButtonReturn);
        [&] {
            QVERIFY(
                sw::ActionRouter::sendAction(QStringLiteral("printDocument:"), doc.document.get(), nullptr));
        }();
        outcome.seen = script.seen();
        outcome.alerts = script.alerts();
        return outcome;
    }

private slots:
    void initTestCase()
    {
        // A machine without the daemon fails here, saying why, and is never taken as a pass.
        QVERIFY2(m_cups.start(kQueue, QStringLiteral(SW_FIXTURES_DIR "/cups/LetterPdf.ppd")),
                 qPrintable(m_cups.error()));
        const QStringList printers = QPrinterInfo::availablePrinterNames();
        QVERIFY2(printers.contains(kQueue),
                 qPrintable(
                     QStringLiteral("the daemon at %1 lists %2").arg(m_cups.server(), printers.join(", "))));
        const QPrinterInfo printer = QPrinterInfo::printerInfo(kQueue);
        QCOMPARE(printer.defaultPageSize().id(), QPageSize::Letter);
    }
    void init()
    {
        startAsFirstSheet();
        CCDDocumentPrinting::setDiscDrives([] { return DiscDrives(); });
        PaperPrintOperation::setPrinterNamesSource(nullptr);
        sw::Defaults::standard().setObject(QVariant(), QStringLiteral("FTCalibrationDictionary"));
    }
    void cleanup() { CCDDocumentPrinting::setDiscDrives(nullptr); }
    void cleanupTestCase() { m_cups.stop(); }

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
            printedsheet::calibrate(kQueue);
        const printedsheet::SheetDocument doc(*sheetFormat);
        QFile::remove(m_cups.outputPath());

        const Outcome outcome = print(paper, doc, *sheetFormat, false);
        QCOMPARE(outcome.seen, (QStringList{QStringLiteral("PrintingView"), QStringLiteral("PrintPanel")}));
        const QString ended = m_cups.waitForJob(++m_jobs);
        QVERIFY2(ended.isEmpty(), qPrintable(ended));
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("queued.pdf"));
        QVERIFY(QFile::copy(m_cups.outputPath(), pdf));
        const QStringList wrong = printedsheet::faults(
            pdf, *sheetFormat, outcome.bleed, printedsheet::shiftFor(kQueue, *sheetFormat), folder.path());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // The printer has no paper of this sheet: the user is told, and no job is queued.
    void paperThePrinterLacks()
    {
        addPostcardSheet();
        RecentPaperFormats::shared().add(kPostcardSheet);
        const auto sheetFormat = printedsheet::format(kPostcardSheet);
        QVERIFY(sheetFormat);
        const printedsheet::SheetDocument doc(*sheetFormat);
        const Outcome outcome = print(kPostcardSheet, doc, *sheetFormat, true);
        QCOMPARE(outcome.seen, (QStringList{QStringLiteral("PrintingView"), QStringLiteral("PrintPanel"),
                                            QStringLiteral("PrintFailed")}));
        QCOMPARE(outcome.alerts.size(), 1);
        const QString message = outcome.alerts.front().informativeText;
        QVERIFY2(message.contains(kQueue) && message.contains(QStringLiteral("100.0 \u00d7 150.0 mm")),
                 qPrintable(message));
        QTest::qWait(500);
        QVERIFY2(!m_cups.hasJob(m_jobs + 1), qPrintable(m_cups.logTail()));
    }
};

SW_TEST(TestPrintQueue)
#include "tst_printqueue.moc"
