// The photo-library reader under a temporary HOME: XML and binary databases,
// the album tree with its broken parents, aliases as symbolic links, the
// picture loader's hook, and reloads on another thread.
#include "TestSupport.h"
#include "catalogues/CiPhoto.h"
#include "catalogues/CiPhotoLibrary.h"
#include "foundation/PictureLoader.h"
#include "platform/PropertyList.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>

#include <atomic>
#include <limits>
#include <sys/stat.h>
#include <thread>

using sw::CiPhoto;
using sw::CiPhotoAlbum;
namespace PropertyList = sw::PropertyList;

namespace {

QString libraryFolder()
{
    return sw::test::homePath() + "/Pictures/iPhoto Library";
}

QVariantMap album(const QString& name, qlonglong id, const QStringList& keys, const QVariant& parent = {},
                  const QString& type = {})
{
    QVariantMap album{{"AlbumName", name}, {"AlbumId", id}, {"KeyList", keys}, {"PhotoCount", keys.size()}};
    if (parent.isValid())
        album["Parent"] = parent;
    if (!type.isNull())
        album["Album Type"] = type;
    return album;
}

QVariantMap image(const QString& path, const QString& thumb, const QString& caption)
{
    return {{"ImagePath", path},
            {"ThumbPath", thumb},
            {"Caption", caption},
            {"Rating", 3},
            {"DateAsTimerInterval", 1.5e8},
            {"Comment", QVariantMap{{"nested", QVariantList{1, 2}}}}};
}

bool writeDatabase(const QString& folder, const QVariantMap& database, bool binary)
{
    QDir().mkpath(folder);
    const QByteArray bytes = binary ? PropertyList::writeBinary(database).value_or(QByteArray())
                                    : PropertyList::writeXml(database);
    return !bytes.isEmpty() && PropertyList::writeFileAtomically(folder + "/AlbumData.xml", bytes);
}

QVariantMap databaseOf(const QVariantList& albums, const QVariantMap& images = {})
{
    return {{"Application Version", "6.0.6"},
            {"Archive Path", libraryFolder()},
            {"List of Albums", albums},
            {"List of Rolls", QVariantList{album("Roll", 900, {})}},
            {"Master Image List", images}};
}

void writePicture(const QString& path, const QSize& size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.save(path, "PNG");
}

void link(const QString& target, const QString& linkPath)
{
    QDir().mkpath(QFileInfo(linkPath).absolutePath());
    QFile::link(target, linkPath);
}

// Names, sizes, times and link targets of everything in a folder.
QStringList folderState(const QString& folder)
{
    QStringList state;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        state.append(QStringLiteral("%1 %2 %3 %4")
                         .arg(info.filePath())
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch())
                         .arg(info.symLinkTarget()));
    }
    state.sort();
    return state;
}

// What the start-up function installs for the picture loader.
void installPhotoLibraryPathSource()
{
    sw::PictureLoader::setPhotoLibraryPathSource(
        [](const QString& key) { return sw::CiPhoto::sharedInstance().imagePathForKey(key); });
}

} // namespace

class TestCiPhoto : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        CiPhoto::deleteSharedInstance();
        QDir(sw::test::homePath() + "/Pictures").removeRecursively();
        QDir(sw::test::homePath() + "/Library").removeRecursively();
        QDir(sw::test::homePath() + "/Photos").removeRecursively();
        sw::ImageRegistry::reset();
    }
    void cleanup()
    {
        sw::PictureLoader::setPhotoLibraryPathSource(nullptr);
        CiPhoto::deleteSharedInstance();
    }

    void noLibraryAnswersEmpty_data()
    {
        QTest::addColumn<QByteArray>("contents"); // null: no file
        QTest::newRow("no database") << QByteArray();
        QTest::newRow("not a property list") << QByteArray("<html>photos</html>");
        QTest::newRow("not a dictionary") << PropertyList::writeXml(QVariantList{album("A", 1, {"1"})});
        QTest::newRow("binary array") << PropertyList::writeBinary(QVariantList{}).value_or(QByteArray());
    }
    void noLibraryAnswersEmpty()
    {
        QFETCH(QByteArray, contents);
        const QString path = libraryFolder() + "/AlbumData.xml";
        if (!contents.isNull()) {
            QDir().mkpath(libraryFolder());
            QVERIFY(PropertyList::writeFileAtomically(path, contents));
        }
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("can't load AlbumData.xml from '%1'").arg(path)));
        CiPhoto& reader = CiPhoto::sharedInstance();
        QCOMPARE(reader.albumsCount(), 0);
        QVERIFY(reader.albumName(0).isNull());
        QCOMPARE(reader.imageKeys(0), std::nullopt);
        QVERIFY(reader.imagePathForKey("1").isNull());
        QVERIFY(reader.thumbPathForKey("1").isNull());
        QVERIFY(reader.captionForKey("1").isNull());
        QVERIFY(reader.albumsTree()->empty());
        QVERIFY(reader.albumsTreeNodeNames().isEmpty());
        QCOMPARE(reader.indexOfObjectInAlbumsArray(nullptr), CiPhoto::kNotFound);
    }

    void library_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::newRow("XML") << false;
        QTest::newRow("binary") << true;
    }
    void library()
    {
        QFETCH(bool, binary);
        const QString folder = libraryFolder();
        const QString original = folder + "/Originals/2006/one.png";
        writePicture(original, QSize(4, 3));
        link("../Originals/2006/one.png", folder + "/Aliases/one-step.png");
        link(folder + "/Aliases/one-step.png", folder + "/Aliases/one.png"); // a chain of two
        link(folder + "/nowhere.png", folder + "/Aliases/dangling.png");
        link(folder + "/Aliases/loop-b.png", folder + "/Aliases/loop-a.png");
        link(folder + "/Aliases/loop-a.png", folder + "/Aliases/loop-b.png");
        link(original, folder + "/Thumbs/one.png");

        const QVariantList albums{
            album("Library", 1, {"11", "12", "13", "14"}),
            album("Trips", 2, {"12"}, 1, "Folder"),
            album("Italy", 3, {"13"}, 2),
            album("Lost", 4, {"11"}, 99),
            album("Rolls", 5, {}, {}, "Special Roll"),
            album("Same id as Trips", 2, {"14"}, 5),
            album("Under the first with id 2", 6, {}, 2),
            QVariantMap{{"AlbumName", "No keys"}, {"AlbumId", 7}},
        };
        const QVariantMap images{
            {"11", image(folder + "/Aliases/one.png", folder + "/Thumbs/one.png", "First")},
            {"12", image("Originals/2006/one.png", "Thumbs/one.png", "Relative")},
            {"13", image(folder + "/Aliases/dangling.png", "", "")},
            {"14", image(folder + "/Aliases/loop-a.png", "", "Looping")},
        };
        QVERIFY(writeDatabase(folder, databaseOf(albums, images), binary));
        const QStringList before = folderState(folder);

        CiPhoto& reader = CiPhoto::sharedInstance();
        QCOMPARE(reader.albumsCount(), 8);
        QCOMPARE(reader.albumName(3), QString("Lost")); // counted and named, though out of the tree
        QVERIFY(reader.albumName(8).isNull());
        QVERIFY(reader.albumName(-1).isNull());
        QCOMPARE(reader.albumType(1), QString("Folder"));
        QCOMPARE(reader.albumType(4), QString("Special Roll"));
        QVERIFY(reader.albumType(0).isNull());
        QCOMPARE(reader.imageKeys(0), std::optional<QStringList>({"11", "12", "13", "14"}));
        QCOMPARE(reader.imageKeys(4), std::optional<QStringList>(QStringList{}));
        QCOMPARE(reader.imageKeys(7), std::nullopt);
        QCOMPARE(reader.imageKeys(8), std::nullopt);

        QCOMPARE(reader.albumsTreeNodeNames(),
                 (QStringList{"Library", "    Trips", "        Italy", "        Under the first with id 2",
                              "Rolls", "    Same id as Trips", "No keys"}));

        // The tree's nodes are the list's albums; an equal copy is another object.
        const std::shared_ptr<const sw::CiPhotoAlbumList> tree = reader.albumsTree();
        QCOMPARE(tree->size(), std::size_t(3));
        QCOMPARE(reader.indexOfObjectInAlbumsArray(tree->at(0)), 0);
        QCOMPARE(reader.indexOfObjectInAlbumsArray(tree->at(0)->folders.at(0)), 1);
        QCOMPARE(reader.indexOfObjectInAlbumsArray(tree->at(1)->folders.at(0)), 5);
        QCOMPARE(reader.indexOfObjectInAlbumsArray(tree->at(2)), 7);
        const CiPhotoAlbum copy = *tree->at(0);
        QCOMPARE(reader.indexOfObjectInAlbumsArray(&copy), CiPhoto::kNotFound);
        QCOMPARE(reader.indexOfObjectInAlbumsArray(nullptr), CiPhoto::kNotFound);

        QCOMPARE(reader.imagePathForKey("11"), original); // through a chain of links
        QCOMPARE(reader.imagePathForKey("12"), folder + "/Originals/2006/one.png");
        QCOMPARE(reader.imagePathForKey("13"), folder + "/Aliases/dangling.png");
        QCOMPARE(reader.imagePathForKey("14"), folder + "/Aliases/loop-a.png");
        QVERIFY(reader.imagePathForKey("15").isNull());
        QCOMPARE(reader.thumbPathForKey("11"), folder + "/Thumbs/one.png"); // never resolved
        QCOMPARE(reader.thumbPathForKey("12"), folder + "/Thumbs/one.png");
        QCOMPARE(reader.captionForKey("12"), QString("Relative"));
        QVERIFY(reader.captionForKey("15").isNull());

        QCOMPARE(folderState(folder), before);
    }

    // Values of other kinds than the keys' own, in a binary database: what the reader made of
    // them through a dictionary of the whole database, it makes of them read in place.
    void binaryValuesOfOtherKinds_data()
    {
        QTest::addColumn<QVariant>("album"); // the one entry of the album list
        QTest::addColumn<QVariant>("image"); // the one image, under "1"
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("keys"); // invalid: none
        QTest::addColumn<QVariant>("id");   // invalid: none
        QTest::addColumn<QVariant>("path"); // invalid: no image "1"
        const QVariantMap plain{{"ImagePath", "p"}};
        QTest::newRow("no dictionaries")
            << QVariant("an album") << QVariant(7) << QString() << QVariant() << QVariant() << QVariant();
        QTest::newRow("texts of other kinds")
            << QVariant(QVariantMap{{"AlbumName", 5}, {"KeyList", "1"}})
            << QVariant(QVariantMap{{"ImagePath", QVariantList{"p"}}, {"Caption", 3}}) << QString()
            << QVariant() << QVariant() << QVariant(QString());
        QTest::newRow("empty texts") << QVariant(QVariantMap{{"AlbumName", ""}, {"KeyList", QStringList()}})
                                     << QVariant(QVariantMap{{"ImagePath", ""}}) << QString("")
                                     << QVariant(QStringList()) << QVariant() << QVariant(QString(""));
        QTest::newRow("keys of every kind")
            << QVariant(QVariantMap{{"KeyList", QVariantList{"a", 7, 1.5, true, QVariantMap{{"k", 1}},
                                                             QVariantList{1}, QByteArray("b")}}})
            << QVariant(plain) << QString() << QVariant(QStringList{"a", "7", "1.5", "true", "", "", "b"})
            << QVariant() << QVariant("p");
        QTest::newRow("a real id") << QVariant(QVariantMap{{"AlbumId", -2.7}}) << QVariant(plain) << QString()
                                   << QVariant() << QVariant(qlonglong(-2)) << QVariant("p");
        QTest::newRow("an id above the signed range")
            << QVariant(QVariantMap{{"AlbumId", qulonglong(1) << 63}}) << QVariant(plain) << QString()
            << QVariant() << QVariant(std::numeric_limits<qlonglong>::min()) << QVariant("p");
        QTest::newRow("ids of other kinds")
            << QVariant(QVariantMap{{"AlbumId", true}, {"Parent", "1"}}) << QVariant(plain) << QString()
            << QVariant() << QVariant() << QVariant("p");
    }
    void binaryValuesOfOtherKinds()
    {
        QFETCH(QVariant, album);
        QFETCH(QVariant, image);
        QFETCH(QString, name);
        QFETCH(QVariant, keys);
        QFETCH(QVariant, id);
        QFETCH(QVariant, path);
        QVERIFY(writeDatabase(libraryFolder(), databaseOf({album}, {{"1", image}}), true));
        QString error;
        const auto library = sw::CiPhotoLibrary::load(libraryFolder() + "/AlbumData.xml", &error);
        QVERIFY2(library, qPrintable(error));
        QCOMPARE(library->albums.size(), std::size_t(1));
        const CiPhotoAlbum& read = library->albums.front();
        QCOMPARE(read.name, name);
        QCOMPARE(read.name.isNull(), name.isNull());
        QCOMPARE(read.keyList.has_value(), keys.isValid());
        if (keys.isValid())
            QCOMPARE(*read.keyList, keys.toStringList());
        QCOMPARE(read.albumId.has_value(), id.isValid());
        if (id.isValid())
            QCOMPARE(*read.albumId, id.toLongLong());
        QVERIFY(!read.parent);
        QCOMPARE(library->images.contains("1"), path.isValid());
        QCOMPARE(library->images.value("1").imagePath, path.toString());
        QCOMPARE(library->images.value("1").imagePath.isNull(), path.toString().isNull());
    }

    // A real names an album by its whole part; one beyond the integers names none.
    void realIdsBeyondTheIntegersNameNoAlbum_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::addColumn<double>("id");
        for (const bool binary : {false, true}) {
            const QByteArray form = binary ? "binary, " : "XML, ";
            QTest::newRow(form + "1e300") << binary << 1e300;
            QTest::newRow(form + "-9.3e18") << binary << -9.3e18;
            QTest::newRow(form + "infinity") << binary << std::numeric_limits<double>::infinity();
            QTest::newRow(form + "not a number") << binary << std::numeric_limits<double>::quiet_NaN();
        }
    }
    void realIdsBeyondTheIntegersNameNoAlbum()
    {
        QFETCH(bool, binary);
        QFETCH(double, id);
        const QVariantList albums{QVariantMap{{"AlbumName", "Far"}, {"AlbumId", id}},
                                  QVariantMap{{"AlbumName", "Under"}, {"AlbumId", 2}, {"Parent", id}}};
        QVERIFY(writeDatabase(libraryFolder(), databaseOf(albums), binary));
        QString error;
        const auto library = sw::CiPhotoLibrary::load(libraryFolder() + "/AlbumData.xml", &error);
        QVERIFY2(library, qPrintable(error));
        QCOMPARE(library->albums.size(), std::size_t(2));
        QCOMPARE(library->albums[0].albumId, std::nullopt);
        QCOMPARE(library->albums[1].parent, std::nullopt);
        QCOMPARE(library->topLevel.size(), std::size_t(2));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("error");
        const QByteArray binary = *PropertyList::writeBinary(databaseOf({album("A", 1, {"1"})}));
        QTest::newRow("binary cut short") << binary.left(binary.size() - 10) << "in trailer at byte";
        QTest::newRow("binary array")
            << *PropertyList::writeBinary(QVariantList{1}) << "the database is not a dictionary";
        QTest::newRow("XML cut short") << PropertyList::writeXml(databaseOf({})).left(200) << " at byte ";
        QTest::newRow("XML array") << PropertyList::writeXml(QVariantList{1})
                                   << "the database is not a dictionary";
    }
    void refusals()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, error);
        QDir().mkpath(libraryFolder());
        const QString path = libraryFolder() + "/AlbumData.xml";
        QVERIFY(PropertyList::writeFileAtomically(path, contents));
        QString why;
        QVERIFY(!sw::CiPhotoLibrary::load(path, &why));
        QVERIFY2(why.contains(error), qPrintable(why));
    }

    void rootDirectoryFromThePreferences()
    {
        const QString folder = sw::test::homePath() + "/Photos/My Library";
        QVERIFY(writeDatabase(folder, databaseOf({album("Elsewhere", 1, {})}), false));
        QDir().mkpath(sw::test::homePath() + "/Library/Preferences");
        QVERIFY(PropertyList::writeFileAtomically(
            sw::test::homePath() + "/Library/Preferences/com.apple.iPhoto.plist",
            PropertyList::writeXml(QVariantMap{{"RootDirectory", "~/Photos/My Library"}})));
        QCOMPARE(CiPhoto::databasePath(), folder + "/AlbumData.xml");
        QCOMPARE(CiPhoto::sharedInstance().albumName(0), QString("Elsewhere"));

        // A preference file without the key: the default place.
        QVERIFY(PropertyList::writeFileAtomically(sw::test::homePath() +
                                                      "/Library/Preferences/com.apple.iPhoto.plist",
                                                  PropertyList::writeXml(QVariantMap{{"Other", 1}})));
        QCOMPARE(CiPhoto::databasePath(), libraryFolder() + "/AlbumData.xml");
    }

    void fullSizedPictureThroughTheStartUpHook()
    {
        const QString folder = libraryFolder();
        writePicture(folder + "/Originals/big.png", QSize(40, 30));
        const QString fifo = folder + "/Originals/pipe.png";
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(writeDatabase(
            folder,
            databaseOf({album("All", 1, {"1", "2", "3"})}, {{"1", image("Originals/big.png", "", "")},
                                                            {"2", image("/dev/zero", "", "")},
                                                            {"3", image(fifo, "", "")}}),
            false));
        const QStringList before = folderState(folder);
        installPhotoLibraryPathSource();

        const std::shared_ptr<sw::Image> picture = sw::PictureLoader::loadFullSizedImage("1");
        QVERIFY(picture);
        QVERIFY(picture->isValid());
        QCOMPARE(picture->pixelSize(), QSize(40, 30));
        for (const QString key : {"2", "3"}) {
            const std::shared_ptr<sw::Image> none = sw::PictureLoader::loadFullSizedImage(key);
            QVERIFY(!none || !none->isValid());
        }
        QVERIFY(!sw::PictureLoader::loadFullSizedImage("4"));
        QCOMPARE(folderState(folder), before);
    }

    void parentCyclesStayOutOfTheTree()
    {
        QVERIFY(writeDatabase(
            libraryFolder(),
            databaseOf({album("A", 1, {}, 2), album("B", 2, {}, 1), album("Under A", 3, {}, 1),
                        album("Self", 4, {}, 4), album("Top", 5, {}), album("Child", 6, {}, 5)}),
            false));
        CiPhoto& reader = CiPhoto::sharedInstance();
        QCOMPARE(reader.albumsCount(), 6);
        QCOMPARE(reader.albumsTreeNodeNames(), (QStringList{"Top", "    Child"}));
    }

    void deepChainIsCutAt64Levels()
    {
        constexpr int kDepth = 100000;
        QVariantList albums;
        albums.reserve(kDepth);
        albums.append(album("0", 1, {}));
        for (int i = 1; i < kDepth; ++i)
            albums.append(QVariantMap{{"AlbumName", QString::number(i)}, {"AlbumId", i + 1}, {"Parent", i}});
        QVERIFY(writeDatabase(libraryFolder(), databaseOf(albums), false));

        CiPhoto& reader = CiPhoto::sharedInstance();
        QCOMPARE(reader.albumsCount(), kDepth);
        const QStringList names = reader.albumsTreeNodeNames();
        QCOMPARE(names.size(), sw::CiPhotoLibrary::kMaxNesting + 1);
        QCOMPARE(names.last(), QString(4 * 64, ' ') + "64");
        QCOMPARE(reader.albumName(kDepth - 1), QString::number(kDepth - 1));
    }

    void reloadsOnAThreadDuringQueries()
    {
        QStringList keys;
        QVariantMap images;
        for (int i = 0; i < 200; ++i) {
            keys.append(QString::number(i));
            images.insert(QString::number(i),
                          image(QString("Originals/%1.jpg").arg(i), "", QString("c%1").arg(i)));
        }
        QVERIFY(writeDatabase(
            libraryFolder(), databaseOf({album("All", 1, keys), album("Sub", 2, keys.mid(0, 10), 1)}, images),
            false));
        CiPhoto& reader = CiPhoto::sharedInstance();
        const std::shared_ptr<const sw::CiPhotoAlbumList> oldTree = reader.albumsTree();
        const CiPhotoAlbum* oldNode = oldTree->at(0);

        std::atomic<bool> done{false};
        std::thread loader([&reader, &done] {
            for (int i = 0; i < 40; ++i)
                reader.reloadData();
            done = true;
        });
        int rounds = 0;
        bool consistent = true;
        while (!done || rounds == 0) {
            ++rounds;
            const auto tree = reader.albumsTree();
            consistent = consistent && tree->size() == 1 && tree->at(0)->folders.size() == 1 &&
                         tree->at(0)->folders.at(0)->name == "Sub" && reader.albumsCount() == 2 &&
                         reader.imageKeys(0).value_or(QStringList()).size() == 200 &&
                         reader.captionForKey("17") == "c17" &&
                         reader.albumsTreeNodeNames() == QStringList{"All", "    Sub"};
        }
        loader.join();
        QVERIFY(consistent);
        // A node of an earlier state is not found, and it is still whole while its list is held.
        QCOMPARE(reader.indexOfObjectInAlbumsArray(oldNode), CiPhoto::kNotFound);
        QCOMPARE(oldNode->name, QString("All"));
        QCOMPARE(reader.indexOfObjectInAlbumsArray(reader.albumsTree()->at(0)), 0);
    }

    void sharedReaderCanBeReplaced()
    {
        QVERIFY(writeDatabase(libraryFolder(), databaseOf({album("First", 1, {})}), false));
        QCOMPARE(CiPhoto::sharedInstance().albumName(0), QString("First"));
        QVERIFY(writeDatabase(libraryFolder(), databaseOf({album("Second", 1, {})}), false));
        QCOMPARE(CiPhoto::sharedInstance().albumName(0), QString("First")); // nothing watches the file
        QVERIFY(CiPhoto::sharedInstance().reloadData());
        QCOMPARE(CiPhoto::sharedInstance().albumName(0), QString("Second"));
        QVERIFY(writeDatabase(libraryFolder(), databaseOf({album("Third", 1, {})}), false));
        CiPhoto::deleteSharedInstance();
        QCOMPARE(CiPhoto::sharedInstance().albumName(0), QString("Third"));
    }
};

SW_TEST(TestCiPhoto)
#include "tst_ciphoto.moc"
