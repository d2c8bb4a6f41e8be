// The document's print command with a stand-in print sheet: the sheet opened
// on the starting paper, and each result acted on: the sheet's paper print to a
// PDF file read back, the 300-dpi disc picture handed to the LightScribe or LabelFlash
// controller, and nothing further for a cancel.
#include "DialogScript.h"
#include "PdfReadBack.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Defaults.h"
#include "platform/ui/ActionRouter.h"
#include "printing/CCDLightScribePrinting.h"
#include "printing/ui/CCDDocumentPrinting.h"

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// What the stand-in sheet was asked and told, kept after it is disposed of.
struct Record
{
    // Copied from the factory's argument when the sheet is constructed, so it shows what the
    // document asked for before any later change to the sheet's print info.
    PrintSheetRequest request;
    QString selectedTitle;
    QString windowTitle;
    QVariant context;
    // Set by preparePrintView(). results() expects it for the paper result and for no other.
    bool prepared = false;
    bool printedOnPaper = false;
    bool disposed = false;
    // The sheet's print info as it stood in the destructor, with whatever the caller had written
    // through printInfo() by then.
    sw::PrintInfo endedWith;
};

// Holds the record by reference and writes to it up to its own destruction, so a Record has to
// outlive the sheet. The tests declare theirs before the print command runs. The print info is the
// sheet's own copy, which callers change through printInfo() without touching the request.
class StubPrintSheet : public PrintSheet
{
public:
    StubPrintSheet(Record& record, const PrintSheetRequest& request)
        : m_record(record), m_info(request.printInfo)
    {
        record.request = request;
    }
    ~StubPrintSheet() override
    {
        // Read this late because the caller can set the title at any time while the sheet lives.
        // Members are destroyed after the destructor's body, so the dialog still exists here.
        m_record.windowTitle = m_window.windowTitle();
        m_record.endedWith = m_info;
        m_record.disposed = true;
    }
    QDialog* window() const override { return &m_window; }
    void selectPaperPopupItemWithTitle(const QString& title) override { m_record.selectedTitle = title; }
    sw::PrintInfo& printInfo() override { return m_info; }
    void setContext(const QVariant& context) override { m_record.context = context; }
    QString paperFormatID() const override { return paperID; }
    void preparePrintView() override { m_record.prepared = true; }
    // As the print dialog's PDF printer would: the print info's paper and margins.
    bool printSheetOnPaper(QWidget*) override
    {
        m_record.printedOnPaper = true;
        QPdfWriter writer(pdfPath);
        // At 72 dots to the inch one painter unit is one point, the unit of the paper size and
        // margins below.
        writer.setResolution(72);
        // QMarginsF takes left, top, right, bottom, and QPageLayout reads them as points unless
        // told otherwise.
        writer.setPageLayout(QPageLayout(
            QPageSize(m_info.paperSize, QPageSize::Point), QPageLayout::Portrait,
            QMarginsF(m_info.leftMargin, m_info.topMargin, m_info.rightMargin, m_info.bottomMargin)));
        QPainter painter(&writer);
        // The painter's origin lies inside the margins. With margins of 0 the square touches the
        // paper's corner; a left margin of 18 would start it at x = 18 and leave the pixel that
        // results() samples blank. The painter is declared after the writer, so it is destroyed
        // first and ends the PDF before the caller reads the file.
        painter.fillRect(QRectF(0, 0, 40, 40), Qt::black); // the page's top-left corner
        return true;
    }
    int lightScribeImageIndex() const override { return imageIndex; }
    QRectF lightScribeImageRect() const override { return rect; }
    LSPrintOptions lightScribeOptions() const override { return options; }
    int labelFlashImageIndex() const override { return imageIndex; }
    QRectF labelFlashImageRect() const override { return rect; }

    // Differs from the "US Plain" the sheet is opened on, so a test can tell the sheet's final
    // paper from the starting one.
    QString paperID = QStringLiteral("A4 Plain");
    // Serves both the LightScribe and the LabelFlash getter, so one data column drives both
    // results.
    int imageIndex = 0;
    QRectF rect = QRectF(0, 0, 340, 340);
    // 2 and 3 each occur once in the list, so results() can recognise the label mode and the
    // copies number when the options reach the controller.
    LSPrintOptions options{1, 2, 0, 1, 3};
    QString pdfPath;

private:
    Record& m_record;
    // Mutable because window() is const yet hands out a pointer through which the dialog can be
    // changed.
    mutable QDialog m_window;
    sw::PrintInfo m_info;
};

// The box runs from the origin to the element's full width and height, so the artwork covers the
// middle of the disc too, where results() then looks for the hole.
std::unique_ptr<CCDDocument> discDocument()
{
    auto document = std::make_unique<CCDDocument>();
    CFTCDDocument* disc = document->ftDocument();
    auto* box = new CFTFilledBasicShape(0, 0, disc->getWidth(), disc->getHeight(), nullptr);
    box->SetFilled(true);
    disc->AddObject(box, 0, false);
    return document;
}

} // namespace

class TestDocumentPrinting : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. The factories and printers
    // the tests install capture locals by reference, so they must not be called after their test
    // has returned; each test that prints installs its own first.
    void init()
    {
        CCDDocumentPrinting::reset();
        // Replaces the drive lookup with a default-constructed list, so the outcome does not hang
        // on the burners of the machine running the test.
        CCDDocumentPrinting::setDiscDrives([] { return DiscDrives(); });
    }
    // init() does not run after the last test, so its callbacks, which refer to dead locals, are
    // dropped here.
    void cleanupTestCase() { CCDDocumentPrinting::reset(); }

    void printDocumentOpensTheSheet()
    {
        auto document = std::make_unique<CCDDocument>();
        document->ftDocument()->setDocumentType(kDocumentCustomElement);
        // Set before the command runs, because the request's print info dictionary is expected to
        // carry this default.
        sw::Defaults::standard().setBool(true, QStringLiteral("DottedMark"));
        Record record;
        CCDDocumentPrinting::setSheetFactory([&](const PrintSheetRequest& request) {
            return std::make_unique<StubPrintSheet>(record, request);
        });
        DialogScript script;
        // A cancel is the result with the least to do, so what is checked on the document below
        // cannot come from printing.
        script.answer(QStringLiteral("PrintingView"), PrintSheetCancel);
        // The menu's action reaches the document through the responder chain.
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("printDocument:"), document.get(), nullptr));
        QVERIFY(script.finished());
        QCOMPARE(record.request.document, document.get());
        QVERIFY(record.request.isPlainPaper);
        QVERIFY(!record.request.defPaper);
        // US Letter in points: 8.5 x 72 = 612 and 11 x 72 = 792.
        QCOMPARE(record.request.printInfo.paperSize, QSizeF(612, 792));
        QCOMPARE(record.request.printInfo.dictionary.value(QStringLiteral("DottedMark")), QVariant(true));
        QCOMPARE(record.selectedTitle, QStringLiteral("US Plain"));
        QCOMPARE(record.windowTitle, document->displayName());
        // The sheet must be gone by the time the command returns; its destructor is what sets this
        // flag.
        QVERIFY(record.disposed);
        // Every result: no margins, no centring, the sheet's paper kept as the document's (saved with
        // it), without marking the document changed: a print is no edit.
        const sw::PrintInfo& info = document->printInfo();
        // QCOMPARE is fuzzy for doubles, but against 0.0 it passes only on an exact zero.
        QCOMPARE(info.leftMargin + info.rightMargin + info.topMargin + info.bottomMargin, 0.0);
        QVERIFY(!info.horizontallyCentered && !info.verticallyCentered);
        QCOMPARE(document->preferredPaperID(), QStringLiteral("A4 Plain"));
        QVERIFY(!document->isDocumentEdited());
    }

    void results_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("paper");
        QTest::addColumn<bool>("lightScribe");
        QTest::addColumn<bool>("labelFlash");
        QTest::newRow("1 prints on paper") << 1 << 0 << true << false << false;
        QTest::newRow("3 LightScribe") << 3 << 0 << false << true << false;
        QTest::newRow("4 LabelFlash") << 4 << 0 << false << false << true;
        // The code asks for a disc print, but without a usable index there is no element to draw,
        // so neither controller may be called. The next row does the same from the other end.
        QTest::newRow("3 without an image index") << 3 << -1 << false << false << false;
        QTest::newRow("4 with an index past the elements") << 4 << 5 << false << false << false;
        QTest::newRow("0 cancel") << 0 << 0 << false << false << false;
        QTest::newRow("2 is a cancel") << 2 << 0 << false << false << false;
        QTest::newRow("7 is a cancel") << 7 << 0 << false << false << false;
    }
    void results()
    {
        QFETCH(int, code);
        QFETCH(int, index);
        QFETCH(bool, paper);
        QFETCH(bool, lightScribe);
        QFETCH(bool, labelFlash);
        auto document = discDocument();
        QTemporaryDir folder;
        const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
        Record record;
        CCDDocumentPrinting::setSheetFactory([&](const PrintSheetRequest& request) {
            auto sheet = std::make_unique<StubPrintSheet>(record, request);
            sheet->imageIndex = index;
            // The file lies in the temporary folder, which is deleted with its contents when the
            // test ends.
            sheet->pdfPath = printed;
            return sheet;
        });
        // Stays null until one of the two printers stores a picture in it, which is how the test
        // knows whether either was called.
        QImage burnt;
        LSPrintOptions burntOptions;
        bool flashed = false;
        CCDDocumentPrinting::DiscPrinters printers;
        printers.lightScribe = [&](const LSPrintOptions& options, const QImage& image) {
            burnt = image;
            burntOptions = options;
        };
        printers.labelFlash = [&](const QImage& image) {
            burnt = image;
            flashed = true;
        };
        CCDDocumentPrinting::setDiscPrinters(printers);
        DialogScript script;
        script.answer(QStringLiteral("PrintingView"), code);
        document->printShowingPrintPanel(true);
        QVERIFY(script.finished());
        QVERIFY(record.disposed);
        QCOMPARE(record.prepared, paper);
        QCOMPARE(record.printedOnPaper, paper);
        QCOMPARE(!burnt.isNull(), lightScribe || labelFlash);
        // Both printers write to the same image, so this flag tells which one ran: a picture with
        // the flag unset came through LightScribe.
        QCOMPARE(flashed, labelFlash);
        if (lightScribe) {
            QCOMPARE(burntOptions._labelMode, 2);
            QCOMPARE(burntOptions._copiesNumber, 3);
        }
        if (!burnt.isNull()) {
            // The sheet's rectangle is 340 points wide: 340 x 300 / 72 = 1416.67, which rounds to
            // 1417 pixels.
            const int side = int(std::lround(340 * 300 / 72.0));
            QCOMPARE(burnt.size(), QSize(side, side));
            // The mask drops the alpha byte, so only the colour is compared.
            QCOMPARE(burnt.pixel(side / 2, side / 2) & 0xffffff, 0xffffffu); // the hole
        }
        // Reading the PDF back needs outside tools; without them the row still checks that the
        // paper print was called.
        if (paper && PdfReadBack::toolsAvailable()) {
            QFile file(printed);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const PdfReadBack pdf(file.readAll());
            // The page is 612 points wide, as in the starting print info, although the sheet names
            // an A4 paper: the size comes from the print info and not from the paper's identifier.
            QCOMPARE(pdf.info(QStringLiteral("Page size")).left(3), QStringLiteral("612"));
            // Rendered at the writer's own 72, so pixel (2, 2) falls within the 40-unit square
            // unless a margin has pushed it inwards.
            const QImage page = pdf.page(1, 72);
            QCOMPARE(QColor(page.pixel(2, 2)), QColor(Qt::black)); // no margin on the paper
        }
    }

    void withoutASheetNothingOpens()
    {
        auto document = discDocument();
        // A factory may return null, and the print command then has to give up quietly: no dialog
        // is seen and the document stays unedited.
        CCDDocumentPrinting::setSheetFactory([](const PrintSheetRequest&) { return nullptr; });
        DialogScript script;
        document->printShowingPrintPanel(true);
        QVERIFY(script.seen().isEmpty());
        QVERIFY(!document->isDocumentEdited());
    }
};

SW_TEST(TestDocumentPrinting)
#include "tst_documentprinting.moc"
