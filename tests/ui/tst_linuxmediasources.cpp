// The music, photo and disc-burning sources over what Linux users keep that
// data in, from the pane to a document: a Rhythmbox library of 300 songs
// through the music-library sheet, a Shotwell library's events through the
// photo-album sheet, and a K3b project, each refilling a document's data
// holders. Then a machine without any of these programs: every source says so,
// nothing is imported and no list is lost.
#include "../canvas/CanvasFixture.h"
#include "DialogScript.h"
#include "MusicSheetTesting.h"
#include "PhotoAlbumFixture.h"
#include "TestSupport.h"
#include "catalogues/CiPhoto.h"
#include "catalogues/ShotwellLibrary.h"
#include "catalogues/ui/CiPhotoBrowserView.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CCDMainPropertiesController.h"
#include "import/BackgroundLoader.h"
#include "import/RhythmboxLibrary.h"
#include "import/ui/CCDDragTextImageView.h"
#include "import/ui/CCDImportMusicController.h"
#include "import/ui/CCDImportPhotoController.h"
#include "import/ui/CCDImportVideoController.h"
#include "import/ui/CCDiPhotoImportDialog.h"
#include "import/ui/CCDiTunesImportDialog.h"
#include "import/ui/CiPhotoCatalogForDialog.h"
#include "import/ui/ImportPictureArea.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/Defaults.h"
#include "tests/catalogues/ShotwellFixture.h"
#include "tests/import/MusicFolderFixture.h"
#include "tests/import/RhythmboxFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QItemSelectionModel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

using namespace sw::test::music;

namespace {

// Puts a text holder on the fixture's element for rearrangeDataHolders to fill. The format is
// written out once for each record, with its # codes replaced by that record's values. The caller
// gets the pointer only to read the result.
CFTTextExt* holder(CanvasFixture& f, const QString& format)
{
    auto* text = new CFTTextExt;
    text->InitWithOneTextBlockHavingOrigin({.x = 10, .y = 10, .width = 250, .height = 200});
    text->SetFormatString(CDDString(format));
    // The delimiter stands between records and not after the last: two songs give two lines with a
    // single line break.
    text->SetDelimeterString(CDDString(QStringLiteral("\n")));
    f.element->AddObject(text, 0, false);
    return text;
}

// A component without text data gives an empty string, so a comparison fails with a readable
// message instead of a crash.
QString textOf(CFTComponent* c)
{
    return c->GetTextData() ? c->GetTextData()->getString().string() : QString();
}

QString rhythmboxFolder()
{
    return sw::test::homePath() + "/.local/share/rhythmbox";
}

// Cuts each record down to the wanted keys, keeping the order of the records. A key the record
// lacks stays out of the result rather than becoming an empty value: a record with Name and Genre,
// asked for Name and Year, gives just Name. A test can then compare whole maps without listing
// fields it does not care about.
QVariantList keys(const QVariantList& records, const QStringList& wanted)
{
    QVariantList out;
    for (const QVariant& record : records) {
        QVariantMap kept;
        for (const QString& key : wanted)
            if (record.toMap().contains(key))
                kept.insert(key, record.toMap().value(key));
        out.append(kept);
    }
    return out;
}

} // namespace

// Each import test runs the same path: library files are written into the test home, a pane or
// sheet reads them, a script answers the dialogs, and getData holds the records that refill the
// text holder. The tests share that home folder, the stored defaults and some shared objects.
// Those that write a library therefore remove it through a scope guard, as the last test requires
// that no library is there.
class TestLinuxMediaSources : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Choices stored by one test would change what the next pane starts with; sourceTitles,
        // for one, stores a selected source.
        for (const char* key : {"FTImportMusicSelectedItem", "FTAutomaticallyRearrangeDataHolders",
                                "FTRecentiPhotoCategory", "FTAppleScriptImport"})
            sw::Defaults::standard().removeObjectForKey(QLatin1String(key));
    }
    // The shared photo library is dropped so that the next test does not get the pictures read by
    // this one.
    void cleanup() { sw::CiPhoto::deleteSharedInstance(); }

    void rhythmboxLibraryToADocument()
    {
        // Both files are written before the pane is made, because its first source is checked for
        // being enabled right after construction.
        QVERIFY(sw::test::audio::writeFile(rhythmboxFolder() + "/rhythmdb.xml",
                                           sw::test::rhythmbox::database(300)));
        QVERIFY(sw::test::audio::writeFile(rhythmboxFolder() + "/playlists.xml",
                                           sw::test::rhythmbox::playlists()));
        // The guard also runs when a failed check returns early, so the library cannot leak into
        // other tests.
        const auto remove = qScopeGuard([] { QDir(rhythmboxFolder()).removeRecursively(); });

        CCDImportMusicController pane;
        QComboBox* sources = pane.importFromPopUp();
        QVERIFY(sources->model()->flags(sources->model()->index(0, 0)) & Qt::ItemIsEnabled);
        QStringList outline;
        DialogScript script;
        // The script has to be in place before iTunesButton, which shows the sheet and comes back
        // once it is closed. The number returned here becomes the sheet's answer; -1 is for a
        // wrong dialog or a loader that did not finish.
        script.drive("iTunesImportDialog", [&outline](QDialog* dialog) {
            auto* sheet = qobject_cast<CCDiTunesImportDialog*>(dialog);
            if (!sheet || !waitForLoader())
                return -1;
            const QAbstractItemModel* model = sheet->outlineView()->model();
            // The outline is complete only after the loader is done. It is copied out here and
            // compared after the sheet has closed.
            outline = columnTexts(model);
            const QModelIndex trip = model->index(int(outline.indexOf("Road Trip")), 0);
            // ClearAndSelect leaves Road Trip as the only playlist chosen, whatever the sheet had
            // selected at first.
            sheet->outlineView()->selectionModel()->select(trip, QItemSelectionModel::ClearAndSelect);
            return int(ImportSheetSelectedRows);
        });
        pane.iTunesButton();
        // The sheet's table sorts by artist at first.
        QCOMPARE(outline,
                 QStringList({"Library", "Podcasts", "Play Queue", "Artist 3 or the Eighties", "Five Longest",
                              "My Top Rated", "Recently Added", "Recently Played", "Empty", "Road Trip"}));
        // Only six fields are compared. The expected values follow the song number: song 5 has
        // Artist 5, the year 1985 and 2:05. The ampersand in the names shows that XML escapes come
        // back as plain characters.
        QCOMPARE(keys(pane.getData(), {"PlayList Name", "Name", "Artist", "Album", "Year", "Total Time"}),
                 QVariantList({QVariantMap{{"PlayList Name", "Road Trip"},
                                           {"Name", "Song 1 & more"},
                                           {"Artist", "Artist 1"},
                                           {"Album", "Album 0"},
                                           {"Year", "1981"},
                                           {"Total Time", "2:01"}},
                               QVariantMap{{"PlayList Name", "Road Trip"},
                                           {"Name", "Song 5 & more"},
                                           {"Artist", "Artist 5"},
                                           {"Album", "Album 0"},
                                           {"Year", "1985"},
                                           {"Total Time", "2:05"}}}));

        CanvasFixture f(1, QSizeF(300, 300));
        // #SN stands for the song's name, #SA for its artist and #SD for its duration.
        CFTTextExt* text = holder(f, "#SN - #SA (#SD)");
        // The pane itself is handed over as the source of the records, so the holder is filled
        // from the same list that getData gave above.
        f.canvas->rearrangeDataHolders(&pane);
        QCOMPARE(textOf(text), QString("Song 1 & more - Artist 1 (2:01)\nSong 5 & more - Artist 5 (2:05)"));
    }

    // Rhythmbox's library of automatic playlists its editor wrote
    // (tests/fixtures/rhythmbox/editor) and one of a criterion it knows not:
    // the sheet lists that playlist as one that cannot be read, says why when
    // it is chosen, and lists the others' songs.
    void unreadableRhythmboxPlaylist()
    {
        QVERIFY(sw::test::audio::writeFile(rhythmboxFolder() + "/rhythmdb.xml",
                                           sw::test::readFixture("rhythmbox/editor/rhythmdb.xml")));
        QByteArray playlists = sw::test::readFixture("rhythmbox/editor/playlists.xml");
        // The closing tag is replaced by a new playlist followed by the same tag, which keeps the
        // file well formed and puts Moods last. Its type criterion is an ordinary one; the unknown
        // property sits in the inner query.
        playlists.replace("</rhythmdb-playlists>",
                          "<playlist name=\"Moods\" type=\"automatic\"><conjunction>"
                          "<equals prop=\"type\">song</equals><subquery><conjunction>"
                          "<equals prop=\"mood\">calm</equals></conjunction></subquery></conjunction>"
                          "</playlist></rhythmdb-playlists>");
        QVERIFY(sw::test::audio::writeFile(rhythmboxFolder() + "/playlists.xml", playlists));
        const auto remove = qScopeGuard([] { QDir(rhythmboxFolder()).removeRecursively(); });

        // The expected warning has to be announced before the load that logs it. Qt Test also
        // fails the test if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             "Rhythmbox's automatic playlist \"Moods\" is listed as unreadable: "
                             "this program does not read the property \"mood\"");
        CCDiTunesImportDialog sheet;
        sheet.resize(900, 500);
        // The sheet is shown for real because isVisible, asked of the outline further down, is
        // false for a child of a hidden window.
        sheet.show();
        sheet.loadDataFromiTunes();
        // The load runs in the background, so the outline is read only after the loader has
        // finished.
        QVERIFY(waitForLoader());
        const QAbstractItemModel* outline = sheet.outlineView()->model();
        const QStringList names = columnTexts(outline);
        const QModelIndex moods = outline->index(int(names.indexOf("Moods")), 0);
        // A missing playlist would give row -1 and so an invalid index; this stops the test before
        // the checks on its data.
        QVERIFY(moods.isValid());
        // Set apart in italics, saying why.
        QVERIFY(moods.data(Qt::FontRole).value<QFont>().italic());
        QCOMPARE(moods.data(Qt::ToolTipRole).toString(),
                 QString("Cannot be read: this program does not read the property \"mood\"."));
        // A readable automatic playlist from the same file serves for comparison: upright type and
        // no tooltip.
        const QModelIndex rock = outline->index(int(names.indexOf("Genre not equal to Rock")), 0);
        QVERIFY(!rock.data(Qt::FontRole).value<QFont>().italic());
        QVERIFY(rock.data(Qt::ToolTipRole).toString().isEmpty());
        // Chosen, it says why over its empty table; the outline stays to choose another.
        sheet.outlineView()->selectionModel()->select(moods, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(sheet.tableNote(),
                 QString::fromUtf8(
                     "\u201cMoods\u201d cannot be read: this program does not read the property \"mood\"."));
        QCOMPARE(sheet.songsTableView()->model()->rowCount(), 0);
        // The note belongs to the chosen playlist, while the empty-state text speaks for the whole
        // sheet. One unreadable playlist must not make the sheet look as if it had no library.
        QVERIFY(sheet.emptyStateText().isEmpty());
        QVERIFY(sheet.outlineView()->isVisible());

        // Moving on to a readable playlist clears the note and fills the table again, so the
        // unreadable one has no lasting effect.
        sheet.outlineView()->selectionModel()->select(rock, QItemSelectionModel::ClearAndSelect);
        QVERIFY(sheet.tableNote().isEmpty());
        QCOMPARE(sheet.songsTableView()->model()->rowCount(), 11);
    }

    void shotwellLibraryToADocument()
    {
        const QString photos = sw::test::homePath() + "/Pictures/Shotwell";
        for (const char* file :
             {"beach/a.jpg", "beach/b.jpg", "garden/rose.png", "hike/summit.jpg", "loose.jpg"})
            QVERIFY(sw::test::writePicture(photos + "/" + file));
        // The rows are built with the same folder the pictures were written to, so the paths in
        // the database lead to files that exist.
        QVERIFY(sw::test::shotwell::makeDatabase(sw::ShotwellLibrary::databasePath(),
                                                 QString(sw::test::shotwell::kShotwellSchema) +
                                                     sw::test::shotwell::rows(photos)));
        const auto remove = qScopeGuard([] {
            QFile::remove(sw::ShotwellLibrary::databasePath());
            // The default locale belongs to the whole process and would otherwise stay changed for
            // later tests.
            QLocale::setDefault(QLocale::system());
        });
        // The title of the unnamed event is a formatted date, so the locale is fixed to get "Mon
        // Jul 1, 2024" on any machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        CCDImportPhotoController pane;
        // The pane reads the library without blocking. QTRY_VERIFY keeps events running until it
        // is there, and only then does the state of the button mean anything.
        QTRY_VERIFY(pane.isLibraryLoaded());
        auto* button = pane.view()->findChild<QPushButton*>("_iPhotoButton");
        QVERIFY(button->isEnabled());
        QVERIFY(button->toolTip().isEmpty());
        {
            // The first showing starts the read; the sheet is closed at once.
            DialogScript script;
            // This script has a block of its own, so it is gone before another one answers the
            // second showing with 1.
            script.answer("iPhotoImportDialog", 0);
            pane.iPhotoButton();
        }
        // The pane keeps this dialog after it closes. The read goes on behind it, and the event
        // selected below is what the second showing imports.
        CCDiPhotoImportDialog* sheet = pane.iPhotoDialog();
        QTRY_VERIFY(sheet->isImported());
        QVERIFY(sheet->emptyStateText().isEmpty());
        auto* tree = sheet->findChild<QTreeWidget*>("_albumOutlineView");
        QStringList albums;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            albums.append(tree->topLevelItem(i)->text(0));
        // Cleared first, so that Beach is the only event chosen and the count of two pictures is
        // its own.
        tree->clearSelection();
        tree->topLevelItem(int(albums.indexOf("Beach")))->setSelected(true);
        QCOMPARE(sheet->catalog()->numberOfImages(), 2);
        DialogScript script;
        script.answer("iPhotoImportDialog", 1);
        pane.iPhotoButton();
        // Events newest first; the unnamed one by its day, as Shotwell names it.
        QCOMPARE(albums, QStringList({"Photos", "Mon Jul 1, 2024", "Beach", "Hike"}));
        // The first picture has a title of its own. The second goes by its file name without the
        // extension, b for b.jpg.
        QCOMPARE(pane.getData(), QVariantList({QVariantMap{{"Album Name", "Beach"}, {"Title", "Sunset"}},
                                               QVariantMap{{"Album Name", "Beach"}, {"Title", "b"}}}));
        const QVariantList artworks = pane.iPhotoDialog()->getArtWorks();
        QCOMPARE(artworks.size(), 2);
        // The artwork leads to the original picture in the library folder.
        QCOMPARE(artworks.first().toMap().value("Image Path"), QVariant(photos + "/beach/a.jpg"));
        // The pane's album popup lists the events too.
        QVERIFY(pane.categoryPopup()->findText("Hike") >= 0);

        CanvasFixture f(1, QSizeF(300, 300));
        // #PA stands for the album's name and #PN for the picture's title.
        CFTTextExt* text = holder(f, "#PA: #PN");
        f.canvas->rearrangeDataHolders(&pane);
        QCOMPARE(textOf(text), QString("Beach: Sunset\nBeach: b"));
    }

    void k3bProjectToADocument()
    {
        const QString project = sw::test::homePath() + "/Projects/mix.k3b";
        // Written by hand after K3b's own writer (tests/fixtures/discprojects/README.md).
        QVERIFY(QDir().mkpath(QFileInfo(project).absolutePath()));
        // QFile::copy does not overwrite, so this needs a test home without an earlier mix.k3b.
        QVERIFY(QFile::copy(sw::test::fixturePath("discprojects/mix.k3b"), project));
        CCDImportMusicController pane;
        DialogScript script;
        // The file panel is answered with the project's path, so kilneryButton goes straight on to
        // reading it.
        script.answerPanel("ChooseKilneryProject", sw::DialogRunner::OKButton, {project});
        pane.kilneryButton();
        // The records are compared whole here. Rain has no artist in the project, and its record
        // then has no Artist key at all, not an empty one.
        QCOMPARE(pane.getData(), QVariantList({QVariantMap{{"PlayList Name", "Summer Mix"},
                                                           {"Name", "Sunny"},
                                                           {"Artist", "Bee"},
                                                           {"Total Time", "3:25"}},
                                               QVariantMap{{"PlayList Name", "Summer Mix"},
                                                           {"Name", "Rain"},
                                                           {"Total Time", "4:00"}}}));
        CanvasFixture f(1, QSizeF(300, 300));
        // #NO counts the records from 1, so Sunny is 1 and Rain is 2.
        CFTTextExt* text = holder(f, "#NO. #SN (#SD)");
        f.canvas->rearrangeDataHolders(&pane);
        QCOMPARE(textOf(text), QString("1. Sunny (3:25)\n2. Rain (4:00)"));
    }

    // Each source is named for what it reads here, with its icon; the stored choice is untouched.
    void sourceTitles_data()
    {
        // The first source is called Music Library only when a library file exists and Rhythmbox
        // was not asked for. Without the file it is Rhythmbox's library even though the setting is
        // off.
        QTest::addColumn<bool>("libraryFile");
        QTest::addColumn<bool>("musicApplication");
        QTest::addColumn<QString>("library");
        QTest::newRow("the library file") << true << false << "Music Library";
        QTest::newRow("the library file, Rhythmbox asked for") << true << true << "Rhythmbox Library";
        QTest::newRow("no library file") << false << false << "Rhythmbox Library";
    }
    void sourceTitles()
    {
        QFETCH(bool, libraryFile);
        QFETCH(bool, musicApplication);
        QFETCH(QString, library);
        const QString path = CCDiTunesImportDialog::libraryPath();
        if (libraryFile)
            QVERIFY(sw::test::audio::writeFile(path, "<plist version=\"1.0\"><dict/></plist>"));
        // Both changes outlive the test objects: the file is on disk and the setting is shared.
        // Each row must start without them, and the last test requires that the file is absent.
        const auto remove = qScopeGuard([path] {
            QFile::remove(path);
            CCDMainPropertiesController::properties().appleScriptCheck(false);
        });
        // The setting and the file come before the pane and the sheet, whose titles are read right
        // after construction.
        CCDMainPropertiesController::properties().appleScriptCheck(musicApplication);
        // Position 3 is the last of the four sources. It must still be the current one below,
        // under each name the first source takes.
        sw::Defaults::standard().setInteger(3, "FTImportMusicSelectedItem");

        CCDImportMusicController music;
        QComboBox* sources = music.importFromPopUp();
        QCOMPARE(columnTexts(sources->model()),
                 QStringList({library, "Music Files", "Audio CD", "Brasero or K3b Project"}));
        for (int i = 0; i < sources->count(); ++i)
            QVERIFY2(!sources->itemIcon(i).isNull(), qPrintable(sources->itemText(i)));
        QCOMPARE(sources->currentIndex(), 3);
        CCDiTunesImportDialog sheet;
        QCOMPARE(sheet.windowTitle(), library);
        auto* choice = sheet.findChild<QCheckBox*>("_appleScriptBtn");
        QCOMPARE(choice->text(), QString("Read the Rhythmbox library"));
        // Ticked exactly while Rhythmbox's library is the one shown; no choice without a library file.
        QCOMPARE(choice->isChecked(), library == "Rhythmbox Library");
        // In the row without a file the box is therefore ticked but disabled, as there is nothing
        // to switch to.
        QCOMPARE(choice->isEnabled(), libraryFile);

        CCDImportPhotoController photo;
        auto* tabs = photo.view()->findChild<QTabWidget*>("_tabView");
        QCOMPARE(tabs->tabText(0), QString("Shotwell Library"));
        QVERIFY(!tabs->tabIcon(0).isNull());
        // The photo titles do not depend on the row; they are the same in all three.
        CCDiPhotoImportDialog albums;
        QCOMPARE(albums.windowTitle(), QString("Shotwell Library"));
    }

    // A project is read on the background loader: its progress sheet names the
    // project and counts the files measured, and Stop leaves the list as it was.
    void discProjectOnTheLoader()
    {
        const QString tagged = sw::test::fixturePath("audio/vbr-id3v2-id3v1.mp3");
        const QString copy = sw::test::homePath() + "/Projects/copy.mp3";
        QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
        // A copy left from an earlier run would make QFile::copy fail.
        QFile::remove(copy);
        QVERIFY(QFile::copy(tagged, copy));
        const QString project = sw::test::homePath() + "/Projects/trip.brasero";
        QByteArray tracks;
        // Three tracks from two files: the tagged one is listed first and last, its copy in
        // between. Their addresses are written percent-encoded, as a URI has to be.
        for (const QString& file : {tagged, copy, tagged})
            tracks += "<audio><uri>" + QUrl::fromLocalFile(file).toEncoded() + "</uri></audio>";
        QVERIFY(sw::test::audio::writeFile(project, "<braseroproject><label>Trip</label><track>" + tracks +
                                                        "</track></braseroproject>"));
        CCDImportMusicController pane;
        DialogScript script;
        script.answerPanel("ChooseKilneryProject", sw::DialogRunner::OKButton, {project});
        QStringList statuses;
        // Stop is called from within the signal that announces the run, so it arrives at the
        // earliest moment. The status text is kept to check that it names the project.
        const auto stopAtOnce = connect(&BackgroundLoader::shared(), &BackgroundLoader::runStarted, this,
                                        [&](const QString& status) {
                                            statuses.append(status);
                                            BackgroundLoader::shared().stop();
                                        });
        pane.kilneryButton();
        // Left connected, the handler would stop the second run too, and that one has to finish.
        disconnect(stopAtOnce);
        QCOMPARE(statuses, QStringList({"Reading trip.brasero"}));
        // A stopped run leaves the list empty and raises no alert, since stopping is not an error.
        QVERIFY(pane.model().importedList().isEmpty());
        QVERIFY(script.alerts().isEmpty());

        script.answerPanel("ChooseKilneryProject", sw::DialogRunner::OKButton, {project});
        pane.kilneryButton();
        // Both entries of the tagged file are kept: a repeated track is still a track.
        QCOMPARE(pane.getData().size(), 3);
        // The progress counts files measured and not tracks. Of the three tracks two share a file,
        // so it ends at 2 of 2 while three records come in.
        QCOMPARE(CAEnvironment::sharedEnvironment().importRecordCount(), 2u);
        QCOMPARE(CAEnvironment::sharedEnvironment().currentImportRecordIndex(), 2u);
    }

    void aMachineWithoutThesePrograms()
    {
        // These three checks are the ground the rest stands on: a library left behind by another
        // test would fail here and not in some later, less obvious place.
        QVERIFY(!sw::RhythmboxLibrary::exists(sw::RhythmboxLibrary::folder()));
        QVERIFY(!QFileInfo::exists(sw::ShotwellLibrary::databasePath()));
        QVERIFY(!QFileInfo::exists(CCDiTunesImportDialog::libraryPath()));

        // Music: the library source is disabled and says where it looked.
        CCDImportMusicController music;
        const QModelIndex library = music.importFromPopUp()->model()->index(0, 0);
        QVERIFY(!(music.importFromPopUp()->model()->flags(library) & Qt::ItemIsEnabled));
        // The tooltip has to name the folder, so that users can see where the program expected the
        // library.
        QVERIFY(library.data(Qt::ToolTipRole).toString().contains(rhythmboxFolder()));
        // The sheet itself (as the assistant shows it) says so too.
        CCDiTunesImportDialog sheet;
        {
            QWidget page;
            DialogScript script;
            script.answer("iTunesImportDialog", ImportSheetClosed);
            RecordingDelegate delegate;
            sheet.beginSheetModalForWindow(&page, &delegate);
            // The wait stays inside the block because the page and the delegate given to the sheet
            // are destroyed at its end, and the loader must be done by then.
            QVERIFY(waitForLoader());
        }
        QVERIFY(sheet.emptyStateText().contains(rhythmboxFolder()));
        QVERIFY(sheet.getData().isEmpty());

        // Photos: the album button is disabled, the sheet and the browser say why.
        CCDImportPhotoController photo;
        // The album button gets its final state only once the attempt to load is over, even when
        // there is no library to load.
        QTRY_VERIFY(photo.isLibraryLoaded());
        auto* button = photo.view()->findChild<QPushButton*>("_iPhotoButton");
        QVERIFY(!button->isEnabled());
        QVERIFY(button->toolTip().contains(sw::ShotwellLibrary::databasePath()));
        CCDiPhotoImportDialog albums;
        // This dialog is never shown, so its controls are brought up to date by hand before the
        // text is read.
        albums.updateControls();
        QVERIFY(albums.emptyStateText().contains(sw::ShotwellLibrary::databasePath()));
        sw::CiPhotoBrowserView browser;
        browser.show();
        // loadPictures answers true even without a library. The missing database appears later in
        // the status text, once that no longer begins with Loading.
        QVERIFY(browser.loadPictures());
        QTRY_VERIFY(!browser.statusText().startsWith("Loading"));
        QVERIFY(browser.statusText().contains(sw::ShotwellLibrary::databasePath()));
        QVERIFY(!browser.categoryPopupButton()->isEnabled());

        // Video: no program here keeps iDVD projects, and the pane says so.
        CCDImportVideoController video;
        // The video pane needs no loading first: its catalogue has the explanation as soon as it
        // is built.
        QVERIFY(video.pictCatalog()->emptyStateText().contains("no program on this computer"));
        QVERIFY(video.model().importedList().isEmpty());
    }
};

SW_TEST(TestLinuxMediaSources)
#include "tst_linuxmediasources.moc"
