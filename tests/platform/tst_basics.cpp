// Strings table, resource locator and the private temporary folder.
#include "TestSupport.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

// Feeds small tables to the parser row by row, then drives the string lookup, the resource root
// and the temporary folder through calls that need no object. What those calls hold outlives a
// test function, so a test that moves the root or needs a fresh table resets it itself and puts
// the root back before it ends.
class TestBasics : public QObject
{
    Q_OBJECT
private slots:
    void stringsParse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("clean");
        QTest::newRow("plain") << QByteArray("\"OK\" = \"Okay\";") << "OK"
                               << "Okay" << true;
        QTest::newRow("escapes") << QByteArray("\"a\" = \"x\\\"y\\nz\";") << "a"
                                 << "x\"y\nz" << true;
        QTest::newRow("unicode escape") << QByteArray("\"a\" = \"\\U00e9\";") << "a"
                                        << "\u00e9" << true;
        QTest::newRow("comments") << QByteArray("/* c */\n// d\n\"k\" /*x*/ = \"v\" ;") << "k"
                                  << "v" << true;
        // A broken entry costs no more than itself: parsing goes on behind it, so "k" is still
        // found, and the false result tells that something was skipped.
        QTest::newRow("broken line skipped") << QByteArray("\"bad\" = ;\n\"k\" = \"v\";") << "k"
                                             << "v" << false;
        QTest::newRow("utf-8") << QByteArray("\"k\" = \"Gr\xc3\xbc\xc3\x9f\";") << "k"
                               << "Grüß" << true;
    }
    void stringsParse()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(bool, clean);
        QHash<QString, QString> table;
        QCOMPARE(sw::Strings::parse(text, table), clean);
        QCOMPARE(table.value(key), expected);
    }

    void missingKeyReturnsKey()
    {
        sw::Strings::reset();
        QCOMPARE(sw::Strings::localized(QStringLiteral("No Such Key")), QStringLiteral("No Such Key"));
    }

    void resourcesFollowOverride()
    {
        QVERIFY(!sw::Resources::root().isEmpty());
        QVERIFY(!sw::Resources::path(QStringLiteral("English.strings")).isEmpty());
        QVERIFY(sw::Resources::path(QStringLiteral("nothing-here.xml")).isEmpty());
    }

    void stringsTableComesFromTheResources()
    {
        QTemporaryDir root;
        QFile table(root.filePath(QStringLiteral("English.strings")));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write("/* test table */\n\"Save\" = \"Sichern\";\n");
        table.close();
        sw::Resources::setRoot(root.path());
        // Has to follow the move of the root: a table loaded before would go on answering from the
        // old folder.
        sw::Strings::reset();
        QCOMPARE(sw::Resources::root(), root.path());
        QCOMPARE(sw::Resources::path(QStringLiteral("English.strings")), table.fileName());
        QCOMPARE(swTr("Save"), QStringLiteral("Sichern"));
        // The table is loaded but has no "Cancel", so the key itself comes back.
        QCOMPARE(swTr("Cancel"), QStringLiteral("Cancel"));
        // An empty root ends the override; the folder named by SW_RESOURCES_DIR counts again.
        sw::Resources::setRoot(QString());
        sw::Strings::reset();
        QCOMPARE(sw::Resources::root(), QDir::cleanPath(qEnvironmentVariable("SW_RESOURCES_DIR")));
        QCOMPARE(swTr("Save"), QStringLiteral("Save"));
    }

    void tempFolderIsPrivate()
    {
        const QString dir = sw::TempFolder::path();
        QVERIFY(!dir.isEmpty());
        QFileInfo info(dir);
        QVERIFY(info.isDir());
        // Masks out the owner's bits, so the comparison fails as soon as group or others have a
        // single right to the folder.
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        QCOMPARE(sw::TempFolder::path(), dir);
        sw::TempFolder::remove();
        QVERIFY(!QFileInfo::exists(dir));
        // After a removal the next call gives another path, so a path kept from before must not be
        // used again.
        QVERIFY(sw::TempFolder::path() != dir);
    }

    void eachClassHasItsOwnHome()
    {
        QVERIFY(!sw::test::homePath().isEmpty());
        QCOMPARE(QDir::homePath(), sw::test::homePath());
    }
};

SW_TEST(TestBasics)
#include "tst_basics.moc"
