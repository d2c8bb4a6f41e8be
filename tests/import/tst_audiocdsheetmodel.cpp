// The audio-CD sheet's model with a fake drive and the loopback CDDB server:
// a looked-up disc shown as one playlist, no second lookup for a stored disc,
// an inexact match asked again, the stored disc without a CD, what it says
// with nothing to show, and Stop.
#include "CddbFixtures.h"
#include "CddbServer.h"
#include "FakeTocSource.h"
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "import/AudioCDSheetModel.h"
#include "import/CCDCDDBRequest.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>
#include <QTest>

using namespace sw::test::cddb;

namespace {

constexpr int kWait = 10000;

} // namespace

// Each test scripts the server's replies, builds a model of its own and drives it through show();
// the number of recorded requests then tells whether a lookup was made.
class TestAudioCDSheetModel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_toc;
    QString m_dataToc;
    std::unique_ptr<CddbServer> m_server;

    QStringList names(const AudioCDSheetModel& model)
    {
        QStringList out;
        for (int row = 0; row < model.table().rowCount(); ++row)
            out.append(model.table().text(row, "name"));
        return out;
    }

    // Takes the model through one showing of the sheet: check the drive, wait for the lookup if
    // one is due, read the discs, sort and select. Calling it twice on one model stands for the
    // sheet being shown again.
    void show(AudioCDSheetModel& model, bool expectLookup, FakeTocSource& drive)
    {
        QCOMPARE(model.checkDisc(drive), expectLookup);
        if (expectLookup)
            QTRY_VERIFY_WITH_TIMEOUT(model.request()->isFinished(), kWait);
        // Runs without a lookup too, which is how stored discs get into the model; the request is
        // null when no disc was found. The empty function means that no caller asks to stop.
        model.takeDiscs(AudioCDSheetModel::waitAndRead(model.request(), {}));
        // names() reads the rows from the top, so the tests need them in track order. The column
        // is clicked only when the table is not sorted that way yet, as it may be on a second
        // showing.
        if (model.table().sortKey() != sw::TrackTable::kPlaylistTrackId)
            model.table().clickColumn("number");
        model.selectDiscs({0});
    }

private slots:
    void initTestCase()
    {
        m_toc = m_dir.filePath(".TOC.plist");
        QVERIFY(writeThreeTrackToc(m_toc));
        m_dataToc = m_dir.filePath("data.TOC.plist");
        // The only track is marked as data, so this disc has a readable table of contents but no
        // audio.
        const QVariantMap track{{"Start Block", 150}, {"Data", true}};
        const QVariantMap session{{"Leadout Block", 6000}, {"Track Array", QVariantList{track}}};
        QVERIFY(sw::PropertyList::writeFileAtomically(
            m_dataToc, sw::PropertyList::writeXml(QVariantMap{{"Sessions", QVariantList{session}}})));
    }
    // A new server for each test starts with an empty record, so request counts begin at zero. The
    // defaults are reset after it is made because they take its address.
    void init()
    {
        m_server = std::make_unique<CddbServer>();
        m_server->start();
        startAfresh(m_server->address());
    }
    void cleanup() { m_server.reset(); }

    void lookedUpOnceShownAsOnePlaylist()
    {
        // A lookup takes two requests: the query, answered by the match's category and id, and the
        // read of that entry. The id is the disc's own: the tracks start at 0, 200 and 400
        // seconds, whose digits add up to 6 (06), the length is 600 seconds (0258 in hex), and
        // there are 3 tracks (03).
        m_server->responses = {CddbServer::Response::ok("200 rock 06025803 Band / Record\r\n"),
                               CddbServer::Response::ok(entry("rock 06025803", kTitles))};
        FakeTocSource drive({m_toc});
        AudioCDSheetModel model;
        show(model, true, drive);
        QCOMPARE(m_server->requests.size(), 2);
        // The user name is the one startAfresh() stored; the plus sign is a space encoded for a
        // form.
        QVERIFY(m_server->requests.first().body.contains("hello=tester+localhost"));
        QCOMPARE(model.discs().size(), 1);
        QCOMPARE(model.discs().first().value("Name"), QVariant("Band / Record"));
        QCOMPARE(names(model), QStringList({"One", "Two", "Three"}));
        QCOMPARE(model.getData().first().toMap().value("PlayList Name"), QVariant("Band / Record"));
        QVERIFY(model.getArtWorks().isEmpty());
        // Shown again with the same disc: nothing is sent.
        show(model, false, drive);
        QCOMPARE(m_server->requests.size(), 2);
        QCOMPARE(names(model), QStringList({"One", "Two", "Three"}));
    }

    void inexactMatchAskedAgain()
    {
        m_server->responses = {CddbServer::Response::ok("200 rock 0a0b0c0d Band / Record\r\n"),
                               CddbServer::Response::ok(entry("rock 0a0b0c0d", kTitles))};
        FakeTocSource drive({m_toc});
        AudioCDSheetModel model;
        show(model, true, drive);
        // Replaces the script with a single reply. No match means no read follows, so the count
        // goes from 2 to 3, and the tracks stored by the first lookup still show.
        m_server->responses = {CddbServer::Response::ok("202 No match\r\n")};
        show(model, true, drive); // the stored id is the server's, not the disc's
        QCOMPARE(m_server->requests.size(), 3);
        QCOMPARE(names(model), QStringList({"One", "Two", "Three"}));
    }

    void noDiscShowsTheStoredOne()
    {
        sw::Defaults::standard().setObject(
            QVariantList{QVariantMap{{"Name", "Earlier"}, {"CDDisc", true}, {"DISC CDDB ID", "01"}}},
            "FTCDDBDiscs");
        // The songs are a list of track lists, here one list for the one stored disc.
        sw::Defaults::standard().setObject(QVariantList{QVariant(QVariantList{QVariantMap{{"Name", "Old"}}})},
                                           "FTCDDBSongs");
        // This file is never written, so there is a drive but no table of contents.
        FakeTocSource empty({m_dir.filePath("none.plist")});
        AudioCDSheetModel model;
        show(model, false, empty);
        QVERIFY(!model.request());
        QVERIFY(m_server->requests.isEmpty());
        QCOMPARE(names(model), QStringList{"Old"});
    }

    // With nothing to show the sheet says where it looked: no drive, drives
    // without an audio CD (empty, or a data disc), or the server that knew no
    // track list of the CD; a stored disc shows and nothing is said.
    void nothingFoundSaysWhereItLooked_data()
    {
        QTest::addColumn<QStringList>("drives");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("said");
        const QString none = m_dir.filePath("none.plist");
        QTest::newRow("no drive") << QStringList{} << false << "No CD drive was found on this computer.";
        QTest::newRow("an empty drive")
            << QStringList{none} << false << QString("No audio CD is in %1.").arg(none);
        QTest::newRow("a data disc, an empty drive")
            << QStringList{m_dataToc, none} << false
            << QString("No audio CD is in %1, %2.").arg(m_dataToc, none);
        // The %1 stays open here: the data function runs before init() has made the row's server,
        // so the test fills in the address. The drive paths above are known already.
        QTest::newRow("a CD the server does not know")
            << QStringList{m_toc} << false << "No track list of the audio CD was found at %1.";
        QTest::newRow("no drive, a disc stored") << QStringList{} << true << QString();
    }
    void nothingFoundSaysWhereItLooked()
    {
        QFETCH(QStringList, drives);
        QFETCH(bool, stored);
        QFETCH(QString, said);
        if (stored) {
            sw::Defaults::standard().setObject(
                QVariantList{QVariantMap{{"Name", "Earlier"}, {"DISC CDDB ID", "01"}}}, "FTCDDBDiscs");
        }
        // Only the row with the audio CD uses this reply; the others expect no lookup.
        m_server->responses = {CddbServer::Response::ok("202 No match\r\n")};
        FakeTocSource drive(drives);
        AudioCDSheetModel model;
        QVERIFY(model.emptyStateText().isEmpty()); // nothing read yet
        show(model, drives.contains(m_toc), drive);
        QCOMPARE(model.emptyStateText(), said.contains("%1") ? said.arg(m_server->address()) : said);
    }

    // The server never answers, so the wait can end only by being stopped: first by the caller's
    // function, then by the environment's flag.
    void stopEndsTheWait()
    {
        CddbServer::Response silent;
        silent.silent = true;
        m_server->responses = {silent};
        FakeTocSource drive({m_toc});
        AudioCDSheetModel model;
        QVERIFY(model.checkDisc(drive));
        int polls = 0;
        // The function says no on polls 1 to 3 and yes on the fourth, so the wait has to ask
        // repeatedly.
        const sw::StoredCDDBDiscs discs =
            AudioCDSheetModel::waitAndRead(model.request(), [&polls] { return ++polls > 3; });
        QVERIFY(!model.request()->isFinished());
        QVERIFY(discs.discs.isEmpty());
        // The loader's Stop button: the environment's flag.
        CAEnvironment::sharedEnvironment().setTerminateScriptExecutionFlag(true);
        // No stop function this time, so the flag alone ends the wait. It belongs to the shared
        // environment and is cleared right after, or it would still be set for later waits.
        AudioCDSheetModel::waitAndRead(model.request(), {});
        CAEnvironment::sharedEnvironment().setTerminateScriptExecutionFlag(false);
        QVERIFY(!model.request()->isFinished());
    }
};

SW_TEST(TestAudioCDSheetModel)
#include "tst_audiocdsheetmodel.moc"
