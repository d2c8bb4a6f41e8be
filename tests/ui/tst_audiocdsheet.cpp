// The audio-CD sheet on screen with a fake drive and the loopback CDDB
// server: each showing checks the disc, a disc not stored is looked up while
// the loader's worker waits, the stored discs show as playlists, with none the
// sheet says where it looked; Stop on the progress sheet ends the wait.
#include "DialogScript.h"
#include "MusicSheetTesting.h"
#include "TestSupport.h"
#include "import/CCDCDDBRequest.h"
#include "import/ui/CCDCDDBImportDialog.h"
#include "import/ui/CCDLaunchScriptController.h"
#include "platform/Defaults.h"
#include "tests/import/CddbFixtures.h"
#include "tests/import/CddbServer.h"
#include "tests/import/FakeTocSource.h"

#include <QIcon>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>

#include <atomic>
#include <memory>

using namespace sw::test::music;
using namespace sw::test::cddb;

namespace {

// Runs the audio-CD import sheet against a fake drive and a local server, and checks the rows
// shown, the records handed to the delegate and the requests the server received. Each test queues
// the server's responses and sets the drive before showing the sheet, since the lookup starts with
// the showing. A script acts inside the modal sheet on the window's thread while the loader's
// worker reads the drive and waits for the lookup, so scripts wait for the loader before ending
// the sheet. Server and settings are made anew for every test, which lets request counts start
// from zero.
constexpr int kNameColumn = 1;

// A drive that notes the thread it is read on.
class ThreadNotingToc : public FakeTocSource
{
public:
    // The sheet takes ownership of the source, so the thread is noted in an object shared with the
    // test, which can still read it afterwards.
    ThreadNotingToc(QStringList files, std::shared_ptr<std::atomic<QThread*>> readOn)
        : FakeTocSource(std::move(files)), m_readOn(std::move(readOn))
    {
    }
    QVariantList tablesOfContents() override
    {
        // Runs on whichever thread does the reading while the test looks from its own, hence the
        // atomic. A later read overwrites an earlier one.
        m_readOn->store(QThread::currentThread());
        return FakeTocSource::tablesOfContents();
    }

private:
    std::shared_ptr<std::atomic<QThread*>> m_readOn;
};

} // namespace

class TestAudioCDSheet : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of the three-track table of contents, written once in initTestCase(); a source given
    // this file has a disc in the drive.
    QString m_toc;
    std::unique_ptr<CddbServer> m_server;

    // Shows the sheet, waits for its run, and ends it with Import.
    QVariantList show(CCDCDDBImportDialog& sheet)
    {
        RecordingDelegate delegate;
        DialogScript script;
        // If the loader doesn't finish in time the sheet ends as closed instead of with Import, so
        // a hung lookup doesn't pass for a finished one.
        script.drive("CDDDBImportDialog", [](QDialog*) {
            return waitForLoader() ? int(ImportSheetSelectedRows) : int(ImportSheetClosed);
        });
        QWidget window;
        // Returns after the script has ended the sheet, which is why the delegate and the window
        // can be locals and the records can be returned straight away.
        sheet.beginSheetModalForWindow(&window, &delegate);
        return delegate.records;
    }

    // Sorted, so that the comparisons don't hang on track order: tracks One, Two, Three are
    // expected as One, Three, Two.
    QStringList names(const QVariantList& records)
    {
        QStringList out;
        for (const QVariant& record : records)
            out.append(record.toMap().value("Name").toString());
        return sorted(out);
    }

private slots:
    void initTestCase()
    {
        m_toc = m_dir.filePath(".TOC.plist");
        QVERIFY(writeThreeTrackToc(m_toc));
    }
    // Also replaces the stored discs and songs of the test before, so that a disc looked up there
    // isn't taken as known here.
    void init()
    {
        m_server = std::make_unique<CddbServer>();
        m_server->start();
        startAfresh(m_server->address());
        // The host name travels in the greeting; lookedUpOnceShownAsOnePlaylist() finds it again
        // as "hello=tester+here".
        sw::Defaults::standard().setString("here", "FTCDDBHostName");
    }
    void cleanup() { m_server.reset(); }

    void lookedUpOnceShownAsOnePlaylist()
    {
        // A lookup takes two exchanges: the first answer names the category and ID of the match,
        // the second delivers the entry with the titles. That is the count of 2 checked below.
        m_server->responses = {CddbServer::Response::ok("200 rock 06025803 Band / Record\r\n"),
                               CddbServer::Response::ok(entry("rock 06025803", kTitles))};
        CCDCDDBImportDialog sheet;
        sheet.setTocSource(std::make_unique<FakeTocSource>(QStringList{m_toc}));
        const QVariantList records = show(sheet);
        QCOMPARE(m_server->requests.size(), 2);
        QVERIFY(m_server->requests.first().body.contains("hello=tester+here"));
        QCOMPARE(columnTexts(sheet.outlineView()->model()), QStringList{"Band / Record"});
        QCOMPARE(selectedRows(sheet.outlineView()), QList<int>{0});
        QCOMPARE(names(records), QStringList({"One", "Three", "Two"}));
        QCOMPARE(records.first().toMap().value("PlayList Name"), QVariant("Band / Record"));
        QCOMPARE(sheet.tag(), 3);
        QVERIFY(sheet.getArtWorks().isEmpty());
        // No reordering here, whatever the order.
        QAbstractItemModel* table = sheet.songsTableView()->model();
        // The data offered is the table's own first row as a move, the case a reorderable table
        // would accept.
        QVERIFY(!table->canDropMimeData(table->mimeData({table->index(0, 0)}), Qt::MoveAction, 0, 0, {}));

        // Shown again with the same disc: nothing is sent, the disc shows.
        QCOMPARE(names(show(sheet)), QStringList({"One", "Three", "Two"}));
        // Still 2 after the second showing: the stored disc carries the ID worked out from the
        // drive, so no query goes out.
        QCOMPARE(m_server->requests.size(), 2);
        QCOMPARE(sorted(columnTexts(table, kNameColumn)), QStringList({"One", "Three", "Two"}));
    }

    void inexactMatchAskedAgain()
    {
        // The server answers with an ID other than the disc's own, as for an inexact match, and
        // the entry is stored under that ID.
        m_server->responses = {CddbServer::Response::ok("200 rock 0a0b0c0d Band / Record\r\n"),
                               CddbServer::Response::ok(entry("rock 0a0b0c0d", kTitles))};
        CCDCDDBImportDialog sheet;
        sheet.setTocSource(std::make_unique<FakeTocSource>(QStringList{m_toc}));
        show(sheet);
        // The second showing can't recognise the disc and asks again. This answer ends the lookup
        // after one exchange, so the total is 2 + 1 = 3, and the disc stored earlier still shows.
        m_server->responses = {CddbServer::Response::ok("202 No match\r\n")};
        // The stored id is the server's, not the disc's.
        QCOMPARE(names(show(sheet)), QStringList({"One", "Three", "Two"}));
        QCOMPARE(m_server->requests.size(), 3);
    }

    void noDiscShowsTheStoredOne()
    {
        // Discs and songs are stored as two lists in step: the song list at position 0 belongs to
        // the disc at position 0.
        sw::Defaults::standard().setObject(
            QVariantList{QVariantMap{{"Name", "Earlier"}, {"CDDisc", true}, {"DISC CDDB ID", "01"}}},
            "FTCDDBDiscs");
        // The inner list is wrapped in a QVariant by hand so that it stays a single element; a
        // list braced directly in a list could be taken as a copy of it.
        sw::Defaults::standard().setObject(QVariantList{QVariant(QVariantList{QVariantMap{{"Name", "Old"}}})},
                                           "FTCDDBSongs");
        CCDCDDBImportDialog sheet;
        sheet.setTocSource(std::make_unique<FakeTocSource>(QStringList{m_dir.filePath("none.plist")}));
        QCOMPARE(names(show(sheet)), QStringList{"Old"});
        // Without a disc no request is even created, and the server hears nothing.
        QVERIFY(!sheet.model().request());
        QVERIFY(m_server->requests.isEmpty());
        QCOMPARE(columnTexts(sheet.outlineView()->model()), QStringList{"Earlier"});
        // A disc shows the disc icon.
        QVERIFY(!sheet.outlineView()->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    }

    // Nothing to show: the sheet says so in place of the outline and table,
    // and says nothing once a disc shows.
    void noDriveSaidInTheSheet()
    {
        CCDCDDBImportDialog sheet;
        // No files at all stands for a computer without a drive, unlike the missing file in the
        // test above, which stands for a drive without a disc.
        sheet.setTocSource(std::make_unique<FakeTocSource>(QStringList{}));
        QVERIFY(show(sheet).isEmpty());
        QCOMPARE(sheet.emptyStateText(), QString("No CD drive was found on this computer."));
        // The sheet is already closed here, so isVisible() would be false in any case.
        // isVisibleTo() tells whether the outline itself was hidden within the sheet.
        QVERIFY(!sheet.outlineView()->isVisibleTo(&sheet));

        m_server->responses = {CddbServer::Response::ok("200 rock 06025803 Band / Record\r\n"),
                               CddbServer::Response::ok(entry("rock 06025803", kTitles))};
        // The same sheet is used again, so the message has to be cleared by the new run and not
        // merely be absent from a new sheet.
        sheet.setTocSource(std::make_unique<FakeTocSource>(QStringList{m_toc}));
        QCOMPARE(names(show(sheet)), QStringList({"One", "Three", "Two"}));
        QVERIFY(sheet.emptyStateText().isEmpty());
    }

    void stopEndsTheWait()
    {
        CddbServer::Response silent;
        // The server leaves this request unanswered, which keeps the worker waiting until Stop is
        // pressed.
        silent.silent = true;
        m_server->responses = {silent};
        CCDCDDBImportDialog sheet;
        sheet.setTocSource(std::make_unique<FakeTocSource>(QStringList{m_toc}));
        RecordingDelegate delegate;
        DialogScript script;
        bool waited = false;
        script.drive("CDDDBImportDialog", [&waited, &sheet](QDialog*) {
            CCDLaunchScriptController& progress = CCDLaunchScriptController::sharedLaunchScriptController();
            // The drive is read first; Stop is for the wait on the lookup.
            const bool lookingUp = QTest::qWaitFor([&sheet] { return sheet.model().request() != nullptr; });
            // Gives the lookup a moment, so that finding the loader still running afterwards means
            // it is waiting.
            QTest::qWait(100);
            waited = lookingUp && progress.loader().isProgressLaunching();
            progress.findChild<QPushButton*>("_stopButton")->click();
            // After Stop the loader has to come to an end by itself. If it doesn't, -1 fails the
            // comparison of the delegate's result below.
            return waitForLoader() ? int(ImportSheetSelectedRows) : -1;
        });
        QWidget window;
        sheet.beginSheetModalForWindow(&window, &delegate);
        QVERIFY(waited);
        QCOMPARE(delegate.result, int(ImportSheetSelectedRows));
        QVERIFY(delegate.records.isEmpty());
        // The request exists but never finished, so it was Stop and not an answer that ended the
        // wait.
        QVERIFY(!sheet.model().request()->isFinished());
    }

    // The drive is read off the window's thread, and another sheet's read
    // under way delays this one's, never drops it.
    void theDriveIsReadOnTheLoaderBehindARunUnderWay()
    {
        m_server->responses = {CddbServer::Response::ok("200 rock 06025803 Band / Record\r\n"),
                               CddbServer::Response::ok(entry("rock 06025803", kTitles))};
        CCDCDDBImportDialog sheet;
        auto readOn = std::make_shared<std::atomic<QThread*>>(nullptr);
        sheet.setTocSource(std::make_unique<ThreadNotingToc>(QStringList{m_toc}, readOn));
        QObject other;
        QSemaphore goOn;
        // If the test leaves early, the worker would stay blocked in acquire(). Declared after the
        // semaphore, the guard runs before the semaphore is destroyed; on the normal path it just
        // adds a second release.
        const auto releaseWorker = qScopeGuard([&goOn] { goOn.release(); });
        // Occupies the loader before the sheet is shown, so the sheet's own run has to queue
        // behind this one.
        BackgroundLoader::shared().launch(&other, [&goOn](const auto&) {
            goOn.acquire();
            return BackgroundLoader::Delivery();
        });
        RecordingDelegate delegate;
        DialogScript script;
        script.drive("CDDDBImportDialog", [&goOn](QDialog*) {
            // The other run is let go only once the sheet is up, and waiting for the loader then
            // covers the sheet's delayed run as well.
            goOn.release();
            return waitForLoader() ? int(ImportSheetSelectedRows) : int(ImportSheetClosed);
        });
        QWidget window;
        sheet.beginSheetModalForWindow(&window, &delegate);
        // A null pointer would mean the drive was never read, that is, the delayed run was
        // dropped. The next check rules out a read on the window's thread.
        QVERIFY(readOn->load());
        QVERIFY(readOn->load() != QThread::currentThread());
        QCOMPARE(m_server->requests.size(), 2);
        QCOMPARE(names(delegate.records), QStringList({"One", "Three", "Two"}));
    }
};

SW_TEST(TestAudioCDSheet)
#include "tst_audiocdsheet.moc"
