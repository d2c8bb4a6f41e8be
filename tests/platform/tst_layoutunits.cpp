// Layout units are points on every screen: 12-point text lays out alike under
// different logical DPIs. Each DPI needs its own process (Qt reads the screen
// once), so the test runs this executable again on an offscreen screen
// configured with that DPI and compares what it reports.
#include "LayoutTestSupport.h"
#include "TestSupport.h"

#include "platform/text/Font.h"
#include "platform/text/LayoutUnits.h"
#include "platform/text/TextMeasurement.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

using namespace layouttest;

namespace {

const char* const kReportVariable = "SW_LAYOUT_UNITS_REPORT";

struct Report
{
    qreal screenDpi = 0;
    qreal layoutDpi = 0;
    qreal lineHeight = 0;
    qreal width = 0;
};

Report measure()
{
    Report report;
    report.screenDpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    report.layoutDpi = sw::LayoutUnits::logicalDpi();
    Flow f = flow(storage(QStringLiteral("Twelve points")), {QSizeF(1000, 100)});
    report.lineHeight = f.layout->lineFragments().at(0).rect.height();
    report.width = f.layout->lineFragments().at(0).usedRect.width();
    return report;
}

} // namespace

class TestLayoutUnits : public QObject
{
    Q_OBJECT
private slots:
    void sameLayoutAtEveryLogicalDpi_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("72") << 72;
        QTest::newRow("96") << 96;
        QTest::newRow("144") << 144;
    }
    void sameLayoutAtEveryLogicalDpi()
    {
        QFETCH(int, dpi);
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A base DPI equal to the logical one keeps Qt from scaling it back to 96.
        file.write(QStringLiteral(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1000, "height": 800,
                                      "logicalDpi": %1, "logicalBaseDpi": %1, "dpr": 1}]})")
                       .arg(dpi)
                       .toUtf8());
        file.close();

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + config);
        environment.insert(QString::fromLatin1(kReportVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("tst_layoutunits"), QStringLiteral("reportLayout")});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        const QRegularExpressionMatch match =
            QRegularExpression(
                QStringLiteral("LAYOUT screen=(\\S+) layout=(\\S+) height=(\\S+) width=(\\S+)"))
                .match(output);
        QVERIFY2(match.hasMatch(), qPrintable(output + QString::fromUtf8(child.readAllStandardError())));

        // The child's screen really has that DPI, and the layout found it.
        QCOMPARE(match.captured(1).toDouble(), qreal(dpi));
        QCOMPARE(match.captured(2).toDouble(), qreal(dpi));
        // About 14 units high for DejaVu Sans, and alike in every process.
        const Report here = measure();
        const qreal height = match.captured(3).toDouble();
        QVERIFY(height > 13.5 && height < 14.5);
        QVERIFY(qAbs(height - here.lineHeight) < 0.01);
        QVERIFY(qAbs(match.captured(4).toDouble() - here.width) < 0.01);
    }

    // Run in the child process only.
    void reportLayout()
    {
        if (qEnvironmentVariableIsEmpty(kReportVariable))
            QSKIP("run by sameLayoutAtEveryLogicalDpi in a process of its own");
        const Report report = measure();
        std::printf("LAYOUT screen=%.4f layout=%.4f height=%.6f width=%.6f\n", report.screenDpi,
                    report.layoutDpi, report.lineHeight, report.width);
        std::fflush(stdout);
    }

    void dpiCanBeSet()
    {
        // Tests (and a machine whose DPI cannot be read) set it; 0 reads it again.
        const qreal read = sw::LayoutUnits::logicalDpi();
        sw::LayoutUnits::setLogicalDpi(144);
        QCOMPARE(sw::LayoutUnits::layoutPointSize(12), 6.0);
        sw::LayoutUnits::setLogicalDpi(0);
        QCOMPARE(sw::LayoutUnits::logicalDpi(), read);
        QCOMPARE(sw::LayoutUnits::layoutPointSize(12), 12 * 72 / read);
    }
};

SW_TEST(TestLayoutUnits)
#include "tst_layoutunits.moc"
