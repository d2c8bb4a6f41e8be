// Drops onto a real canvas, one built QMimeData per kind: what each inserts
// or changes, as one undo step; the feedback values and the drop mark; the
// canvas's own drag data; refused files named in one message, nothing changed.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "foundation/CDDText.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/Image.h"
#include "platform/ImageRegistry.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/TextStorage.h"
#include "platform/ui/DialogRunner.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

namespace {

namespace Types = sw::PasteboardTypes;

struct Alerts : sw::DialogRunner::Handler
{
    QList<sw::AlertRequest> shown;
    Alerts() { sw::DialogRunner::setHandler(this); }
    ~Alerts() override { sw::DialogRunner::setHandler(nullptr); }
    int runDialog(QDialog*, const QString&) override { return 0; }
    int runAlert(const sw::AlertRequest& request) override
    {
        shown << request;
        return sw::DialogRunner::AlertFirstButtonReturn;
    }
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest&) override { return {}; }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }
};

struct DropFixture : CanvasFixture
{
    QTemporaryDir folder;
    DropFixture() : CanvasFixture(kDocumentDVDCover, QSizeF(400, 300)) {}

    sw::UndoManager& undo() const { return *document->undoManager(); }
    const std::vector<CFTComponent*>& components() const { return view().GetCurrentComponents(); }

    QString picture(const QString& name, const QSize& size) const
    {
        const QString path = folder.filePath(name);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        image.save(path, "PNG");
        return path;
    }

    QString file(const QString& name, const QByteArray& bytes) const
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }

    static QMimeData* files(const QStringList& paths)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }
};

} // namespace

class TestDocViewDrop : public QObject
{
    Q_OBJECT
private slots:
    void threeFilesBecomeThreePicturesOnOnePoint()
    {
        DropFixture f;
        std::unique_ptr<QMimeData> data(
            DropFixture::files({f.picture("a.png", QSize(20, 10)), f.picture("b.png", QSize(30, 30)),
                                f.picture("c.png", QSize(8, 40))}));
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(data.get(), QPointF(200, 150)), 1);
        f.canvas->concludeDragOperation(data.get(), QPointF(200, 150), QPointF());
        QCOMPARE(f.components().size(), std::size_t(3));
        for (CFTComponent* component : f.components()) {
            QCOMPARE(component->getType(), kCompPicture);
            QCOMPARE(component->GetNSBoundRect().center(), QPointF(200, 150));
        }
        QCOMPARE(f.components()[1]->GetNSBoundRect().size(), QSizeF(30, 30));
        QCOMPARE(f.undo().undoActionName(), swTr("INSERT_OBJECT"));
        f.undo().undo();
        QVERIFY(f.components().empty());
    }

    void refusedFilesAreNamedOnceAndChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << QStringLiteral("fifo");
        QTest::newRow("text") << QStringLiteral("text");
        QTest::newRow("height 0") << QStringLiteral("flat");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void refusedFilesAreNamedOnceAndChangeNothing()
    {
        QFETCH(QString, kind);
        DropFixture f;
        Alerts alerts;
        QString path;
        if (kind == QStringLiteral("fifo")) {
            path = f.folder.filePath(QStringLiteral("pipe"));
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QStringLiteral("text")) {
            path = f.file(QStringLiteral("notes.txt"), "just words\n");
        } else if (kind == QStringLiteral("flat")) {
            path = f.file(QStringLiteral("flat.svg"),
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"0\"></svg>");
        } else {
            path = f.folder.path();
        }
        std::unique_ptr<QMimeData> data(DropFixture::files({path}));
        f.canvas->concludeDragOperation(data.get(), QPointF(100, 100), QPointF());
        QVERIFY(f.components().empty());
        QCOMPARE(alerts.shown.size(), 1);
        QVERIFY2(alerts.shown.front().informativeText.contains(path),
                 qPrintable(alerts.shown.front().informativeText));
    }

    void textBecomesALinkedTextOfOneFrame_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::newRow("plain") << false;
        QTest::newRow("rtf first") << true;
    }
    void textBecomesALinkedTextOfOneFrame()
    {
        QFETCH(bool, rich);
        DropFixture f;
        QMimeData data;
        data.setText(rich ? QStringLiteral("plain words") : QStringLiteral("Summer mix"));
        if (rich)
            data.setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi {\\b Summer} mix}");
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&data, QPointF(50, 50)), 1);
        f.canvas->concludeDragOperation(&data, QPointF(50, 150), QPointF(0, 0));
        QCOMPARE(f.components().size(), std::size_t(1));
        auto* text = dynamic_cast<CFTTextExt*>(f.components().front());
        QVERIFY(text);
        QCOMPARE(text->blockCount(), 1);
        QCOMPARE(text->getBlockAtPos(0)->GetNSBoundRect().topLeft(), QPointF(50, 150));
        QCOMPARE(text->getBlockAtPos(0)->GetSizeX(), 100.0);
        QCOMPARE(text->GetTextData()->contents().string(), QStringLiteral("Summer mix"));
        QCOMPARE(f.undo().undoActionName(), swTr("INSERT_OBJECT"));
    }

    void dragEventsReachTheCanvas()
    {
        DropFixture f;
        QMimeData data;
        data.setText(QStringLiteral("Side A"));
        // Our own sources tell the drag image: 40 x 20 pixels, held at (10, 5).
        data.setData(Types::mimeType(Types::DragImageGeometry), "40 20 10 5");
        const QPointF at = f.canvas->pointToWidget().map(QPointF(120, 80));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &drop);
        QCOMPARE(f.components().size(), std::size_t(1));
        // Text starts at the drag image's lower left corner.
        auto* text = dynamic_cast<CFTTextExt*>(f.components().front());
        QVERIFY(text);
        QCOMPARE(text->getBlockAtPos(0)->GetNSBoundRect().topLeft(), QPointF(110, 95));
    }

    void aWebAddressFetchesNothing()
    {
        DropFixture f;
        Alerts alerts;
        QMimeData data;
        data.setUrls({QUrl(QStringLiteral("http://example.com/cover.png"))});
        f.canvas->concludeDragOperation(&data, QPointF(100, 100), QPointF());
        QVERIFY(f.components().empty());
        QVERIFY(alerts.shown.isEmpty());
    }

    void colourByComponentType_data()
    {
        QTest::addColumn<bool>("text");
        QTest::newRow("box: fill") << false;
        QTest::newRow("text: text colour") << true;
    }
    void colourByComponentType()
    {
        QFETCH(bool, text);
        DropFixture f;
        CFTComponent* target =
            text ? static_cast<CFTComponent*>(f.addText(QRectF(50, 50, 100, 40)))
                 : static_cast<CFTComponent*>(f.addShape(QRectF(50, 50, 100, 40), Qt::white));
        const QColor before = (text ? target->GetTextColor() : target->GetFillColor())->toQColor();
        QMimeData data;
        data.setColorData(QColor(Qt::blue));
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&data, QPointF(300, 250)), 0);
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&data, QPointF(100, 70)), 1);
        f.canvas->concludeDragOperation(&data, QPointF(100, 70), QPointF());
        QCOMPARE((text ? target->GetTextColor() : target->GetFillColor())->toQColor(), QColor(Qt::blue));
        f.undo().undo();
        QCOMPARE((text ? target->GetTextColor() : target->GetFillColor())->toQColor(), before);
    }

    void ownDragDataLandsDisplacedByThePointersTravel_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << QStringLiteral("C");
        QTest::newRow("de_DE") << QStringLiteral("de_DE");
    }
    void ownDragDataLandsDisplacedByThePointersTravel()
    {
        QFETCH(QString, locale);
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        DropFixture source;
        CFTFilledBasicShape* shape = source.addShape(QRectF(40, 60, 50, 20));
        source.view().select(shape);
        std::unique_ptr<QMimeData> data(source.canvas->mimeDataForComponents(
            source.view().getSelComponentsWithDocZOrder(), QPointF(45.25, 70.5)));
        QLocale::setDefault(saved);
        const QStringList formats = data->formats();
        QCOMPARE(formats.mid(0, 5),
                 (QStringList{Types::mimeType(Types::ProductDocument), QStringLiteral("application/pdf"),
                              QStringLiteral("image/tiff"), Types::mimeType(Types::DragAndDropStartX),
                              Types::mimeType(Types::DragAndDropStartY)}));
        QCOMPARE(data->data(Types::mimeType(Types::DragAndDropStartX)), QByteArray("45.250000"));
        QCOMPARE(data->data(Types::mimeType(Types::DragAndDropStartY)), QByteArray("70.500000"));
        QCOMPARE(shape->GetNSBoundRect(), QRectF(40, 60, 50, 20));

        DropFixture target;
        target.canvas->concludeDragOperation(data.get(), QPointF(145.25, 90.5), QPointF());
        QCOMPARE(target.components().size(), std::size_t(1));
        QCOMPARE(target.components().front()->GetNSBoundRect(), QRectF(140, 80, 50, 20));
        QVERIFY(target.view().isSelected(target.components().front()));
        QCOMPARE(target.undo().undoActionName(), swTr("INSERT_OBJECT"));
        // PDF is made only when asked, and then holds a document.
        QVERIFY(data->data(QStringLiteral("application/pdf")).startsWith("%PDF"));
    }

    void startStringsThatAreNoNumberCountAsAbsent()
    {
        DropFixture source;
        source.view().select(source.addShape(QRectF(40, 60, 50, 20)));
        std::unique_ptr<QMimeData> data(source.canvas->mimeDataForComponents(
            source.view().getSelComponentsWithDocZOrder(), QPointF(0, 0)));
        data->setData(Types::mimeType(Types::DragAndDropStartX), "nan");
        DropFixture target;
        target.canvas->concludeDragOperation(data.get(), QPointF(100, 100), QPointF());
        QCOMPARE(target.components().size(), std::size_t(1));
        const QRectF bound = target.components().front()->GetNSBoundRect();
        QVERIFY(std::isfinite(bound.x()) && std::isfinite(bound.y()));
        QCOMPARE(bound.topLeft(), QPointF(140, 160));
    }

    void feedbackMarksAndLeavingUnmarks()
    {
        DropFixture f;
        std::unique_ptr<QMimeData> image(new QMimeData);
        QImage bitmap(4, 4, QImage::Format_ARGB32);
        bitmap.fill(Qt::green);
        image->setImageData(bitmap);
        QVERIFY(f.canvas->insertImage(sw::Image::fromBitmap(bitmap), QPointF(100, 100)));
        CFTComponent* picture = f.components().front();
        // Selected: the picture would take the image (move); elsewhere a new picture (copy).
        QVERIFY(f.view().isSelected(picture));
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(image.get(), QPointF(100, 100)), 16);
        QVERIFY(picture->IsDropDestination());
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(image.get(), QPointF(300, 250)), 1);
        QVERIFY(!picture->IsDropDestination());
        f.view().deselect(picture);
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(image.get(), QPointF(100, 100)), 1);

        QMimeData vcard;
        vcard.setData(QStringLiteral("text/vcard"), "BEGIN:VCARD");
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&vcard, QPointF(10, 10)), 1);
        QMimeData reference;
        reference.setData(Types::mimeType(Types::DataReference), "/tmp/x.png");
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&reference, QPointF(10, 10)), 4);
        QMimeData nothing;
        nothing.setData(QStringLiteral("application/x-unknown"), "x");
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&nothing, QPointF(10, 10)), 0);

        // Leaving the canvas takes the mark off.
        f.view().select(picture);
        const QPoint at = f.canvas->pointToWidget().map(QPointF(100, 100)).toPoint();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, image.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &enter);
        QCOMPARE(enter.dropAction(), Qt::MoveAction);
        QVERIFY(picture->IsDropDestination());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(f.canvas, &leave);
        QVERIFY(!picture->IsDropDestination());
        // A drop takes the mark off too.
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(image.get(), QPointF(100, 100)), 16);
        f.canvas->concludeDragOperation(image.get(), QPointF(100, 100), QPointF());
        QVERIFY(!picture->IsDropDestination());
    }

    void pictureData_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("pictures");
        QTest::newRow("onto a selected picture: replaced, bounds kept") << true << 1;
        QTest::newRow("onto an unselected picture: a new one") << false << 2;
    }
    void pictureData()
    {
        QFETCH(bool, selected);
        QFETCH(int, pictures);
        DropFixture f;
        QImage bitmap(40, 20, QImage::Format_ARGB32);
        bitmap.fill(Qt::green);
        QVERIFY(f.canvas->insertImage(sw::Image::fromBitmap(bitmap), QPointF(100, 100)));
        CFTComponent* first = f.components().front();
        f.canvas->setObjectBound(first, QRectF(60, 60, 80, 80));
        if (!selected)
            f.view().deselect(first);
        QCoreApplication::processEvents();
        QMimeData data;
        QImage dropped(10, 30, QImage::Format_ARGB32);
        dropped.fill(Qt::red);
        data.setImageData(dropped);
        data.setData(Types::mimeType(Types::DataReference), "/pictures/red.png");
        f.canvas->concludeDragOperation(&data, QPointF(100, 100), QPointF());
        QCOMPARE(int(f.components().size()), pictures);
        const QRectF placed = f.components().back()->GetNSBoundRect();
        QCOMPARE(placed, selected ? QRectF(60, 60, 80, 80) : QRectF(95, 85, 10, 30));
        // Cached under its reference: a second drop takes the same picture.
        QVERIFY(sw::ImageRegistry::registeredImage(QStringLiteral("PREFIX_FILE/pictures/red.png")));
        QCOMPARE(f.undo().undoActionName(), swTr("INSERT_OBJECT"));
        f.undo().undo();
        QCOMPARE(f.components().size(), std::size_t(1));
        QCOMPARE(f.components().front()->GetNSBoundRect(), QRectF(60, 60, 80, 80));
    }

    void collageIsAddedOnTopFitted()
    {
        DropFixture f;
        CFTFilledBasicShape* before = f.addShape(QRectF(10, 10, 20, 20));
        f.view().select(before);
        // A collage of 200 x 150 holding a shape in its upper left quarter.
        auto element = std::make_unique<CFTCDDocument>();
        element->setDocumentType(kDocumentDVDCover);
        element->setSize(200, 150);
        auto* shape = new CFTFilledBasicShape(0, 0, 100, 75, element->getDefaultBox());
        element->AddObject(shape, 0, false);
        auto collage = CCDDocument::withElement(std::move(element));
        QDir(f.folder.path()).mkdir(QStringLiteral("party.collage"));
        const QString package = f.folder.filePath(QStringLiteral("party.collage"));
        f.file(QStringLiteral("party.collage/doc.thread"), collage->documentDataForComponents(nullptr));
        QMimeData data;
        data.setData(Types::mimeType(Types::Collage), package.toUtf8());
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&data, QPointF(300, 250)), 1);
        f.canvas->concludeDragOperation(&data, QPointF(300, 250), QPointF());
        QCOMPARE(f.components().size(), std::size_t(2));
        QCOMPARE(f.components().front(), static_cast<CFTComponent*>(before));
        const QRectF added = f.components().back()->GetNSBoundRect();
        QVERIFY2(QLineF(added.topLeft(), QPointF(0, 0)).length() < 0.01 &&
                     QLineF(added.bottomRight(), QPointF(200, 150)).length() < 0.01,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(added.x())
                                .arg(added.y())
                                .arg(added.width())
                                .arg(added.height())));
        QVERIFY(f.view().isSelected(f.components().back()));
        QVERIFY(!f.view().isSelected(before));
    }

    void picturePrefersSize_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QSizeF>("expected");
        QTest::newRow("small keeps its size") << QSizeF(100, 50) << QSizeF(100, 50);
        // 400 x 300 element: half its area, 60 000, at 2:1.
        QTest::newRow("large to half the area")
            << QSizeF(2000, 1000) << QSizeF(2 * std::sqrt(30000.0), std::sqrt(30000.0));
    }
    void picturePrefersSize()
    {
        QFETCH(QSizeF, size);
        QFETCH(QSizeF, expected);
        DropFixture f;
        const QSizeF made = f.canvas->prepareImageSize(size);
        QVERIFY(qAbs(made.width() - expected.width()) < 1e-6);
        QVERIFY(qAbs(made.height() - expected.height()) < 1e-6);
    }
};

SW_TEST(TestDocViewDrop)
#include "tst_docviewdrop.moc"
