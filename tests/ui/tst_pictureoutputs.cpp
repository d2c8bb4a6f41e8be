// An output whose pictures from outside are not all to be had (File > Export
// as PDF, TIFF or JPEG; File > Print into a PDF file, the labels drawn as
// vectors or as bitmaps) ends as the user says. Stop pressed in its wait, the
// picture's reading held, ends it: no file, the user told it was stopped
// (never that a file is damaged), and the picture is still read for its
// document. A picture it would leave out (refused by its reader, or its
// document's budget spent), or draw at lower resolution (its drawing at the
// output's size beyond its bound: drawn at the most pixels the bound allows,
// more than its first look's), is named with why first: Cancel ends it with no
// file and nothing more said, Make It Anyway makes it. Stop in a document
// window's strip ends that document's reading only, and the picture it
// stopped is read again when an export needs it. Stop in the progress of an
// output's drawing ends it as Stop in its wait does.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "HeldHelper.h"
#include "PictureWaitTesting.h"
#include "PrintedSheetCheck.h"
#include "PrintingTesting.h"
#include "TestSupport.h"
#include "app/PictureProgress.h"
#include "foundation/CCDMainPropertiesController.h"
#include "platform/Defaults.h"
#include "platform/UndoManager.h"
#include "platform/picture/PictureDifference.h"
#include "platform/picture/PictureHelper.h"
#include "platform/picture/PictureOutput.h"
#include "platform/ui/ActionRouter.h"
#include "printing/ui/CCDDocumentPrinting.h"
#include "printing/ui/PaperPrintOperation.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kFilePrinter = QStringLiteral("PDF");

// The print sheet on plain A4, printing to the printer that writes the PDF file, the labels as
// "Print as vectors" or "Print as bitmaps" says.
void printIntoTheFile(DialogScript& script, const QString& output, const QString& file)
{
    CCDMainPropertiesController::properties().vectorPrintingCheck(output ==
                                                                  QLatin1String("Print as bitmaps"));
    PaperPrintOperation::setFilePrinters({{kFilePrinter, file}});
    script.drive(QStringLiteral("PrintingView"), [](QDialog* sheet) {
        sheet->show();
        [&] {
            QVERIFY(printedsheet::choose(sheet->findChild<QComboBox*>(QStringLiteral("_paperList")),
                                         QStringLiteral("A4 Plain")));
            QVERIFY(printedsheet::choose(sheet->findChild<QComboBox*>(QStringLiteral("_printerList")),
                                         kFilePrinter));
            QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("_printButton")), Qt::LeftButton);
        }();
        return sheet->result();
    });
    // Vectors: the pictures are made for the printer's page, after its panel.
    if (output == QLatin1String("Print as vectors"))
        script.answer(QStringLiteral("PrintPanel"), QDialog::Accepted);
}

// A reader that finds no drawing in the picture's bytes.
sw::PictureProtocol::Reply noDrawing(const sw::PictureProtocol::Request&)
{
    sw::PictureProtocol::Reply reply;
    reply.reason = QStringLiteral("the SVG picture cannot be read: it holds no drawing");
    return reply;
}

// Drawings of more pixels than this go beyond their bound of work (below).
constexpr qint64 kBoundPixels = 48000;

qint64 pixelsIn(const QSize& size)
{
    return qint64(size.width()) * size.height();
}

// A reader whose drawings go beyond their bound of work past kBoundPixels: its first look green, its
// drawings of a screen's size blue, larger ones red. The most pixels it drew go into *mostDrawn.
sw::PictureHelper::Serve boundedDrawings(std::shared_ptr<std::atomic<qint64>> mostDrawn)
{
    return [mostDrawn](const sw::PictureProtocol::Request& request) {
        const qint64 pixels = pixelsIn(request.pixels);
        if (request.op == sw::PictureProtocol::Op::Rasterize && pixels > kBoundPixels) {
            sw::PictureProtocol::Reply reply;
            reply.stopped = true;
            reply.reason = QStringLiteral("the drawing was stopped at its allowance");
            return reply;
        }
        sw::PictureProtocol::Reply reply = sw::test::redPicture(request);
        if (request.op == sw::PictureProtocol::Op::Open && !reply.image.isNull())
            reply.image.fill(Qt::green);
        if (request.op == sw::PictureProtocol::Op::Rasterize) {
            if (pixels <= 20000)
                reply.image.fill(Qt::blue);
            qint64 most = *mostDrawn;
            while (pixels > most && !mostDrawn->compare_exchange_weak(most, pixels)) {
            }
        }
        return reply;
    };
}

// The red pixels of an output's file: an image, or a PDF's page.
int redPixelsOf(const QString& file, const QString& folder)
{
    if (!file.endsWith(QLatin1String(".pdf")))
        return printingtest::redPixels(QImage(file));
    return printingtest::redPixels(printingtest::rasterize(file, 150, folder));
}

sw::PictureProgress* stripOf(const CCDMainWindowController* window)
{
    return window->window()->findChild<sw::PictureProgress*>();
}

} // namespace

class TestPictureOutputs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    apptest::WindowTestEnvironment m_env;

private slots:
    void init()
    {
        printingtest::startAsFirstSheet();
        CCDDocumentPrinting::setDiscDrives([] { return DiscDrives(); });
        PaperPrintOperation::setPrinterNamesSource([] { return QStringList{QStringLiteral("P")}; });
        m_env.start({});
    }
    void cleanup()
    {
        m_env.stop();
        CCDDocumentPrinting::setDiscDrives(nullptr);
        PaperPrintOperation::setPrinterNamesSource(nullptr);
        PaperPrintOperation::setFilePrinters({});
    }

    // An output made all the same after Stop, or left without a picture in silence, is a failure
    // reported as success.
    void anOutputEndsAsTheUserSays_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("ending"); // Stop in its wait, or the answer about a picture left out
        QTest::addColumn<QString>("cause");  // of the picture left out
        for (const char* output :
             {"Export as PDF", "Export as TIFF", "Export as JPEG", "Print as vectors", "Print as bitmaps"}) {
            QTest::addRow("%s, Stop", output) << output << "Stop"
                                              << "";
            QTest::addRow("%s, a picture refused before, Cancel", output) << output << "Cancel"
                                                                          << "refused before";
            QTest::addRow("%s, a picture refused in its wait, Make It Anyway", output)
                << output << "Make It Anyway"
                << "refused in its wait";
            QTest::addRow("%s, the budget spent, Make It Anyway", output) << output << "Make It Anyway"
                                                                          << "budget spent";
            // A JPEG's 150 dpi take the picture within its bound.
            if (qstrcmp(output, "Export as JPEG") != 0)
                QTest::addRow("%s, a picture beyond its bound at its size, Make It Anyway", output)
                    << output << "Make It Anyway"
                    << "beyond its bound";
        }
        // The labels drawn as bitmaps draw their pictures before the print's page.
        for (const char* output : {"Export as PDF", "Export as TIFF", "Export as JPEG", "Print as vectors"})
            QTest::addRow("%s, Stop in its drawing", output) << output << "Stop in its drawing"
                                                             << "";
        for (const char* output : {"Export as PDF", "Print as vectors"}) {
            QTest::addRow("%s, a picture refused before, Make It Anyway", output)
                << output << "Make It Anyway"
                << "refused before";
            QTest::addRow("%s, a picture refused in its wait, Cancel", output) << output << "Cancel"
                                                                               << "refused in its wait";
            QTest::addRow("%s, the budget spent, Cancel", output) << output << "Cancel"
                                                                  << "budget spent";
            QTest::addRow("%s, a picture beyond its bound at its size, Cancel", output) << output << "Cancel"
                                                                                        << "beyond its bound";
        }
    }
    void anOutputEndsAsTheUserSays()
    {
        QFETCH(QString, output);
        QFETCH(QString, ending);
        QFETCH(QString, cause);
        const bool print = output.startsWith(QLatin1String("Print"));
        const QStringList exports{QStringLiteral("Export as PDF"), QStringLiteral("Export as TIFF"),
                                  QStringLiteral("Export as JPEG")};
        const QString folder = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()));
        const QString file =
            folder + (print ? QStringLiteral("/Printed.pdf")
                            : QStringLiteral("/Exported.") + output.section(u' ', -1).toLower());
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        CCDDocument* document = window->document();
        std::optional<sw::test::HeldHelper> helper;
        QString picture;
        const bool beyond = cause == QLatin1String("beyond its bound");
        auto mostDrawn = std::make_shared<std::atomic<qint64>>(0);
        if (cause == QLatin1String("refused before")) {
            // Its filter's endless octaves take its reader beyond its bound of work.
            picture = folder + QStringLiteral("/turbulence.svg");
            QVERIFY(QDir().mkpath(folder) &&
                    QFile::copy(sw::test::fixturePath(QStringLiteral("outside/turbulence.svg")), picture));
        } else {
            if (cause == QLatin1String("budget spent"))
                document->pictureBudget()->spend(1e9);
            else if (beyond)
                helper.emplace(boundedDrawings(mostDrawn));
            else
                helper.emplace(cause.isEmpty() ? &sw::test::redPicture : &noDrawing);
            picture = picturewait::freshPicture(folder, QStringLiteral("cover.svg"));
        }
        // Large on the element: its drawing at any output's size goes beyond the bound.
        const std::shared_ptr<sw::Image> image = picturewait::addPicture(
            *document, picture, beyond ? QRectF(20, 20, 120, 80) : QRectF(20, 20, 60, 40));
        QVERIFY(image);
        if (beyond)
            helper->release();
        // Refused before the output begins, or while it waits for its pictures.
        if (!helper)
            QVERIFY(image->waitForLook(QStringLiteral("Reading the picture")) && !image->isValid());
        std::optional<picturewait::DuringTheWait> refusedInTheWait;
        if (cause == QLatin1String("refused in its wait"))
            refusedInTheWait.emplace(*helper);

        DialogScript answers;
        if (print) {
            printIntoTheFile(answers, output, file);
        } else {
            picturewait::exportThroughThePanel(answers, file, int(exports.indexOf(output)));
        }
        const bool stopping = ending.startsWith(QLatin1String("Stop"));
        if (stopping) {
            answers.answer(print ? QStringLiteral("PrintFailed") : QStringLiteral("documentError"),
                           sw::DialogRunner::AlertFirstButtonReturn);
        } else {
            answers.answer(QStringLiteral("PicturesLeftOut"), ending == QLatin1String("Cancel")
                                                                  ? sw::DialogRunner::AlertSecondButtonReturn
                                                                  : sw::DialogRunner::AlertFirstButtonReturn);
            // Bitmaps: the labels are drawn before the panel.
            if (ending != QLatin1String("Cancel") && output == QLatin1String("Print as bitmaps"))
                answers.answer(QStringLiteral("PrintPanel"), QDialog::Accepted);
        }
        std::optional<picturewait::StopPressed> stop;
        if (ending == QLatin1String("Stop"))
            stop.emplace();
        std::optional<picturewait::StopWhileDrawn> stopWhileDrawn;
        if (ending == QLatin1String("Stop in its drawing")) {
            stopWhileDrawn.emplace();
            helper->release();
        }
        QVERIFY(sw::ActionRouter::sendAction(
            print ? QStringLiteral("printDocument:") : QStringLiteral("saveDocumentTo:"), document, nullptr));
        const QStringList waits = stop ? stop->named() : QStringList();
        stop.reset();
        const int drawingsShown = stopWhileDrawn ? stopWhileDrawn->shown() : 0;
        stopWhileDrawn.reset();
        QVERIFY(answers.finished());
        QVERIFY(!refusedInTheWait || (refusedInTheWait->arrived() && !refusedInTheWait->lost()));

        QCOMPARE(QFileInfo::exists(file), ending == QLatin1String("Make It Anyway"));
        if (QFileInfo::exists(file))
            QVERIFY(QFileInfo(file).size() > 0);
        QCOMPARE(answers.alerts().size(), 1);
        const sw::AlertRequest alert = answers.alerts().front();
        if (stopping) {
            // Stop ended the output in its one wait, or as its drawing showed its progress.
            QCOMPARE(waits.size(), ending == QLatin1String("Stop") ? 1 : 0);
            QCOMPARE(drawingsShown, ending == QLatin1String("Stop") ? 0 : 1);
            const QString said = alert.messageText + u' ' + alert.informativeText;
            QVERIFY2(said.contains(QStringLiteral("stopped")), qPrintable(said));
            QVERIFY2(!said.contains(QStringLiteral("damaged")), qPrintable(said));
            // The picture is still read for its document, and is no refused one.
            helper->release();
            QTRY_VERIFY_WITH_TIMEOUT(image->decided(), 20000);
            QVERIFY2(image->isValid(), qPrintable(image->errorString()));
        } else {
            QVERIFY2(alert.informativeText.contains(QFileInfo(picture).fileName()),
                     qPrintable(alert.informativeText));
            if (beyond) {
                // Drawn at the most pixels its bound allows, more than its first look's, and said so.
                QVERIFY2(alert.messageText.endsWith(QStringLiteral("with a picture at lower resolution.")),
                         qPrintable(alert.messageText));
                QVERIFY(*mostDrawn * 4 > kBoundPixels);
                QVERIFY(*mostDrawn > pixelsIn(sw::PictureDifference::cellComparisonSize(QSizeF(30, 20))));
                if (QFileInfo::exists(file))
                    QVERIFY(redPixelsOf(file, folder) > 0);
                return;
            }
            const QString why =
                cause == QLatin1String("budget spent")     ? QStringLiteral("all the work allowed them")
                : cause == QLatin1String("refused before") ? QStringLiteral("work to draw")
                                                           : QStringLiteral("holds no drawing");
            QVERIFY2(alert.informativeText.contains(why), qPrintable(alert.informativeText));
        }
    }

    // The alert says what the output would be made without, and with at lower resolution, together.
    void theAlertSaysWhatIsLeftOutAndWhatIsLowered_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("lowered");
        QTest::addColumn<QString>("said");
        QTest::newRow("left out") << 2 << 0 << "The test would be made without 2 pictures.";
        QTest::newRow("lowered") << 0 << 2 << "The test would be made with 2 pictures at lower resolution.";
        QTest::newRow("both") << 1 << 1
                              << "The test would be made without a picture, and with a picture at lower "
                                 "resolution.";
    }
    void theAlertSaysWhatIsLeftOutAndWhatIsLowered()
    {
        QFETCH(int, refused);
        QFETCH(int, lowered);
        QFETCH(QString, said);
        auto mostDrawn = std::make_shared<std::atomic<qint64>>(0);
        sw::test::HeldHelper helper(
            [bounded = boundedDrawings(mostDrawn)](const sw::PictureProtocol::Request& request) {
                return request.bytes.contains("refused") ? noDrawing(request) : bounded(request);
            });
        helper.release();
        std::vector<std::shared_ptr<sw::Image>> pictures;
        for (int i = 0; i < refused + lowered; ++i)
            pictures.push_back(sw::Image::fromDataSoon(
                QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"><rect "
                               "width=\"30\" height=\"20\" fill=\"red\"/><!-- %1 %2 %3 --></svg>")
                    .arg(i < refused ? QStringLiteral("refused") : QStringLiteral("drawn"))
                    .arg(QString::fromUtf8(QTest::currentDataTag()))
                    .arg(i)
                    .toUtf8()));
        QVERIFY(sw::Image::waitForLooks(pictures, QStringLiteral("Reading the pictures")));

        DialogScript answers;
        answers.answer(QStringLiteral("PicturesLeftOut"), sw::DialogRunner::AlertSecondButtonReturn);
        // Each over the whole page, beyond its bound there.
        QImage page(1200, 800, QImage::Format_ARGB32_Premultiplied);
        const sw::PictureOutput made = sw::PictureOutput::drawOnto(
            page,
            [&pictures](QPainter& painter) {
                for (const auto& picture : pictures)
                    picture->draw(painter, QRectF(0, 0, 1200, 800));
            },
            QStringLiteral("the test"));
        QCOMPARE(int(made.outcome()), int(sw::PictureOutput::Outcome::Cancelled));
        QVERIFY(answers.finished());
        QCOMPARE(answers.alerts().size(), 1);
        QCOMPARE(answers.alerts().front().messageText, said);
    }

    // An output's wait names what it makes as the user knows it: the file an export or a print into a
    // file writes, the document a print is of, the file a save keeps its previews in. Its alert's
    // sentences keep their own words.
    void anOutputsWaitNamesWhatItMakes_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("file");  // in the test's folder; empty: none is written
        QTest::addColumn<QString>("named"); // empty: the document's name
        QTest::newRow("Export as PDF") << "Export as PDF"
                                       << "Cover art.pdf"
                                       << "Cover art.pdf";
        QTest::newRow("Export as TIFF") << "Export as TIFF"
                                        << "Cover art.tiff"
                                        << "Cover art.tiff";
        QTest::newRow("Export as JPEG") << "Export as JPEG"
                                        << "Cover art.jpg"
                                        << "Cover art.jpg";
        // Vectors: drawn for the printer's page, once the panel has named the file.
        QTest::newRow("Print as vectors") << "Print as vectors"
                                          << "Printed.pdf"
                                          << "Printed.pdf";
        // Bitmaps: drawn before the panel, for the document.
        QTest::newRow("Print as bitmaps") << "Print as bitmaps"
                                          << "Printed.pdf"
                                          << "";
        QTest::newRow("Save") << "Save"
                              << "Kept.slvdoc"
                              << "Kept.slvdoc";
    }
    void anOutputsWaitNamesWhatItMakes()
    {
        QFETCH(QString, output);
        QFETCH(QString, file);
        QFETCH(QString, named);
        const QString folder = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()));
        const QString path = folder + u'/' + file;
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        CCDDocument* document = window->document();
        sw::test::HeldHelper helper;
        QVERIFY(picturewait::addPicture(*document,
                                        picturewait::freshPicture(folder, QStringLiteral("cover.svg"))));
        if (named.isEmpty())
            named = document->displayName();

        DialogScript answers;
        QString selector;
        QObject* responder = document;
        const auto asSaved =
            qScopeGuard([] { sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveAsFile")); });
        if (output.startsWith(QLatin1String("Print"))) {
            printIntoTheFile(answers, output, path);
            answers.answer(QStringLiteral("PrintFailed"), sw::DialogRunner::AlertFirstButtonReturn);
            selector = QStringLiteral("printDocument:");
        } else if (output == QLatin1String("Save")) {
            // A package keeps its previews.
            sw::Defaults::standard().setBool(false, QStringLiteral("FTSaveAsFile"));
            answers.answerPanel(QStringLiteral("saveDocument"), sw::DialogRunner::OKButton, {path});
            selector = QStringLiteral("saveDocumentAs:");
            responder = window;
        } else {
            const QStringList formats{QStringLiteral("PDF"), QStringLiteral("TIFF"), QStringLiteral("JPEG")};
            picturewait::exportThroughThePanel(answers, path, int(formats.indexOf(output.section(u' ', -1))));
            answers.answer(QStringLiteral("documentError"), sw::DialogRunner::AlertFirstButtonReturn);
            selector = QStringLiteral("saveDocumentTo:");
        }
        QStringList waits;
        {
            const picturewait::StopPressed stop;
            QVERIFY(sw::ActionRouter::sendAction(selector, responder, nullptr));
            waits = stop.named();
        }
        QVERIFY(answers.finished());
        // A save keeps its pictures first, each wait naming its picture.
        const QStringList drawing = waits.filter(QRegularExpression(QStringLiteral("^Drawing the pictures")));
        QCOMPARE(drawing, QStringList{QStringLiteral("Drawing the pictures of %1").arg(named)});
    }

    // The window manager's close in an output's wait comes after the whole command, not in the loop of
    // its question about a picture left out: it freed the document the output went on to draw.
    void aCloseInTheWaitComesAfterTheQuestion()
    {
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        QPointer<CCDDocument> document = window->document();
        const QPointer<QMainWindow> frame = window->window();
        const QString folder = m_dir.filePath(QStringLiteral("closed in the wait"));
        const QString file = folder + QStringLiteral("/Exported.pdf");
        sw::test::HeldHelper helper(&noDrawing);
        QVERIFY(picturewait::addPicture(*document,
                                        picturewait::freshPicture(folder, QStringLiteral("cover.svg"))));
        document->undoManager()->noteChangeWithoutUndo();

        DialogScript answers;
        picturewait::exportThroughThePanel(answers, file, 0);
        bool alive = false;
        answers.drive(QStringLiteral("PicturesLeftOut"), [&](QDialog*) {
            // The user reads the question: the loop turns meanwhile.
            QTest::qWait(100);
            alive = document && frame && frame->isVisible();
            return int(sw::DialogRunner::AlertFirstButtonReturn);
        });
        answers.answer(QStringLiteral("reviewChanges"), sw::DialogRunner::AlertSecondButtonReturn);
        const picturewait::DuringTheWait during(helper, [&] {
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                frame->windowHandle());
        });
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("saveDocumentTo:"), document, nullptr));
        QVERIFY2(during.arrived(), "the export did not wait for its picture");
        QVERIFY2(alive, "the window closed while the export asked about its picture");
        QVERIFY(document);
        QVERIFY(QFileInfo(file).size() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!document, 20000);
        QVERIFY(answers.finished());
    }

    // A window's strip counts and stops its own document's pictures: another's reading goes on, and a
    // stopped picture is put off, not refused.
    void stopInAStripEndsThatDocumentsReadingOnly()
    {
        CCDMainWindowController* stopped = m_env.openWindow();
        CCDMainWindowController* other = m_env.openWindow();
        QVERIFY(stopped && other);
        const QString folder = m_dir.filePath(QStringLiteral("strips"));
        sw::test::HeldHelper helper;
        // The other document's pictures take every picture thread: the stopped one's waits for a thread.
        const int threads = sw::PictureHelper::count();
        std::vector<std::shared_ptr<sw::Image>> others;
        for (int i = 0; i < threads; ++i)
            others.push_back(picturewait::addPicture(
                *other->document(), picturewait::freshPicture(folder, QStringLiteral("other %1.svg").arg(i)),
                QRectF(10 + 20 * i, 10, 15, 10)));
        const std::shared_ptr<sw::Image> picture = picturewait::addPicture(
            *stopped->document(), picturewait::freshPicture(folder, QStringLiteral("stopped.svg")));
        QVERIFY(picture &&
                std::all_of(others.begin(), others.end(), [](const auto& image) { return bool(image); }));
        sw::PictureProgress* strip = stripOf(stopped);
        sw::PictureProgress* otherStrip = stripOf(other);
        QVERIFY(strip && otherStrip);
        QTRY_VERIFY_WITH_TIMEOUT(strip->isVisible() && otherStrip->isVisible(), 20000);
        // Each counts its own document's pictures.
        QCOMPARE(strip->findChild<QLabel*>()->text(), QStringLiteral("Reading a picture…"));
        QCOMPARE(otherStrip->findChild<QLabel*>()->text(),
                 QStringLiteral("Reading %1 pictures…").arg(threads));

        QTest::mouseClick(strip->findChild<QToolButton*>(), Qt::LeftButton);
        helper.release();
        const auto read = [&others] {
            return std::all_of(others.begin(), others.end(),
                               [](const auto& image) { return image->decided(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(read(), 20000);
        for (const auto& image : others)
            QVERIFY2(image->isValid(), qPrintable(image->errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(!otherStrip->isVisible(), 20000);
        // The stopped document's strip says what its Stop left.
        QTRY_COMPARE_WITH_TIMEOUT(strip->findChild<QLabel*>()->text(), QStringLiteral("A picture not read"),
                                  20000);
        QVERIFY(strip->isVisible());
        // Stopped before its turn: no helper was asked, nothing was decided, it is not refused.
        QCOMPARE(helper.opened(), threads);
        QVERIFY(!picture->decided());
        QVERIFY(picture->isValid());

        // An export of its document needs it: it is read, and drawn.
        const QString exported = folder + QStringLiteral("/Stopped.tiff");
        DialogScript answers;
        picturewait::exportThroughThePanel(answers, exported, 1);
        QVERIFY(
            sw::ActionRouter::sendAction(QStringLiteral("saveDocumentTo:"), stopped->document(), nullptr));
        QVERIFY(answers.finished());
        QCOMPARE(helper.opened(), threads + 1);
        QVERIFY(picture->decided() && picture->isValid());
        QVERIFY(printingtest::redPixels(QImage(exported)) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!strip->isVisible(), 20000);
    }
};

SW_TEST(TestPictureOutputs)
#include "tst_pictureoutputs.moc"
