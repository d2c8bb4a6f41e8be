// The application's scripting commands: arguments, counters, flags and the
// assistant's categories.
#include "LoaderRun.h"
#include "TestSupport.h"
#include "app/ApplicationScripting.h"
#include "foundation/CAEnvironment.h"
#include "import/BackgroundLoader.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

// Calls the script commands directly with argument maps and reads the outcome from their return
// values, from the shared CAEnvironment or from callbacks installed as openers. The environment
// and the openers outlive a single test, so the tests set the values they start from and take the
// openers out again. The record counters need a launched loader run, which LoaderRun provides, and
// the index command's return value tells a script whether it has been asked to stop.
class TestApplicationScripting : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<unsigned>("read");
        QTest::newRow("integer") << QVariant(7) << 7u;
        QTest::newRow("missing") << QVariant() << 0u;
        // Clamped to 0, not wrapped: -3 converted straight to unsigned would be 4294967293.
        QTest::newRow("negative") << QVariant(-3) << 0u;
        QTest::newRow("text") << QVariant("x") << 0u;
    }

    void arguments()
    {
        QFETCH(QVariant, value);
        QFETCH(unsigned, read);
        QVariantMap map;
        // An invalid value leaves the map empty, so the "missing" row asks for a key that isn't
        // there.
        if (value.isValid())
            map.insert(QStringLiteral("count"), value);
        QCOMPARE(ApplicationScripting::argument(map, QStringLiteral("count")), read);
    }

    void categories_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("category");
        QTest::newRow("music") << "msc"
                               << "Music";
        QTest::newRow("photos") << "pht"
                                << "Photos";
        QTest::newRow("files") << "f&d"
                               << "Files & Data";
        QTest::newRow("dvd") << "dvr"
                             << "DVD";
        QTest::newRow("general") << "gnl"
                                 << "General";
        QTest::newRow("unknown") << "xyz"
                                 << "";
        QTest::newRow("none") << ""
                              << "";
    }

    void categories()
    {
        QFETCH(QString, code);
        QFETCH(QString, category);
        QCOMPARE(ApplicationScripting::categoryForType(code), category);
        const QVariantMap parameters = ApplicationScripting::assistantParameters(code);
        QCOMPARE(parameters.value("catName").toString(), category);
        // A known category comes with element "11", so "msc" gives Music and 11. For "xyz" both
        // values read as empty, which an absent key would give as well.
        QCOMPARE(parameters.value("designElementID").toString(), category.isEmpty() ? QString() : "11");
    }

    void countersOnlyDuringARun()
    {
        CAEnvironment& environment = CAEnvironment::sharedEnvironment();
        // Zeroed first, so the 0 read after the command shows that the 9 was dropped for want of a
        // run.
        environment.setImportRecordCount(0);
        environment.setCurrentImportRecordIndex(0);
        ApplicationScripting::setNumberOfImportingRecordsScript({{"count", 9}});
        QCOMPARE(environment.importRecordCount(), 0u);

        // Optional so that one variable can hold two runs in turn: the second emplace destroys the
        // first LoaderRun before it builds the next.
        std::optional<LoaderRun> run;
        run.emplace();
        QVERIFY(BackgroundLoader::shared().isProgressLaunching());
        ApplicationScripting::setNumberOfImportingRecordsScript({{"count", 12}});
        QCOMPARE(environment.importRecordCount(), 12u);
        // False tells the script to carry on; the index is stored all the same.
        QCOMPARE(ApplicationScripting::setCurrentImportingRecordIndexScript({{"index", 4}}), QVariant(false));
        QCOMPARE(environment.currentImportRecordIndex(), 4u);
        // A negative count reads as 0 and is still written, so it replaces the 12.
        ApplicationScripting::setNumberOfImportingRecordsScript({{"count", -5}});
        QCOMPARE(environment.importRecordCount(), 0u);
        ApplicationScripting::setCurrentImportingRecordIndexScript({{"index", -1}});
        QCOMPARE(environment.currentImportRecordIndex(), 0u);

        // Asked to stop: the index command says so, with or without a run.
        ApplicationScripting::terminateScriptExecution({});
        QCOMPARE(ApplicationScripting::setCurrentImportingRecordIndexScript({{"index", 5}}), QVariant(true));
        // Ending the run doesn't withdraw the stop request: the call below still answers true,
        // even with no index given.
        QVERIFY(run->end());
        QCOMPARE(ApplicationScripting::setCurrentImportingRecordIndexScript({}), QVariant(true));

        // The next run starts afresh.
        run.emplace();
        // Were the stop request kept, a new run's script would be told to stop at its first
        // record.
        QCOMPARE(ApplicationScripting::setCurrentImportingRecordIndexScript({{"index", 1}}), QVariant(false));
        QVERIFY(run->end());
    }

    void lightScribeStop()
    {
        // Cleared before, so that the true below can only come from the command, and after, so
        // that the shared flag isn't left set.
        CAEnvironment::sharedEnvironment().setTerminateLightScribePrintingFlag(false);
        ApplicationScripting::terminateLightScribePrinting({});
        QVERIFY(CAEnvironment::sharedEnvironment().isTerminateLightScribePrintingFlag());
        CAEnvironment::sharedEnvironment().setTerminateLightScribePrintingFlag(false);
    }

    void documentCommands()
    {
        QList<QVariantMap> opened;
        int blanks = 0;
        // Both lambdas hold references to locals of this function, so they have to be replaced
        // before it returns.
        ApplicationScripting::setOpeners([&opened](const QVariantMap& parameters) { opened << parameters; },
                                         [&blanks] { ++blanks; });
        ApplicationScripting::wizardOpenAssistantScriptCommand({{"withType", "pht"}});
        QVERIFY(opened.isEmpty()); // only once the command has been answered
        // The opener is called from the event loop, which this macro keeps running while it waits.
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.front().value("catName").toString(), QStringLiteral("Photos"));
        ApplicationScripting::wizardOpenAssistantScriptCommand({{"withType", "zzz"}});
        QTRY_COMPARE(opened.size(), 2);
        // An unknown type still opens the assistant, with no parameters at all.
        QVERIFY(opened.back().isEmpty());
        ApplicationScripting::wizardOpenBlankDocumentScriptCommand({});
        // Unlike the assistant, the blank document is asked for within the command, so no wait is
        // needed.
        QCOMPARE(blanks, 1);
        // With empty functions installed the command has to do nothing, and the count stays at 1.
        ApplicationScripting::setOpeners({}, {});
        ApplicationScripting::wizardOpenBlankDocumentScriptCommand({});
        QCOMPARE(blanks, 1);
    }
};

SW_TEST(TestApplicationScripting)
#include "tst_applicationscripting.moc"
