// Listings of picture folders: direct and recursive listings and their
// pictures, the sub-folder tree, collages, and the signature that validation
// compares.
#include "TestSupport.h"
#include "catalogues/CCPictureFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using sw::CCPictureFolder;

namespace {

// Missing parent folders are made first, so a test can name a deep path in one call. WriteOnly
// truncates, so touching an existing file replaces its content. A failed open makes QVERIFY return
// from this helper only: the test is marked as failed, but its remaining lines still run.
void touch(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps the order of the paths it is given, so a caller that compares the result unsorted also
// checks the order of the listing.
QStringList relative(const QString& root, const QStringList& paths)
{
    QStringList out;
    for (const QString& path : paths)
        out.append(QDir(root).relativeFilePath(path));
    return out;
}

} // namespace

class TestPictureFolder : public QObject
{
    Q_OBJECT

private slots:
    void listings()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        touch(root + "/b.png");
        touch(root + "/A.txt");
        touch(root + "/Sub/c.JPG");
        touch(root + "/Sub/Deep/d.svg");
        touch(root + "/Doc.slvdoc/Contents/preview.png");
        // A walk that followed this link would list c.JPG and Deep a second time below Link.
        QVERIFY(QFile::link(root + "/Sub", root + "/Link"));

        QStringList direct = relative(root, CCPictureFolder::directEntries(root));
        // Sorted here because the order of direct entries is not under test. This sort goes by
        // character code, which puts "b.png" after the capitals.
        direct.sort();
        QCOMPARE(direct, QStringList({"A.txt", "Doc.slvdoc", "Link", "Sub", "b.png"}));
        // Sorted without case; neither the link nor the package is walked into.
        QCOMPARE(relative(root, CCPictureFolder::recursiveEntries(root, true)),
                 QStringList({"A.txt", "b.png", "Doc.slvdoc", "Link", "Sub", "Sub/c.JPG", "Sub/Deep",
                              "Sub/Deep/d.svg"}));
        // Text files, folders, the link and the package drop out, while the upper-case JPG stays.
        // The hint is the file name without folder or extension, so "Sub/c.JPG" gives "c".
        QStringList pictures;
        for (const QVariant& item :
             CCPictureFolder::pictureItems(root, CCPictureFolder::recursiveEntries(root, true)))
            pictures.append(item.toMap().value("name").toString() + "=" +
                            item.toMap().value("hint").toString());
        QCOMPARE(pictures, QStringList({"b.png=b", "Sub/c.JPG=c", "Sub/Deep/d.svg=d"}));
    }

    void subFolderTree()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        touch(root + "/One/Two/Three/x.png");
        touch(root + "/Pack.slvdoc/Inner/x.png");
        touch(root + "/pictures.png/y.png"); // a folder named like a picture
        QVERIFY(QFile::link(root + "/One", root + "/Alias"));
        QStringList titles;
        for (const CCPictureFolder::SubFolder& sub : CCPictureFolder::subFolderTree(root))
            titles.append(sub.title + "|" + QDir(root).relativeFilePath(sub.path));
        // Titles are indented by three spaces per level: One has three, One/Two six and
        // One/Two/Three nine. The package, its Inner folder and the link Alias must be absent.
        QStringList expected{"   One|One", "   pictures.png|pictures.png", "      Two|One/Two",
                             "         Three|One/Two/Three"};
        titles.sort();
        expected.sort();
        QCOMPARE(titles, expected);
        // Depth first: each folder right before its own.
        QStringList order;
        // Depth counts from the folder passed in, so Two has three spaces here and six when the
        // walk starts at root.
        for (const CCPictureFolder::SubFolder& sub : CCPictureFolder::subFolderTree(root + "/One"))
            order.append(sub.title);
        QCOMPARE(order, QStringList({"   Two", "      Three"}));
        // The folder named like a picture passes the filter and gets a cell.
        QCOMPARE(CCPictureFolder::pictureItems(root, {root + "/pictures.png"}).size(), 1);
        // One itself is counted along with Two and Two/Three.
        QCOMPARE(CCPictureFolder::withSubFolders(root + "/One").size(), 3);
    }

    void collages()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        touch(root + "/Disc/Label.slvdoc/Contents/x");
        // Must not be found: the suffix is matched with its case.
        touch(root + "/Old.SLVDOC/Contents/x");
        // A plain file with the suffix counts as a collage just as a package folder does.
        touch(root + "/Booklet.slvdoc");
        touch(root + "/Notes.txt");
        QStringList found = relative(root, CCPictureFolder::collages(root));
        found.sort();
        QCOMPARE(found, QStringList({"Booklet.slvdoc", "Disc/Label.slvdoc"}));
        QVERIFY(CCPictureFolder::collages(root + "/missing").isEmpty());
    }

    void signature_data()
    {
        // Each word here must match a branch in signature(). One without a branch leaves the
        // folder as it was, and a row expecting a difference then fails.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("differs");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("one replaced by another") << "replace" << true;
        QTest::newRow("grown") << "grow" << true;
        QTest::newRow("added") << "add" << true;
        QTest::newRow("folder removed") << "remove-folder" << true;
    }
    void signature()
    {
        QFETCH(QString, change);
        QFETCH(bool, differs);
        QTemporaryDir dir;
        // A folder inside the temporary one, so that a row can remove the listed folder itself.
        const QString root = dir.path() + "/pictures";
        touch(root + "/a.png");
        touch(root + "/b.png");
        const QByteArray before = CCPictureFolder::listingSignature({root});
        if (change == "replace") {
            // The count of files and their sizes stay the same, one byte each, so a signature
            // built from those alone would miss this change.
            QFile::remove(root + "/a.png");
            touch(root + "/c.png");
        } else if (change == "grow") {
            // The name stays and the size goes from one byte to six.
            touch(root + "/a.png", "longer");
        } else if (change == "add") {
            touch(root + "/d.png");
        } else if (change == "remove-folder") {
            QDir(root).removeRecursively();
        }
        // The second signature is taken after the change, and for the removed folder it is asked
        // of a path that no longer exists.
        QCOMPARE(CCPictureFolder::listingSignature({root}) != before, differs);
    }
};

SW_TEST(TestPictureFolder)
#include "tst_picturefolder.moc"
