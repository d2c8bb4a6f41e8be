// The video pane over iDVD project packages of both layouts written under the
// temporary HOME: the last project opened at start, another chosen through
// the open panel, the texts in order as plain lines in the preview (empty ones
// skipped, no format), the pictures inside the package and those it uses from
// the home folder shown in the picture area's grid, the format popup empty and
// disabled.
#include "DialogScript.h"
#include "IDvdProjectFixture.h"
#include "PhotoAlbumFixture.h"
#include "SharedPlist.h"
#include "TestSupport.h"
#include "foundation/PictureReference.h"
#include "import/ui/CCDDragTextImageView.h"
#include "import/ui/CCDImportVideoController.h"
#include "import/ui/ImportPictureArea.h"
#include "platform/picture/Image.h"
#include "views/CCPictCatalog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace sw::test::idvd;

namespace {

// The tests build their package, picture and preference paths on this folder and hand the same
// folder to the pane, so both sides look in one place.
QString home()
{
    return sw::test::homePath();
}

// The first layout, using a picture of the home folder.
QString writeFirstProject()
{
    // An empty return tells the caller that a picture could not be written; the tests check for it
    // before they open a pane, so a broken fixture is not taken for a fault of the pane.
    const QString project = home() + "/Movies/Holiday.dvdproj";
    if (!sw::test::writePicture(project + "/Contents/Resources/background.png"))
        return QString();
    if (!sw::test::writePicture(home() + "/Pictures/sunset.jpg"))
        return QString();
    // The preview is expected to follow this nesting: disk name, then each menu's title and its
    // buttons. Button "2" of the first menu and the title of the second are empty and leave no
    // line, which gives Holiday, Main, Play, Scenes, Extras.
    QVariantMap data =
        map({{"Disk name", "Holiday"},
             {"Menu folder", numbered(2, {{"1", menu("Main", numbered(3, {{"1", button("Play")},
                                                                          {"2", button("")},
                                                                          {"3", button("Scenes")}}))},
                                          {"2", menu("", numbered(1, {{"1", button("Extras")}}))}})}});
    // The path stands inside a longer string, with a word before it and a quote after it. The
    // expected list holds the bare path, so the pane must cut it out up to the quote.
    data.insert("Assets", QVariantList{QString("file " + home() + "/Pictures/sunset.jpg\" used")});
    writePlist(project + "/Contents/Resources/ProjectData", data);
    return project;
}

QString writeSecondProject()
{
    const QString project = home() + "/Movies/Trip.dvdproj";
    if (!sw::test::writePicture(project + "/Contents/Resources/Menus/title.jpg"))
        return QString();
    // One jump target holds both arrays. The empty text and the button without a label are
    // skipped, so after the disk name just "Welcome" and "Start" remain.
    const QVariant target =
        map({{"Menu Text Object Array",
              QVariantList{map({{"TextObject Contents", "Welcome"}}), map({{"TextObject Contents", ""}})}},
             {"Menu Button Array", QVariantList{map({{"Button Label", "Start"}}), map({})}}});
    writePlist(project + "/Contents/Resources/ProjectData",
               map({{"Disk Name", "Trip"}, {"Doom of Fate Jump Targets", map({{"a", target}})}}));
    return project;
}

QStringList namesOf(const ImportPictureArea* area)
{
    QStringList out;
    for (const QVariant& item : area->artworkRecords())
        out.append(item.toMap().value("name").toString());
    // Sorted, so the order in which the pane found the pictures does not matter; a list compared
    // with this one must be in sorted order too.
    out.sort();
    return out;
}

// What the grid shows: each picture's file and its caption, as "path (caption)".
QStringList shownPictures(const ImportPictureArea* area)
{
    QStringList out;
    const sw::CCPictGridModel& grid = area->grid()->model();
    for (int i = 0; i < grid.imagesCount(); ++i) {
        const sw::CCPictCell& cell = grid.cellAt(i);
        // A cell may hold its picture or just a reference to it. Either string goes through the
        // same conversion to a file path, so the result does not depend on whether the grid has
        // the image already.
        const QString reference = cell.image ? cell.image->name() : cell.imageRef;
        out.append(QStringLiteral("%1 (%2)").arg(sw::PictureReference::filePath(reference), cell.imageHint));
    }
    out.sort();
    return out;
}

} // namespace

class TestImportVideoPane : public QObject
{
    Q_OBJECT

private slots:
    void projects_data()
    {
        QTest::addColumn<bool>("chooseSecond");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pictures");
        // The pictures are listed in sorted order, Movies before Pictures, because they are
        // compared with sorted lists.
        QTest::newRow("the last project, first layout")
            << false << "Holiday\nMain\nPlay\nScenes\nExtras\n"
            << QStringList({home() + "/Movies/Holiday.dvdproj/Contents/Resources/background.png",
                            home() + "/Pictures/sunset.jpg"});
        QTest::newRow("a chosen project, second layout")
            << true << "Trip\nWelcome\nStart\n"
            << QStringList({home() + "/Movies/Trip.dvdproj/Contents/Resources/Menus/title.jpg"});
    }
    void projects()
    {
        QFETCH(bool, chooseSecond);
        QFETCH(QString, text);
        QFETCH(QStringList, pictures);
        // Both packages exist in both rows, so the pane's choice comes from the preference or the
        // panel and not from which project happens to be there.
        const QString first = writeFirstProject();
        const QString second = writeSecondProject();
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        writePlist(home() + "/Library/Preferences/com.apple.iDVD.plist", map({{"Last Project Path", first}}));

        CCDImportVideoController pane(home());
        // The test owns the view. Declared after the pane, it is destroyed before it.
        std::unique_ptr<QWidget> view(pane.view());
        QCOMPARE(pane.currentProject(), first);
        if (chooseSecond) {
            DialogScript script;
            // The answer has to be in place before projectButton() is called, since the panel is
            // asked for within that call.
            script.answerPanel("ChooseiDVDProject", 1, {second});
            pane.projectButton();
            QVERIFY(script.finished());
            QCOMPARE(script.panels().first().fileTypes, QStringList({"dvdproj"}));
            QCOMPARE(script.panels().first().fileName, QString("Holiday.dvdproj"));
            QCOMPARE(pane.currentProject(), second);
        }
        CCDDragTextImageView* preview = pane.importObjectView();
        QCOMPARE(preview->textStorage().string(), text);
        QVERIFY(preview->formatString().isEmpty());
        QCOMPARE(preview->delimiterString(), QString("\n"));
        QCOMPARE(namesOf(pane.pictCatalog()), pictures);
        QStringList shown;
        // The caption is the file name without its last suffix: sunset.jpg is expected as
        // ".../Pictures/sunset.jpg (sunset)".
        for (const QString& picture : pictures)
            shown.append(QStringLiteral("%1 (%2)").arg(picture, QFileInfo(picture).completeBaseName()));
        QCOMPARE(shownPictures(pane.pictCatalog()), shown);
        QVERIFY(!pane.pictCatalog()->isShowingEmptyState());
        QCOMPARE(pane.formatsPopUp()->count(), 0);
        QVERIFY(!pane.formatsPopUp()->isEnabled());
    }

    void cancelledChoiceKeepsTheProject()
    {
        const QString first = writeFirstProject();
        QVERIFY(!first.isEmpty());
        writePlist(home() + "/Library/Preferences/com.apple.iDVD.plist", map({{"Last Project Path", first}}));
        CCDImportVideoController pane(home());
        std::unique_ptr<QWidget> view(pane.view());
        DialogScript script;
        script.answerPanel("ChooseiDVDProject", 0);
        pane.projectButton();
        QCOMPARE(pane.currentProject(), first);
        // The background inside the package and the sunset from the home folder are still there.
        QCOMPARE(pane.pictCatalog()->count(), 2);
    }

    // A project whose data would expand past what its size allows: its pictures, no texts, and
    // an alert saying why, when the pane opens it by itself and when the user chooses it.
    void refusedProjectIsTold()
    {
        const QString project = home() + "/Movies/Crafted.dvdproj";
        QVERIFY(sw::test::writePicture(project + "/Contents/Resources/menu.png"));
        sw::test::SharedPlist plist;
        // Each round wraps the object before it 16 times. Six rounds stand for 16 to the 6th,
        // 16,777,216 copies of one string, while the file itself stays small.
        int assets = plist.add(QStringLiteral("x"));
        for (int depth = 0; depth < 6; ++depth)
            assets = plist.repeat(assets, 16);
        QFile data(project + "/Contents/Resources/ProjectData");
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(plist.finish(plist.dictionary({{"Assets", assets}})));
        data.close();
        writePlist(home() + "/Library/Preferences/com.apple.iDVD.plist",
                   map({{"Last Project Path", project}}));

        // The answers are queued in the order the dialogs come: the alert for the project opened
        // at start, the panel, then the alert for the same project chosen by hand.
        DialogScript script;
        script.answer("VideoProjectRefused", sw::DialogRunner::AlertFirstButtonReturn);
        script.answerPanel("ChooseiDVDProject", 1, {project});
        script.answer("VideoProjectRefused", sw::DialogRunner::AlertFirstButtonReturn);
        CCDImportVideoController pane(home());
        std::unique_ptr<QWidget> view(pane.view());
        // Neither the constructor nor view() may raise the alert; it waits for the event loop,
        // which the next line runs.
        QVERIFY(script.seen().isEmpty()); // once the pane is in its window
        QCoreApplication::processEvents();
        pane.projectButton();
        QVERIFY(script.finished());
        QCOMPARE(script.alerts().size(), 2);
        QVERIFY2(script.alerts().first().informativeText.startsWith(
                     "The project data of Crafted.dvdproj was not read: its "),
                 qPrintable(script.alerts().first().informativeText));
        QVERIFY(pane.importObjectView()->textStorage().string().isEmpty());
        // The package's own picture is found without the project data, so refusing the data does
        // not cost the user the pictures.
        QCOMPARE(namesOf(pane.pictCatalog()), QStringList({project + "/Contents/Resources/menu.png"}));
    }

    void noLastProject()
    {
        // Another test may have left this preference in the same home folder, and the pane would
        // then open that project.
        QFile::remove(home() + "/Library/Preferences/com.apple.iDVD.plist");
        CCDImportVideoController pane(home());
        std::unique_ptr<QWidget> view(pane.view());
        QVERIFY(pane.currentProject().isEmpty());
        QVERIFY(pane.importObjectView()->textStorage().string().isEmpty());
        QCOMPARE(pane.pictCatalog()->count(), 0);
    }
};

SW_TEST(TestImportVideoPane)
#include "tst_importvideopane.moc"
