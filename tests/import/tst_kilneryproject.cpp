// Kilnery projects: the script the bridge is given and the records parsed
// from the disc description, including descriptions of the wrong shape.
#include "MusicFakes.h"
#include "TestSupport.h"

#include <QTest>

// Checks how a disc description is split into track records and which script is run to fetch one.
// The parsing rows are texts whose lines end in carriage returns and whose fields are parted by
// tabs, and each resulting record is flattened to one string for comparison. The script tests hand
// a FakeKilnery to the loader and look at its list of scripts run, so both the returned text and
// the exact request can be checked.
class TestKilneryProject : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("expected"); // "disc|name|time" per record
        // The first line is skipped, the second gives the disc name up to its first tab, and each
        // later line is a track whose time is the field after its second tab.
        QTest::newRow("three tracks")
            << "header\rMy Disc\tx\r"
               "One\t1\t3:01\tz\rTwo\t2\t4:00\t\rThree\t3\t0:30\tend\r"
            << QStringList({"My Disc|One|3:01", "My Disc|Two|4:00", "My Disc|Three|0:30"});
        // The last track counts without a closing return because it still has its three tabs.
        QTest::newRow("no last return") << "h\rD\tx\rOne\t1\t3:01\tz" << QStringList{"D|One|3:01"};
        QTest::newRow("disc line without a tab") << "h\rDisc\rOne\t1\t2\t" << QStringList{"Disc|One|2"};
        // "One" has two tabs and "Two" has none, so both are dropped. "Three" has three tabs and
        // is kept, with an empty time.
        QTest::newRow("lines with fewer than three tabs give nothing")
            << "h\rD\t\rOne\t1\t2\rTwo\rThree\t\t\t" << QStringList{"D|Three|"};
        QTest::newRow("one line") << "only" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
    }
    void parse()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, expected);
        QStringList actual;
        for (const QVariant& value : sw::parseKilneryDiscDescription(description)) {
            const QVariantMap r = value.toMap();
            // A record holds exactly the three keys read below; the number between name and time
            // is not passed on.
            QCOMPARE(r.size(), 3);
            actual.append(r.value("PlayList Name").toString() + "|" + r.value("Name").toString() + "|" +
                          r.value("Total Time").toString());
        }
        QCOMPARE(actual, expected);
        QVERIFY(sw::parseKilneryDiscDescription(std::nullopt).isEmpty());
    }

    void script_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("file");
        // The path /Users/x/a.ctc is handed over with colons for slashes. Whether the leading
        // colon stays depends on the application's name alone, the one thing besides the expected
        // path that differs between the rows.
        QTest::newRow("version 5 drops the leading separator") << "Kilnery Pro 5.2"
                                                               << "Users:x:a.ctc";
        QTest::newRow("others keep it") << "Kilnery Pro"
                                        << ":Users:x:a.ctc";
    }
    void script()
    {
        QFETCH(QString, application);
        QFETCH(QString, file);
        FakeKilnery kilnery;
        kilnery.name = application;
        kilnery.description = "h\rD\tx\rOne\t1\t3:01\tz";
        QCOMPARE(sw::loadKilneryData("/Users/x/a.ctc", kilnery), kilnery.description);
        QCOMPARE(kilnery.ran,
                 QStringList{"tell application \"" + application + "\"\n open file \"" + file +
                             "\" with server mode\n get description of current disc\n end tell"});
    }

    void noApplication()
    {
        FakeKilnery kilnery;
        kilnery.name = std::nullopt;
        QVERIFY(!sw::loadKilneryData("/p", kilnery));
        // Without an application name the loader gives up before it runs a script.
        QVERIFY(kilnery.ran.isEmpty());
        QVERIFY(!sw::loadKilneryData("/p", sw::KilneryBridge::shared()));
        QVERIFY(!sw::loadKilneryData(QString(), kilnery));
    }
};

SW_TEST(TestKilneryProject)
#include "tst_kilneryproject.moc"
