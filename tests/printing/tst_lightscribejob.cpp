// The LightScribe print job on the stand-in host library: what reaches
// PrintDisc, disc and software errors, retries, copies, cancel, quitting,
// and drive handles given back on every path.
#include "FakeLightScribeLoader.h"
#include "RecordingObserver.h"
#include "TestSupport.h"
#include "platform/Workspace.h"
#include "printing/CCDLightScribePrinting.h"
#include "printing/LSLibrary.h"
#include "printing/ProgressCalculator.h"

#include <QtEndian>
#include <algorithm>
#include <future>

namespace {

// Each test builds its own rig, so the fake library, the recorded events and the opened addresses
// start afresh. The job exists before the constructor body runs, but nothing prints until
// showWindow or startPrinting is called.
struct LSRig
{
    FakeLightScribeControl* fake = nullptr;
    RecordingObserver observer;
    std::unique_ptr<CCDLightScribePrinting> job = std::make_unique<CCDLightScribePrinting>();
    QList<QUrl> opened;
    QImage picture{120, 80, QImage::Format_RGB32};

    // The picture is filled with one known colour so that printsOneCopy can recognise it in the
    // pixels handed to PrintDisc.
    explicit LSRig(const char* library = SW_FAKE_LIGHTSCRIBE_FULL)
    {
        fake = loadFakeLightScribe(library);
        job->setObserver(&observer);
        job->setTiming(fastTiming());
        picture.fill(qRgb(10, 20, 30));
        // Stands in for opening a browser: the address is kept for the test and true reports
        // success. The handler captures this rig, so it must not outlive it.
        sw::Workspace::setHandler([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    // The order matters. The job goes first, while the observer, the handler and the library it
    // uses still exist; then the handler that points at this rig is removed, and the library is
    // unloaded last.
    ~LSRig()
    {
        job.reset();
        sw::Workspace::setHandler({});
        LSLibrary::UnloadLightScribeLibrary();
    }
    // Runs a whole job and returns when it is over. Tests that must act in the middle of a burn
    // hook duringPrint, or make these three calls themselves.
    void print(const LSPrintOptions& options = {})
    {
        job->setOption(options, picture);
        job->showWindow();
        job->waitUntilFinished();
    }
    int prints() const
    {
        // PrintDisc runs on another thread than the test, so the list of prints is read under the
        // fake's lock.
        std::lock_guard lock(fake->mutex);
        return int(fake->prints.size());
    }
    QString lastStatus() const
    {
        // Searches from the newest event backwards. The prefix "status:" is 7 characters long, so
        // "status:Starting up drive..." yields "Starting up drive...". Without a status event the
        // result is a null string.
        const QStringList events = observer.events();
        for (qsizetype i = events.size() - 1; i >= 0; --i)
            if (events[i].startsWith("status:"))
                return events[i].mid(7);
        return QString();
    }
    // Tray calls after the first PrintDisc.
    std::vector<std::string> trayCallsAfterPrint() const
    {
        const auto calls = fake->calls();
        // If PrintDisc was not called, find gives end, the loop does not run and the result is
        // empty. Tray calls made before the first print are left out, while those of later
        // attempts are included.
        auto print = std::find(calls.begin(), calls.end(), "PrintDisc");
        std::vector<std::string> tray;
        for (auto it = print; it != calls.end(); ++it)
            if (it->find("Tray") != std::string::npos)
                tray.push_back(*it);
        return tray;
    }
};

// Builds the form in which the observer records an alert: title, message and buttons with their
// roles, parted by bars. The text comes from getMessage, so these tests pin which code is shown,
// and messages() pins the wording.
QString alert(const char* title, int code, const char* buttons)
{
    return QString("%1|%2|%3").arg(title, CCDLightScribePrinting::getMessage(code), buttons);
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name. A failed QCOMPARE leaves
// its slot at once, so cleaning up rests on the rig's destructor and not on later lines.
class TestLightScribeJob : public QObject
{
    Q_OBJECT
private slots:
    void printsOneCopy()
    {
        LSRig rig;
        // Ends the test here if the fake library did not load, since the next line uses the
        // pointer.
        QVERIFY(rig.fake);
        // A second drive makes index 1 valid and lets the test tell the chosen drive from the
        // first one.
        rig.fake->drives.resize(2);
        rig.print(
            {._driveIndex = 1, ._labelMode = 2, ._quality = 1, ._optimizationLevel = 3, ._copiesNumber = 1});
        QCOMPARE(rig.prints(), 1);
        const FakePrintCall call = rig.fake->prints[0];
        QCOMPARE(call.imageType, 0);
        QCOMPARE(call.labelMode, 2);
        QCOMPARE(call.drawOptions, 4);
        QCOMPARE(call.quality, 1);
        QCOMPARE(call.optimizationLevel, 3);
        QCOMPARE(call.headerSize, 40);
        // At 32 bits a pixel takes 4 bytes and a row needs no padding: 120 × 4 × 80 = 38400 bytes.
        QCOMPARE(call.pixelBytes, 120 * 4 * 80);
        // The alpha byte is compared too: qRgb sets it to 255, so the expected value is
        // 0xFF0A141E.
        QCOMPARE(call.firstPixel, quint32(qRgb(10, 20, 30)));
        // The 40 bytes are a Windows bitmap info header, read by offset: its own size at 0, width
        // at 4, height at 8, planes at 12, bits per pixel at 14, compression at 16, and pixels per
        // metre at 24 and 28. 2834 is 72 dots per inch, 72 / 0.0254 = 2834.6, cut to a whole
        // number.
        const unsigned char* h = call.header.data();
        QCOMPARE(qFromLittleEndian<quint32>(h), 40u);
        QCOMPARE(qFromLittleEndian<qint32>(h + 4), 120);
        QCOMPARE(qFromLittleEndian<qint32>(h + 8), 80);
        QCOMPARE(qFromLittleEndian<quint16>(h + 12), 1);
        QCOMPARE(qFromLittleEndian<quint16>(h + 14), 32);
        QCOMPARE(qFromLittleEndian<quint32>(h + 16), 0u);
        QCOMPARE(qFromLittleEndian<qint32>(h + 24), 2834);
        QCOMPARE(qFromLittleEndian<qint32>(h + 28), 2834);
        const auto calls = rig.fake->calls();
        QVERIFY(std::find(calls.begin(), calls.end(), "EnumDiscPrinters_Item 1") != calls.end());
        // The 3 is the optimization level set above, the one option here with that value, so the
        // media is looked up for the same level that is printed.
        QVERIFY(std::find(calls.begin(), calls.end(), "GetCurrentMedia 3") != calls.end());
        QCOMPARE(rig.fake->handles(), 0);
        // Done: the window stays, its button now closes it.
        QVERIFY(rig.observer.alerts().isEmpty());
        QCOMPARE(rig.lastStatus(), QString("Label printing complete successful."));
        QCOMPARE(rig.observer.events().last(), QString("button:OK:1"));
        QVERIFY(rig.job->isProgressLaunching());
        // After a finished job this call just closes the window, whereas during a burn it asks
        // first, as cancelWhilePrinting shows.
        rig.job->abortPrinting();
        QVERIFY(!rig.job->isProgressLaunching());
        QCOMPARE(rig.observer.events().last(), QString("close"));
    }

    void progressReports()
    {
        LSRig rig;
        rig.fake->labelSteps = 4;
        rig.print();
        // Label progress 0..4: the first report is only recorded.
        int shown = 0;
        // Each bool adds 0 or 1, so this counts the determinate reports on the 250 scale that stay
        // below full. A report at 250 is excluded, which keeps the final 4/4 out of the count.
        for (const DiscPrintProgress& p : rig.observer.progress())
            shown += p.maximum == 250 && !p.indeterminate && p.value < 250;
        QCOMPARE(shown, 3); // 1/4, 2/4, 3/4 (4/4 is drawn at the maximum)
        const QStringList events = rig.observer.events();
        QVERIFY(events.contains("status:Starting up drive..."));
        QVERIFY(events.contains("status:Preparing to print..."));
        QVERIFY(events.contains("status:Printing - Less than 1 minute remaining"));
    }

    // Once the queued results are used up, the fake prints successfully. In the first row
    // PrintDisc answers 4114, the user picks Try Again, and the second call succeeds: two prints
    // and a completed job.
    void errors_data()
    {
        QTest::addColumn<QList<int>>("results"); // PrintDisc answers, in turn
        QTest::addColumn<QList<int>>("answers"); // to the alerts, in turn
        QTest::addColumn<int>("prints");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<int>("updates");
        const QString tryAgain = alert("Printing Alert", 4114, "Try Again...:accept,Cancel:reject");
        QTest::newRow("4114, try again")
            << QList<int>{4114} << QList<int>{1} << 2 << QStringList{tryAgain} << true << 0;
        QTest::newRow("4114, cancel")
            << QList<int>{4114} << QList<int>{0} << 1 << QStringList{tryAgain} << false << 0;
        // 556 counts as both a disc error and an update error, and the update side wins: accepting
        // opens the download page once and the job ends after its single print.
        QTest::newRow("556: update, no retry")
            << QList<int>{556} << QList<int>{1} << 1
            << QStringList{alert("LightScribe Error", 556, "Update...:accept,Cancel:reject")} << false << 1;
        QTest::newRow("555: update refused")
            << QList<int>{555} << QList<int>{0} << 1
            << QStringList{alert("LightScribe Error", 555, "Update...:accept,Cancel:reject")} << false << 0;
        QTest::newRow("537: silent") << QList<int>{537} << QList<int>{} << 1 << QStringList{} << false << 0;
        QTest::newRow("542: drive in use")
            << QList<int>{542} << QList<int>{} << 1 << QStringList{alert("Printing Alert", 542, "OK:accept")}
            << false << 0;
        // 9999 has no message of its own. The fallback text is written out here, so the row does
        // not depend on getMessage.
        QTest::newRow("unknown code")
            << QList<int>{9999} << QList<int>{} << 1
            << QStringList{"Printing Alert|An unknown error occurred.|OK:accept"} << false << 0;
    }
    void errors()
    {
        QFETCH(QList<int>, results);
        QFETCH(QList<int>, answers);
        QFETCH(int, prints);
        QFETCH(QStringList, alerts);
        QFETCH(bool, completed);
        QFETCH(int, updates);
        LSRig rig;
        rig.fake->printResults.assign(results.begin(), results.end());
        // The observer may ask from the job's thread, so taking answers off the shared list is
        // guarded.
        std::mutex lock;
        rig.observer.answer = [&](const DiscPrintAlert&) {
            std::lock_guard guard(lock);
            // With no answers left, alerts are accepted. An unexpected Try Again would then lead
            // to another print and show up in the count below.
            return answers.isEmpty() ? 1 : answers.takeFirst();
        };
        rig.print();
        QCOMPARE(rig.prints(), prints);
        QCOMPARE(rig.observer.alerts(), alerts);
        // The window doubles as the sign of success: it stays open after a completed job and is
        // gone after a failed one.
        QCOMPARE(rig.job->isProgressLaunching(), completed);
        QCOMPARE(rig.lastStatus() == "Label printing complete successful.", completed);
        QCOMPARE(rig.opened.size(), updates);
        // Guarded because the list is empty in the rows that open no page. The path alone is
        // compared, not the rest of the address.
        if (updates)
            QCOMPARE(rig.opened[0].path(), QString("/downloadSection/mac"));
        // The tray is unlocked and opened for the user after a failure.
        const auto tray = rig.trayCallsAfterPrint();
        // Counting starts at the first PrintDisc, so in the row that tries again these two calls
        // belong to the failed first attempt.
        QCOMPARE(tray[0], std::string("UnlockDriveTray"));
        QCOMPARE(tray[1], std::string("OpenDriveTray"));
        QCOMPARE(rig.fake->handles(), 0);
    }

    // The same question is asked when the media check fails before a burn. Two checks fail and are
    // each answered with Try Again, the third passes, and PrintDisc is called once.
    void mediaErrorBeforePrinting()
    {
        LSRig rig;
        rig.fake->mediaResults = {4114, 4114};
        rig.observer.answer = [](const DiscPrintAlert&) { return 1; };
        rig.print();
        QCOMPARE(rig.prints(), 1);
        QCOMPARE(rig.observer.alerts().size(), 2);
        QCOMPARE(rig.fake->handles(), 0);
    }

    // When the tray cannot be opened, the user is not asked and the job tries again by itself. Ten
    // failures are queued, more than the four prints allowed, so the job's own limit ends the loop
    // and not an emptied queue. A single alert with just OK follows.
    void unaskedRetriesAreBounded()
    {
        LSRig rig;
        rig.fake->printResults = std::deque<int>(10, 4114);
        rig.fake->openTrayResults = std::deque<int>(10, 529);
        rig.print();
        QCOMPARE(rig.prints(), 4); // the first try and three more
        QCOMPARE(rig.observer.alerts(), QStringList{alert("Printing Alert", 4114, "OK:accept")});
        QVERIFY(!rig.job->isProgressLaunching());
        QCOMPARE(rig.fake->handles(), 0);
    }

    // The question comes between copies and not after the last, so three copies ask twice.
    // Declining ends the job and closes its window, though the first copy was burned.
    void copies_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("prints");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("windowLeft");
        QTest::newRow("one copy, no question") << 1 << QList<int>{} << 1 << 0 << true;
        QTest::newRow("two copies") << 2 << QList<int>{1} << 2 << 1 << true;
        QTest::newRow("three copies") << 3 << QList<int>{1, 1} << 3 << 2 << true;
        QTest::newRow("two copies, the second declined") << 2 << QList<int>{0} << 1 << 1 << false;
    }
    void copies()
    {
        QFETCH(int, copies);
        QFETCH(QList<int>, answers);
        QFETCH(int, prints);
        QFETCH(int, questions);
        QFETCH(bool, windowLeft);
        LSRig rig;
        std::mutex lock;
        rig.observer.answer = [&](const DiscPrintAlert&) {
            std::lock_guard guard(lock);
            // Here a question without a prepared answer is declined, so an extra one cannot lead
            // to an extra print.
            return answers.isEmpty() ? 0 : answers.takeFirst();
        };
        rig.print({._copiesNumber = copies});
        QCOMPARE(rig.prints(), prints);
        const QString question = "Printing Alert|Your LightScribe disc has been burned successfully.\nWould "
                                 "you like to make another "
                                 "copy?|Yes:yes,No:no";
        QCOMPARE(rig.observer.alerts().count(question), questions);
        QCOMPARE(rig.job->isProgressLaunching(), windowLeft);
        QCOMPARE(rig.job->currentCopy(), prints);
        QCOMPARE(rig.fake->handles(), 0);
    }

    void cancelWhilePrinting()
    {
        LSRig rig;
        CCDLightScribePrinting* job = rig.job.get();
        // The hook runs while PrintDisc is in progress, so the abort arrives in mid-burn. No
        // answer is set, and the test relies on the observer's default reply counting as yes.
        rig.fake->duringPrint = [job] { job->abortPrinting(); };
        rig.print();
        QCOMPARE(rig.observer.alerts(), QStringList{"Printing Alert|Abort Printing?|Yes:yes,No:no"});
        QVERIFY(!rig.job->isProgressLaunching());
        QCOMPARE(rig.observer.events().last(), QString("close"));
        // The whole list is compared: after the cancelled burn the tray is unlocked before it is
        // opened, and no other tray call follows.
        QCOMPARE(rig.trayCallsAfterPrint(), (std::vector<std::string>{"UnlockDriveTray", "OpenDriveTray"}));
        QCOMPARE(rig.fake->handles(), 0);
    }

    void missingPictureIsAnError()
    {
        LSRig rig;
        rig.job->setOption({}, QImage());
        rig.job->showWindow(); // nothing to print: no job
        QVERIFY(!rig.job->isProgressLaunching());
        // Goes past the check in showWindow, so the job itself has to notice the null picture. It
        // reports 559 and ends without reaching PrintDisc.
        rig.job->startPrinting();
        rig.job->waitUntilFinished();
        QCOMPARE(rig.prints(), 0);
        QCOMPARE(rig.observer.alerts(), QStringList{alert("Printing Alert", 559, "OK:accept")});
        QVERIFY(!rig.observer.events().contains("status:Label printing complete successful."));
        QVERIFY(!rig.job->isProgressLaunching());
    }

    // The library loads, but printing ends with the same 559 alert as a missing picture, and the
    // handles taken on the way are still given back.
    void libraryWithoutPrintDisc()
    {
        LSRig rig(SW_FAKE_LIGHTSCRIBE_NOPRINT);
        QVERIFY(rig.fake);
        rig.print();
        QCOMPARE(rig.observer.alerts(), QStringList{alert("Printing Alert", 559, "OK:accept")});
        QVERIFY(!rig.job->isProgressLaunching());
        QCOMPARE(rig.fake->handles(), 0);
    }

    void optionsHoldDuringAJob()
    {
        LSRig rig;
        // A handshake between the two threads: reached tells the test that PrintDisc has been
        // entered, and release holds the burn there until the test has made its change.
        std::promise<void> reached, release;
        std::shared_future<void> released = release.get_future().share();
        rig.fake->duringPrint = [&] {
            reached.set_value();
            released.wait();
        };
        rig.job->setOption({._labelMode = 1}, rig.picture);
        rig.job->showWindow();
        reached.get_future().wait();
        // A change made during a job is dropped, not kept for later. The second job below shows
        // both halves: it prints with label mode 1, and it has a picture to print at all.
        rig.job->setOption({._labelMode = 2}, QImage());
        release.set_value();
        rig.job->waitUntilFinished();
        QCOMPARE(rig.fake->prints[0].labelMode, 1);
        rig.job->abortPrinting(); // close
        // The hook must go before the second job, because setting the value of the same promise
        // twice throws.
        rig.fake->duringPrint = nullptr;
        rig.job->showWindow(); // same options and picture again
        rig.job->waitUntilFinished();
        QCOMPARE(rig.prints(), 2);
        QCOMPARE(rig.fake->prints[1].labelMode, 1);
    }

    // The expected values are what isLightScribeActivated returns: 0 when the user keeps the job,
    // 2 when quitting waits for the job to end. With no burn under way it returns 1, and the
    // application may quit at once.
    void quitting_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("replies");
        QTest::newRow("kept") << 0 << 0 << 0;
        QTest::newRow("quit later") << 1 << 2 << 1;
    }
    void quitting()
    {
        QFETCH(int, answer);
        QFETCH(int, expected);
        QFETCH(int, replies);
        LSRig rig;
        QCOMPARE(rig.job->isLightScribeActivated(), 1);
        std::promise<void> reached, release;
        std::shared_future<void> released = release.get_future().share();
        rig.fake->duringPrint = [&] {
            reached.set_value();
            released.wait();
        };
        rig.observer.answer = [answer](const DiscPrintAlert&) { return answer; };
        rig.job->setOption({}, rig.picture);
        rig.job->showWindow();
        reached.get_future().wait();
        QCOMPARE(rig.job->isLightScribeActivated(), expected);
        // The burn is still held inside PrintDisc, so a reply at this point would let the
        // application quit under a running job. It may come only after the job has finished.
        QCOMPARE(rig.observer.count("reply:1"), 0);
        release.set_value();
        rig.job->waitUntilFinished();
        QCOMPARE(rig.observer.count("reply:1"), replies);
        // A kept job ends with its window; quitting then closes it at once.
        if (answer == 0) {
            QVERIFY(rig.job->isProgressLaunching());
            QCOMPARE(rig.job->isLightScribeActivated(), 1);
            QVERIFY(!rig.job->isProgressLaunching());
        }
        QCOMPARE(rig.fake->handles(), 0);
    }

    // The texts are compared exactly, double spaces and spelling included. The two flags are
    // independent: 517 is a disc error alone, 567 is both kinds, and 4225 is neither.
    void messages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("media");
        QTest::addColumn<bool>("update");
        QTest::newRow("517") << 517 << "In order to label your disc, please turn the LightScribe disc over."
                             << true << false;
        QTest::newRow("530 keeps its spelling")
            << 530 << "An internal error has occured.  Please contact your labeling software support."
            << false << false;
        QTest::newRow("571 keeps its spelling") << 571
                                                << "The LightScribe drive cannot print to the current media "
                                                   "at full quality.  Alternitavely, generic "
                                                   "labeling parameters may be used at reduced quality."
                                                << true << false;
        QTest::newRow("556, a disc and an update error")
            << 556
            << "The LightScribe drive cannot print to the current media at full quality.  An update may fix "
               "this.  Alternatively, generic labeling parameters may be used at reduced quality.\nWould you "
               "like to look for an update now?"
            << true << true;
        QTest::newRow("567")
            << 567
            << "An update is required to label this kind of media.\nWould you like to look for an "
               "update now?"
            << true << true;
        QTest::newRow("4225")
            << 4225
            << "A communication error has occurred with the LightScribe drive.  Please restart your "
               "PC and try the label again."
            << false << false;
        QTest::newRow("1") << 1 << "An unknown error occurred." << false << false;
    }
    void messages()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(bool, media);
        QFETCH(bool, update);
        QCOMPARE(CCDLightScribePrinting::getMessage(code), message);
        QCOMPARE(CCDLightScribePrinting::isMediaError(code), media);
        QCOMPARE(CCDLightScribePrinting::isUpdateError(code), update);
    }

    void timeRemaining_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("estimate");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<QString>("text");
        QTest::newRow("estimate alone") << 0 << 100 << 90 << 0 << 90 << "2 minutes remaining";
        QTest::newRow("exactly a minute") << 0 << 100 << 60 << 0 << 60 << "Less than 1 minute remaining";
        // Half done after 20 seconds projects to 40 in total, past the estimate of 10. The
        // projection then counts alone, 40 − 20 = 20; a blend would have given 25 − 20 = 5.
        QTest::newRow("projected past the estimate")
            << 50 << 100 << 10 << 20 << 20 << "Less than 1 minute remaining";
        // 200 × 0.5 + 0.5 × 100 projected = 150, less 50 elapsed.
        QTest::newRow("blended") << 50 << 100 << 200 << 50 << 100 << "2 minutes remaining";
        // A total of zero must not be divided by; the result is simply 0 seconds.
        QTest::newRow("no total") << 5 << 0 << 0 << 30 << 0 << "Less than 1 minute remaining";
        QTest::newRow("nothing done, no estimate")
            << 0 << 100 << 0 << 30 << 0 << "Less than 1 minute remaining";
    }
    void timeRemaining()
    {
        QFETCH(int, current);
        QFETCH(int, total);
        QFETCH(int, estimate);
        QFETCH(int, elapsed);
        QFETCH(int, remaining);
        QFETCH(QString, text);
        // The calculator takes its clock as a function, so elapsed time is exact and the test need
        // not wait. The job starts at 1000 and now lies the row's elapsed seconds later.
        double now = 1000 + elapsed;
        ProgressCalculator calc([&] { return now; });
        calc.set(current, total, estimate, 1000);
        QCOMPARE(calc.getTimeRemaining(), remaining);
        QCOMPARE(calc.getFuzzyEstimate(), text);
    }
};

SW_TEST(TestLightScribeJob)
#include "tst_lightscribejob.moc"
