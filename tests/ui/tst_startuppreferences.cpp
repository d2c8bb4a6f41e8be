// Preferences written before the first window: the threshold string and the
// first-run frames by screen width, stored frames kept, a written frame placed
// on the screen through the flip from bottom-up, and a frame saved on a screen
// of another size opened as a new session opens the window.
#include "TestSupport.h"
#include "app/StartupPreferences.h"
#include "platform/Defaults.h"
#include "platform/WindowFrame.h"
#include "platform/ui/WindowFrames.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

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

    // A frame saved on a screen of another size opens where a new session on this screen puts the
    // window (none for a panel the new session leaves to the platform); one saved here as saved.
    void aFrameFromAnotherScreenSizeOpensAsInANewSession_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("savedOn"); // empty: this screen
        for (const char* name : {"Document", "PropertiesPanel", "NSColorPanel", "NSFontPanel"}) {
            for (const QSize& savedOn : {QSize(1280, 800), QSize(1920, 1080), QSize()}) {
                const QString screen =
                    savedOn.isEmpty() ? QStringLiteral("this screen")
                                      : QStringLiteral("%1 x %2").arg(savedOn.width()).arg(savedOn.height());
                QTest::addRow("%s saved on %s", name, qPrintable(screen))
                    << QString::fromLatin1(name) << savedOn;
            }
        }
    }
    void aFrameFromAnotherScreenSizeOpensAsInANewSession()
    {
        QFETCH(QString, name);
        QFETCH(QSize, savedOn);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const int desktopHeight = QGuiApplication::primaryScreen()->geometry().height();
        const QRect placed(QPoint(10, 20), QSize(300, 200));
        const QRect screen = savedOn.isEmpty() ? area : QRect(QPoint(0, 0), savedOn);
        QTemporaryDir folder;
        sw::Defaults earlier(folder.filePath(QStringLiteral("earlier.plist")));
        earlier.setString(sw::WindowFrame::fromGeometry(placed, screen,
                                                        savedOn.isEmpty() ? desktopHeight : savedOn.height())
                              .toString(),
                          sw::WindowFrame::defaultsKey(name));
        sw::Defaults fresh(folder.filePath(QStringLiteral("fresh.plist")));
        const QSize here = sw::mainScreenSize();
        sw::writeStartupPreferences(fresh, here.width(), here.height());

        const QRect untouched(1, 2, 33, 44);
        QWidget inANewSession;
        inANewSession.setGeometry(untouched);
        const bool newSessionPlaces = sw::WindowFrames::restore(&inANewSession, name, fresh);
        QWidget window;
        window.setGeometry(untouched);
        const bool restored = sw::WindowFrames::restore(&window, name, earlier);
        if (savedOn.isEmpty()) {
            QVERIFY(restored);
            QCOMPARE(window.geometry(), placed);
            return;
        }
        QCOMPARE(restored, newSessionPlaces);
        QCOMPARE(window.geometry(), inANewSession.geometry());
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
