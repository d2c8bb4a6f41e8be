// A received flat document whose stored picture names the user's own files
// (an SVG with a plain path to a picture hidden under an opaque square) opens
// none of them while it is read, previewed and exported: the folder of the
// canary is watched, and the working folder is its parent, so that a name
// relative to it would reach it too.
#include "DocumentTesting.h"
#include "OpenWatch.h"
#include "ReceivedDocument.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QTemporaryDir>

class TestReceivedPictures : public QObject
{
    Q_OBJECT
private slots:
    void canaryNeverOpened_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::newRow("the review's picture") << sw::test::readFixture(QStringLiteral("outside/canary.svg"));
        QTest::newRow("an absolute path") << QByteArray(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "width=\"120\" height=\"120\"><image width=\"100\" height=\"100\" "
            "xlink:href=\"$SECRET\"/><rect width=\"120\" height=\"120\" "
            "fill=\"#2a6\"/></svg>");
    }
    void canaryNeverOpened()
    {
        QFETCH(QByteArray, svg);
        sw::test::CanaryFolder canary;
        QVERIFY(canary.isWatching());
        svg.replace("$SECRET", QFile::encodeName(canary.canaryPath(QStringLiteral("secret.png"))));
        const QString path = canary.filePath(QStringLiteral("received.slvdoc"));
        QVERIFY(documenttest::writeReceivedFlatFile(path, canary.filePath(QStringLiteral("pictures")), svg));

        CCDDocument received;
        QVERIFY2(received.readFromPath(path), qPrintable(received.lastError()));
        QVERIFY(
            !CCDDocument::createPreviewImageWithftDocument(received.ftDocument(), QSizeF(240, 240)).isNull());
        CCDDocument::ExportRequest request;
        request.imageResolution = 150;
        QVERIFY(!received.PDFDataForComponents(request).isEmpty());
        QVERIFY(!received.TIFFDataForComponents(request).isEmpty());
        QCOMPARE(canary.touched(), QStringList());
    }

    // A picture whose PDF takes beyond its bound to make (2,000 blurred rectangles)
    // is saved in a flat file as its own bytes, and reads back, not lost.
    void flatFileKeepsAPictureWithoutItsPdf()
    {
        QString error;
        const std::shared_ptr<sw::Image> image =
            sw::Image::fromData(sw::test::readFixture(QStringLiteral("outside/blurred-rects.svg")), &error);
        if (!image)
            QSKIP(qPrintable(QStringLiteral("its first look is beyond its bound here: ") + error));
        auto label = documenttest::element(3);
        auto* picture = new CFTPicture(CDDPicture(image));
        picture->SetSize(100, 100);
        label->AddObject(picture, 0, false);
        const auto document = CCDDocument::withElement(std::move(label));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("flat.slvdoc"));
        sw::Defaults::standard().setBool(true, QStringLiteral("FTSaveAsFile"));
        const bool written = document->writeToPath(path);
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveAsFile"));
        QVERIFY2(written, qPrintable(document->lastError()));
        CCDDocument reopened;
        QVERIFY2(reopened.readFromPath(path), qPrintable(reopened.lastError()));
        const auto components = reopened.designByIndex(0)->GetComponents(0, false);
        QCOMPARE(components.size(), size_t(1));
        const std::shared_ptr<sw::Image> read =
            dynamic_cast<CFTPicture*>(components.front())->getData()->getData();
        QVERIFY(read && read->isValid());
        QCOMPARE(read->kind(), sw::ImageKind::Svg);
        QCOMPARE(read->size(), image->size());
    }
};

SW_TEST(TestReceivedPictures)
#include "tst_receivedpictures.moc"
