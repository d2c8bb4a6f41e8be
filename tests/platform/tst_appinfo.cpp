// The application's information property list.
#include "TestSupport.h"
#include "platform/AppInfo.h"
#include "platform/Resources.h"

#include <QFile>
#include <QTemporaryDir>

// Checks values read from the shipped property list, then points the resource root at a temporary
// directory to see what a missing or unusable file gives.
class TestAppInfo : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row, failed or not, so a temporary root set by one row
    // does not reach the next.
    void cleanup()
    {
        sw::Resources::setRoot(QString());
        sw::AppInfo::reset();
    }

    void shippedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("name") << "CFBundleName" << QVariant(QStringLiteral("Sleevewright"));
        QTest::newRow("identifier") << "CFBundleIdentifier"
                                    << QVariant(QStringLiteral("com.quoinmark.sleevewright"));
        QTest::newRow("version") << "CFBundleVersion" << QVariant(QStringLiteral("1.0.0"));
        QTest::newRow("short version") << "CFBundleShortVersionString" << QVariant(QStringLiteral("1.0"));
        // A default QVariant is invalid, which is how an absent key must come back.
        QTest::newRow("missing key") << "FTNoSuchKey" << QVariant();
    }
    void shippedValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        QCOMPARE(sw::AppInfo::value(key), expected);
        QVERIFY(sw::AppInfo::value(QStringLiteral("NSHumanReadableCopyright"))
                    .toString()
                    .contains(QStringLiteral("©")));
        QCOMPARE(sw::AppInfo::bundleVersion(), QStringLiteral("1.0.0"));
    }

    void brokenOrMissingFileGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        // A null array stands for no file, unlike an empty one, which would still create a file.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("malformed") << QByteArray("<plist><dict><key>CFBundleVersion</key></plist>");
        // Well-formed, but its top-level value is a string, so there are no keys to look up.
        QTest::newRow("not a dictionary") << QByteArray("<plist><string>1.0.0</string></plist>");
    }
    void brokenOrMissingFileGivesNothing()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir root;
        if (!content.isNull()) {
            // The file closes at the end of this block, which puts the content on disk before
            // AppInfo reads it.
            QFile file(root.filePath(QStringLiteral("Info.plist")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        sw::Resources::setRoot(root.path());
        sw::AppInfo::reset();
        // Must come before the call that warns. Qt Test fails the row if no matching message
        // arrives, so the warning itself is required.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Info.plist")));
        QCOMPARE(sw::AppInfo::bundleVersion(), QString());
        QVERIFY(!sw::AppInfo::value(QStringLiteral("CFBundleName")).isValid());
    }
};

SW_TEST(TestAppInfo)
#include "tst_appinfo.moc"
