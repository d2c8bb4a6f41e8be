// The video pane and its reading of iDVD project packages of both layouts under a
// temporary HOME: texts in order with empty ones skipped, counts beyond the
// children present, the last project, and the pictures inside the package and
// referred to inside the home folder only.
#include "IDvdProjectFixture.h"
#include "SharedPlist.h"
#include "TestSupport.h"
#include "import/IDvdProject.h"
#include "import/VideoPaneModel.h"
#include "platform/PlistTree.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>

namespace IDvdProject = sw::IDvdProject;
using namespace sw::test::idvd;

namespace {

// The first layout: two menus, the first claiming more buttons than it holds.
QVariant firstLayout()
{
    // The first menu claims 9 buttons but has children "1" to "3" only, so a reader must pass over
    // numbers with no child. The button with an empty label and the empty name of the second menu
    // add no text, which leaves Holiday, Main, Play, Scenes and Extras.
    return map({{"Disk name", "Holiday"},
                {"Menu folder", numbered(2, {{"1", menu("Main", numbered(9, {{"1", button("Play")},
                                                                             {"2", button("")},
                                                                             {"3", button("Scenes")}}))},
                                             {"2", menu("", numbered(1, {{"1", button("Extras")}}))}})}});
}

// The same kind of content in the other layout: arrays of texts and buttons under a jump target
// instead of numbered children.
QVariant secondLayout()
{
    // One of the two texts is empty and one of the two buttons has no label at all. Both are
    // skipped, so this target gives just Welcome and Start.
    const QVariant target =
        map({{"Menu Text Object Array",
              QVariantList{map({{"TextObject Contents", "Welcome"}}), map({{"TextObject Contents", ""}})}},
             {"Menu Button Array", QVariantList{map({{"Button Label", "Start"}}), map({})}}});
    // "Disk Name" differs from the "Disk name" of the first layout by one capital. Keys are
    // case-sensitive, so each reader finds its own title only, and one dictionary can hold both.
    return map({{"Disk Name", "Trip"}, {"Doom of Fate Jump Targets", map({{"a", target}})}});
}

// The data goes through written XML and back, so the readers get a tree parsed from bytes, as they
// would from a file. The result may hold no tree and has to be checked before use.
std::optional<sw::PlistTree> treeOf(const QVariant& data)
{
    return sw::PlistTree::read(sw::PropertyList::writeXml(data));
}

// The check macros return from the function they stand in, which is why the helper returns
// nothing. After a failure here the test is marked as failed, but the calling slot runs on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// One byte is written so that the file is not empty; the content is no real picture, so the tests
// using it rely on name, place and kind of file.
void touch(const QString& path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

// The slots share one home folder and run in the order of their declaration. What one leaves there
// the next one sees: lastProjectPath needs to start without a preferences file, so no slot before
// it may write one, and the slots after it write or remove the file themselves.
class TestIDvdProject : public QObject
{
    Q_OBJECT

    QString home() const { return sw::test::homePath(); }

private slots:
    void texts_data()
    {
        // Each row goes to both readers. The layout that a reader does not know must give an empty
        // list, not a failure, so one of the two columns is empty in every row.
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::newRow("first layout")
            << firstLayout() << QStringList({"Holiday", "Main", "Play", "Scenes", "Extras"}) << QStringList();
        QTest::newRow("second layout")
            << secondLayout() << QStringList() << QStringList({"Trip", "Welcome", "Start"});
        QTest::newRow("not a dictionary") << QVariant(QVariantList{1, 2}) << QStringList() << QStringList();
        // A count that is a string cannot be used as a number and is treated as no children.
        QTest::newRow("count not a number")
            << QVariant(map(
                   {{"Menu folder", map({{"Base info", map({{"Children", map({{"Count", "many"}})}})}})}}))
            << QStringList() << QStringList();
        // A child "1" is present here, but a count of -3 allows none, so the menu name "M" must
        // not appear.
        QTest::newRow("negative count")
            << QVariant(map({{"Menu folder", numbered(-3, {{"1", menu("M", QVariantMap())}})}}))
            << QStringList() << QStringList();
    }
    void texts()
    {
        QFETCH(QVariant, data);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        const std::optional<sw::PlistTree> tree = treeOf(data);
        QVERIFY(tree);
        QCOMPARE(IDvdProject::iDVD4TextData(tree->root(), 1000), first);
        QCOMPARE(IDvdProject::iDVD6TextData(tree->root(), 1000), second);
        // Texts beyond the characters allowed give none.
        qint64 characters = 0;
        for (const QString& text : first + second)
            characters += text.size();
        // Rows without any text are left out, as their limit would come to -1.
        if (characters > 0) {
            // Only one layout has texts in a row, and the reader of the other still succeeds with
            // its empty list, hence the "or". The first layout has 7 + 4 + 4 + 6 + 6 = 27
            // characters, so a limit of 26 must be refused; the second has 16 and gets 15.
            QVERIFY(!IDvdProject::iDVD4TextData(tree->root(), characters - 1) ||
                    !IDvdProject::iDVD6TextData(tree->root(), characters - 1));
        }
    }

    void bothLayoutsOfOneProject()
    {
        const QString project = home() + "/Movies/Both.dvdproj";
        QVariantMap data = firstLayout().toMap();
        // Inserting a map replaces the values of equal keys. The two layouts have no key in
        // common, so nothing of the first is lost.
        data.insert(secondLayout().toMap());
        writePlist(project + "/Contents/Resources/ProjectData", data);
        // One project may carry both layouts; the texts of the first then come before those of the
        // second.
        const IDvdProject::Contents contents = IDvdProject::read(project, home());
        QCOMPARE(contents.texts,
                 QStringList({"Holiday", "Main", "Play", "Scenes", "Extras", "Trip", "Welcome", "Start"}));
        QVERIFY(contents.refusal.isEmpty());
        // A project that does not exist gives empty contents without a refusal: the message is
        // kept for data that is there but was not read.
        const IDvdProject::Contents none = IDvdProject::read(home() + "/Movies/None.dvdproj", home());
        QVERIFY(none.texts.isEmpty());
        QVERIFY(none.refusal.isEmpty());
    }

    void lastProjectPath()
    {
        // With no preferences file the path is null, not merely empty.
        QVERIFY(IDvdProject::lastProjectPath(home()).isNull());
        writePlist(home() + "/Library/Preferences/com.apple.iDVD.plist",
                   map({{"Last Project Path", "/home/me/Movies/Show.dvdproj"}}));
        QCOMPARE(IDvdProject::lastProjectPath(home()), QStringLiteral("/home/me/Movies/Show.dvdproj"));
        // A number under the key is not converted to the string "12"; it counts as no path.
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

        // The pane takes its project from the preferences when it is constructed, so they have to
        // be written before this line.
        VideoPaneModel pane(home());
        QCOMPARE(pane.currentProject(), first);
        QCOMPARE(pane.importedList(), QVariantList({"Holiday", "Main", "Play", "Scenes", "Extras"}));
        // Every text is followed by a line break, the last one too.
        QCOMPARE(pane.importData().string(), QStringLiteral("Holiday\nMain\nPlay\nScenes\nExtras\n"));
        QCOMPARE(pane.pictures(), QStringList({first + "/Contents/Resources/menu.png"}));
        // The hint is the file name without its extension: menu.png gives "menu".
        QCOMPARE(pane.pictureItems().first().toMap().value("hint").toString(), QStringLiteral("menu"));
        QVERIFY(pane.dataFormats().isEmpty());
        QVERIFY(pane.textTagAttributes().isEmpty());

        pane.setProject(second); // no project data: no texts, its pictures still
        QVERIFY(pane.importedList().isEmpty());
        QCOMPARE(pane.pictures(), QStringList({second + "/Contents/Resources/cover.jpg"}));
        // A null path is ignored and the second project stays current.
        pane.setProject(QString());
        QCOMPARE(pane.currentProject(), second);
        // The file has to go before the next pane is made, or that pane would open the first
        // project again.
        QFile::remove(home() + "/Library/Preferences/com.apple.iDVD.plist");
        QVERIFY(VideoPaneModel(home()).currentProject().isEmpty());
    }

    void pictures()
    {
        // A folder beside the home folder, named after it: a home of /tmp/abc gives
        // /tmp/outside-abc. The path has to be cleaned because it is built through "..".
        const QString outside = QDir::cleanPath(home() + "/../outside-" + QFileInfo(home()).fileName());
        // This folder is not inside the home folder, so it is removed separately. The guard does
        // so even when a failed check leaves the slot early.
        const auto removeOutside = qScopeGuard([&outside] { QDir(outside).removeRecursively(); });
        touch(outside + "/secret.jpg");
        touch(home() + "/Pictures/sunset.jpg");
        touch(home() + "/Pictures/notes.txt");
        // A folder with the name of a picture: the extension alone must not be enough to list it.
        QVERIFY(QDir().mkpath(home() + "/Pictures/album.png"));
        QVERIFY(QFile::link(outside + "/secret.jpg", home() + "/Pictures/escape.jpg"));
        // Opening a pipe for reading waits until someone writes to it, so the kind of file has to
        // be checked before any attempt to read it.
        QCOMPARE(::mkfifo(QFile::encodeName(home() + "/Pictures/pipe.jpg").constData(), 0600), 0);

        const QString project = home() + "/Movies/Show.dvdproj";
        touch(project + "/Contents/Resources/background.png");
        touch(project + "/Contents/Resources/Menu/button.JPG");
        touch(project + "/Contents/Resources/readme.txt");
        touch(project + "/Contents/Resources/cover.eps");
        touch(project + "/Contents/Resources/art.hpi");
        // This link leads back up to a folder that contains it. A walk that followed it would
        // enter Contents again and again, and could list the same pictures under longer paths.
        QVERIFY(QFile::link(project + "/Contents", project + "/Contents/Resources/Menu/loop"));

        const QString pictures = home() + "/Pictures/";
        // The first string shows that a path may start in the middle of a text and ends at the
        // quotation mark. Together with the second and the fourth it comes to the same sunset.jpg,
        // which must be listed once.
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

        const std::optional<sw::PlistTree> data =
            sw::PlistTree::readFile(project + "/Contents/Resources/ProjectData");
        QVERIFY(data);
        // The order of the files is not part of what is checked, so both lists are sorted before
        // they are compared.
        QStringList used = IDvdProject::usedFiles(data->root(), home());
        used.sort();
        // The text file is still here: usedFiles goes by place and kind of file, and the choice of
        // pictures comes later, in read.
        QCOMPARE(used, QStringList({pictures + "notes.txt", pictures + "sunset.jpg"}));

        QStringList found = IDvdProject::read(project, home()).pictures;
        found.sort();
        // The extension counts in either case, as button.JPG shows, while readme.txt, art.hpi and
        // notes.txt drop out. "Menu" sorts before "background" because capitals come before small
        // letters in this comparison.
        QCOMPARE(found, QStringList({project + "/Contents/Resources/Menu/button.JPG",
                                     project + "/Contents/Resources/background.png",
                                     project + "/Contents/Resources/cover.eps", pictures + "sunset.jpg"}));
    }

    // Project data that is small on disk and would keep the pane busy, or fill the memory,
    // were it walked whole: refused with a message naming the project; the pictures inside
    // the package are still listed.
    void craftedProjectDataIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        {
            // Arrays of 16 naming the one below, six deep: 16 million places.
            sw::test::SharedPlist plist;
            // Each add gives the number of the object, and other objects refer to it by that
            // number. This is how one string can stand in many places while it is stored once.
            int assets = plist.add(QString(home() + "/Pictures/missing.jpg"));
            // Each round puts 16 references to the previous object into a new array. Five rounds
            // reach 16^5 = 1048576 places, the limit named in the message, and the sixth goes well
            // past it.
            for (int depth = 0; depth < 6; ++depth)
                assets = plist.repeat(assets, 16);
            QTest::newRow("one array named from everywhere")
                << plist.finish(plist.dictionary(
                       {{"Disk name", plist.add(QStringLiteral("Crafted"))}, {"Assets", assets}}))
                << "The project data of Crafted.dvdproj was not read: its %1 bytes would expand into more "
                   "than "
                   "1048576 objects.";
        }
        {
            // Sixty menus and sixty buttons, each one object, over one long label.
            sw::test::SharedPlist plist;
            const int label = plist.add(QString(5000, u'L'));
            // Every number from 1 to count names the same child object, so the folder looks full
            // to a reader while the child is stored once.
            const auto folder = [&plist](int child, int count) {
                std::vector<std::pair<QString, int>> children{{"Count", plist.add(count)}};
                for (int i = 1; i <= count; ++i)
                    children.emplace_back(QString::number(i), child);
                return plist.dictionary(
                    {{"Base info", plist.dictionary({{"Children", plist.dictionary(children)}})}});
            };
            const int value = plist.dictionary({{"Value", label}});
            const int button =
                plist.dictionary({{"Inspection property list", plist.dictionary({{"ButtonName", value}})}});
            const int menu = plist.dictionary({{"Button folder", folder(button, 60)}});
            // 60 menus with 60 buttons of 5000 characters make 18 million characters. The 3600
            // buttons stay far below the limit on objects, so it is the limit on characters that
            // has to stop the reading.
            QTest::newRow("texts of 18 million characters")
                << plist.finish(plist.dictionary({{"Menu folder", folder(menu, 60)}}))
                << "The texts of Crafted.dvdproj were not read: they would run to more than 1048576 "
                   "characters.";
        }
        // The first eight bytes mark a binary property list, so the data is taken for one, but 25
        // bytes are fewer than the 32 that the trailer of that format needs.
        QTest::newRow("no property list") << QByteArray("bplist00 and nothing more")
                                          << "The project data of Crafted.dvdproj was not read: it is not a "
                                             "property list (binary property list too short).";
    }
    void craftedProjectDataIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const QString project = home() + "/Movies/Crafted.dvdproj";
        writeBytes(project + "/Contents/Resources/ProjectData", bytes);
        touch(project + "/Contents/Resources/menu.png");
        const IDvdProject::Contents contents = IDvdProject::read(project, home());
        // Only the first row has a place for the size in its message. Calling arg on a string
        // without a place marker prints a warning, so the other messages are compared as they are.
        QCOMPARE(contents.refusal, refusal.contains("%1") ? refusal.arg(bytes.size()) : refusal);
        QVERIFY(contents.texts.isEmpty());
        QCOMPARE(contents.pictures, QStringList({project + "/Contents/Resources/menu.png"}));

        writePlist(home() + "/Library/Preferences/com.apple.iDVD.plist",
                   map({{"Last Project Path", project}}));
        // The same project is read once more by way of the preferences, so the pane must pass on
        // the refusal and the pictures unchanged.
        VideoPaneModel pane(home());
        QCOMPARE(pane.refusal(), contents.refusal);
        QVERIFY(pane.importedList().isEmpty());
        QCOMPARE(pane.pictures(), contents.pictures);
        // The rows share one project path, so the package is removed to let the next row start
        // without it.
        QVERIFY(QDir(project).removeRecursively());
    }
};

SW_TEST(TestIDvdProject)
#include "tst_idvdproject.moc"
