// User defaults: the stored file, absent versus registered values, the
// platform's conversions, damaged files. Conversions must not follow the
// locale: SW_TEST_ALSO_UNDER_GERMAN_LOCALE.
#include "TestSupport.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QStandardPaths>

#include <functional>
#include <limits>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// Puts the settings store through its life on disk: values are set in memory, written by a waiting
// or a background synchronize or when the store is destroyed, and checked through a second store
// opened on the same path. Tests of the shared store use m_path, which init() clears before each
// test function; the others open private stores on paths of their own. Files that are damaged,
// unreadable or impossible to create are set up by hand, and the warning each one causes is
// announced before the call that logs it.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folder first, because a test may write the file before a store has made its folder.
// A short write counts as failure, so a test does not go on with half of its content.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
} // namespace

class TestDefaults : public QObject
{
    Q_OBJECT
    QString m_path;

private slots:
    void init()
    {
        // The shared store goes before its file does: the reset forgets unwritten changes, and the
        // next standard() then loads from an empty place. The .corrupt copy goes too, or one
        // test's damaged file could pass for that of the next.
        sw::Defaults::resetShared();
        m_path = sw::Defaults::standardPath();
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral(".corrupt"));
    }
    void cleanupTestCase() { sw::Defaults::resetShared(); }

    void storeLivesInTheConfigFolder()
    {
        QCOMPARE(m_path, sw::test::homePath() +
                             QStringLiteral("/.config/Quoinmark Software/Sleevewright/Sleevewright.plist"));
        QCOMPARE(sw::Defaults::standard().filePath(), m_path);
    }

    void writtenAtomicallyAndReadBack()
    {
        // UTC and whole seconds, so that the time compares equal after its way through the text of
        // the file.
        const QDateTime when(QDate(2009, 4, 1), QTime(12, 30, 5), Qt::UTC);
        // One value for each kind the store keeps. 9.25 is exact in binary and can be compared
        // without tolerance. The bytes need their explicit length of 3: they begin with a zero,
        // where a plain C string would end at once.
        const QVariantMap values{
            {"FTSnap", true},
            {"FTMediaType", 3},
            {"FTCustomBleeds", 9.25},
            {"FTLastTemplateCategory", QStringLiteral("Jewel Case – Grüße")},
            {"FTDefaultFont", QByteArray("\x00\x01\xff", 3)},
            {"FTLastRun", when},
            {"FTEncodingsKey", QStringList{"10", "4", "-"}},
            {"FTCalibrationDictionary", QVariantMap{{"Printer A", QVariantMap{{"x", 1.5}, {"yd", -2}}}}},
        };
        auto& defaults = sw::Defaults::standard();
        for (auto it = values.begin(); it != values.end(); ++it)
            QVERIFY(defaults.setObject(it.value(), it.key()));
        // Setting a value changes memory alone; the file first appears with synchronize().
        QVERIFY(!QFile::exists(m_path));
        QVERIFY(defaults.synchronize());

        const QByteArray bytes = readAll(m_path);
        QVERIFY(bytes.startsWith("<?xml"));
        QVERIFY(bytes.contains("<plist"));
        // The settings file must be the sole file in its folder: a helper file used for the atomic
        // write may not stay behind.
        QCOMPARE(QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files),
                 QStringList{"Sleevewright.plist"});

        // A second store on the same path has to read the file, so these checks cannot be answered
        // from the memory of the first.
        sw::Defaults second(m_path);
        // Both sides are sorted maps, so their key lists compare directly, whatever the order of
        // insertion or in the file.
        QCOMPARE(second.storedValues().keys(), values.keys());
        QCOMPARE(second.boolForKey("FTSnap"), true);
        QCOMPARE(second.integerForKey("FTMediaType"), 3);
        QCOMPARE(second.doubleForKey("FTCustomBleeds"), 9.25);
        QCOMPARE(second.stringForKey("FTLastTemplateCategory"), QStringLiteral("Jewel Case – Grüße"));
        QCOMPARE(second.dataForKey("FTDefaultFont"), QByteArray("\x00\x01\xff", 3));
        QCOMPARE(second.objectForKey("FTLastRun").toDateTime(), when);
        QCOMPARE(second.stringArrayForKey("FTEncodingsKey"), (QStringList{"10", "4", "-"}));
        const QVariantMap printer =
            second.dictionaryForKey("FTCalibrationDictionary").value("Printer A").toMap();
        QCOMPARE(printer.value("x").toDouble(), 1.5);
        QCOMPARE(printer.value("yd").toInt(), -2);
    }

    void pendingChangesWrittenWhenTheStoreGoes()
    {
        // The test does not create this folder; the write at the end of the block has to.
        const QString path = sw::test::homePath() + QStringLiteral("/elsewhere/Test.plist");
        {
            sw::Defaults defaults(path);
            // No synchronize() follows: the end of the block destroys the store, and that alone
            // must write the 7.
            defaults.setInteger(7, "FTDesignTab");
        }
        QCOMPARE(sw::Defaults(path).integerForKey("FTDesignTab"), 7);
        // Nothing changed: nothing written.
        QFile::remove(path);
        {
            sw::Defaults defaults(path);
            // Reading an absent key gives 0 and does not count as a change, so the store leaves no
            // file when it goes.
            QCOMPARE(defaults.integerForKey("FTDesignTab"), 0);
        }
        QVERIFY(!QFile::exists(path));
    }

    // A window that stores its settings on every update sets the same values
    // again and again: nothing to write, the file is not rewritten (nor synced).
    void theSameValueAgainWritesNothing()
    {
        auto& defaults = sw::Defaults::standard();
        defaults.setInteger(1, "FTMediaType");
        defaults.setObject(QVariantMap{{"P", QVariantMap{{"x", 1}}}}, "FTCalibrationDictionary");
        QVERIFY(defaults.synchronize());
        // With the file gone, its absence after the next synchronize() proves that nothing was
        // written; comparing contents could not tell a rewrite from no write.
        QFile::remove(m_path);
        defaults.setInteger(1, "FTMediaType");
        // A newly built map with equal content. The comparison has to go by content and has to
        // allow for widening, since the int 1 inside is kept as a 64-bit integer.
        defaults.setObject(QVariantMap{{"P", QVariantMap{{"x", 1}}}}, "FTCalibrationDictionary");
        QVERIFY(defaults.synchronize());
        QVERIFY(!QFile::exists(m_path));
        // The same number as a real is another value: written, and read back as a real.
        defaults.setDouble(1.0, "FTMediaType");
        QVERIFY(defaults.synchronize());
        // Comparing by number alone would take 1.0 for the stored 1 and skip the write; the type
        // read back shows that the real reached the file.
        QCOMPARE(sw::Defaults(m_path).objectForKey("FTMediaType").typeId(), QMetaType::Double);
    }

    // Background writes and waiting ones land in the order they were asked for,
    // from one thread or several: the file ends with the last values.
    void backgroundWritesLandInOrder()
    {
        const QString path = sw::test::homePath() + QStringLiteral("/order/Test.plist");
        {
            sw::Defaults defaults(path);
            defaults.setInteger(1, "FTMediaType");
            // Does not wait. The synchronize() after the 2 does, and it may not be overtaken by
            // this older write: the file must hold 2 when it returns.
            defaults.synchronizeInBackground();
            defaults.setInteger(2, "FTMediaType");
            QVERIFY(defaults.synchronize());
            QCOMPARE(sw::Defaults(path).integerForKey("FTMediaType"), 2);
            // Queues 38 writes, 3 to 40, without waiting for one of them. The end of the block
            // destroys the store, which must let them finish before the file is read below.
            for (int i = 3; i <= 40; ++i) {
                defaults.setInteger(i, "FTMediaType");
                defaults.synchronizeInBackground();
            }
        }
        QCOMPARE(sw::Defaults(path).integerForKey("FTMediaType"), 40);

        {
            sw::Defaults defaults(path);
            std::vector<std::thread> threads;
            for (int t = 0; t < 4; ++t)
                threads.emplace_back([&defaults, t] {
                    // Each thread counts its own key from 0 to 50 on the one shared store, so
                    // setting and queueing must bear calls from several threads at once. The
                    // threads hold a reference to the store and are joined before the block ends.
                    for (int i = 0; i <= 50; ++i) {
                        defaults.setInteger(i, QStringLiteral("Thread %1").arg(t));
                        defaults.synchronizeInBackground();
                    }
                });
            for (std::thread& thread : threads)
                thread.join();
        }
        // Each write replaces the whole file. If an older state landed last, at least one thread's
        // key would read less than 50 here.
        const sw::Defaults written(path);
        for (int t = 0; t < 4; ++t)
            QCOMPARE(written.integerForKey(QStringLiteral("Thread %1").arg(t)), 50);
    }

    // A background write that fails is not taken for done: the next synchronize
    // writes its changes again, and says whether it could.
    void failedBackgroundWriteIsPendingAgain()
    {
        // A plain file takes the place of the folder, so creating the folder fails for root as
        // well, which taking away permissions would not achieve.
        const QString blocker = sw::test::homePath() + QStringLiteral("/blocker");
        const QString path = blocker + QStringLiteral("/Test.plist");
        QVERIFY(writeAll(blocker, "a file where the settings folder should be"));
        sw::Defaults defaults(path);
        defaults.setInteger(5, "FTMediaType");
        // Announced before the call, as the warning may come from the background at a moment the
        // test does not control. The second announcement below belongs to the retry in
        // synchronize().
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot create the settings folder"));
        defaults.synchronizeInBackground();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot create the settings folder"));
        // No value was set since the failed write, so false shows that the change was tried again
        // rather than taken for stored.
        QVERIFY(!defaults.synchronize());
        QVERIFY(QFile::remove(blocker));
        // With the blocker gone the same 5 is written, without being set a second time.
        QVERIFY(defaults.synchronize());
        QCOMPARE(sw::Defaults(path).integerForKey("FTMediaType"), 5);
    }

    void resetSharedForgetsUnwrittenChanges()
    {
        sw::Defaults::standard().setBool(true, "FTSnap");
        sw::Defaults::resetShared();
        QVERIFY(!QFile::exists(m_path));
        // standard() makes a new shared store here. It finds neither a file nor the change, so the
        // reset did not write on its way out, unlike the end of a private store.
        QVERIFY(!sw::Defaults::standard().hasStoredValue("FTSnap"));
    }

    void absentDiffersFromRegistered()
    {
        auto& defaults = sw::Defaults::standard();
        // Registered values answer for keys that have nothing stored. objectForKey() and the typed
        // readers see them, while hasStoredValue() and contains() do not; code that must know
        // whether the user chose something has to ask the latter.
        defaults.registerDefaults({{"FTSaveDocumentPreview", true}, {"FTDesignPaneHeight", 470.0}});
        QVERIFY(!defaults.hasStoredValue("FTSaveDocumentPreview"));
        QVERIFY(!defaults.contains("FTSaveDocumentPreview"));
        QCOMPARE(defaults.objectForKey("FTSaveDocumentPreview"), QVariant(true));
        QVERIFY(defaults.boolForKey("FTSaveDocumentPreview"));
        QCOMPARE(defaults.floatForKey("FTDesignPaneHeight"), 470.0f);
        QVERIFY(!defaults.objectForKey("FTNothing").isValid());

        // A stored false wins over a registered true: it is the presence of a value that decides,
        // not its content.
        defaults.setBool(false, "FTSaveDocumentPreview");
        QVERIFY(defaults.hasStoredValue("FTSaveDocumentPreview"));
        QVERIFY(!defaults.boolForKey("FTSaveDocumentPreview"));
        QVERIFY(defaults.synchronize());

        // Removing the stored value uncovers the registered one, so the answer turns from false
        // back to true.
        defaults.removeObjectForKey("FTSaveDocumentPreview");
        QVERIFY(!defaults.hasStoredValue("FTSaveDocumentPreview"));
        QVERIFY(defaults.boolForKey("FTSaveDocumentPreview"));
        QVERIFY(defaults.synchronize());
        // Registered values are never stored.
        QVERIFY(sw::Defaults(m_path).storedValues().isEmpty());
    }

    // Text is read as far as it makes a number: " -3px" gives -3, "4.9" as an integer 4, and "2,5"
    // as a double 2.0, since the comma ends the number in a German locale too. Twenty nines do not
    // wrap but stop at the largest qint64. Where a kind cannot be converted, the result is false,
    // zero or empty, not an error.
    void conversions_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QVariant>("expected");
        const QVariant none;
        // The byte is the digit 1, yet data does not count as text: read as a bool it gives false,
        // read as a string it is empty.
        const QVariant data = QByteArray("1");
        const QVariant list = QVariantList{1};
        // Returns a pointer because a lambda without a declared return type would return the row
        // by value, and QTestData cannot be copied.
        auto row = [](const char* name) { return &QTest::newRow(name); };
        *row("bool YES") << QVariant("YES") << "bool" << QVariant(true);
        *row("bool yes") << QVariant("yes") << "bool" << QVariant(true);
        *row("bool true") << QVariant("true") << "bool" << QVariant(true);
        *row("bool 1") << QVariant("1") << "bool" << QVariant(true);
        *row("bool 007") << QVariant(" 007") << "bool" << QVariant(true);
        *row("bool NO") << QVariant("NO") << "bool" << QVariant(false);
        *row("bool 0") << QVariant("0") << "bool" << QVariant(false);
        *row("bool empty") << QVariant("") << "bool" << QVariant(false);
        *row("bool number 1") << QVariant(1) << "bool" << QVariant(true);
        *row("bool number 0") << QVariant(0) << "bool" << QVariant(false);
        *row("bool real 0.5") << QVariant(0.5) << "bool" << QVariant(true);
        *row("bool data") << data << "bool" << QVariant(false);
        *row("bool absent") << none << "bool" << QVariant(false);
        *row("integer 12") << QVariant("12") << "integer" << QVariant(qint64(12));
        *row("integer -3px") << QVariant(" -3px") << "integer" << QVariant(qint64(-3));
        *row("integer 4.9 text") << QVariant("4.9") << "integer" << QVariant(qint64(4));
        *row("integer text") << QVariant("abc") << "integer" << QVariant(qint64(0));
        *row("integer real") << QVariant(12.7) << "integer" << QVariant(qint64(12));
        *row("integer bool") << QVariant(true) << "integer" << QVariant(qint64(1));
        *row("integer overflow") << QVariant("99999999999999999999") << "integer"
                                 << QVariant(std::numeric_limits<qint64>::max());
        *row("integer list") << list << "integer" << QVariant(qint64(0));
        *row("double 2.5") << QVariant("2.5") << "double" << QVariant(2.5);
        *row("double 1e3") << QVariant("1e3") << "double" << QVariant(1000.0);
        *row("double .5pt") << QVariant(".5pt") << "double" << QVariant(0.5);
        *row("double comma") << QVariant("2,5") << "double" << QVariant(2.0);
        *row("double text") << QVariant("x") << "double" << QVariant(0.0);
        *row("double integer") << QVariant(3) << "double" << QVariant(3.0);
        *row("double bool") << QVariant(true) << "double" << QVariant(1.0);
        *row("string") << QVariant("abc") << "string" << QVariant("abc");
        *row("string integer") << QVariant(12) << "string" << QVariant("12");
        *row("string real") << QVariant(2.5) << "string" << QVariant("2.5");
        *row("string bool") << QVariant(true) << "string" << QVariant("1");
        *row("string data") << data << "string" << QVariant(QString());
        *row("string list") << list << "string" << QVariant(QString());
        *row("data") << data << "data" << QVariant(QByteArray("1"));
        *row("data from string") << QVariant("1") << "data" << QVariant(QByteArray());
        *row("array") << list << "array" << QVariant(QVariantList{1});
        *row("array from string") << QVariant("1") << "array" << QVariant(QVariantList());
        *row("string array, mixed") << QVariant(QVariantList{"a", 1}) << "strings" << QVariant(QStringList());
        *row("dictionary from array") << list << "dictionary" << QVariant(QVariantMap());
    }
    void conversions()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, reader);
        QFETCH(QVariant, expected);
        const QString path = sw::test::homePath() + QStringLiteral("/conversions.plist");
        // A store writes its value when it goes, so the file of the row before is still there; the
        // row for an absent key would otherwise find a value.
        QFile::remove(path);
        sw::Defaults defaults(path);
        if (stored.isValid())
            QVERIFY(defaults.setObject(stored, "key"));
        using Reader = std::function<QVariant(const sw::Defaults&, const QString&)>;
        const QHash<QString, Reader> readers{
            {"bool", [](const sw::Defaults& d, const QString& k) { return QVariant(d.boolForKey(k)); }},
            {"integer", [](const sw::Defaults& d, const QString& k) { return QVariant(d.integerForKey(k)); }},
            {"double", [](const sw::Defaults& d, const QString& k) { return QVariant(d.doubleForKey(k)); }},
            {"string", [](const sw::Defaults& d, const QString& k) { return QVariant(d.stringForKey(k)); }},
            {"data", [](const sw::Defaults& d, const QString& k) { return QVariant(d.dataForKey(k)); }},
            {"array", [](const sw::Defaults& d, const QString& k) { return QVariant(d.arrayForKey(k)); }},
            {"strings",
             [](const sw::Defaults& d, const QString& k) { return QVariant(d.stringArrayForKey(k)); }},
            {"dictionary",
             [](const sw::Defaults& d, const QString& k) { return QVariant(d.dictionaryForKey(k)); }},
        };
        // A misspelt reader name would yield an empty std::function, and calling that throws; this
        // fails with a readable message instead.
        QVERIFY(readers.contains(reader));
        const QVariant actual = readers[reader](defaults, "key");
        QCOMPARE(actual, expected);
        QCOMPARE(actual.isNull(), expected.isNull());
        // A reader that falls back to zero or empty must leave the stored value in place, and the
        // row without a value must not gain one by being read.
        QCOMPARE(defaults.objectForKey("key").isValid(), stored.isValid());
    }

    void onlyPropertyListValuesAreStored()
    {
        sw::Defaults defaults(sw::test::homePath() + QStringLiteral("/values.plist"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a property-list value"));
        QVERIFY(!defaults.setObject(QPoint(1, 2), "FTPoint"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a property-list value"));
        // One unfit element refuses the whole list. The valid 1 beside the point is not stored
        // either, as the empty store below shows.
        QVERIFY(!defaults.setObject(QVariantList{1, QPoint(1, 2)}, "FTList"));
        QVERIFY(defaults.storedValues().isEmpty());

        // Integers are widened to 64 bits when stored, so a quint16 5 comes back as LongLong. Code
        // that checks the type of a value must expect the wide one.
        QVERIFY(defaults.setObject(QVariant::fromValue(quint16(5)), "FTSmall"));
        QCOMPARE(defaults.objectForKey("FTSmall").typeId(), QMetaType::LongLong);
        defaults.setFloat(0.1f, "FTFloat");
        QCOMPARE(defaults.objectForKey("FTFloat").typeId(), QMetaType::Double);
        // Setting an invalid QVariant removes the key and counts as success, unlike a value of an
        // unfit type.
        QVERIFY(defaults.setObject(QVariant(), "FTSmall"));
        QVERIFY(!defaults.hasStoredValue("FTSmall"));
        // Deep inside, beside values stored as they are, an integer still widens.
        const QVariantList labels{QVariantMap{{"X", 1.5}, {"LabelType", "Round"}},
                                  QVariantMap{{"X", 2.5}, {"Count", int(3)}}};
        QVERIFY(defaults.setObject(labels, "FTLabels"));
        const QVariantList stored = defaults.arrayForKey("FTLabels");
        // The element with the int 3 sits in a dictionary inside a list. It must be widened there
        // too, while the real beside it in the other dictionary keeps its value.
        QCOMPARE(stored.value(1).toMap().value("Count").typeId(), QMetaType::LongLong);
        QCOMPARE(stored.value(0).toMap().value("X").toDouble(), 1.5);
    }

    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a property list \xff");
        QTest::newRow("truncated") << QByteArray(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
            "<dict><key>FTSnap</key><tr");
        // Well formed, but its root is an array where the store needs a dictionary, so parsing
        // without an error is not enough to accept a file.
        QTest::newRow("not a dictionary") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                                                        "version=\"1.0\"><array><true/></array></plist>\n");
        // A file of zero bytes is damaged as well; it is not treated like a missing file, which
        // loads without a warning.
        QTest::newRow("empty") << QByteArray();
    }
    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        QVERIFY(writeAll(m_path, content));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("is damaged .* kept as .*Sleevewright.plist.corrupt"));
        // Loading happens here, as init() dropped the shared store; the content and the expected
        // warning therefore have to be in place before this call.
        auto& defaults = sw::Defaults::standard();
        QVERIFY(defaults.storedValues().isEmpty());
        QCOMPARE(readAll(m_path + ".corrupt"), content);
        // The damaged file was moved, not copied: its bytes are unchanged under the new name and
        // the old path is free.
        QVERIFY(!QFile::exists(m_path));

        defaults.setBool(true, "FTSnap");
        QVERIFY(defaults.synchronize());
        QVERIFY(sw::Defaults(m_path).boolForKey("FTSnap"));
        // Writing new settings must not touch the copy kept aside.
        QCOMPARE(readAll(m_path + ".corrupt"), content);
    }

    void unreadableFileIsNotOverwritten()
    {
        QVERIFY(writeAll(m_path, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"));
        QFile::setPermissions(m_path, QFileDevice::Permissions());
        // Tries to open the file instead of asking for its permissions, because root may read it
        // in spite of them, and the case could then not arise.
        QFile probe(m_path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("the file stays readable for this user (root)");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        auto& defaults = sw::Defaults::standard();
        defaults.setBool(true, "FTSnap");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not written"));
        // What the file holds is unknown to the store, so writing would replace settings nobody
        // has seen. It refuses, and false tells the caller.
        QVERIFY(!defaults.synchronize());
        // The rights come back so that a new store can look inside: FTSnap is missing, hence the
        // old content was left alone.
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!sw::Defaults(m_path).hasStoredValue("FTSnap"));
        sw::Defaults::resetShared();
    }

    void debugModeFollowsTheSetting()
    {
        QVERIFY(writeAll(m_path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                                 "<dict><key>FTDebugMode</key><string>YES</string></dict></plist>\n"));
        // Starts from off, so that the true below can come from nothing but loading the store. The
        // file has the text YES, which counts as true by the conversion for bools.
        sw::Log::setDebugMode(false);
        auto& defaults = sw::Defaults::standard();
        QVERIFY(sw::Log::debugMode());
        defaults.setBool(false, "FTDebugMode");
        QVERIFY(!sw::Log::debugMode());
        // The stored false still decides after a true is registered. Once it is removed, the
        // registered value takes over and the log must follow at once, without a synchronize().
        defaults.registerDefaults({{"FTDebugMode", true}});
        QVERIFY(!sw::Log::debugMode());
        defaults.removeObjectForKey("FTDebugMode");
        QVERIFY(sw::Log::debugMode());
        // A private store does not drive the application's log.
        sw::Defaults other(sw::test::homePath() + QStringLiteral("/other.plist"));
        other.setBool(false, "FTDebugMode");
        QVERIFY(sw::Log::debugMode());
        sw::Defaults::resetShared();
        // The log's mode is not part of the store and outlives the reset, so it is turned off by
        // hand for the tests that follow.
        sw::Log::setDebugMode(false);
    }
};

SW_TEST(TestDefaults)
#include "tst_defaults.moc"
