// The video pane and its reading of iDVD project packages of both layouts under a
// temporary HOME: texts in order with empty ones skipped, counts beyond the
// children present, the last project, and the pictures inside the package and
// referred to inside the home folder only.
#include "IDvdProjectFixture.h"
#include "TestSupport.h"
#include "import/IDvdProject.h"
#include "import/VideoPaneModel.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace IDvdProject = sw::IDvdProject;
using namespace sw::test::idvd;

namespace {

// The first layout: two menus, the first claiming more buttons than it holds.
QVariant firstLayout()
{
    return map({{"Disk name", "Holiday"},
                {"Menu folder", numbered(2, {{"1", menu("Main", numbered(9, {{"1", button("Play")},
                                                                             {"2", button("")},
                                                                             {"3", button("Scenes")}}))},
                                             {"2", menu("", numbered(1, {{"1", button("Extras")}}))}})}});
}

QVariant secondLayout()
{
    const QVariant target =
        map({{"Menu Text Object Array",
              QVariantList{map({{"TextObject Contents", "Welcome"}}), map({{"TextObject Contents", ""}})}},
             {"Menu Button Array", QVariantList{map({{"Button Label", "Start"}}), map({})}}});
    return map({{"Disk Name", "Trip"}, {"Doom of Fate Jump Targets", map({{"a", target}})}});
}

void touch(const QString& path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class TestIDvdProject : public QObject
{
    Q_OBJECT

    QString home() const { return sw::test::homePath(); }

private slots:
    void texts_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::newRow("first layout")
            << firstLayout() << QStringList({"Holiday", "Main", "Play", "Scenes", "Extras"}) << QStringList();
        QTest::newRow("second layout")
            << secondLayout() << QStringList() << QStringList({"Trip", "Welcome", "Start"});
        QTest::newRow("not a dictionary") << QVariant(QVariantList{1, 2}) << QStringList() << QStringList();
        QTest::newRow("count not a number")
            << QVariant(map(
                   {{"Menu folder", map({{"Base info", map({{"Children", map({{"Count", "many"}})}})}})}}))
            << QStringList() << QStringList();
        QTest::newRow("negative count")
            << QVariant(map({{"Menu folder", numbered(-3, {{"1", menu("M", QVariant())}})}})) << QStringList()
            << QStringList();
    }
    void texts()
    {
        QFETCH(QVariant, data);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QCOMPARE(IDvdProject::iDVD4TextData(data), first);
        QCOMPARE(IDvdProject::iDVD6TextData(data), second);
    }

    void bothLayoutsOfOneProject()
    {
        const QString project = home() + "/Movies/Both.dvdproj";
        QVariantMap data = firstLayout().toMap();
        data.insert(secondLayout().toMap());
        writePlist(project + "/Contents/Resources/ProjectData", data);
        QCOMPARE(IDvdProject::textData(project),
                 QStringList({"Holiday", "Main", "Play", "Scenes", "Extras", "Trip", "Welcome", "Start"}));
        QVERIFY(IDvdProject::textData(home() + "/Movies/None.dvdproj").isEmpty());
    }

    void lastProjectPath()
    {
        QVERIFY(IDvdProject::lastProjectPath(home()).isNull());
        writePlist(home() + "/Library/Preferences/com.apple.iDVD.plist",
                   map({{"Last Project Path", "/home/me/Movies/Show.dvdproj"}}));
        QCOMPARE(IDvdProject::lastProjectPath(home()), QStringLiteral("/home/me/Movies/Show.dvdproj"));
        writePlist(home() + "/Library/Preferences/com.apple.iDVD.plist", map({{"Last Project Path", 12}}));
        QVERIFY(IDvdProject::lastProjectPath(home()).isNull());
    }

    void paneOverTheLastProject()
    {
        const QString first = home() + "/Movies/First.dvdproj";
        writePlist(first + "/Contents/Resources/ProjectData", firstLayout());
        touch(first + "/Contents/Resources/menu.png");
        const QString second = home() + "/Movies/Second.dvdproj";
        touch(second + "/Contents/Resources/cover.jpg");
        writePlist(home() + "/Library/Preferences/com.apple.iDVD.plist", map({{"Last Project Path", first}}));

        VideoPaneModel pane(home());
        QCOMPARE(pane.currentProject(), first);
        QCOMPARE(pane.importedList(), QVariantList({"Holiday", "Main", "Play", "Scenes", "Extras"}));
        QCOMPARE(pane.importData().string(), QStringLiteral("Holiday\nMain\nPlay\nScenes\nExtras\n"));
        QCOMPARE(pane.pictures(), QStringList({first + "/Contents/Resources/menu.png"}));
        QCOMPARE(pane.pictureItems().first().toMap().value("hint").toString(), QStringLiteral("menu"));
        QVERIFY(pane.dataFormats().isEmpty());
        QVERIFY(pane.textTagAttributes().isEmpty());

        pane.setProject(second); // no project data: no texts, its pictures still
        QVERIFY(pane.importedList().isEmpty());
        QCOMPARE(pane.pictures(), QStringList({second + "/Contents/Resources/cover.jpg"}));
        pane.setProject(QString());
        QCOMPARE(pane.currentProject(), second);
        QFile::remove(home() + "/Library/Preferences/com.apple.iDVD.plist");
        QVERIFY(VideoPaneModel(home()).currentProject().isEmpty());
    }

    void pictures()
    {
        const QString outside = QDir::cleanPath(home() + "/../outside-" + QFileInfo(home()).fileName());
        touch(outside + "/secret.jpg");
        touch(home() + "/Pictures/sunset.jpg");
        touch(home() + "/Pictures/notes.txt");
        QVERIFY(QDir().mkpath(home() + "/Pictures/album.png"));
        QVERIFY(QFile::link(outside + "/secret.jpg", home() + "/Pictures/escape.jpg"));
        QCOMPARE(::mkfifo(QFile::encodeName(home() + "/Pictures/pipe.jpg").constData(), 0600), 0);

        const QString project = home() + "/Movies/Show.dvdproj";
        touch(project + "/Contents/Resources/background.png");
        touch(project + "/Contents/Resources/Menu/button.JPG");
        touch(project + "/Contents/Resources/readme.txt");
        touch(project + "/Contents/Resources/cover.eps");
        QVERIFY(QFile::link(project + "/Contents", project + "/Contents/Resources/Menu/loop"));

        const QString pictures = home() + "/Pictures/";
        const QVariantList strings{
            QString("file " + pictures + "sunset.jpg\" and more"), // up to the quotation mark
            QString(pictures + "sunset.jpg"),                      // once only
            QString(pictures + "notes.txt"),                       // no picture
            QString(pictures + "../Pictures/./sunset.jpg"),        // cleaned: the same again
            QString(home() + "/../" + QFileInfo(outside).fileName() + "/secret.jpg"), // leaves home
            QString(pictures + "escape.jpg"),                                         // a link leaving home
            QString(pictures + "album.png"),                                          // a folder
            QString(pictures + "pipe.jpg"),                                           // no regular file
            QString(pictures + "missing.jpg"),
            QString("/etc/hosts")};
        writePlist(project + "/Contents/Resources/ProjectData", map({{"Assets", strings}}));

        QStringList used = IDvdProject::usedFiles(
            sw::PropertyList::readFile(project + "/Contents/Resources/ProjectData").value(), home());
        used.sort();
        QCOMPARE(used, QStringList({pictures + "notes.txt", pictures + "sunset.jpg"}));

        QStringList found = IDvdProject::pictures(project, home());
        found.sort();
        QCOMPARE(found,
                 QStringList({project + "/Contents/Resources/Menu/button.JPG",
                              project + "/Contents/Resources/background.png", pictures + "sunset.jpg"}));
    }
};

SW_TEST(TestIDvdProject)
#include "tst_idvdproject.moc"
