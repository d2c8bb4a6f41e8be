// The archive's picture form: package items named after their own temporary
// files (so same-named pictures of two folders stay two pictures), pictures
// never loaded still saved, library names for templates kept inside their
// folders, embedded pictures in flat archives.
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDPicture.h"
#include "foundation/PictureLoader.h"
#include "foundation/PictureReference.h"
#include "foundation/TempCopies.h"
#include "platform/Defaults.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

using namespace picturetest;
using sw::Image;
using sw::ImageRegistry;
namespace Ref = sw::PictureReference;

namespace {

// A component's record of a picture: the picture, then the reference the
// writer left on it.
QVariantMap record(CDDPicture& picture, packageType type, QVariantList* items)
{
    CDDArchive archive(true, type);
    archive.SetData(ArchiveKey::Picture, picture);
    archive.SetData(ArchiveKey::DataRef, picture.getDataRef());
    if (items)
        *items += archive.packageContent();
    return archive.Dettach();
}

// Reads a record back as a picture component does: the stored reference joined
// to the package, then the picture, then the image from the reference.
std::shared_ptr<Image> readBack(const QVariantMap& dictionary, const QString& packagePath)
{
    CDDArchive archive(false, kPackageType);
    archive.Attach(dictionary);
    archive.SetArchivePath(CDDString(packagePath));
    CDDString stored;
    CDDPicture picture;
    if (archive.GetData(ArchiveKey::DataRef, stored) && !stored.isEmpty())
        picture.setDataRef(CDDPicture::referenceInPackage(CDDString(packagePath), stored));
    archive.GetData(ArchiveKey::Picture, picture);
    archive.Dettach();
    return picture.hasImage() ? picture.getData() : CDDPicture::getDataFromRef(picture.getDataRef());
}

// The document writer's part: every item a file of the package.
void writePackage(const QVariantList& items, const QString& folder)
{
    QDir().mkpath(folder);
    for (const QVariant& item : items) {
        const QVariantMap map = item.toMap();
        writeFile(folder + u'/' + map.value(CDDArchive::kPackageItemDataRef).toString(),
                  map.value(CDDArchive::kPackageItemData).toByteArray());
    }
}

QColor colourOf(const std::shared_ptr<Image>& image)
{
    return image ? image->bitmap().pixelColor(0, 0) : QColor();
}

} // namespace

class TestPictureArchive : public QObject
{
    Q_OBJECT
    LibraryFolders m_dir;

    QString file(const QString& relative, const QByteArray& bytes) { return m_dir.file(relative, bytes); }

    // A picture loaded from a file the user chose, as the canvas makes it.
    CDDPicture fromFile(const QString& path)
    {
        std::shared_ptr<Image> image = Image::fromFile(path);
        image->setName(Ref::fileName(path));
        CDDPicture picture(image);
        picture.setDataRef(CDDString(path));
        picture.prefetchData();
        return picture;
    }

private slots:
    void init()
    {
        m_dir.start();
        sw::Defaults::standard().removeObjectForKey("FTSaveAsTemplate");
    }
    void cleanup() { m_dir.stop(); }

    void sameNamedPicturesOfTwoFoldersStayTwo()
    {
        CDDPicture red = fromFile(file("one/photo.png", encode(filled(5, 5, Qt::red))));
        CDDPicture blue = fromFile(file("two/photo.png", encode(filled(6, 6, Qt::blue))));
        QVariantList items;
        const QVariantMap redRecord = record(red, kPackageType, &items);
        const QVariantMap blueRecord = record(blue, kPackageType, &items);
        QCOMPARE(items.size(), 2);
        QSet<QString> names;
        for (const QVariant& item : items) {
            QCOMPARE(item.toMap().keys(), QStringList({"data", "dataRef"}));
            names << item.toMap().value("dataRef").toString();
        }
        QCOMPARE(names.size(), 2);
        QVERIFY(!redRecord.contains(ArchiveKey::Picture)); // the file stands for it

        const QString package = m_dir.filePath("Saved.slvdoc");
        writePackage(items, package);
        const auto redBack = readBack(redRecord, package), blueBack = readBack(blueRecord, package);
        QVERIFY(redBack && blueBack);
        QCOMPARE(redBack->size(), QSizeF(5, 5));
        QCOMPARE(colourOf(redBack), QColor(Qt::red));
        QCOMPARE(blueBack->size(), QSizeF(6, 6));
        QCOMPARE(colourOf(blueBack), QColor(Qt::blue));
    }

    void documentReferencesStayInsideThePackage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("absolute") << "%1/private/id_rsa.png";
        QTest::newRow("climbing") << "../private/id_rsa.png";
        QTest::newRow("sub folder") << "Preview/../../private/id_rsa.png";
        QTest::newRow("nul") << QString("a.png") + QChar(0) + "/../../private/id_rsa.png";
    }
    void documentReferencesStayInsideThePackage()
    {
        QFETCH(QString, stored);
        file("private/id_rsa.png", encode(filled(3, 3, Qt::black)));
        const QString package = m_dir.filePath("Crafted.slvdoc");
        QDir().mkpath(package);
        const QVariantMap crafted{
            {ArchiveKey::DataRef, stored.contains("%1") ? stored.arg(m_dir.path()) : stored}};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^picture reference .* refused"));
        QVERIFY(!readBack(crafted, package));

        // Nothing of the outside file reaches the next package.
        CDDArchive reading(false, kPackageType);
        reading.Attach(crafted);
        CDDString reference;
        reading.GetData(ArchiveKey::DataRef, reference);
        reading.Dettach();
        CDDPicture picture;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^picture reference .* refused"));
        picture.setDataRef(CDDPicture::referenceInPackage(CDDString(package), reference));
        QVariantList items;
        record(picture, kPackageType, &items);
        QVERIFY(items.isEmpty());
    }

    // A received package's items are opened as files of the package only, up to
    // the size a picture may have, and only pictures go into the next package:
    // nothing of the user's other files is read, copied or saved.
    void hostilePackageItemsAreRefused_data()
    {
        QTest::addColumn<QString>("attack");
        QTest::addColumn<QString>("message");
        QTest::newRow("link to a private key") << "key link"
                                               << "picture item '.*' refused: a symbolic link";
        QTest::newRow("link to a picture") << "picture link"
                                           << "picture item '.*' refused: a symbolic link";
        QTest::newRow("sparse 2 GiB item") << "sparse"
                                           << "picture item '.*' refused: more than 268435456 bytes";
        QTest::newRow("no picture") << "text"
                                    << "'photo.*png' is no picture: not written into the package";
    }
    void hostilePackageItemsAreRefused()
    {
        QFETCH(QString, attack);
        QFETCH(QString, message);
        const QString key = file("home/.ssh/id_rsa", "-----BEGIN OPENSSH PRIVATE KEY-----\n");
        const QString holiday = file("home/holiday.png", encode(filled(3, 3, Qt::red)));
        const QString package = m_dir.filePath("Received.slvdoc");
        QDir().mkpath(package);
        const QString item = package + QStringLiteral("/photo.png");
        QFile::remove(item);
        if (attack == "key link")
            QVERIFY(QFile::link(key, item));
        else if (attack == "picture link")
            QVERIFY(QFile::link(holiday, item));
        else if (attack == "sparse")
            QVERIFY(QFile(file("Received.slvdoc/photo.png", "")).resize(2LL * 1024 * 1024 * 1024));
        else
            file("Received.slvdoc/photo.png", "-----BEGIN OPENSSH PRIVATE KEY-----\n");
        const QStringList copiesBefore = QDir(sw::TempCopies::folder()).entryList(QDir::Files);

        CDDPicture picture;
        picture.setDataRef(CDDPicture::referenceInPackage(CDDString(package), CDDString("photo.png")));
        if (attack != "text") {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(message));
            QVERIFY(!CDDPicture::getDataFromRef(picture.getDataRef()));
        }
        QVariantList items;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(message));
        record(picture, kPackageType, &items);
        QVERIFY(items.isEmpty());
        if (attack != "text") // that one's bytes are the package's own
            QCOMPARE(QDir(sw::TempCopies::folder()).entryList(QDir::Files), copiesBefore);
    }

    void itemsHoldWhatThePictureShows()
    {
        // The file changed after the picture was loaded: the loaded bytes are saved.
        const QString path = file("three/changing.png", encode(filled(5, 5, Qt::red)));
        CDDPicture picture = fromFile(path);
        writeFile(path, encode(filled(9, 9, Qt::blue)));
        QVariantList items;
        record(picture, kPackageType, &items);
        QCOMPARE(items.size(), 1);
        const auto saved = Image::fromData(items[0].toMap().value("data").toByteArray());
        QCOMPARE(saved->size(), QSizeF(5, 5));
    }

    void picturesMadeInMemoryBecomeTiffItems()
    {
        CDDPicture picture(Image::fromBitmap(filled(7, 3, Qt::green)));
        QVariantList items;
        const QVariantMap saved = record(picture, kPackageType, &items);
        QCOMPARE(items.size(), 1);
        const QString name = items[0].toMap().value("dataRef").toString();
        QVERIFY2(name.startsWith("si") && name.endsWith(".tif"), qPrintable(name));
        QCOMPARE(saved.value(ArchiveKey::DataRef).toString(), name);
        const auto image = Image::fromData(items[0].toMap().value("data").toByteArray());
        QCOMPARE(int(image->kind()), int(sw::ImageKind::Tiff));
        QCOMPARE(image->size(), QSizeF(7, 3));
    }

    void pictureNeverLoadedIsStillSaved_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("package") << int(kPackageType);
        QTest::newRow("flat") << int(kFlatPackageType);
    }
    void pictureNeverLoadedIsStillSaved()
    {
        QFETCH(int, type);
        const QString path = file("old.slvdoc/unseen.png", encode(filled(4, 4, Qt::red)));
        CDDPicture picture; // a page not shown since the document was opened
        picture.setDataRef(CDDString(path));
        QVariantList items;
        const QVariantMap saved = record(picture, packageType(type), &items);
        if (type == kPackageType) {
            QCOMPARE(items.size(), 1);
            QCOMPARE(items[0].toMap().value("data").toByteArray(), encode(filled(4, 4, Qt::red)));
            QCOMPARE(saved.value(ArchiveKey::DataRef).toString(),
                     items[0].toMap().value("dataRef").toString());
        } else {
            QVERIFY(saved.value(ArchiveKey::Picture).typeId() == QMetaType::QByteArray);
            CDDArchive reader(false, kFlatPackageType);
            reader.Attach(saved);
            CDDPicture back;
            QVERIFY(reader.GetData(ArchiveKey::Picture, back));
            reader.Dettach();
            QCOMPARE(back.getData()->size(), QSizeF(4, 4));
        }
    }

    void pictureWithNothingToSaveSaysSo()
    {
        CDDPicture picture;
        picture.setDataRef(CDDString(m_dir.filePath("gone/none.png")));
        CDDArchive archive(true, kPackageType);
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("error saving image data '%1' from prefetch data")
                                            .arg(m_dir.filePath("gone/none.png"))));
        QVERIFY(!archive.SetData(ArchiveKey::Picture, picture));
        QVERIFY(archive.packageContent().isEmpty());
        CDDPicture empty;
        QVERIFY(!archive.SetData(ArchiveKey::Picture, empty));
    }

    void flatArchivesEmbedThePicture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("vector");
        QTest::newRow("png") << encode(filled(6, 4, Qt::red)) << false;
        QTest::newRow("pdf stays vector") << pdfBands(30, 20, {Qt::red}) << true;
        QTest::newRow("svg stays vector") << svgBands(30, 20, {Qt::red}) << true;
    }
    void flatArchivesEmbedThePicture()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, vector);
        CDDPicture original(sw::PictureLoader::imageFromData(bytes));
        QVERIFY(original.hasImage());
        const QVariantMap saved = record(original, kFlatPackageType, nullptr);
        QCOMPARE(saved.value(ArchiveKey::Picture).typeId(), int(QMetaType::QByteArray));
        CDDArchive reader(false, kFlatPackageType);
        reader.Attach(saved);
        CDDPicture back;
        QVERIFY(reader.GetData(ArchiveKey::Picture, back));
        reader.Dettach();
        QCOMPARE(back.getData()->isBitmap(), !vector);
        QCOMPARE(back.getData()->size(), original.getData()->size());
    }

    // An SVG that fades to transparent reopens from a flat file as it was
    // saved, and, as an opaque gradient, stays vectors: it is embedded as the
    // PDF librsvg makes, which keeps a fade (QPdfWriter made it opaque).
    void flatArchivesKeepAFade_data()
    {
        QTest::addColumn<QString>("opacity");
        QTest::newRow("fading to transparent") << "0";
        QTest::newRow("opaque gradient") << "1";
    }
    void flatArchivesKeepAFade()
    {
        QFETCH(QString, opacity);
        const QByteArray svg =
            QStringLiteral(
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                "<defs><radialGradient id=\"g\" cx=\"0.5\" cy=\"0.5\" r=\"0.5\"><stop offset=\"0\" "
                "stop-color=\"#ffe040\"/>"
                "<stop offset=\"1\" stop-color=\"#ff6000\" stop-opacity=\"%1\"/></radialGradient></defs>"
                "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"url(#g)\"/></svg>")
                .arg(opacity)
                .toUtf8();
        CDDPicture original(sw::PictureLoader::imageFromData(svg));
        QVERIFY(original.hasImage());
        CDDArchive reader(false, kFlatPackageType);
        reader.Attach(record(original, kFlatPackageType, nullptr));
        CDDPicture back;
        QVERIFY(reader.GetData(ArchiveKey::Picture, back));
        reader.Dettach();
        QVERIFY(!back.getData()->encodedData().contains("/Subtype /Image"));
        const QImage before = original.getData()->rasterized(QSize(100, 100));
        const QImage after = back.getData()->rasterized(QSize(100, 100));
        for (int x = 2; x < 50; x += 4) {
            const QRgb a = before.pixel(x, 50), b = after.pixel(x, 50);
            QVERIFY2(std::abs(qAlpha(a) - qAlpha(b)) <= 8 && std::abs(qRed(a) - qRed(b)) <= 8 &&
                         std::abs(qGreen(a) - qGreen(b)) <= 8,
                     qPrintable(QStringLiteral("at %1: saved %2, reopened %3")
                                    .arg(x)
                                    .arg(QColor::fromRgba(a).name(QColor::HexArgb),
                                         QColor::fromRgba(b).name(QColor::HexArgb))));
        }
    }

    // ---- library names (templates)

    void templatesReferToLibraryPicturesByName()
    {
        const QByteArray cat = encode(filled(12, 10, Qt::red));
        file("Library/ClipArt/Images/cat.png", cat);
        sw::Defaults::standard().setBool(true, "FTSaveAsTemplate");
        {
            CDDPicture picture(Image::fromData(cat));
            picture.getData()->setName("FULLSIZE_cat.png");
            const QVariantMap saved = record(picture, kPackageType, nullptr);
            QCOMPARE(saved.value(ArchiveKey::Picture).toString(), QStringLiteral("cat.png"));
            QCOMPARE(picture.getDataRef().string(), QStringLiteral("cat.png"));

            // While the full-size picture lives, readers share it.
            CDDArchive reader(false, kPackageType);
            reader.Attach(saved);
            CDDPicture shared;
            QVERIFY(reader.GetData(ArchiveKey::Picture, shared));
            QCOMPARE(shared.getData(), picture.getData());
            reader.Dettach();
        }
        // Afterwards it is read from the clip-art folder and registered again.
        CDDArchive reader(false, kPackageType);
        reader.Attach({{ArchiveKey::Picture, "cat.png"}});
        CDDPicture loaded;
        QVERIFY(reader.GetData(ArchiveKey::Picture, loaded));
        QCOMPARE(loaded.getData()->size(), QSizeF(12, 10));
        QCOMPARE(loaded.getData()->name(), QStringLiteral("FULLSIZE_cat.png"));

        // Without the setting the same picture is embedded.
        sw::Defaults::standard().setBool(false, "FTSaveAsTemplate");
        const QVariantMap embedded = record(loaded, kFlatPackageType, nullptr);
        QCOMPARE(embedded.value(ArchiveKey::Picture).typeId(), int(QMetaType::QByteArray));
    }

    void libraryNamesFindTheirFolders_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("found");
        QTest::newRow("post art") << "frame.png"
                                  << "Resources/PostArt/frame.png" << true;
        QTest::newRow("mask") << "oval.png"
                              << "Library/Masks/Images/oval.png" << true;
        QTest::newRow("clip art by file name") << "Animals/dog.png"
                                               << "Library/ClipArt/Images/dog.png" << true;
        QTest::newRow("pdf in place of") << "star.tif"
                                         << "Library/ClipArt/Images/star.pdf" << true;
        QTest::newRow("climbing out") << "../../secret.png"
                                      << "secret.png" << false;
        QTest::newRow("absolute") << "%1/secret.png"
                                  << "secret.png" << false;
    }
    void libraryNamesFindTheirFolders()
    {
        QFETCH(QString, stored);
        QFETCH(QString, file);
        QFETCH(bool, found);
        this->file(file,
                   file.endsWith(".pdf") ? pdfBands(10, 10, {Qt::red}) : encode(filled(10, 10, Qt::red)));
        CDDArchive reader(false, kPackageType);
        reader.Attach({{ArchiveKey::Picture, stored.contains("%1") ? stored.arg(m_dir.path()) : stored}});
        CDDPicture picture;
        if (!found)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Picture .* not found$"));
        QCOMPARE(reader.GetData(ArchiveKey::Picture, picture), found);
        QCOMPARE(picture.hasImage(), found);
        reader.Dettach();
    }

    void masksReadByNameBecomeMasks()
    {
        QImage grey(8, 8, QImage::Format_Grayscale8);
        grey.fill(Qt::white);
        file("Library/Masks/Images/soft.png", encode(grey));
        CDDArchive reader(false, kPackageType);
        reader.Attach({{ArchiveKey::PictureMask, "soft.png"}});
        CDDPicture mask;
        QVERIFY(reader.GetData(ArchiveKey::PictureMask, mask));
        reader.Dettach();
        QVERIFY(mask.getData()->bitmap().hasAlphaChannel());
        QCOMPARE(mask.getData()->bitmap().pixelColor(3, 3).alpha(), 255);
    }
};

SW_TEST(TestPictureArchive)
#include "tst_picturearchive.moc"
