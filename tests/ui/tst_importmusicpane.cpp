// The music pane: its source popup, the sheets it opens ending with and
// without records, the first format "#SN", the refill sent with the sheet as
// sender, the pictures of the delivering sheet (and the empty state for an
// audio CD and a project), the internet picture search against a loopback
// server, a disc-burning project (a Brasero project written by hand) and one
// that cannot be read, and the library source disabled while this machine
// has no library.
#include "CatalogueTesting.h"
#include "DialogScript.h"
#include "LoopbackServer.h"
#include "MusicSheetTesting.h"
#include "TestSupport.h"
#include "catalogues/CCGoogleSearch.h"
#include "import/ImportSettings.h"
#include "import/ui/CCDCDDBImportDialog.h"
#include "import/ui/CCDDragTextImageView.h"
#include "import/ui/CCDImportMusicController.h"
#include "import/ui/CCDiTunesImportDialog.h"
#include "import/ui/CCDmp3FilesImportDialog.h"
#include "import/ui/ImportPictureArea.h"
#include "import/ui/MusicPaneFactory.h"
#include "platform/Defaults.h"
#include "platform/PasteboardTypes.h"
#include "platform/PropertyList.h"
#include "platform/ui/ActionRouter.h"
#include "tests/import/FakeTocSource.h"
#include "tests/import/MusicFakes.h"
#include "tests/import/MusicFolderFixture.h"
#include "tests/import/MusicLibraryFixture.h"
#include "views/CCPictCatalog.h"

#include <QComboBox>
#include <QDir>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace sw::test::music;
using sw::test::imageSearchResult;
using sw::test::LoopbackServer;

namespace {

// In milliseconds. qWaitFor returns as soon as its condition holds, so the length costs time only
// when a test is failing.
constexpr int kWait = 10000;

// Takes the q parameter out of a recorded request target. Full decoding turns %22 back into a
// quote, so q=%22abba%22 compares equal to "abba" with its quotes.
QString query(const QString& target)
{
    return QUrlQuery(QUrl(target)).queryItemValue("q", QUrl::FullyDecoded);
}

// The end values are nanoseconds: 181000000000 is 181 seconds, which the preview shows as 3:01,
// and 240000000000 is 240 seconds, shown as 4:00. The titles and lengths here must stay in step
// with the preview expected in kilneryProject.
const QByteArray kProject =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<braseroproject><version>0.2</version>"
    "<label>Disc</label><track>"
    "<audio><uri>file:///m/one.ogg</uri><start>0</start><end>181000000000</end>"
    "<title>One</title></audio>"
    "<audio><uri>file:///m/two.ogg</uri><start>0</start><end>240000000000</end>"
    "<title>Two</title></audio></track></braseroproject>";

// Stands in for the application controller and notes who asked for a refill. The method has to be
// invokable and keep its exact name, because the action reaches it by name through the meta-object
// and not by a typed call.
class RefillRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QObject*> senders;
    Q_INVOKABLE void rearrangeDataHolders(QObject* sender) { senders.append(sender); }
};

// The pane's preview as plain text, one line per track, since the delimiter under test is a
// newline.
QString preview(const CCDImportMusicController& pane)
{
    return pane.importObjectView()->textStorage().string();
}

// Items without text, such as separators, are skipped, so a comparison of two lists depends on the
// titles and their order but not on how the popup groups them.
QStringList formatTitles(const QComboBox* popUp)
{
    QStringList titles;
    for (int i = 0; i < popUp->count(); ++i)
        if (!popUp->itemText(i).isEmpty())
            titles.append(popUp->itemText(i));
    return titles;
}

// Picks an item as a user would. Setting the index from code does not make Qt emit activated, so
// the signal is sent by hand. The title must match an item exactly: findText gives -1 otherwise,
// and that would clear the selection.
void choose(QComboBox* popUp, const QString& title)
{
    const int index = popUp->findText(title);
    popUp->setCurrentIndex(index);
    emit popUp->activated(index);
}

// Ends the sheet with Import once its run was delivered.
DialogScript::Driver importWhenLoaded()
{
    // The returned number is the code the sheet ends with. If the loader does not finish in time
    // it is -1, which is not the Import code, so the expectations on the imported records then
    // fail.
    return [](QDialog*) { return waitForLoader() ? int(ImportSheetSelectedRows) : -1; };
}

} // namespace

// The tests share one music library on disk and the folder in m_dir, both written once, while the
// stored defaults are cleared before each test and each data row. A test may therefore write
// defaults freely, but has to put the library file back if it removes it.
class TestImportMusicPane : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // The library goes to the very path the library sheet reads, and before any pane exists, since
    // the source is disabled when a pane finds no library.
    void initTestCase()
    {
        const QString library = CCDiTunesImportDialog::libraryPath();
        QVERIFY(sw::test::audio::writeFile(library, sw::PropertyList::writeXml(sw::test::music::library())));
        // A single sample is copied, so an import of the Covers folder delivers one track with one
        // picture, which the picture tests count on.
        for (const auto& [name, bytes] : sw::test::audio::sampleFiles())
            if (name == "v23.mp3")
                QVERIFY(sw::test::audio::writeFile(m_dir.filePath("Covers/" + name), bytes));
    }
    // Qt Test runs this before every test function and data row. A key that a test starts to write
    // belongs in this list, or its value leaks into the tests after it. Clearing the search server
    // is also what gives searchWithoutServer its starting state.
    void init()
    {
        sw::Defaults& defaults = sw::Defaults::standard();
        for (const char* key :
             {"FTImportMusicSelectedItem", "FTCDDBDiscs", "FTCDDBSongs",
              "FTAutomaticallyRearrangeDataHolders", "CustomImportFormats", "FTImageSearchServer"})
            defaults.removeObjectForKey(QLatin1String(key));
    }

    void sourcePopup()
    {
        // Stored before the pane is made, because the pane takes the remembered source when it is
        // constructed.
        sw::Defaults::standard().setInteger(2, "FTImportMusicSelectedItem");
        CCDImportMusicController pane;
        QComboBox* sources = pane.importFromPopUp();
        QCOMPARE(columnTexts(sources->model()),
                 QStringList({"Music Library", "Music Files", "Audio CD", "Brasero or K3b Project"}));
        QCOMPARE(sources->currentIndex(), 2);
        QCOMPARE(pane.view()->objectName(), QString("ImportMusic"));
        // Nothing has been imported yet, so the source name is still the initial one although the
        // popup stands on Audio CD. For the same reason the formats and both picture cells are
        // disabled.
        QCOMPARE(pane.importDataSourceName(), QString("iTunes"));
        QVERIFY(!pane.formatsPopUp()->isEnabled());
        QVERIFY(!pane.searchInternetCell()->isEnabled());
        QVERIFY(!pane.sourcePicturesCell()->isEnabled());
        // Goes back to the first source whatever choice was stored.
        pane.selectImportPopup();
        QCOMPARE(sources->currentIndex(), 0);

        QObject* controller = nullptr;
        // The factory returns the view and hands the controller out through its argument.
        QWidget* view = makeMusicPane(controller);
        // Until the side panel takes the view, the pane owns it.
        std::unique_ptr<QObject> owned(controller);
        QVERIFY(qobject_cast<CCDImportMusicController*>(controller));
        QCOMPARE(view->objectName(), QString("ImportMusic"));
    }

    // At the side panel's width every source's title shows whole, and so does the Import button.
    void sourcesShowWholeAtTheSidePanelWidth()
    {
        CCDImportMusicController pane;
        QMainWindow window;
        window.setCentralWidget(pane.view());
        // The narrow width is the point of the test. The geometry is measured after the window is
        // exposed, when the layout has been applied.
        window.resize(220, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QComboBox* sources = pane.importFromPopUp();
        auto* button = pane.view()->findChild<QPushButton*>(QStringLiteral("_importButton"));
        QVERIFY(button);
        QStyleOptionComboBox option;
        // The general widget state is enough here: the style needs the rectangle and the font
        // metrics to work out where the edit field lies.
        option.initFrom(sources);
        const QRect field = sources->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, sources);
        // The icon shares the edit field with the text, so its width is added to that of the
        // title. The title is passed to the check so that a failure names the source that was cut
        // off.
        for (int i = 0; i < sources->count(); ++i)
            QVERIFY2(field.width() >= sources->fontMetrics().horizontalAdvance(sources->itemText(i)) +
                                          sources->iconSize().width(),
                     qPrintable(sources->itemText(i)));
        QVERIFY(button->width() >= button->fontMetrics().horizontalAdvance(button->text()));
        // Both rectangles are mapped into the pane's coordinates, since geometry relative to
        // different parents could not be compared.
        const QRect popupInPane(sources->mapTo(pane.view(), QPoint()), sources->size());
        const QRect buttonInPane(button->mapTo(pane.view(), QPoint()), button->size());
        QVERIFY(!popupInPane.intersects(buttonInPane));
        QVERIFY(pane.view()->rect().contains(buttonInPane));
    }

    void sheetEndsWithAndWithoutRecords()
    {
        CCDImportMusicController pane;
        DialogScript script;
        // The answer is registered before the source is chosen, because the sheet runs and ends
        // inside choose(); the checks below follow without any waiting.
        script.drive("iTunesImportDialog", importWhenLoaded());
        choose(pane.importFromPopUp(), "Music Library");
        QVERIFY(script.finished());
        QCOMPARE(sw::Defaults::standard().integerForKey("FTImportMusicSelectedItem"), 0);
        QCOMPARE(pane.model().importedList().size(), 3);
        // No format was chosen before, so the first import settles on this one, with its title
        // shown in the popup.
        QCOMPARE(pane.dataFormatString(), QString("#SN"));
        QCOMPARE(pane.delimiter(), QString("\n"));
        QCOMPARE(pane.formatsPopUp()->currentText(), QString("Title"));
        QVERIFY(pane.formatsPopUp()->isEnabled());
        QCOMPARE(preview(pane), QString("Other\nThird\nSong"));
        QCOMPARE(pane.model().dialogControllerId(), 1);
        // The library's tracks have no pictures here.
        QCOMPARE(pane.pictureView()->count(), 0);
        QVERIFY(pane.showsPictureEmptyState());

        // An audio CD sheet that delivers nothing leaves the library's records.
        pane.CDDBDialog()->setTocSource(std::make_unique<FakeTocSource>(QStringList{}));
        script.drive("CDDDBImportDialog", importWhenLoaded());
        choose(pane.importFromPopUp(), "Audio CD");
        // The sheet did end with the Import code, but with no disc and no stored disc it had no
        // records. The earlier list and the id of the sheet that delivered it stay together.
        QCOMPARE(pane.model().importedList().size(), 3);
        QCOMPARE(pane.model().dialogControllerId(), 1);
        // The source is remembered by the choice itself, even when its sheet delivers nothing.
        QCOMPARE(sw::Defaults::standard().integerForKey("FTImportMusicSelectedItem"), 2);
        // Closed with OK: nothing taken.
        script.answer("CDDDBImportDialog", ImportSheetClosed);
        // The button opens the sheet of the source the popup already stands on, here the audio CD.
        pane.importButton();
        QVERIFY(script.finished());
        QCOMPARE(preview(pane), QString("Other\nThird\nSong"));
    }

    void refillWithTheSheetAsSender()
    {
        ImportSettings::setAutomaticallyRearrangeDataHolders(true);
        RefillRecorder recorder;
        sw::ActionRouter::setApplicationController(&recorder);
        // The recorder is a local object, so the router must let go of it before it is destroyed.
        // The guard is declared after the recorder and thus runs first, also when a check ends the
        // test early.
        const auto reset = qScopeGuard([] { sw::ActionRouter::setApplicationController(nullptr); });
        CCDImportMusicController pane;
        DialogScript script;
        script.drive("iTunesImportDialog", importWhenLoaded());
        pane.iTunesButton();
        // Comparing the whole list checks two things at once: the refill is sent exactly once, and
        // its sender is the sheet rather than the pane.
        QCOMPARE(recorder.senders, QList<QObject*>{pane.iTunesDialog()});
    }

    void picturesOfTheSource()
    {
        CCDImportMusicController pane;
        DialogScript script;
        // This source asks twice, in a panel for the folder and in the sheet for the tracks, so
        // the script needs an answer for both.
        script.answerPanel("ChooseMusicFolder", sw::DialogRunner::OKButton, {m_dir.filePath("Covers")});
        script.drive("mp3FilesImportDialog", importWhenLoaded());
        choose(pane.importFromPopUp(), "Music Files");
        QVERIFY(script.finished());
        QCOMPARE(pane.model().dialogControllerId(), 2);
        QCOMPARE(pane.pictureView()->count(), 1);
        QVERIFY(!pane.showsPictureEmptyState());
        QCOMPARE(pane.pictureView()->artworkRecords().first().toMap().value("name"), QVariant("Song00"));

        // An audio CD has no pictures: the empty state.
        sw::Defaults::standard().setObject(
            QVariantList{QVariantMap{{"Name", "Earlier"}, {"CDDisc", true}, {"DISC CDDB ID", "01"}}},
            "FTCDDBDiscs");
        // The outer list has one entry for the one stored disc above, and the inner list holds
        // that disc's songs.
        sw::Defaults::standard().setObject(QVariantList{QVariant(QVariantList{QVariantMap{{"Name", "Old"}}})},
                                           "FTCDDBSongs");
        // No disc is reported, so the stored one is all the sheet can deliver, and the preview
        // shows its song "Old". Without those stored entries the same sheet would deliver nothing,
        // as in sheetEndsWithAndWithoutRecords.
        pane.CDDBDialog()->setTocSource(std::make_unique<FakeTocSource>(QStringList{}));
        script.drive("CDDDBImportDialog", importWhenLoaded());
        pane.CDDiscButton();
        QCOMPARE(pane.model().dialogControllerId(), 3);
        QCOMPARE(preview(pane), QString("Old"));
        // The picture of the folder import before it has to go: the area follows the sheet that
        // delivered last.
        QCOMPARE(pane.pictureView()->count(), 0);
        QVERIFY(pane.showsPictureEmptyState());
    }

    void picturesOfAHandedOverSheet()
    {
        // The assistant's sheet delivers the records of a new document's pane.
        CCDImportMusicController assistant;
        // The sheet belongs to the assistant's pane, which is declared first and so outlives the
        // second pane that keeps asking the sheet for pictures.
        DialogScript script;
        script.answerPanel("ChooseMusicFolder", sw::DialogRunner::OKButton, {m_dir.filePath("Covers")});
        script.drive("mp3FilesImportDialog", importWhenLoaded());
        assistant.mp3Button();
        QVERIFY(script.finished());

        CCDImportMusicController pane;
        pane.selectImportPopup();
        // Called directly, as the end of a sheet this pane did not open. The popup was set to the
        // first source beforehand, so the id 2 below can come only from the sheet handed in.
        pane.directoryImportSheetDidEnd(nullptr, ImportSheetSelectedRows, assistant.mp3FilesDialog());
        QCOMPARE(pane.model().dialogControllerId(), 2);
        QCOMPARE(pane.pictureView()->count(), 1);
        QVERIFY(!pane.showsPictureEmptyState());
        QCOMPARE(pane.pictureView()->artworkRecords().first().toMap().value("name"), QVariant("Song00"));

        // Asked again, e.g. by the pictures cell, the same sheet answers.
        pane.sourcePicturesCell()->click();
        QCOMPARE(pane.pictureView()->count(), 1);
    }

    // The tracks' first artist asked for pictures of any size; the results fill
    // the picture area as their thumbnails arrive and drag out for the canvas.
    void internetSearch()
    {
        // The thumbnails are served by the loopback server too, while the pictures' own addresses
        // lie under a reserved example domain and are merely carried along as text.
        LoopbackServer server;
        server.routes["/t1"] = LoopbackServer::Route::answer(200, sw::test::pngBytes({4, 4}, Qt::red));
        server.routes["/t2"] = LoopbackServer::Route::answer(200, sw::test::pngBytes({4, 4}, Qt::green));
        server.routes["/images"] = LoopbackServer::Route::answer(
            200,
            imageSearchResult("http://pictures.example/1.jpg", "http://a.example/", server.url("/t1")) +
                imageSearchResult("http://pictures.example/2.jpg", "http://b.example/", server.url("/t2")));
        sw::Defaults::standard().setObject(server.url(""), "FTImageSearchServer");

        CCDImportMusicController pane;
        // The pane is never shown in this test, so no layout gives the picture area a size.
        pane.pictureView()->resize(300, 300);
        QVERIFY(!pane.searchInternetCell()->isEnabled()); // no records yet
        DialogScript script;
        script.drive("iTunesImportDialog", importWhenLoaded());
        pane.iTunesButton();
        QVERIFY(pane.searchInternetCell()->isEnabled());

        pane.searchInternetCell()->click();
        // Checked right after the click, before the event loop has run and could deliver an
        // answer.
        QVERIFY(pane.pictureView()->isShowingProgress());
        const sw::CCPictGridModel& results = pane.pictureView()->grid()->model();
        // The model is held by reference, so the condition sees cells as they arrive. The count is
        // tested first, which keeps cellAt(1) within range; a picture in that cell means the
        // second thumbnail is there.
        QVERIFY(QTest::qWaitFor([&] { return results.cellCount() > 1 && results.cellAt(1).image; }, kWait));
        QCOMPARE(results.imagesCount(), 2);
        // The quotes are part of the query, asking for the name as a phrase. The search is the
        // first request, since the thumbnail addresses are known only from its answer.
        QCOMPARE(query(server.requests.first()), QString("\"abba\""));
        // A missing parameter reads as an empty string: no size limit is sent.
        QCOMPARE(QUrlQuery(QUrl(server.requests.first())).queryItemValue("imgsz"), QString());
        QVERIFY(!pane.pictureView()->isShowingProgress());
        // The results show although the area holds no pictures of its own.
        QCOMPARE(pane.pictureView()->count(), 0);
        QVERIFY(!pane.pictureView()->isShowingEmptyState());
        QVERIFY(!pane.showsPictureEmptyState());

        sw::CCPictCatalog::Drag drag = pane.pictureView()->grid()->dragForCell(0);
        // The drag is never started, so nothing else takes the data over and the test has to
        // delete it.
        std::unique_ptr<QMimeData> data(drag.data);
        QVERIFY(data);
        const QString name =
            QString::fromUtf8(data->data(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::NamedImage)));
        // What is dragged names the full picture, not the thumbnail the cell shows.
        QVERIFY2(name.contains("pictures.example/1.jpg"), qPrintable(name));

        // Back to the source's pictures: the search gives way.
        pane.sourcePicturesCell()->click();
        QCOMPARE(pane.numberSearchies(), 0);
        QCOMPARE(pane.pictureView()->grid()->imagesCount(), 0);
        QVERIFY(pane.showsPictureEmptyState());
    }

    // A first search without results asks again with the simpler query; the
    // second without results ends the searching with the empty state.
    void searchWithoutResultsTriesOnce()
    {
        LoopbackServer server;
        server.routes["/images"] = LoopbackServer::Route::answer(200, "<html>nothing</html>");
        sw::Defaults::standard().setObject(server.url(""), "FTImageSearchServer");
        CCDImportMusicController pane;
        DialogScript script;
        script.drive("iTunesImportDialog", importWhenLoaded());
        pane.iTunesButton();
        pane.searchInternetCell()->click();
        // Counts the first search and its one repetition; the wait after it lets the second answer
        // be handled as well.
        QVERIFY(QTest::qWaitFor([&] { return server.hits.value("/images") == 2; }, kWait));
        QVERIFY(QTest::qWaitFor([&] { return !pane.pictureView()->isShowingProgress(); }, kWait));
        QCOMPARE(query(server.requests.at(1)), QString("\"abba\""));
        QCOMPARE(pane.numberSearchies(), 0);
        QVERIFY(pane.showsPictureEmptyState());
        QCOMPARE(pane.pictureEmptyStateText(), QString("No pictures"));
        // Gives a third request the time to show up, so that the count below proves the searching
        // has ended and not merely paused.
        QTest::qWait(50);
        QCOMPARE(server.hits.value("/images"), 2);
    }

    // Without a search server nothing is asked, and the area says why.
    void searchWithoutServer()
    {
        CCDImportMusicController pane;
        DialogScript script;
        script.drive("iTunesImportDialog", importWhenLoaded());
        pane.iTunesButton();
        // The cell depends on there being records, not on a server, so it can be clicked here and
        // the refusal comes from the search itself.
        QVERIFY(pane.searchInternetCell()->isEnabled());
        pane.searchInternetCell()->click();
        QVERIFY(!pane.googleSearch()->isInUse());
        QVERIFY(!pane.pictureView()->isShowingProgress());
        QVERIFY(pane.showsPictureEmptyState());
        QVERIFY(pane.pictureView()->isShowingEmptyState());
        QCOMPARE(pane.pictureEmptyStateText(), QString("No image-search server is set"));
    }

    void kilneryProject_data()
    {
        // The format chosen before the project is imported, and the one in force afterwards. A
        // title with its duration can be made from a project and stays; an artist format cannot,
        // so the choice falls back to Title.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("kept");
        QTest::newRow("still listed") << "Title Duration"
                                      << "Title Duration";
        QTest::newRow("an artist format") << "All Artists"
                                          << "Title";
    }
    void kilneryProject()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, kept);
        const QString project = m_dir.filePath("Projects/a.brasero");
        QVERIFY(sw::test::audio::writeFile(project, kProject));

        CCDImportMusicController pane;
        DialogScript script;
        script.drive("iTunesImportDialog", importWhenLoaded());
        pane.iTunesButton();
        // Taken before the project is chosen, as that import shortens the list.
        const QStringList full = formatTitles(pane.formatsPopUp());
        choose(pane.formatsPopUp(), chosen);

        script.answerPanel("ChooseKilneryProject", sw::DialogRunner::OKButton, {project});
        choose(pane.importFromPopUp(), "Brasero or K3b Project");
        const sw::FilePanelRequest panel = script.panels().last();
        QCOMPARE(panel.title, QString("Choose a Brasero or K3b project"));
        QCOMPARE(panel.fileTypes, QStringList({"brasero", "k3b"}));
        QCOMPARE(pane.currentProject(), project);
        QCOMPARE(sw::Defaults::standard().integerForKey("FTImportMusicSelectedItem"), 3);
        // The expected list is the full one without the six formats that need an artist or album.
        // Each removal must succeed, which also proves that the library import had offered that
        // format.
        QStringList dropped = full;
        for (const QString title : {"Artist - Title", "Artist - Title,", "Artist - Title (Duration)",
                                    "All Albums", "All Artists", "All Artists - All Albums"})
            QVERIFY(dropped.removeOne(title));
        QCOMPARE(formatTitles(pane.formatsPopUp()), dropped);
        QCOMPARE(pane.formatsPopUp()->currentText(), kept);
        QCOMPARE(pane.model().textTagAttributes(), QList<int>({22, 19, 12, 13, 18}));
        QCOMPARE(preview(pane), kept == "Title" ? QString("One\nTwo") : QString("One\t3:01\nTwo\t4:00"));
        QVERIFY(pane.showsPictureEmptyState());

        // The panel cancelled: the project stays.
        script.answerPanel("ChooseKilneryProject", sw::DialogRunner::CancelButton);
        pane.importButton();
        // The panel opens in the folder of the current project, so the project path was kept from
        // the first import.
        QCOMPARE(script.panels().last().directory, m_dir.filePath("Projects"));
        QCOMPARE(pane.model().importedList().size(), 2);
    }

    // A project that cannot be read, or holds no audio track, says why and
    // leaves the imported tracks as they were.
    void unreadableProjectKeepsTheList_data()
    {
        // The file's bytes and the reason the alert must give, which starts with the file's bare
        // name and not its folder.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("a data project")
            << QByteArray("<braseroproject><track><data/></track></braseroproject>")
            << "b.brasero: it is a data or video project, not an audio one";
        QTest::newRow("not a project") << QByteArray("<html/>") << "b.brasero: it is no Brasero project";
    }
    void unreadableProjectKeepsTheList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const QString project = m_dir.filePath("Refused/b.brasero");
        QVERIFY(sw::test::audio::writeFile(project, bytes));
        CCDImportMusicController pane;
        DialogScript script;
        script.drive("iTunesImportDialog", importWhenLoaded());
        pane.iTunesButton();
        // A copy, so the comparison after the refused import is against the earlier records and
        // not the list as it stands then.
        const QVariantList before = pane.model().importedList();
        QVERIFY(!before.isEmpty());
        const QString shown = preview(pane);

        script.answerPanel("ChooseKilneryProject", sw::DialogRunner::OKButton, {project});
        script.answer("DiscProjectRefused", sw::DialogRunner::OKButton);
        choose(pane.importFromPopUp(), "Brasero or K3b Project");
        QCOMPARE(script.alerts().size(), 1);
        QCOMPARE(script.alerts().first().messageText, QString("The project could not be imported."));
        QCOMPARE(script.alerts().first().informativeText, why);
        QCOMPARE(pane.model().importedList(), before);
        QVERIFY(!pane.model().isKilneryImport());
        QCOMPARE(preview(pane), shown);
    }

    // The library source needs a library: without the library file or
    // Rhythmbox's, the item is disabled and says where it looked.
    void librarySourceWithoutALibrary()
    {
        const QString library = CCDiTunesImportDialog::libraryPath();
        const QByteArray bytes = sw::PropertyList::writeXml(sw::test::music::library());
        QVERIFY(QFile::remove(library));
        // A failed check returns from the test at once, so the library is put back by a guard. The
        // tests that import from it would otherwise fail as well.
        const auto restore = qScopeGuard([&] { sw::test::audio::writeFile(library, bytes); });
        CCDImportMusicController pane;
        QComboBox* sources = pane.importFromPopUp();
        const QModelIndex item = sources->model()->index(0, 0);
        QVERIFY(!(sources->model()->flags(item) & Qt::ItemIsEnabled));
        // The tool tip has to name both places searched, the library file and the Rhythmbox
        // folder.
        QVERIFY(item.data(Qt::ToolTipRole).toString().contains(library));
        QVERIFY(
            item.data(Qt::ToolTipRole).toString().contains(sw::test::homePath() + "/.local/share/rhythmbox"));
        // Import with the item chosen opens no empty sheet.
        DialogScript script;
        // Setting the index selects the disabled item without activating it, so the button press
        // that follows is the one attempt to open the sheet.
        sources->setCurrentIndex(0);
        pane.importButton();
        QVERIFY(script.seen().isEmpty());

        // A Rhythmbox library appears: the popup offers the source again when opened.
        QVERIFY(sw::test::audio::writeFile(sw::test::homePath() + "/.local/share/rhythmbox/rhythmdb.xml",
                                           "<rhythmdb version=\"2.0\"/>"));
        const auto removeRhythmbox =
            qScopeGuard([] { QFile::remove(sw::test::homePath() + "/.local/share/rhythmbox/rhythmdb.xml"); });
        // Opening the popup is what makes the pane look for a library again. The library file is
        // still missing here, so the Rhythmbox one alone must enable the item and clear its tool
        // tip.
        QTest::mouseClick(sources, Qt::LeftButton);
        sources->hidePopup();
        QVERIFY(sources->model()->flags(item) & Qt::ItemIsEnabled);
        QVERIFY(item.data(Qt::ToolTipRole).toString().isEmpty());
    }
};

// Both classes with Q_OBJECT are defined in this source file and not in a header, so the moc
// output has to be included after them.
SW_TEST(TestImportMusicPane)
#include "tst_importmusicpane.moc"
