// Where a grid cell's picture comes from and under which name it is kept, and
// the loader that decodes cell pictures on a thread pool: sizes that fit the
// cell, failures as null pictures, and waiting jobs of cells scrolled away dropped.
#include "CatalogueTesting.h"
#include "NotAFile.h"
#include "OpenWatch.h"
#include "TestSupport.h"
#include "catalogues/CCCellPicture.h"
#include "catalogues/CCThumbnailLoader.h"
#include "foundation/CAEnvironment.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using sw::CCCellPicture;
using sw::CCThumbnailLoader;
using Registered = CCCellPicture::Registered;

class TestCellPicture : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    QString library() const { return m_dir->filePath("BundleLibrary"); }
    QString images() const { return library() + "/ClipArt/Images"; }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        sw::test::copyTree(QStringLiteral(SW_CLIPART_FIXTURE) + "/BundleLibrary", library());
        // A library picture without its thumbnail, a user folder named like the shapes' one.
        QFile::remove(library() + "/ClipArt/Thumbnails/Food/Red apple.jpg");
        QDir().mkpath(library() + "/BasicShapes");
        QDir().mkpath(m_dir->filePath("Mine/BasicShapes"));
        QFile::copy(images() + "/Food/Red apple.pdf", library() + "/BasicShapes/Star.pdf");
        QFile::copy(images() + "/Food/Red apple.pdf", m_dir->filePath("Mine/BasicShapes/Star.pdf"));
        sw::test::writeTestFile(m_dir->filePath("Mine/photo.png"), sw::test::pngBytes({40, 20}, Qt::red));
        sw::test::writeTestFile(m_dir->filePath("Mine/art.hpi"), "not really");
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = library();
        CAEnvironment::setRoots(roots);
    }
    void cleanup()
    {
        CAEnvironment::resetRoots();
        m_dir.reset();
    }

    void forReference_data()
    {
        QTest::addColumn<QString>("reference"); // "~" stands for the temporary folder
        QTest::addColumn<bool>("byReference");
        QTest::addColumn<QString>("file"); // "" when there is no plan
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("registered");
        const QString lib = "~/BundleLibrary/ClipArt";
        QTest::newRow("library thumbnail")
            << "Transportation/Red car.pdf" << true << lib + "/Thumbnails/Transportation/Red car.jpg"
            << "Transportation/Red car.pdf" << int(Registered::Decoded);
        QTest::newRow("library picture without thumbnail")
            << "Food/Red apple.pdf" << true << lib + "/Images/Food/Red apple.pdf"
            << "FULLSIZE_Food/Red apple.pdf" << int(Registered::WholeFile);
        QTest::newRow("not by reference")
            << "Transportation/Red car.pdf" << false << lib + "/Thumbnails/Transportation/Red car.jpg"
            << "" << int(Registered::None);
        QTest::newRow("missing") << "Food/Pear.pdf" << true << ""
                                 << "" << 0;
        QTest::newRow("leaves the library") << "../../../Mine/photo.png" << true << ""
                                            << "" << 0;
        QTest::newRow("absolute library name") << "/etc/passwd" << true << ""
                                               << "" << 0;
        QTest::newRow("user file") << "PREFIX_FILE~/Mine/photo.png" << true << "~/Mine/photo.png"
                                   << "PREFIX_FILE~/Mine/photo.pngCustomThumnail" << int(Registered::Decoded);
        QTest::newRow("user file, not by reference")
            << "PREFIX_FILE~/Mine/photo.png" << false << "~/Mine/photo.png"
            << "" << int(Registered::None);
        QTest::newRow("missing user file") << "PREFIX_FILE~/Mine/gone.png" << true << ""
                                           << "" << 0;
        QTest::newRow("basic shape") << "PREFIX_FILE~/BundleLibrary/BasicShapes/Star.pdf" << true
                                     << "~/BundleLibrary/BasicShapes/Star.pdf"
                                     << "PREFIX_FILE~/BundleLibrary/BasicShapes/Star.pdf"
                                     << int(Registered::WholeFile);
        QTest::newRow("user folder named like the shapes'")
            << "PREFIX_FILE~/Mine/BasicShapes/Star.pdf" << true << "~/Mine/BasicShapes/Star.pdf"
            << "PREFIX_FILE~/Mine/BasicShapes/Star.pdfCustomThumnail" << int(Registered::Decoded);
        QTest::newRow("clip-art file") << "PREFIX_FILE~/Mine/art.hpi" << true << "~/Mine/art.hpi"
                                       << "PREFIX_FILE~/Mine/art.hpi" << int(Registered::Decoded);
    }
    void forReference()
    {
        QFETCH(QString, reference);
        QFETCH(bool, byReference);
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(int, registered);
        const QString root = m_dir->path();
        const auto plan = CCCellPicture::forReference(reference.replace("~", root), byReference);
        QCOMPARE(bool(plan), !file.isEmpty());
        if (!plan)
            return;
        QCOMPARE(plan->file, file.replace("~", root));
        QCOMPARE(plan->registryName, name.replace("~", root));
        QCOMPARE(int(plan->registered), registered);
    }

    void madeImagesAreRegistered()
    {
        const auto thumbnail = CCCellPicture::forReference("Transportation/Red car.pdf", true);
        QVERIFY(thumbnail);
        const auto image = thumbnail->makeImage(CCThumbnailLoader::decode(thumbnail->file, {64, 65}));
        QVERIFY(image);
        QCOMPARE(sw::ImageRegistry::registeredImage("Transportation/Red car.pdf"), image);
        QCOMPARE(CCCellPicture::registeredPicture("Transportation/Red car.pdf"), image);

        // Without thumbnail the library's picture is kept whole, under "FULLSIZE_".
        const auto full = CCCellPicture::forReference("Food/Red apple.pdf", true);
        const auto whole = full->makeImage(CCThumbnailLoader::decode(full->file, {64, 65}));
        QVERIFY(whole);
        QCOMPARE(whole->name(), "FULLSIZE_Food/Red apple.pdf");
        QCOMPARE(whole->referencedFile(), full->file);
        QCOMPARE(CCCellPicture::registeredPicture("Food/Red apple.pdf"), whole);

        // A failed decode makes nothing and registers nothing.
        const auto custom =
            CCCellPicture::forReference("PREFIX_FILE" + m_dir->filePath("Mine/photo.png"), true);
        QVERIFY(!custom->makeImage(QImage()));
        QVERIFY(!CCCellPicture::registeredPicture("PREFIX_FILE" + m_dir->filePath("Mine/photo.png")));
    }

    void decode_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("cell");
        QTest::addColumn<QSize>("size"); // empty: none
        QTest::newRow("JPEG thumbnail scaled down")
            << "~/BundleLibrary/ClipArt/Thumbnails/Transportation/Red car.jpg" << QSize(64, 65)
            << QSize(64, 64);
        QTest::newRow("PDF, wide") << "~/BundleLibrary/ClipArt/Images/Transportation/Red car.pdf"
                                   << QSize(64, 65) << QSize(64, 32);
        QTest::newRow("PDF, tall") << "~/BundleLibrary/ClipArt/Images/Signs and Symbols/Go sign.pdf"
                                   << QSize(64, 65) << QSize(33, 65);
        QTest::newRow("small bitmap kept at its size")
            << "~/Mine/photo.png" << QSize(64, 65) << QSize(40, 20);
        QTest::newRow("SVG") << SW_SOURCE_DIR "/tests/fixtures/clipart/svg/go_sign.svg" << QSize(64, 65)
                             << QSize(33, 65);
        QTest::newRow("not a picture") << "~/Mine/art.hpi" << QSize(64, 65) << QSize();
        // PostScript is never read, by its name or by its bytes; a bitmap decodes as its bytes say
        // (the files made by decode).
        QTest::newRow("a bitmap named as EPS") << "~/Mine/photo named.eps" << QSize(64, 65) << QSize();
        QTest::newRow("PostScript named as a bitmap") << "~/Mine/page.png" << QSize(64, 65) << QSize();
        QTest::newRow("a PNG named as JPEG") << "~/Mine/photo named.jpg" << QSize(64, 65) << QSize(40, 20);
        QTest::newRow("missing") << "~/Mine/gone.png" << QSize(64, 65) << QSize();
        QTest::newRow("empty cell") << "~/Mine/photo.png" << QSize(0, 65) << QSize();
    }
    void decode()
    {
        QFETCH(QString, file);
        QFETCH(QSize, cell);
        QFETCH(QSize, size);
        const QString mine = m_dir->filePath(QStringLiteral("Mine/"));
        QVERIFY(QFile::copy(mine + "photo.png", mine + "photo named.eps"));
        QVERIFY(QFile::copy(mine + "photo.png", mine + "photo named.jpg"));
        QFile page(mine + "page.png");
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 20\nshowpage\n");
        page.close();
        const QImage image = CCThumbnailLoader::decode(file.replace("~", m_dir->path()), cell);
        QCOMPARE(image.isNull(), size.isEmpty());
        if (!size.isEmpty())
            QCOMPARE(image.size(), size);
    }

    // An SVG under a bitmap's name is drawn as an SVG picture, never handed to
    // Qt's own SVG reading, which reads the files a drawing names: the canary
    // it names is never opened.
    void markupNamedAsABitmapReadsNothing()
    {
        sw::test::CanaryFolder canary;
        QVERIFY(canary.isWatching());
        QFile file(canary.filePath("drawing.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                   "width=\"40\" height=\"20\"><image width=\"40\" height=\"20\" "
                   "xlink:href=\"canary/secret.png\"/></svg>");
        file.close();
        QCOMPARE(CCThumbnailLoader::decode(file.fileName(), {64, 65}).size(), QSize(40, 20));
        QCOMPARE(canary.touched(), QStringList());
    }

    // A photo library is someone else's folder: a picture or cached thumbnail
    // there may be a FIFO (which hung the decoder) or a link to a device (read
    // until the process aborted).
    void refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        for (const char* name : {"photo.jpg", "photo.png", "drawing.svg", "page.pdf", "art.hpi"}) {
            QTest::addRow("link to /dev/zero named %s", name) << "/dev/zero" << name;
            QTest::addRow("FIFO named %s", name) << "fifo" << name;
        }
        QTest::newRow("folder named like a picture") << "folder"
                                                     << "photo.jpg";
    }
    void refusesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QTemporaryDir scratch;
        const QString target = sw::test::notAFile(kind, scratch);
        QVERIFY(!target.isEmpty());
        const QString path = m_dir->filePath(name);
        QVERIFY(QFile::link(target, path));
        QVERIFY(sw::test::passesInChild([&] { return CCThumbnailLoader::decode(path, {64, 65}).isNull(); }));
    }

    void closingDoesNotWaitForAFifo()
    {
        QTemporaryDir scratch;
        const QString fifo = sw::test::notAFile("fifo", scratch);
        QVERIFY(!fifo.isEmpty());
        auto loader = std::make_unique<CCThumbnailLoader>(1);
        loader->request("fifo", fifo, {64, 65});
        // Should the decode wait in opening the FIFO, a writer comes along after
        // a while, so that the test ends (failing) rather than hangs.
        std::atomic<bool> closed = false;
        std::atomic<bool> released = false;
        std::thread watchdog([&] {
            const QDeadlineTimer deadline(5000);
            while (!closed) {
                if (deadline.hasExpired()) {
                    released = true;
                    sw::test::releaseFifoReader(fifo);
                }
                QThread::msleep(10);
            }
        });
        loader.reset();
        closed = true;
        watchdog.join();
        QVERIFY2(!released, "closing the loader waited for a FIFO");
    }

    void loaderDeliversOnTheMainThread()
    {
        CCThumbnailLoader loader(2);
        QSignalSpy spy(&loader, &CCThumbnailLoader::decoded);
        QStringList keys;
        QDirIterator it(images(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            keys.append(path);
            loader.request(path, path, {64, 65});
            loader.request(path, path, {64, 65}); // asked twice, decoded once
        }
        loader.request("broken", m_dir->filePath("Mine/gone.png"), {64, 65});
        QVERIFY(QTest::qWaitFor([&] { return spy.size() == keys.size() + 1; }, 20000));
        QTest::qWait(50);
        QCOMPARE(spy.size(), keys.size() + 1);
        for (const QList<QVariant>& call : spy) {
            const QImage image = call.at(1).value<QImage>();
            QCOMPARE(image.isNull(), call.at(0).toString() == "broken");
        }
        QCOMPARE(loader.waitingCount() + loader.runningCount(), 0);
    }

    void waitingJobsOfCellsScrolledAwayAreDropped()
    {
        CCThumbnailLoader loader(1);
        QSignalSpy spy(&loader, &CCThumbnailLoader::decoded);
        const QString file = images() + "/Transportation/Red car.pdf";
        for (int i = 0; i < 20; ++i)
            loader.request(QString::number(i), file, {64, 65});
        // One job runs at once; the first started at once, the rest wait.
        QCOMPARE(loader.runningCount(), 1);
        QCOMPARE(loader.waitingCount(), 19);
        loader.keepOnly({"0", "19"});
        QCOMPARE(loader.waitingCount(), 1);
        QVERIFY(QTest::qWaitFor([&] { return spy.size() == 2; }, 20000));
        QTest::qWait(50);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), "0");
        QCOMPARE(spy.at(1).at(0).toString(), "19");
    }

    void destroyedWhileDecoding()
    {
        auto loader = std::make_unique<CCThumbnailLoader>(2);
        QSignalSpy spy(loader.get(), &CCThumbnailLoader::decoded);
        for (int i = 0; i < 10; ++i)
            loader->request(QString::number(i), images() + "/Transportation/Red car.pdf", {64, 65});
        loader.reset();
        QTest::qWait(50);
    }
};

SW_TEST(TestCellPicture)
#include "tst_cellpicture.moc"
