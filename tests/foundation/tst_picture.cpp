// The picture value without network: web placeholders that find their
// download registered, addresses that start nothing, the crop rescale, copies,
// names given up with the last holder, loading from references (backup
// folders, clip-art files) and temporary copies of the referenced files.
#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDPicture.h"
#include "foundation/CImageURL.h"
#include "foundation/TempCopies.h"
#include "platform/Log.h"
#include "platform/TempFolder.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

using namespace picturetest;
using sw::Image;
using sw::ImageRegistry;

namespace {

// Setting the name is what enters the image in the registry, and it is found there only while
// something holds it. Callers that need the entry must keep the returned pointer.
std::shared_ptr<Image> named(const QImage& bitmap, const QString& name)
{
    std::shared_ptr<Image> image = Image::fromBitmap(bitmap);
    image->setName(name);
    return image;
}

// A clip-art file: signature, offsets and lengths of a picture and a grey mask.
QByteArray hemeraFile(const QByteArray& picture, const QByteArray& mask)
{
    // The length is given so that exactly the 8 signature bytes are taken, without relying on a
    // terminating zero.
    QByteArray file("\x89HPI\r\n\x1a\n", 8);
    file.append(QByteArray(4, '\0'));
    auto number = [&file](quint32 value) {
        const quint32 le = qToLittleEndian(value);
        file.append(reinterpret_cast<const char*>(&le), 4);
    };
    // The picture starts right after the header: 8 bytes of signature, 4 zero bytes and four
    // numbers of 4 bytes make 28. The mask follows the picture, so a picture of 100 bytes puts it
    // at 128.
    number(28);
    number(quint32(picture.size()));
    number(quint32(28 + picture.size()));
    number(quint32(mask.size()));
    return file + picture + mask;
}

} // namespace

// Each test gets its own folders: m_dir is started before and stopped after every test and every
// data row. Files are written through file(), which returns the full path that then serves as a
// reference.
class TestPicture : public QObject
{
    Q_OBJECT
    LibraryFolders m_dir;

    QString file(const QString& relative, const QByteArray& bytes) { return m_dir.file(relative, bytes); }

private slots:
    void init() { m_dir.start(); }
    void cleanup() { m_dir.stop(); }

    // ---- web names

    void placeholderTakesTheRegisteredDownload()
    {
        const QString image = "http://127.0.0.1:9/a.png", page = "http://127.0.0.1:9/page";
        // The local variable keeps the finished download registered. Were it dropped, the
        // placeholder below would find nothing under the matching name.
        const auto loaded = named(filled(400, 400, Qt::red), "PREFIX_URL_LOADED " + image + " " + page);
        // The counter covers the whole process, so the test compares it with its value beforehand
        // and not with 0.
        const int requests = CImageURL::requestCount();
        CDDPicture picture;
        // The placeholder differs from the finished image only in its prefix; the same image and
        // page addresses lead setData() to the registered one, which replaces the grey bitmap at
        // once.
        picture.setData(named(filled(100, 100, Qt::gray), "PREFIX_URL_NEED_LOAD " + image + " " + page));
        QCOMPARE(picture.getData(), loaded);
        QCOMPARE(picture.getURL(), image);
        QCOMPARE(picture.getWebSiteURL(), page);
        QVERIFY(!picture.isLoading());
        QCOMPARE(CImageURL::requestCount(), requests);
    }

    void namesWithoutAWebAddressStartNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        // An address that cannot be fetched is still reported by getURL(), since it is the second
        // word of the name.
        QTest::newRow("ftp") << "PREFIX_URL_NEED_LOAD ftp://h/a.png http://h/p"
                             << "ftp://h/a.png";
        QTest::newRow("file") << "PREFIX_URL_NEED_LOAD file:///etc/passwd http://h/p"
                              << "file:///etc/passwd";
        QTest::newRow("no host") << "PREFIX_URL_NEED_LOAD http:///a.png p"
                                 << "http:///a.png";
        QTest::newRow("not an address") << "PREFIX_URL_NEED_LOAD a.png p"
                                        << "a.png";
        // Without the third word, the page, the name is not taken apart at all, so even a proper
        // web address is not reported.
        QTest::newRow("two words") << "PREFIX_URL_NEED_LOAD http://h/a.png"
                                   << "";
    }
    void namesWithoutAWebAddressStartNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, url);
        const int requests = CImageURL::requestCount();
        const auto placeholder = named(filled(10, 10, Qt::gray), name);
        CDDPicture picture;
        picture.setData(placeholder);
        QVERIFY(!picture.isLoading()); // not left "loading" for ever
        // The placeholder stays as the picture's image, since nothing will come to replace it.
        QCOMPARE(picture.getData(), placeholder);
        QCOMPARE(picture.getURL(), url);
        QCOMPARE(CImageURL::requestCount(), requests);
    }

    void loadedImageRescalesTheCrop_data()
    {
        QTest::addColumn<QSize>("before");
        QTest::addColumn<QSize>("after");
        QTest::addColumn<QRectF>("crop");
        // The crop (10, 10, 50, 50) is in pixels of the old image, so it grows with the image: 400
        // / 100 = 4 gives (40, 40, 200, 200).
        QTest::newRow("four times") << QSize(100, 100) << QSize(400, 400) << QRectF(40, 40, 200, 200);
        // Each axis has a factor of its own, 200 / 100 = 2 across and 200 / 50 = 4 down, so the
        // crop becomes (20, 40, 100, 200).
        QTest::newRow("unequal") << QSize(100, 50) << QSize(200, 200) << QRectF(20, 40, 100, 200);
        // Without an earlier image there is no size to scale from, so the crop stays as it was
        // set.
        QTest::newRow("no image before") << QSize() << QSize(400, 400) << QRectF(10, 10, 50, 50);
    }
    void loadedImageRescalesTheCrop()
    {
        QFETCH(QSize, before);
        QFETCH(QSize, after);
        QFETCH(QRectF, crop);
        CDDPicture picture(before.isValid()
                               ? Image::fromBitmap(filled(before.width(), before.height(), Qt::gray))
                               : nullptr);
        // The crop has to be set before the loaded image arrives, because setLoadedImage()
        // rescales the one already there.
        picture.setSrcRect(10, 10, 50, 50);
        picture.setLoadedImage(Image::fromBitmap(filled(after.width(), after.height(), Qt::red)));
        QCOMPARE(picture.srcRect(), crop);
        QCOMPARE(picture.getImageSizeX(), double(after.width()));
    }

    // ---- value semantics

    void copyTakesImageAndReferenceButNotTheCrop()
    {
        CDDPicture original(Image::fromBitmap(filled(10, 10, Qt::red)));
        original.setDataRef(CDDString("/pictures/a.png"));
        original.setSrcRect(1, 2, 3, 4);
        CDDPicture copy;
        copy = original;
        QCOMPARE(copy.getData(), original.getData());
        QCOMPARE(copy.getDataRef().string(), QStringLiteral("/pictures/a.png"));
        // The crop belongs to the single picture: assignment brings over the image and its
        // reference but leaves the copy without one.
        QVERIFY(!copy.hasSrcRect());
        const CDDPicture constructed(original);
        QCOMPARE(constructed.getData(), original.getData());
    }

    void nameGoesWithTheLastPicture()
    {
        const QString name = "PREFIX_FILE/pictures/a.png";
        {
            // The image is handed over as a temporary, so the pictures are its only holders. A
            // local pointer to it here would keep the name registered to the end.
            CDDPicture first(named(filled(4, 4, Qt::red), name));
            {
                CDDPicture second(first);
                QVERIFY(ImageRegistry::registeredImage(name));
            }
            QVERIFY(ImageRegistry::registeredImage(name));
            // The copy is gone by now, so giving this picture another image releases the last
            // holder, and the name goes with it. The new image has no name and adds no entry.
            first.setData(Image::fromBitmap(filled(4, 4, Qt::blue)));
            QVERIFY(!ImageRegistry::registeredImage(name));
        }
        // The inner block has to end first, so that no picture is left when the registry is
        // counted.
        QCOMPARE(ImageRegistry::count(), 0);
    }

    // ---- references

    void loadsFromItsReference()
    {
        const QString path = file("refs/a.png", encode(filled(30, 20, Qt::red)));
        const auto image = CDDPicture::getDataFromRef(CDDString(path));
        QVERIFY(image);
        QCOMPARE(image->size(), QSizeF(30, 20));

        // Drawing a picture that has only its reference loads it.
        CDDPicture picture;
        // Setting a reference reads nothing yet; the file is read when the picture is first drawn.
        picture.setDataRef(CDDString(path));
        QVERIFY(!picture.hasImage());
        paint(1, 30, 20, [&](CDDDrawer& drawer) {
            picture.draw(0, 0, 30, 20, false, nullptr, false, nullptr, 1, &drawer, 0, 0, false, false, false,
                         0, nullptr, 0, 1, 3, nullptr, nullptr);
        });
        QVERIFY(picture.hasImage());
    }

    // Pictures that show one file (a photo on every page) read it once while any
    // of them holds it; a file changed since is read again.
    void oneFileIsOnePictureWhileItIsHeld()
    {
        const QString path = file("refs/shared.png", encode(filled(30, 20, Qt::red)));
        const auto first = CDDPicture::getDataFromRef(CDDString(path));
        QVERIFY(first);
        // The pointers are compared, not the contents: while the first image is held, the second
        // request must return the same object.
        QCOMPARE(CDDPicture::getDataFromRef(CDDString(path)), first);
        // The same path now holds a file of another size, so an image kept from the first reading
        // can be told from a new one. As the first image is still held, the two pointers cannot be
        // equal by a reused address.
        file("refs/shared.png", encode(filled(40, 20, Qt::blue)));
        const auto changed = CDDPicture::getDataFromRef(CDDString(path));
        QVERIFY(changed && changed != first);
        QCOMPARE(changed->size(), QSizeF(40, 20));
    }

    void findsTheBackupCopyOfItsFolder()
    {
        // Only the folder with the tilde before its extension exists. The reference names the
        // folder without it, so the picture can come from nowhere but the backup.
        file("docs/Cover~.slvdoc/photo.png", encode(filled(8, 8, Qt::red)));
        const QString moved = m_dir.filePath("docs/Cover.slvdoc/photo.png");
        const auto image = CDDPicture::getDataFromRef(CDDString(moved));
        QVERIFY(image);
        QCOMPARE(image->size(), QSizeF(8, 8));
    }

    // A picture from outside whose own file turns out damaged only once it is read beside the
    // window is read from the backup of its folder all the same, whoever asks for it first.
    void backupOfAPictureFromOutside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("firstAsking");
        for (const char* kind : {"svg", "pdf"})
            for (const char* asking : {"the screen", "a command", "a thread of its own"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(kind), QLatin1String(asking))))
                    << QString::fromLatin1(kind) << QString::fromLatin1(asking);
    }
    void backupOfAPictureFromOutside()
    {
        QFETCH(QString, kind);
        QFETCH(QString, firstAsking);
        // Each of the six rows has a folder of its own, so no row can be served by an image or a
        // file of another.
        const QString folder = QStringLiteral("docs/%1 %2").arg(kind, firstAsking);
        const bool svg = kind == QLatin1String("svg");
        // Told for their kind by their first bytes, and no picture.
        file(folder + QStringLiteral(".slvdoc/art.") + kind,
             svg ? QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"><rect")
                 : QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog"));
        const QList<QColor> blue = {Qt::blue};
        // The backup has the same name and kind as the damaged file. Its size of 40 by 20 and its
        // blue tell the later checks which of the two was read.
        file(folder + QStringLiteral("~.slvdoc/art.") + kind,
             svg ? svgBands(40, 20, blue) : pdfBands(40, 20, blue));
        const CDDString reference(m_dir.filePath(folder + QStringLiteral(".slvdoc/art.") + kind));

        // Without the window object below, the call returns only when the picture has been read,
        // so the size is right at once and nothing has to be waited for.
        if (firstAsking == QLatin1String("a thread of its own")) {
            const auto image = CDDPicture::getDataFromRef(reference);
            QVERIFY(image);
            QCOMPARE(image->size(), QSizeF(40, 20));
            return;
        }
        // The object must exist before the reference is asked for and lasts to the end of the
        // test, so that loading, drawing and waiting all run as the window's thread.
        const sw::test::AsTheWindow window;
        const auto image = CDDPicture::getDataFromRef(reference);
        QVERIFY(image);
        if (firstAsking == QLatin1String("the screen")) {
            // Its stand-in first, then the backup's drawing.
            const auto middle = [&image] {
                const QImage drawn = image->rasterized(QSize(40, 20));
                return drawn.isNull() ? QColor() : drawn.pixelColor(20, 10);
            };
            QTRY_VERIFY_WITH_TIMEOUT(near(middle(), Qt::blue), 20000);
        } else {
            QVERIFY(image->waitForLook(QStringLiteral("Reading the picture")));
        }
        QCOMPARE(image->size(), QSizeF(40, 20));
        QVERIFY(image->isValid());
    }

    void missingPictureIsLoggedInDebugModeOnly()
    {
        const QString missing = m_dir.filePath("nowhere/none.png");
        QVERIFY(!CDDPicture::getDataFromRef(CDDString(missing)));
        sw::Log::setDebugMode(true);
        // The expected message has to be announced before the call that logs it. The test also
        // fails if the message never comes, so this checks that debug mode does log.
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("no image data given at reference '%1'").arg(missing)));
        QVERIFY(!CDDPicture::getDataFromRef(CDDString(missing)));
        QTest::ignoreMessage(QtWarningMsg, "no image reference given");
        QVERIFY(!CDDPicture::getDataFromRef(CDDString()));
        // Debug mode holds for the whole process, so it is switched off again for the tests that
        // follow.
        sw::Log::setDebugMode(false);
    }

    void clipArtReferencesUseTheClipArtReader()
    {
        QImage grey(16, 16, QImage::Format_Grayscale8);
        grey.fill(0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                grey.setPixelColor(x, y, Qt::white); // left half opaque
        // The mask has the picture's size and is white on the left and black on the right; the
        // file joins it to a plain red picture that has no transparency of its own.
        const QString path = file("Library/ClipArt/Images/star.hpi",
                                  hemeraFile(encode(filled(16, 16, Qt::red)), encode(grey)));
        const auto image = CDDPicture::getDataFromRef(CDDString(path));
        QVERIFY(image);
        // White in the mask means opaque and black transparent. Columns 2 and 13 lie well to
        // either side of the border at x = 8.
        QCOMPARE(image->bitmap().pixelColor(2, 8).alpha(), 255);
        QCOMPARE(image->bitmap().pixelColor(13, 8).alpha(), 0);
    }

    // ---- temporary copies

    void prefetchCopiesTheReferencedFile_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("alternative");
        QTest::addColumn<QString>("source");
        // The rows are built before init() has started the folders, so the path is left open as %1
        // and filled in by the test itself.
        QTest::newRow("a path") << "%1/photos/p.png"
                                << ""
                                << "photos/p.png";
        // A name that is no path of its own is looked up below the clip-art folder, subfolder
        // included.
        QTest::newRow("a clip-art name") << "Animals/cat.png"
                                         << ""
                                         << "Library/ClipArt/Images/Animals/cat.png";
        // The folder "elsewhere" does not exist, so the file is found by its bare name in the
        // clip-art folder.
        QTest::newRow("a clip-art file name") << "elsewhere/dog.png"
                                              << ""
                                              << "Library/ClipArt/Images/dog.png";
        QTest::newRow("a mask name") << "oval.png"
                                     << ""
                                     << "Library/Masks/Images/oval.png";
        // The alternative counts only because the reference itself leads nowhere.
        QTest::newRow("an alternative mask") << "gone.png"
                                             << "round.png"
                                             << "Library/Masks/Images/round.png";
        // An empty source means that prefetchData() must report failure and that no copy is looked
        // for.
        QTest::newRow("nothing there") << "absent.png"
                                       << ""
                                       << "";
        QTest::newRow("outside the library") << "../../photos/p.png"
                                             << ""
                                             << "";
    }
    void prefetchCopiesTheReferencedFile()
    {
        QFETCH(QString, reference);
        QFETCH(QString, alternative);
        QFETCH(QString, source);
        const QByteArray bytes = encode(filled(5, 5, Qt::red));
        // All five files exist in every row, so a row succeeds by finding the right one among them
        // and not because it is the only one.
        for (const char* each :
             {"photos/p.png", "Library/ClipArt/Images/Animals/cat.png", "Library/ClipArt/Images/dog.png",
              "Library/Masks/Images/oval.png", "Library/Masks/Images/round.png"})
            file(each, bytes);
        CDDPicture picture;
        // arg() warns when the text has no place for its argument, so it is called only for the
        // row with %1.
        picture.setDataRef(CDDString(reference.contains("%1") ? reference.arg(m_dir.path()) : reference));
        const CDDString alt(alternative);
        QCOMPARE(picture.prefetchData(alternative.isEmpty() ? nullptr : &alt), !source.isEmpty());
        // Asking for the copy by its source shows which file was taken, which the return value
        // alone would not tell.
        if (!source.isEmpty())
            QVERIFY(!sw::TempCopies::currentCopyOf(m_dir.filePath(source)).isEmpty());
    }

    void sameNamedFilesOfTwoFoldersGetCopiesOfTheirOwn()
    {
        // The files share the name photo.png but differ in size, 5 by 5 and 6 by 6. Copies kept by
        // file name alone would collide, and the second would stand in for the first.
        const QString a = file("one/photo.png", encode(filled(5, 5, Qt::red)));
        const QString b = file("two/photo.png", encode(filled(6, 6, Qt::blue)));
        CDDPicture first, second;
        first.setDataRef(CDDString(a));
        second.setDataRef(CDDString(b));
        QVERIFY(first.prefetchData());
        QVERIFY(second.prefetchData());
        const QString copyA = first.temporaryCopy(), copyB = second.temporaryCopy();
        QVERIFY(!copyA.isEmpty() && !copyB.isEmpty());
        QVERIFY(copyA != copyB);
        // Different paths are not enough: the copies are read back after both prefetches, to show
        // that the second did not overwrite the first.
        QCOMPARE(Image::fromFile(copyA)->size(), QSizeF(5, 5));
        QCOMPARE(Image::fromFile(copyB)->size(), QSizeF(6, 6));
    }
};

SW_TEST(TestPicture)
#include "tst_picture.moc"
