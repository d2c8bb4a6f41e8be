// The shared calibration dialog, paper chooser and printing tip live no
// longer than the application: a process that showed them ends cleanly, whether its event loop ran and quit
// or the application object simply went.
#include "PrintingTesting.h"
#include "TestSupport.h"
#include "printing/PaperFormatLookup.h"
#include "printing/ui/CCDCalibrationController.h"
#include "printing/ui/CCDPaperSelectionController.h"
#include "printing/ui/CCDPrintingAlertController.h"

#include <QDialog>
#include <QProcess>
#include <QTimer>

using namespace printingtest;

namespace {

// The child's own run: calibrate, then leave the dialog open as a user would.
const char* const kChildEnv = "SW_CALIBRATION_CHILD";

void openTheDialog()
{
    auto doc = document({{3, {330, 330}}});
    const auto paper = PaperFormatLookup::formatWithId(QStringLiteral("Avery L7676"));
    QVERIFY(paper);
    CCDCalibrationController& dialog = CCDCalibrationController::sharedCalibrationDialog(
        {paper.get(), 0, QStringLiteral("P"), doc.get(), doc->designByIndex(0)});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.window()));
    QVERIFY(dialog.imageView()->calibratedLabel());
    CCDPaperSelectionController::sharedPaperSelectionController().getSelectedFormat();
    CCDPrintingAlertController::printingAlert().show();
}

} // namespace

class TestCalibrationLifetime : public QObject
{
    Q_OBJECT
private slots:
    // What the child process does; in the parent it only opens the dialog.
    void calibrateAndLeaveOpen()
    {
        openTheDialog();
        if (qEnvironmentVariable(kChildEnv) == QLatin1String("quit")) {
            // As the application ends: its event loop quits.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
            QVERIFY(!CCDCalibrationController::sharedExists());
        }
    }

    void processEndsCleanly_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the event loop quits") << "quit";
        QTest::newRow("the application object goes without a loop") << "return";
    }
    void processEndsCleanly()
    {
        QFETCH(QString, how);
        if (qEnvironmentVariableIsSet(kChildEnv))
            QSKIP("the child's own run");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildEnv), how);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("tst_calibrationlifetime"), QStringLiteral("calibrateAndLeaveOpen")});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, output.constData());
        QVERIFY2(child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("Totals: 3 passed"), output.constData());
    }
};

SW_TEST(TestCalibrationLifetime)
#include "tst_calibrationlifetime.moc"
