// Where the print sheet starts: plain paper for custom elements and after a
// plain-paper print, else the environment's paper format under the disc-drive
// and media-type rules; the print options copied into the print info.
#include "DocumentTesting.h"
#include "FakeLightScribeLoader.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "document/PrintStart.h"
#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/Defaults.h"

using namespace documenttest;

namespace {

// The tests share this process-wide setting with the code under test: rows store it,
// PrintStart::choose may rewrite it, and the checks read it back.
const QString kMediaType = QStringLiteral("FTMediaType");

constexpr int kNoDrive = 0, kLightScribeDrive = 1, kLabelFlashDrive = 2;

// Sets at most one flag, so no row covers both drives together; kNoDrive leaves both false.
DiscDrives drivesOf(int drive)
{
    DiscDrives drives;
    drives.lightScribe = drive == kLightScribeDrive;
    drives.labelFlash = drive == kLabelFlashDrive;
    return drives;
}

} // namespace

class TestPrintStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { CCDPaperFormats::installInEnvironment(); }

    // Runs before each data row too. Without it a media type left by one row, say 2, would still
    // be stored in a later row that expects the key to be absent.
    void init() { sw::Defaults::standard().removeObjectForKey(kMediaType); }

    void startingPaper_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("elementPaper");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<int>("drive");
        QTest::addColumn<int>("storedMedia");
        QTest::addColumn<QString>("paperID"); // empty: the environment's choice for chosenType
        QTest::addColumn<bool>("plain");
        // Compared only when plain is true; the other rows work out the expected size from the
        // chosen format.
        QTest::addColumn<QSizeF>("paperSize"); // empty: unchanged
        QTest::addColumn<int>("mediaAfter");   // -1: not stored
        // The design element type the environment is asked about. It differs from type where a
        // label is placed as another kind, and is not read when paperID is given or plain is true.
        QTest::addColumn<int>("chosenType");

        // Letter is written out in points: 8.5 x 72 = 612 and 11 x 72 = 792.
        const QSizeF letter(612, 792), a4 = CCDPaperFormat::paperSizeBySizeType(3);
        // A4 Plain is preferred but US Plain must come back, and the media type must stay
        // unstored, unlike the remembered plain papers below, which expect 0.
        QTest::newRow("custom element: US Plain, whatever was chosen")
            << 36 << QString() << PrintStart::kA4Plain << 0 << -1 << PrintStart::kUSPlain << true << letter
            << -1 << 36;
        QTest::newRow("A4 Plain remembered") << 4 << QString() << PrintStart::kA4Plain << 0 << -1
                                             << PrintStart::kA4Plain << true << a4 << 0 << 4;
        QTest::newRow("US Plain remembered") << 4 << QString() << PrintStart::kUSPlain << 0 << -1
                                             << PrintStart::kUSPlain << true << letter << 0 << 4;
        QTest::newRow("element's own paper wins over plain")
            << 3 << QStringLiteral("LightScribe Full Label") << PrintStart::kA4Plain << 0 << -1 << QString()
            << false << QSizeF() << 0 << 3;
        // Type 22 is looked up as type 3 and the stored 2 drops to 0, so the expected paper is the
        // environment's answer for type 3 with media 0.
        QTest::newRow("no drive, LightScribe label: media 0, placed as a disc label")
            << 22 << QString() << QString() << kNoDrive << 2 << QString() << false << QSizeF() << 0 << 3;
        QTest::newRow("LightScribe present, cover: media reset")
            << 4 << QString() << QString() << kLightScribeDrive << 2 << QString() << false << QSizeF() << 0
            << 4;
        QTest::newRow("LightScribe present, disc label: media kept")
            << 3 << QString() << QString() << kLightScribeDrive << 2 << QString() << false << QSizeF() << 2
            << 3;
        // The paper is named here, so the expectation does not go through the environment, and the
        // stored media 2 must survive.
        QTest::newRow("LightScribe present, LightScribe label: its paper")
            << 22 << QString() << QString() << kLightScribeDrive << 2
            << QStringLiteral("LightScribe Full Label") << false << QSizeF() << 2 << 22;
        QTest::newRow("Labelflash present, Labelflash label: its paper")
            << 25 << QString() << QString() << kLabelFlashDrive << 3
            << QStringLiteral("Labelflash™ Full Label") << false << QSizeF() << 3 << 25;
        QTest::newRow("Labelflash present, cover: media reset")
            << 4 << QString() << QString() << kLabelFlashDrive << 3 << QString() << false << QSizeF() << 0
            << 4;
    }
    void startingPaper()
    {
        QFETCH(int, type);
        QFETCH(QString, elementPaper);
        QFETCH(QString, preferred);
        QFETCH(int, drive);
        QFETCH(int, storedMedia);
        QFETCH(QString, paperID);
        QFETCH(bool, plain);
        QFETCH(QSizeF, paperSize);
        QFETCH(int, mediaAfter);
        QFETCH(int, chosenType);

        std::unique_ptr<CFTCDDocument> made = element(type);
        made->setDocumentType(documentType(type));
        if (made->getWidth() <= 0)
            made->setSize(200, 100);
        // The format is edited in a local object and has to be put back with setFormat. This must
        // happen before the move into withElement, which leaves made null.
        CFTCDDocument::Format edited = made->format();
        edited.paperFormatName = CDDString(elementPaper);
        made->setFormat(edited);
        auto document = CCDDocument::withElement(std::move(made));
        document->setPreferredPaperID(preferred);
        // A marker size that matches neither Letter nor A4, so an untouched print info can be told
        // from one that choose has set.
        const QSizeF before(100, 50);
        document->setPrintInfoPaperSize(before);
        sw::Defaults& defaults = sw::Defaults::standard();
        if (storedMedia >= 0)
            defaults.setInteger(storedMedia, kMediaType);

        // The result is only part of what is checked: choose also changes the document's print
        // info and the stored media type, so both are given known values before the call.
        const PrintStartChoice choice = PrintStart::choose(*document, drivesOf(drive));
        QCOMPARE(choice.plainPaper, plain);
        // A paper format is present exactly when the paper is not plain. QCOMPARE leaves the
        // function on failure, so the else branch below can dereference choice.paperFormat.
        QCOMPARE(bool(choice.paperFormat), !plain);
        if (plain) {
            QCOMPARE(choice.paperID, paperID);
            QCOMPARE(document->printInfo().paperSize, paperSize);
        } else {
            // Without a fixed paperID the row checks that choose agrees with the environment for
            // the same arguments. For type 22 placed as 3 the element's own paper is left out of
            // the second argument, because the types differ. The media passed is the one expected
            // after the call, with -1 raised to 0.
            const QString expected =
                !paperID.isEmpty() ? paperID
                                   : CAEnvironment::paperFormatWithDesignElementType(
                                         chosenType, type == chosenType ? elementPaper : QString(),
                                         elementPaper.isEmpty() ? QStringList() : QStringList{elementPaper},
                                         preferred, std::max(mediaAfter, 0))
                                         ->idString();
            QCOMPARE(choice.paperID, expected);
            // Only formats of this manufacturer replace the print info's paper size; for the
            // others it must still be the 100 x 50 set above.
            const bool tray = choice.paperFormat->manufacturer() == QLatin1String("Primera (CD Tray)");
            QCOMPARE(document->printInfo().paperSize,
                     tray ? CCDPaperFormat::paperSizeForPaperFormat(*choice.paperFormat) : before);
        }
        if (mediaAfter >= 0)
            QCOMPARE(int(defaults.integerForKey(kMediaType)), mediaAfter);
        else
            QVERIFY(!defaults.hasStoredValue(kMediaType));
    }

    // An attached LightScribe drive (the stand-in library's) resets the media
    // type for a cover; without the library there is no such drive.
    void lightScribeDriveFromTheLibrary()
    {
        // The library has to be loaded before DiscDrives::present() is asked, since the drive is
        // reported only while the library can be reached.
        QVERIFY(loadFakeLightScribe(SW_FAKE_LIGHTSCRIBE_FULL));
        const DiscDrives drives = DiscDrives::present();
        QVERIFY(drives.lightScribe);
        // Starts from 2 so that the reset to 0 is a visible change.
        sw::Defaults::standard().setInteger(2, kMediaType);
        auto document = CCDDocument::withElement(element(kDocumentCover));
        PrintStart::choose(*document, drives);
        QCOMPARE(int(sw::Defaults::standard().integerForKey(kMediaType)), 0);
        LSLibrary::UnloadLightScribeLibrary();
        LSLibrary::setLibraryPathForTesting(QStringLiteral("/nonexistent/liblightscribe.so"));
        QVERIFY(!DiscDrives::present().lightScribe);
    }

    void printOptionsCopied()
    {
        // One option is stored and the other removed, because init() clears only the media type.
        // The missing one must arrive as an explicit false: an absent dictionary key would give an
        // invalid QVariant, which does not equal false.
        sw::Defaults& defaults = sw::Defaults::standard();
        defaults.setBool(true, QStringLiteral("DottedMark"));
        defaults.removeObjectForKey(QStringLiteral("CutLines"));
        sw::PrintInfo info;
        PrintStart::copyPrintOptions(info);
        QCOMPARE(info.dictionary.value(QStringLiteral("DottedMark")), QVariant(true));
        QCOMPARE(info.dictionary.value(QStringLiteral("CutLines")), QVariant(false));
    }

    // The paper a print ended on is kept for the next save, without marking the document changed.
    void preferredPaperIsNoEdit()
    {
        // Nothing else touches this new document, so an edited mark could only come from the
        // setter.
        CCDDocument document;
        document.setPreferredPaperID(PrintStart::kA4Plain);
        QVERIFY(!document.isDocumentEdited());
        QCOMPARE(document.preferredPaperID(), PrintStart::kA4Plain);
    }
};

SW_TEST(TestPrintStart)
#include "tst_printstart.moc"
