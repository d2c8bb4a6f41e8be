// Preferences written before the first window: the threshold string and the
// first-run frames by screen width, stored frames kept, a written frame placed
// on the screen through the flip from bottom-up, and the frames a window saved
// on a screen of another size opens with.
#include "TestSupport.h"
#include "app/StartupPreferences.h"
#include "platform/Defaults.h"
#include "platform/WindowFrame.h"

#include <QTemporaryDir>

namespace {
const QString kColor = QStringLiteral("NSWindow Frame NSColorPanel");
const QString kFont = QStringLiteral("NSWindow Frame NSFontPanel");
const QString kDocument = QStringLiteral("NSWindow Frame Document");
const QString kProperties = QStringLiteral("NSWindow Frame PropertiesPanel");
const QString kThreshold = QStringLiteral("AppleAntiAliasingThreshold");
} // namespace

class TestStartupPreferences : public QObject
{
    Q_OBJECT

private slots:
    void written_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QVariantMap>("expected");
        const QString narrowDocument = QStringLiteral("2 123 760 621 0 0 1024 746 ");
        const QString narrowProperties = QStringLiteral("766 196 214 546 0 0 1024 746 ");
        const QVariantMap wide{{kColor, QStringLiteral("924 80 201 309 0 0 1280 1002 ")},
                               {kFont, QStringLiteral("324 23 445 270 0 0 1280 1002 ")},
                               {kDocument, QStringLiteral("57 336 854 636 0 0 1280 1002 ")},
                               {kProperties, QStringLiteral("923 440 214 546 0 0 1280 1002 ")},
                               {kThreshold, QStringLiteral("5")}};
        const QVariantMap narrow{
            {kDocument, narrowDocument}, {kProperties, narrowProperties}, {kThreshold, QStringLiteral("5")}};
        const QString ownFrame = QStringLiteral("10 20 700 500 0 0 1280 1002 ");

        QTest::newRow("1199, nothing stored: narrow set, no panel frames") << 1199 << QVariantMap() << narrow;
        QTest::newRow("1200, nothing stored: wide set") << 1200 << QVariantMap() << wide;
        QTest::newRow("1280, nothing stored: wide set") << 1280 << QVariantMap() << wide;
        QVariantMap wideKeeping = wide;
        wideKeeping.insert(kDocument, ownFrame);
        QTest::newRow("1280, stored document frame kept")
            << 1280 << QVariantMap{{kDocument, ownFrame}} << wideKeeping;
        QVariantMap narrowKeeping = narrow;
        narrowKeeping.insert(kDocument, ownFrame);
        QTest::newRow("1199, stored document frame kept")
            << 1199 << QVariantMap{{kDocument, ownFrame}} << narrowKeeping;
        QTest::newRow("1200, numeric threshold becomes the string")
            << 1200 << QVariantMap{{kThreshold, 7}} << wide;
        QTest::newRow("1199, other string threshold overwritten")
            << 1199 << QVariantMap{{kThreshold, QStringLiteral("2")}} << narrow;
    }
    void written()
    {
        QFETCH(int, width);
        QFETCH(QVariantMap, stored);
        QFETCH(QVariantMap, expected);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Sleevewright.plist"));
        {
            sw::Defaults defaults(path);
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                defaults.setObject(it.value(), it.key());
            sw::writeStartupPreferences(defaults, width);
            // On disk before the first window opens.
            sw::Defaults reread(path);
            QCOMPARE(reread.storedValues(), expected);
            QCOMPARE(reread.objectForKey(kThreshold).typeId(), QMetaType::QString);
        }
    }

    // On a screen larger than the wide set's, the document window fills the room beside the
    // properties panel as its pages lay it out (about 410 points wide): wide and tall enough for
    // the element beside the side panel.
    void largeScreenDocumentWindow()
    {
        QTemporaryDir folder;
        sw::Defaults defaults(folder.filePath(QStringLiteral("Sleevewright.plist")));
        sw::writeStartupPreferences(defaults, 1600, 1000);
        const QRect screen(0, 0, 1600, 1000);
        const auto document = sw::WindowFrame::parse(defaults.stringForKey(kDocument));
        const auto properties = sw::WindowFrame::parse(defaults.stringForKey(kProperties));
        QVERIFY(document && properties);
        const QRect window = document->placement({screen}, 1000);
        const QRect panel = properties->placement({screen}, 1000);
        QVERIFY2(window.width() >= 1100 && window.height() >= 900,
                 qPrintable(defaults.stringForKey(kDocument)));
        QVERIFY(screen.contains(window) && screen.contains(panel));
        QVERIFY(!window.intersects(panel));
        // The room kept is the panel's as laid out, not the narrower frame stored for small screens.
        QVERIFY2(panel.width() >= 400, qPrintable(defaults.stringForKey(kProperties)));
        QCOMPARE(defaults.stringForKey(kColor), QStringLiteral("924 80 201 309 0 0 1280 1002 "));
    }

    // A frame saved on a screen of another size: on a wide screen, the window opens where a new session
    // there puts it; on a narrow one, whose new session leaves the colour and font panels to the platform,
    // none is given and the saved frames are fitted onto it.
    void framesForAnotherScreenSize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("anew");
        QTest::newRow("1024 x 768: fitted") << QSize(1024, 768) << false;
        QTest::newRow("1199 x 900: fitted") << QSize(1199, 900) << false;
        QTest::newRow("1200 x 900: a new session's") << QSize(1200, 900) << true;
        QTest::newRow("1280 x 800: a new session's") << QSize(1280, 800) << true;
        QTest::newRow("1600 x 1000: a new session's") << QSize(1600, 1000) << true;
        QTest::newRow("1920 x 1080: a new session's") << QSize(1920, 1080) << true;
    }
    void framesForAnotherScreenSize()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, anew);
        QTemporaryDir folder;
        sw::Defaults fresh(folder.filePath(QStringLiteral("Sleevewright.plist")));
        sw::writeStartupPreferences(fresh, screen.width(), screen.height());
        for (const QString name : {"Document", "PropertiesPanel", "NSColorPanel", "NSFontPanel"}) {
            const QString given = sw::frameForAnotherScreenSize(name, screen.width(), screen.height());
            QCOMPARE(given, anew ? fresh.stringForKey(sw::WindowFrame::defaultsKey(name)) : QString());
            QCOMPARE(given.isEmpty(), !anew);
        }
    }

    void narrowFramesPlacedThroughTheFlip()
    {
        QTemporaryDir folder;
        sw::Defaults defaults(folder.filePath(QStringLiteral("Sleevewright.plist")));
        sw::writeStartupPreferences(defaults, 1024);
        const QList<QRect> screen{QRect(0, 22, 1024, 746)}; // below a 22-point top bar
        const auto document = sw::WindowFrame::parse(defaults.stringForKey(kDocument));
        const auto properties = sw::WindowFrame::parse(defaults.stringForKey(kProperties));
        QVERIFY(document && properties);
        QCOMPARE(document->placement(screen, 768), QRect(2, 24, 760, 621));
        QCOMPARE(properties->placement(screen, 768), QRect(766, 26, 214, 546));
    }
};

SW_TEST(TestStartupPreferences)
#include "tst_startuppreferences.moc"
