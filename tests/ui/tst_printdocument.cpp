// File ▸ Print… from end to end, with the pieces the start-up installs: the
// document's print command opens the real print sheet, whose paper and
// printer pop-ups and buttons are worked with key presses and clicks; its
// print goes through the paper print operation into a PDF file that poppler's
// tools read back. A cancel prints nothing; a print that cannot be written
// tells the user why; a picture's fade prints as the screen shows it.
#include "DialogScript.h"
#include "FadeCheck.h"
#include "OpenWatch.h"
#include "PdfReadBack.h"
#include "PrintedSheetCheck.h"
#include "PrintingTesting.h"
#include "ReceivedDocument.h"
#include "TestSupport.h"
#include "platform/ui/ActionRouter.h"
#include "printing/PaperFormatLookup.h"
#include "printing/RecentPaperFormats.h"
#include "printing/ui/CCDDocumentPrinting.h"
#include "printing/ui/PaperPrintOperation.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace printingtest;

namespace {

constexpr double kMm = 72 / 25.4;
const QString kPdfPrinter = QStringLiteral("PDF");

// Moves the pop-up to the item of that title as the arrow keys do, each step
// reported as the user's choice; false when it has no such item.
bool choose(QComboBox* popup, const QString& title)
{
    const int target = popup->findText(title);
    if (target < 0)
        return false;
    for (int steps = popup->count(); popup->currentIndex() != target && steps > 0; --steps)
        QTest::keyClick(popup, popup->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    return popup->currentIndex() == target;
}

QSizeF paperSize(const QString& paper)
{
    if (paper == QLatin1String("US Plain"))
        return CCDPaperFormat::paperSizeBySizeType(1);
    // A4 (the catalogue's 594.72 x 840.96) is printed on A4 itself.
    const QSizeF a4(210 * kMm, 297 * kMm);
    if (paper == QLatin1String("A4 Plain"))
        return a4;
    const auto format = PaperFormatLookup::formatWithId(paper);
    return format->paperSize() == 3 ? a4 : CCDPaperFormat::paperSizeForPaperFormat(*format);
}

// The document printed on the paper through the sheet and the print panel,
// into the PDF printer's file.
void printToPdf(CCDDocument& doc, const QString& paper)
{
    DialogScript script;
    script.drive(QStringLiteral("PrintingView"), [&](QDialog* window) {
        window->show();
        [&] {
            QVERIFY(choose(window->findChild<QComboBox*>(QStringLiteral("_paperList")), paper));
            QVERIFY(choose(window->findChild<QComboBox*>(QStringLiteral("_printerList")), kPdfPrinter));
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("_printButton")),
                              Qt::LeftButton);
        }();
        return window->result();
    });
    script.answer(QStringLiteral("PrintPanel"), QDialog::Accepted);
    QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("printDocument:"), &doc, nullptr));
    QVERIFY(script.finished());
}

} // namespace

class TestPrintDocument : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        startAsFirstSheet();
        CCDDocumentPrinting::setDiscDrives([] { return DiscDrives(); });
        PaperPrintOperation::setPrinterNamesSource([] { return QStringList{QStringLiteral("P")}; });
    }
    void cleanup()
    {
        CCDDocumentPrinting::setDiscDrives(nullptr);
        PaperPrintOperation::setPrinterNamesSource(nullptr);
        PaperPrintOperation::setFilePrinters({});
    }

    void printDocument_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("writable");
        QTest::newRow("A4 plain paper") << "A4 Plain" << true;
        QTest::newRow("US plain paper") << "US Plain" << true;
        QTest::newRow("a label sheet") << "Avery L7676" << true;
        QTest::newRow("into a folder that is not there") << "A4 Plain" << false;
    }
    void printDocument()
    {
        QFETCH(QString, paper);
        QFETCH(bool, writable);
        if (!PdfReadBack::toolsAvailable())
            QSKIP("poppler's tools are not installed");
        RecentPaperFormats::shared().add(QStringLiteral("Avery L7676"));
        auto doc = document({{3, {117 * kMm, 117 * kMm}}});
        QTemporaryDir folder;
        const QString pdf = writable ? folder.filePath(QStringLiteral("printed.pdf"))
                                     : folder.filePath(QStringLiteral("gone/printed.pdf"));
        PaperPrintOperation::setFilePrinters({{kPdfPrinter, pdf}});

        DialogScript script;
        script.drive(QStringLiteral("PrintingView"), [&](QDialog* sheet) {
            sheet->show();
            [&] {
                QVERIFY(choose(sheet->findChild<QComboBox*>(QStringLiteral("_paperList")), paper));
                QVERIFY(choose(sheet->findChild<QComboBox*>(QStringLiteral("_printerList")), kPdfPrinter));
                auto* print = sheet->findChild<QPushButton*>(QStringLiteral("_printButton"));
                QVERIFY(print->isEnabled());
                QTest::mouseClick(print, Qt::LeftButton);
            }();
            return sheet->result();
        });
        // The print goes through the platform's print panel, where a PDF file can be chosen.
        script.answer(QStringLiteral("PrintPanel"), QDialog::Accepted);
        if (!writable)
            script.answer(QStringLiteral("PrintFailed"), sw::DialogRunner::AlertFirstButtonReturn);
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("printDocument:"), doc.get(), nullptr));
        QVERIFY(script.finished());
        QCOMPARE(script.seen().value(0), QStringLiteral("PrintingView"));
        QCOMPARE(script.seen().value(1), QStringLiteral("PrintPanel"));
        QCOMPARE(doc->preferredPaperID(), paper);
        QCOMPARE(doc->printInfo().printerName, kPdfPrinter);

        if (!writable) {
            QVERIFY(!QFile::exists(pdf));
            QCOMPARE(script.alerts().size(), 1);
            QVERIFY2(script.alerts().front().informativeText.contains(pdf),
                     qPrintable(script.alerts().front().informativeText));
            return;
        }
        // The page is the paper chosen, to the point, and carries the disc label.
        const QSizeF expected = paperSize(paper);
        const QSizeF printed = pdfPageSize(pdf);
        QVERIFY2(qAbs(printed.width() - expected.width()) < 1 &&
                     qAbs(printed.height() - expected.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2, not %3 x %4")
                                .arg(printed.width())
                                .arg(printed.height())
                                .arg(expected.width())
                                .arg(expected.height())));
        const QImage page = rasterize(pdf, 36, folder.path());
        QVERIFY(!page.isNull());
        // At 36 dpi the 117-mm disc covers about 20,000 pixels, its hole taken out.
        QVERIFY2(redPixels(page) > 10000, qPrintable(QString::number(redPixels(page))));
    }

    // A sun fading into the sky on an address label prints as the screen
    // shows it: through the sheet's vector print, the fade alone goes into
    // the PDF as pixels.
    void printedFadeIsTheScreens_data() { fadecheck::rows(); }
    void printedFadeIsTheScreens()
    {
        QFETCH(int, form);
        QFETCH(bool, asPixels);
        if (!PdfReadBack::toolsAvailable())
            QSKIP("poppler's tools are not installed");
        if (!fadecheck::canMake(fadecheck::Form(form)))
            QSKIP("rsvg-convert is not installed");
        const auto sheet = printedsheet::format(printedsheet::kAddressSheet);
        QVERIFY(sheet);
        RecentPaperFormats::shared().add(printedsheet::kAddressSheet);
        const CCDLabelFormat& first = *sheet->labelAtIndex(0);
        auto label = blankElement(first.labelType(), QSizeF(first.width(), first.height()));
        const auto picture = fadecheck::sun(fadecheck::Form(form));
        QVERIFY(picture);
        fadecheck::paint(label.get(), picture);
        auto list = std::make_unique<CFTCDDocumentController>();
        list->AddDocument(label.release());
        const auto doc = CCDDocument::withList(std::move(list));
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("printed.pdf"));
        PaperPrintOperation::setFilePrinters({{kPdfPrinter, pdf}});
        printToPdf(*doc, printedsheet::kAddressSheet);
        if (QTest::currentTestFailed())
            return;

        const double dpi = 144;
        const QImage page = rasterize(pdf, int(dpi), folder.path()).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());
        CFTCDDocument* printed = doc->designByIndex(0);
        const QImage screen = fadecheck::onScreen(printed, dpi);
        const QRectF sun = fadecheck::sunRect(QSizeF(first.width(), first.height()));
        QCOMPARE(fadecheck::fadesIntoTheSky(screen, sun, dpi), asPixels);
        const QPoint offset = (QPointF(first.x(), first.y()) * dpi / 72).toPoint();
        const fadecheck::Difference difference = fadecheck::compare(screen, page, offset, sun, dpi);
        QVERIFY2(difference.worst <= 12, qPrintable(difference.where));
        // The resolution the fade needs, never more than the printer's.
        const QList<int> ppi = pdfImageResolutions(pdf);
        QCOMPARE(!ppi.isEmpty(), asPixels);
        for (int value : ppi)
            QVERIFY2(value > 0 && value <= 1201, qPrintable(QString::number(value)));
    }

    // A received document whose picture names the user's own files (an SVG
    // with a plain path to a picture under an opaque square) prints without
    // opening any: the canary's folder is watched, the working folder its parent.
    void receivedPicturePrintsNothingElse()
    {
        if (!PdfReadBack::toolsAvailable())
            QSKIP("poppler's tools are not installed");
        sw::test::CanaryFolder canary;
        QVERIFY(canary.isWatching());
        const QString received = canary.filePath(QStringLiteral("received.slvdoc"));
        QVERIFY(
            documenttest::writeReceivedFlatFile(received, canary.filePath(QStringLiteral("pictures")),
                                                sw::test::readFixture(QStringLiteral("outside/canary.svg"))));
        auto doc = std::make_unique<CCDDocument>();
        QVERIFY2(doc->readFromPath(received), qPrintable(doc->lastError()));
        const QString pdf = canary.filePath(QStringLiteral("printed.pdf"));
        PaperPrintOperation::setFilePrinters({{kPdfPrinter, pdf}});
        printToPdf(*doc, QStringLiteral("A4 Plain"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(canary.touched(), QStringList());
    }

    void cancelPrintsNothing()
    {
        auto doc = document({{3, {117 * kMm, 117 * kMm}}});
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("printed.pdf"));
        PaperPrintOperation::setFilePrinters({{kPdfPrinter, pdf}});
        DialogScript script;
        script.drive(QStringLiteral("PrintingView"), [&](QDialog* sheet) {
            sheet->show();
            [&] {
                QVERIFY(choose(sheet->findChild<QComboBox*>(QStringLiteral("_paperList")),
                               QStringLiteral("US Plain")));
                QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("_btnCancel")),
                                  Qt::LeftButton);
            }();
            return sheet->result();
        });
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("printDocument:"), doc.get(), nullptr));
        QVERIFY(script.finished());
        QCOMPARE(script.seen(), QStringList{QStringLiteral("PrintingView")});
        QVERIFY(!QFile::exists(pdf));
        // Whatever the end, the paper the sheet showed is the document's from now on.
        QCOMPARE(doc->preferredPaperID(), QStringLiteral("US Plain"));
    }

    // On the screen the sheet ends while its window reports its end; the
    // document prints and disposes of the sheet there, and the window goes after.
    void onTheScreen()
    {
        auto doc = document({{3, {117 * kMm, 117 * kMm}}});
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("printed.pdf"));
        PaperPrintOperation::setFilePrinters({{kPdfPrinter, pdf}});
        sw::DialogRunner::Handler* scripted = sw::DialogRunner::handler();
        sw::DialogRunner::setHandler(nullptr);
        const auto restore = qScopeGuard([scripted] { sw::DialogRunner::setHandler(scripted); });
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("printDocument:"), doc.get(), nullptr));
        QPointer<QDialog> sheet;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("PrintingView") && window->isVisible())
                sheet = qobject_cast<QDialog*>(window);
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), doc->displayName());
        QVERIFY(choose(sheet->findChild<QComboBox*>(QStringLiteral("_printerList")), kPdfPrinter));
        // The platform's print panel comes up on the printer the sheet chose: accepted, it prints there.
        bool panelShown = false;
        QTimer::singleShot(0, [&panelShown] {
            if (auto* panel = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                panelShown = true;
                panel->accept();
            }
        });
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("_printButton")), Qt::LeftButton);
        QVERIFY(panelShown);
        QVERIFY(QFile::exists(pdf));
        QVERIFY(sheet && !sheet->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!sheet);
    }
};

SW_TEST(TestPrintDocument)
#include "tst_printdocument.moc"
