// A kind of picture added by one row of the kinds' table is offered and taken
// by every door that deals in picture files: the Insert Image panel, a file
// dropped on the canvas, the folder browser and its thumbnails, the photo
// pane, the mask library and the Shapes menu. The row's reader module is stood
// in for by this process (the helper's in-process side), as a new module
// would read it in the helper.
#include "CanvasFixture.h"
#include "TestSupport.h"
#include "app/MainMenu.h"
#include "catalogues/CCThumbnailLoader.h"
#include "import/PictureFiles.h"
#include "inspector/MaskLibrary.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureDifference.h"
#include "platform/picture/PictureFile.h"
#include "platform/picture/PictureHelper.h"
#include "platform/picture/PictureKinds.h"
#include "platform/ui/DialogRunner.h"

#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

constexpr auto kSampleKind = sw::ImageKind(200);

// The reader of the sample kind: "SWSAMPLE" and a green drawing of 40 x 20 points.
sw::PictureProtocol::Reply sampleReader(const sw::PictureProtocol::Request& request)
{
    sw::PictureProtocol::Reply reply;
    reply.done = true;
    const auto green = [](const QSize& pixels) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::green);
        return image;
    };
    switch (request.op) {
    case sw::PictureProtocol::Op::Open:
        reply.done = request.kind == kSampleKind && request.bytes.startsWith("SWSAMPLE");
        reply.size = QSizeF(40, 20);
        if (request.firstLook)
            reply.image = green(sw::PictureDifference::cellComparisonSize(reply.size));
        break;
    case sw::PictureProtocol::Op::Rasterize:
        reply.image = green(request.pixels);
        break;
    default:
        break;
    }
    return reply;
}

class OpenPanelAnswer : public sw::DialogRunner::Handler
{
public:
    QStringList offeredTypes;
    int runDialog(QDialog*, const QString&) override { return sw::DialogRunner::CancelButton; }
    int runAlert(const sw::AlertRequest&) override { return sw::DialogRunner::AlertFirstButtonReturn; }
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest& request) override
    {
        offeredTypes = request.fileTypes;
        return {sw::DialogRunner::CancelButton, {}};
    }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }
};

} // namespace

class TestPictureDoors : public QObject
{
    Q_OBJECT
private slots:
    void everyDoorOffersAKindOfOneRow()
    {
        const sw::PictureKinds::TestKind row(
            {.kind = kSampleKind,
             .name = "Sample",
             .extensions = {"swsample"},
             .sniff = [](const QByteArray& head) { return head.startsWith("SWSAMPLE"); },
             .reader = sw::PictureKinds::Reader::Helper,
             .module = "libsw_samplereader.so"});
        sw::PictureHelper::setInProcess([] { return &sampleReader; });
        const auto helpers = qScopeGuard([] { sw::PictureHelper::setInProcess(nullptr); });
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cover.SWSAMPLE"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SWSAMPLE\n");
        file.close();

        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        OpenPanelAnswer answer;
        sw::DialogRunner::setHandler(&answer);
        f.canvas->insertImage(static_cast<QObject*>(nullptr));
        sw::DialogRunner::setHandler(nullptr);
        QVERIFY(answer.offeredTypes.contains(QStringLiteral("swsample")));

        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(path)});
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&dropped, QPointF(100, 75)), 1);
        f.canvas->concludeDragOperation(&dropped, QPointF(100, 75), QPointF());
        QCOMPARE(f.element->GetComponents(0, false).size(), size_t(1));
        QCOMPARE(f.element->GetComponents(0, false).front()->GetNSBoundRect().size(), QSizeF(40, 20));

        QVERIFY(sw::isPictureFile(path));
        QCOMPARE(sw::CCThumbnailLoader::decode(path, QSize(64, 64)).size(), QSize(40, 20));
        QCOMPARE(sw::PictureFiles::picturesBelow(folder.path()),
                 QStringList{QStringLiteral("cover.SWSAMPLE")});
        QVERIFY(MaskLibrary::isAcceptedEntry(QStringLiteral("masks/cover.swsample")));
        QCOMPARE(sw::MainMenu::shapeFiles(folder.path()), QStringList{path});
    }
};

SW_TEST(TestPictureDoors)
#include "tst_picturedoors.moc"
