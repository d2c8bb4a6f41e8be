// The shared environment object: default paper by printer or locale, the
// first-launch flag, import counters and stop flags.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"

#include <QLocale>
#include <atomic>
#include <thread>

// Drives the one shared CAEnvironment object through its default paper, first-launch flag, import
// counters and stop flags. State set by one test would be seen by the next, so the object is reset
// before and after each test, and cleanup also removes the paper source and restores the C locale.
// The last test uses the object from two threads at once, the way a loader is stopped from
// outside.
class TestEnvironmentObject : public QObject
{
    Q_OBJECT
private slots:
    void init() { CAEnvironment::resetShared(); }
    void cleanup()
    {
        CAEnvironment::setDefaultPaperSizeSource({});
        CAEnvironment::resetShared();
        QLocale::setDefault(QLocale::c());
    }

    void defaultPaper_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSizeF>("printer"); // empty: no printer
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<int>("units");
        QTest::newRow("US locale, no printer") << "en_US" << QSizeF() << QSizeF(612, 792) << 1;
        QTest::newRow("German locale, no printer") << "de_DE" << QSizeF() << QSizeF(595, 842) << 0;
        QTest::newRow("British locale, no printer") << "en_GB" << QSizeF() << QSizeF(595, 842) << 0;
        // The expected unit does not follow the locale or the paper width alone: de_DE gives 0
        // here and 1 for the smaller paper below, while a width of 612 gives 1 in the US row.
        QTest::newRow("printer wins over locale") << "de_DE" << QSizeF(612, 1008) << QSizeF(612, 1008) << 0;
        QTest::newRow("small printer paper") << "de_DE" << QSizeF(419, 595) << QSizeF(419, 595) << 1;
    }
    void defaultPaper()
    {
        QFETCH(QString, locale);
        QFETCH(QSizeF, printer);
        QFETCH(QSizeF, paper);
        QFETCH(int, units);
        // Locale and paper source are both set before the shared object is first asked for, as
        // init has just reset it.
        QLocale::setDefault(QLocale(locale));
        CAEnvironment::setDefaultPaperSizeSource([printer]() -> std::optional<QSizeF> {
            // A default QSizeF counts as empty, so those rows report no printer. The size is
            // captured by copy because the source stays installed after this function returns,
            // until cleanup.
            if (printer.isEmpty())
                return std::nullopt;
            return printer;
        });
        QCOMPARE(CAEnvironment::sharedEnvironment().defSize(), paper);
        QCOMPARE(CAEnvironment::sharedEnvironment().defaultPageSize(), paper);
        QCOMPARE(CAEnvironment::defaultUnits(), units);
    }

    void firstLaunchFlag()
    {
        CAEnvironment& environment = CAEnvironment::sharedEnvironment();
        QVERIFY(!environment.isFirstLaunch());
        environment.setFirstLaunch(true);
        QVERIFY(CAEnvironment::sharedEnvironment().isFirstLaunch());
    }

    void clearingAStopFlagResetsTheCounters_data()
    {
        QTest::addColumn<bool>("lightScribe");
        QTest::newRow("script execution") << false;
        QTest::newRow("LightScribe printing") << true;
    }
    void clearingAStopFlagResetsTheCounters()
    {
        QFETCH(bool, lightScribe);
        CAEnvironment& environment = CAEnvironment::sharedEnvironment();
        // Sends both data rows through the same steps, each with its own stop flag.
        auto setFlag = [&](bool on) {
            lightScribe ? environment.setTerminateLightScribePrintingFlag(on)
                        : environment.setTerminateScriptExecutionFlag(on);
        };
        environment.setImportRecordCount(40);
        environment.setCurrentImportRecordIndex(7);
        setFlag(true);
        // Raising the flag must leave the counters alone; only lowering it sets them to zero.
        QCOMPARE(environment.importRecordCount(), 40u);
        QCOMPARE(lightScribe ? environment.isTerminateLightScribePrintingFlag()
                             : environment.isTerminateScriptExecutionFlag(),
                 true);
        setFlag(false);
        QCOMPARE(environment.importRecordCount(), 0u);
        QCOMPARE(environment.currentImportRecordIndex(), 0u);
        QVERIFY(!environment.isTerminateScriptExecutionFlag());
        QVERIFY(!environment.isTerminateLightScribePrintingFlag());
    }

    void loaderThreadSeesTheStopFlag()
    {
        CAEnvironment& environment = CAEnvironment::sharedEnvironment();
        std::atomic<int> steps{0};
        std::thread loader([&] {
            while (!environment.isTerminateScriptExecutionFlag()) {
                environment.setCurrentImportRecordIndex(unsigned(++steps));
                std::this_thread::yield();
            }
        });
        // Waiting for ten steps proves that the loader is inside its loop before it is told to
        // stop.
        while (steps.load() < 10)
            std::this_thread::yield();
        // The flag stays raised until the index is read, since lowering it would zero the index.
        // If the loader missed the flag, join would hang.
        environment.setTerminateScriptExecutionFlag(true);
        loader.join();
        // Read after join, when the loader's last write is complete. That write carries the final
        // step number, which is at least 10.
        QVERIFY(environment.currentImportRecordIndex() >= 10u);
    }
};

SW_TEST(TestEnvironmentObject)
#include "tst_environmentobject.moc"
