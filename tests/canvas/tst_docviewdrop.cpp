// Drops onto a real canvas, one built QMimeData per kind: what each inserts
// or changes, as one undo step; the feedback values and the drop mark; the
// canvas's own drag data; refused files named in one message, nothing changed.
// Import text onto a text, pictures onto a selected shape or picture, the
// collage tip and the collage catalogue, an empty simple text opened for typing.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "catalogues/ui/CCDCollageAlertController.h"
#include "catalogues/ui/CCDDocumentCatalog.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDPicture.h"
#include "foundation/CDDText.h"
#include "import/ImportPasteboard.h"
#include "kernel/components/CFTAAddressText.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTSeparator.h"
#include "kernel/components/CFTTable.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/text/Font.h"
#include "platform/text/TextStorage.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

namespace {

namespace Types = sw::PasteboardTypes;

// Keeps each alert whole, so that its message can be checked, and each dialog by name. Alerts get
// the first button and dialogs 0, without any window opening. It is the installed handler from
// construction to destruction.
struct Alerts : sw::DialogRunner::Handler
{
    QList<sw::AlertRequest> shown;
    QStringList dialogs;
    Alerts() { sw::DialogRunner::setHandler(this); }
    ~Alerts() override { sw::DialogRunner::setHandler(nullptr); }
    int runDialog(QDialog*, const QString& name) override
    {
        dialogs << name;
        return 0;
    }
    int runAlert(const sw::AlertRequest& request) override
    {
        shown << request;
        return sw::DialogRunner::AlertFirstButtonReturn;
    }
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest&) override { return {}; }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }
};

// A canvas with one 400 x 300 element, and a temporary folder for the files to be dropped. The
// folder is removed together with the fixture, so paths handed out here are good only while it
// lives.
struct DropFixture : CanvasFixture
{
    QTemporaryDir folder;
    DropFixture() : CanvasFixture(kDocumentDVDCover, QSizeF(400, 300)) {}

    sw::UndoManager& undo() const { return *document->undoManager(); }
    // Returns a reference to the list in drawing order, back to front. Read it again after a drop
    // or an undo instead of holding on to positions in it.
    const std::vector<CFTComponent*>& components() const { return view().GetCurrentComponents(); }

    // Writes a red PNG of the given pixel size. The format is named explicitly, so it does not
    // depend on the file name's ending.
    QString picture(const QString& name, const QSize& size) const
    {
        const QString path = folder.filePath(name);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        image.save(path, "PNG");
        return path;
    }

    // The file is closed when the function returns, so the bytes are on disk before a caller uses
    // the path. The directory has to exist already.
    QString file(const QString& name, const QByteArray& bytes) const
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }

    // A drag entering at the point and dropped there, as the window system sends it;
    // the operation the canvas offered.
    Qt::DropAction drop(QMimeData* data, const QPointF& at) const
    {
        // Callers give points of the element, while the events carry widget coordinates.
        const QPointF widget = canvas->pointToWidget().map(at);
        QDragEnterEvent enter(widget.toPoint(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &enter);
        // Read before the drop is sent. A refused drag is reported as IgnoreAction, and the drop
        // follows all the same, so the result tells only what was offered on entering.
        const Qt::DropAction offered = enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
        QDropEvent dropped(widget, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &dropped);
        return offered;
    }

    // One drop is one event: its changes make one undo step.
    Qt::DropAction dropAsOneStep(QMimeData* data, const QPointF& at)
    {
        // step() runs the callable, so the offered action comes out through the captured variable.
        Qt::DropAction offered = Qt::IgnoreAction;
        step([&] { offered = drop(data, at); });
        return offered;
    }

    // The data has no parent; the caller owns it and has to delete it. The same goes for files()
    // below.
    static QMimeData* picture(const QSize& size, const QColor& colour)
    {
        QImage bitmap(size, QImage::Format_ARGB32);
        bitmap.fill(colour);
        auto* data = new QMimeData;
        data->setImageData(bitmap);
        return data;
    }

    // A collage package holding one shape in the upper left quarter of a 200 x 150 element.
    QString collage(const QString& name) const
    {
        auto element = std::make_unique<CFTCDDocument>();
        element->setDocumentType(kDocumentDVDCover);
        element->setSize(200, 150);
        // 100 x 75 in a 200 x 150 element is half of each side. Fitted to this fixture's 400 x 300
        // element the scale is 2, so the shape becomes 200 x 150.
        element->AddObject(new CFTFilledBasicShape(0, 0, 100, 75, element->getDefaultBox()), 0, false);
        auto document = CCDDocument::withElement(std::move(element));
        // The package is a directory, made first because file() only opens a file inside an
        // existing one.
        QDir(folder.path()).mkdir(name);
        file(name + QStringLiteral("/doc.thread"), document->documentDataForComponents(nullptr));
        return folder.filePath(name);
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
        // The three sizes differ, so the check of the second component's size also shows that the
        // pictures keep the order of the files.
        std::unique_ptr<QMimeData> data(
            DropFixture::files({f.picture("a.png", QSize(20, 10)), f.picture("b.png", QSize(30, 30)),
                                f.picture("c.png", QSize(8, 40))}));
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(data.get(), QPointF(200, 150)), 1);
        f.canvas->concludeDragOperation(data.get(), QPointF(200, 150), QPointF());
        QCOMPARE(f.components().size(), std::size_t(3));
        // Each picture is centred on the drop point whatever its size: the 20 x 10 one starts at
        // (190, 145), the 8 x 40 one at (196, 130).
        for (CFTComponent* component : f.components()) {
            QCOMPARE(component->getType(), kCompPicture);
            QCOMPARE(component->GetNSBoundRect().center(), QPointF(200, 150));
        }
        QCOMPARE(f.components()[1]->GetNSBoundRect().size(), QSizeF(30, 30));
        QCOMPARE(f.undo().undoActionName(), swTr("INSERT_OBJECT"));
        // All three insertions belong to one undo group, so a single undo empties the element.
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
            // Opening a pipe for reading blocks until something writes to it. A canvas that tried
            // to read this one would hang, so it has to be refused by its kind.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QStringLiteral("text")) {
            path = f.file(QStringLiteral("notes.txt"), "just words\n");
        } else if (kind == QStringLiteral("flat")) {
            // Well-formed SVG, but with a height of 0 there is no picture to place.
            path = f.file(QStringLiteral("flat.svg"),
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"0\"></svg>");
        } else {
            // The fixture's own folder serves as the dropped directory.
            path = f.folder.path();
        }
        std::unique_ptr<QMimeData> data(DropFixture::files({path}));
        f.canvas->concludeDragOperation(data.get(), QPointF(100, 100), QPointF());
        QVERIFY(f.components().empty());
        // One message for the drop, and nothing inserted beside it.
        QCOMPARE(alerts.shown.size(), 1);
        // By its name, not its folder.
        const QString told = alerts.shown.front().messageText;
        QVERIFY2(
            told.startsWith(QStringLiteral("The file “%1” was not placed: ").arg(QFileInfo(path).fileName())),
            qPrintable(told));
        QVERIFY2(!told.contains(path), qPrintable(told));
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
        // With RTF present the plain flavour carries other words. The check for "Summer mix" then
        // passes only if the RTF was used.
        data.setText(rich ? QStringLiteral("plain words") : QStringLiteral("Summer mix"));
        if (rich)
            data.setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi {\\b Summer} mix}");
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&data, QPointF(50, 50)), 1);
        f.canvas->concludeDragOperation(&data, QPointF(50, 150), QPointF(0, 0));
        QCOMPARE(f.components().size(), std::size_t(1));
        auto* text = dynamic_cast<CFTTextExt*>(f.components().front());
        QVERIFY(text);
        QCOMPARE(text->blockCount(), 1);
        // With a zero offset in the last argument of the drop, the first frame's upper left corner
        // falls on the drop point itself.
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
        // The source allows copy and move; for new text the canvas chooses copy.
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &drop);
        QCOMPARE(f.components().size(), std::size_t(1));
        // Text starts at the drag image's lower left corner.
        auto* text = dynamic_cast<CFTTextExt*>(f.components().front());
        QVERIFY(text);
        // The image's left edge is 120 - 10 = 110. Its top is 80 - 5 = 75, and 20 further down is
        // its lower edge, 95.
        QCOMPARE(text->getBlockAtPos(0)->GetNSBoundRect().topLeft(), QPointF(110, 95));
    }

    // A colour dragged in from the Colors panel may enter where no component lies: the canvas takes
    // the drag on (Qt sends its moves only then), each move saying whether it drops there; let go
    // over a box, the box takes it.
    void colourEnteringTheCanvasDropsOnABox_data()
    {
        QTest::addColumn<QPointF>("enter"); // where the drag enters, in the element's points
        QTest::addColumn<bool>("offered");  // the canvas offers the drop there
        QTest::newRow("entering beside the box") << QPointF(20, 20) << false;
        QTest::newRow("entering over the box") << QPointF(200, 130) << true;
    }
    void colourEnteringTheCanvasDropsOnABox()
    {
        QFETCH(QPointF, enter);
        QFETCH(bool, offered);
        DropFixture f;
        // The box covers x 150 to 250 and y 100 to 160, so (200, 130) is its centre and (20, 20)
        // is bare canvas.
        CFTFilledBasicShape* box = f.addShape(QRectF(150, 100, 100, 60), Qt::white);
        QMimeData data;
        data.setColorData(QColor(Qt::blue));
        const auto widget = [&f](QPointF point) { return f.canvas->pointToWidget().map(point); };
        QDragEnterEvent entering(widget(enter).toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                                 Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &entering);
        QVERIFY(entering.isAccepted());
        // Sent to the very place where the drag entered: over the bare spot the enter is accepted
        // but this move is not, which separates taking the drag on from offering a drop.
        QDragMoveEvent there(widget(enter).toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &there);
        QCOMPARE(there.isAccepted(), offered);
        QDragMoveEvent over(widget({200, 130}).toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &over);
        QVERIFY(over.isAccepted());
        QCOMPARE(over.dropAction(), Qt::CopyAction);
        QDropEvent drop(widget({200, 130}), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The drop goes to the box in both rows, so where the drag came in must make no difference
        // to the result.
        f.step([&] { QCoreApplication::sendEvent(f.canvas, &drop); });
        QCOMPARE(box->GetFillColor()->toQColor(), QColor(Qt::blue));
    }

    // Anything else the canvas takes nowhere is refused as it enters.
    void whatTheCanvasTakesNowhereIsRefused()
    {
        DropFixture f;
        QMimeData data;
        data.setData(QStringLiteral("application/x-unknown"), QByteArray("?"));
        QDragEnterEvent entering(f.canvas->pointToWidget().map(QPointF(300, 250)).toPoint(), Qt::CopyAction,
                                 &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &entering);
        QVERIFY(!entering.isAccepted());
    }

    void aWebAddressFetchesNothing()
    {
        DropFixture f;
        Alerts alerts;
        QMimeData data;
        // The path ends like a picture's, so only its being no local file can keep it out. It is
        // passed over silently: no component and no message.
        data.setUrls({QUrl(QStringLiteral("http://example.com/cover.png"))});
        f.canvas->concludeDragOperation(&data, QPointF(100, 100), QPointF());
        QVERIFY(f.components().empty());
        QVERIFY(alerts.shown.isEmpty());
    }

    // A dropped colour by the component type under it: a text (4) and a separator (2) take it as
    // their outline colour, a box (1) and a picture (3) as their fill colour, each switched on
    // first; any other type keeps its colours. The drop names no step; one undo gives it all back.
    void colourByComponentType_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("changed");
        // The first column chooses how the target is built, the second which colour should change;
        // an empty second column means that nothing may.
        QTest::newRow("box (1): fill") << "box"
                                       << "fill";
        QTest::newRow("unfilled box (1): fill") << "unfilled box"
                                                << "fill";
        QTest::newRow("separator (2): outline") << "separator"
                                                << "outline";
        QTest::newRow("picture (3): fill") << "picture"
                                           << "fill";
        QTest::newRow("text (4): outline") << "text"
                                           << "outline";
        QTest::newRow("circle text (4): outline") << "circle text"
                                                  << "outline";
        QTest::newRow("address text (7): none") << "address text"
                                                << "";
        QTest::newRow("circle (17): none") << "circle"
                                           << "";
        QTest::newRow("horizontal line (36): none") << "horizontal line"
                                                    << "";
        QTest::newRow("linked text (40): none") << "linked text"
                                                << "";
    }
    void colourByComponentType()
    {
        QFETCH(QString, kind);
        QFETCH(QString, changed);
        DropFixture f;
        const QRectF frame(50, 50, 100, 40);
        CFTComponent* target = nullptr;
        // The ending matches "box" and "unfilled box" alike. Circle and horizontal line are the
        // same kind of shape given another type afterwards, so the outcome has to follow the type
        // and not the class.
        if (kind.endsWith(QLatin1String("box")) || kind == QLatin1String("circle") ||
            kind == QLatin1String("horizontal line")) {
            CFTFilledBasicShape* shape = f.addShape(frame, Qt::white);
            if (kind == QLatin1String("unfilled box"))
                shape->SetFilled(false);
            if (kind == QLatin1String("circle"))
                shape->setType(kCompCircle);
            if (kind == QLatin1String("horizontal line"))
                shape->setType(kCompHorizontalLine);
            target = shape;
        } else if (kind == QLatin1String("separator")) {
            // Height 0: a separator is just a line, and its centre, used as the drop point below,
            // lies on that line.
            target = new CFTSeparator(frame.x(), frame.y(), frame.width(), 0, f.element->getDefaultBox());
            f.element->AddObject(target, 0, false);
        } else if (kind == QLatin1String("picture")) {
            QImage red(8, 8, QImage::Format_ARGB32);
            red.fill(Qt::red);
            // insertImage takes the centre of the picture, not its corner.
            target = f.canvas->insertImage(sw::Image::fromBitmap(red), frame.center());
        } else if (kind == QLatin1String("text")) {
            target = f.addText(frame);
            target->SetString(CDDString(QStringLiteral("Side A")));
        } else if (kind == QLatin1String("circle text")) {
            target = f.view().CreateCircleTextWithBounds(frame.x(), frame.y(), 100, 100);
            target->SetString(CDDString(QStringLiteral("Side A")));
        } else if (kind == QLatin1String("address text")) {
            target =
                new CFTAAddressText(frame.x(), frame.y(), textCategory(CFTAAddressText::kDefaultCategory),
                                    nullptr, f.element->getDefaultText());
            target->SetString(CDDString(QStringLiteral("Side A")));
            f.element->AddObject(target, 0, false);
        } else {
            // The remaining kind, the linked text, is made through the view.
            target = f.view().CreateTextExtBoxWithBounds(frame.x(), frame.y(), frame.width(), frame.height());
            target->SetString(CDDString(QStringLiteral("Side A")));
        }
        QVERIFY(target);
        // Each colour with its switch, as one comparable list.
        const auto colours = [target] {
            // The name includes alpha, so a change of transparency would show as well. A missing
            // colour becomes an empty string, and the text colour is asked for only where the
            // component can have text.
            const auto name = [](const CDDColor* c) {
                return c ? c->toQColor().name(QColor::HexArgb) : QString();
            };
            return QStringList{name(target->GetFillColor()), QString::number(target->IsFilled()),
                               name(target->GetStrokeColor()), QString::number(target->IsStroked()),
                               name(target->canSetText() ? target->GetTextColor() : nullptr)};
        };
        const QStringList before = colours();
        // Building the target may have left undo steps. Clearing them makes canUndo() below speak
        // of the drop alone.
        f.undo().removeAllActions();
        QMimeData data;
        data.setColorData(QColor(Qt::blue));
        // A linked text is hit on its frame.
        const QPointF at =
            kind == QLatin1String("linked text") ? frame.center() : target->GetNSBoundRect().center();
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&data, QPointF(390, 290)), 0);
        // Every kind offers the drop, even those that then keep their colours; the difference
        // shows only once the colour is let go. The bare spot checked just before offers none.
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&data, at), 1);
        f.step([&] { f.canvas->concludeDragOperation(&data, at, QPointF()); });
        QStringList expected = before;
        const QString blue = QColor(Qt::blue).name(QColor::HexArgb);
        // Positions 0 and 1 hold the fill colour and its switch, 2 and 3 the outline's. For the
        // unfilled box position 1 goes from 0 to 1, since a colour on a switched-off fill would
        // not be seen.
        if (changed == QLatin1String("fill"))
            expected.replace(0, blue), expected.replace(1, QStringLiteral("1"));
        if (changed == QLatin1String("outline"))
            expected.replace(2, blue), expected.replace(3, QStringLiteral("1"));
        QCOMPARE(colours(), expected);
        // A component that takes no colour must not leave an empty step behind either.
        QCOMPARE(f.undo().canUndo(), !changed.isEmpty());
        if (changed.isEmpty())
            return;
        // The step exists but has no name.
        QCOMPARE(f.undo().undoActionName(), QString());
        f.undo().undo();
        // The whole list is compared, so undo has to return the switch as well as the colour.
        QCOMPARE(colours(), before);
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
        // A default-constructed QLocale is the current default, kept here to be put back after the
        // data is made.
        const QLocale saved;
        // German writes decimals with a comma. The start position has to come out as "45.250000"
        // under both locales, or reading it back would fail.
        QLocale::setDefault(QLocale(locale));
        DropFixture source;
        CFTFilledBasicShape* shape = source.addShape(QRectF(40, 60, 50, 20));
        source.view().select(shape);
        std::unique_ptr<QMimeData> data(source.canvas->mimeDataForComponents(
            source.view().getSelComponentsWithDocZOrder(), QPointF(45.25, 70.5)));
        // Only the writing of the data runs under the row's locale; put back here, it cannot
        // affect the drop or later tests.
        QLocale::setDefault(saved);
        const QStringList formats = data->formats();
        // Formats keep the order in which they were added, and a receiver may take the first it
        // knows, so the product's own comes before PDF and TIFF.
        QCOMPARE(formats.mid(0, 5),
                 (QStringList{Types::mimeType(Types::ProductDocument), QStringLiteral("application/pdf"),
                              QStringLiteral("image/tiff"), Types::mimeType(Types::DragAndDropStartX),
                              Types::mimeType(Types::DragAndDropStartY)}));
        QCOMPARE(data->data(Types::mimeType(Types::DragAndDropStartX)), QByteArray("45.250000"));
        QCOMPARE(data->data(Types::mimeType(Types::DragAndDropStartY)), QByteArray("70.500000"));
        // Making drag data leaves the dragged component where it was.
        QCOMPARE(shape->GetNSBoundRect(), QRectF(40, 60, 50, 20));

        DropFixture target;
        target.canvas->concludeDragOperation(data.get(), QPointF(145.25, 90.5), QPointF());
        QCOMPARE(target.components().size(), std::size_t(1));
        // The pointer went from (45.25, 70.5) to (145.25, 90.5), a travel of (100, 20), so the
        // corner moves from (40, 60) to (140, 80). Where inside the shape it was held does not
        // matter.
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
        // "nan" parses as a floating-point number, so it has to be turned down explicitly; let
        // through, it would make the position NaN and the component impossible to find.
        data->setData(Types::mimeType(Types::DragAndDropStartX), "nan");
        DropFixture target;
        target.canvas->concludeDragOperation(data.get(), QPointF(100, 100), QPointF());
        QCOMPARE(target.components().size(), std::size_t(1));
        const QRectF bound = target.components().front()->GetNSBoundRect();
        QVERIFY(std::isfinite(bound.x()) && std::isfinite(bound.y()));
        // The unusable x start counts as 0, as the y start already is. The travel is then the drop
        // point itself: 40 + 100 = 140 and 60 + 100 = 160.
        QCOMPARE(bound.topLeft(), QPointF(140, 160));
    }

    void feedbackMarksAndLeavingUnmarks()
    {
        DropFixture f;
        std::unique_ptr<QMimeData> image(new QMimeData);
        QImage bitmap(4, 4, QImage::Format_ARGB32);
        bitmap.fill(Qt::green);
        image->setImageData(bitmap);
        // The inserted picture ends up selected, which the first feedback check depends on.
        QVERIFY(f.canvas->insertImage(sw::Image::fromBitmap(bitmap), QPointF(100, 100)));
        CFTComponent* picture = f.components().front();
        // Selected: the picture would take the image (move); elsewhere a new picture (copy).
        QVERIFY(f.view().isSelected(picture));
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(image.get(), QPointF(100, 100)), 16);
        QVERIFY(picture->IsDropDestination());
        // Asking for feedback elsewhere also clears the mark set by the call before, so at this
        // point no component is marked.
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(image.get(), QPointF(300, 250)), 1);
        QVERIFY(!picture->IsDropDestination());
        f.view().deselect(picture);
        // The same point gives 1 instead of 16 once the picture is deselected: lying under the
        // pointer is not enough to be replaced.
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(image.get(), QPointF(100, 100)), 1);

        QMimeData vcard;
        vcard.setData(QStringLiteral("text/vcard"), "BEGIN:VCARD");
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&vcard, QPointF(10, 10)), 1);
        QMimeData reference;
        reference.setData(Types::mimeType(Types::DataReference), "/tmp/x.png");
        // A reference without image data is answered with 4, unlike the 1 for the vCard at the
        // same bare spot.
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
        // The canvas's own 16 arrives here as Qt::MoveAction, whose value is 2. The two sets of
        // numbers differ and must not be compared directly.
        QCOMPARE(enter.dropAction(), Qt::MoveAction);
        QVERIFY(picture->IsDropDestination());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(f.canvas, &leave);
        QVERIFY(!picture->IsDropDestination());
        // A drop takes the mark off too.
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(image.get(), QPointF(100, 100)), 16);
        // The call before has just set the mark again, so its absence afterwards is due to the
        // drop.
        f.canvas->concludeDragOperation(image.get(), QPointF(100, 100), QPointF());
        QVERIFY(!picture->IsDropDestination());
    }

    // The first of file names, RTF and import text that a drag carries decides.
    void feedbackTakesFileNamesBeforeImportText_data()
    {
        QTest::addColumn<bool>("files");
        QTest::addColumn<bool>("rtf");
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("marked");
        QTest::newRow("import text alone: onto the text") << false << false << 16 << true;
        QTest::newRow("file names too: a drag of files") << true << false << 1 << false;
        QTest::newRow("RTF too: a new text") << false << true << 1 << false;
    }
    void feedbackTakesFileNamesBeforeImportText()
    {
        QFETCH(bool, files);
        QFETCH(bool, rtf);
        QFETCH(int, operation);
        QFETCH(bool, marked);
        DropFixture f;
        auto* text = new CFTACircleText(60, 60, 160, 160, f.element->getDefaultText());
        // The text covers 60 to 220 on both axes, so the point (140, 140) used below is its
        // centre.
        f.element->AddObject(text, 0, false);
        CFTTextExt records;
        records.InitWithOneTextBlockHavingOrigin({.x = 0, .y = 0, .width = 100, .height = 100});
        QMimeData data;
        ImportPasteboard::setTextDrag(data, sw::AttributedString(QStringLiteral("One")), &records, QPointF());
        // The other flavours are added to the same import drag, so the rows differ only in what
        // accompanies the import text.
        if (files)
            data.setUrls({QUrl::fromLocalFile(f.picture(QStringLiteral("a.png"), QSize(4, 4)))});
        if (rtf)
            data.setData(QStringLiteral("text/rtf"), "{\\rtf1 One}");
        QCOMPARE(f.canvas->dragOperationForDraggingInfo(&data, QPointF(140, 140)), operation);
        // The text is marked only when it would take the drop itself; a new picture or a new text
        // marks nothing.
        QCOMPARE(text->IsDropDestination(), marked);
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
        // The picture came in at 40 x 20. An 80 x 80 frame matches neither that nor the dropped 10
        // x 30, so kept bounds cannot be mistaken for a natural size.
        f.canvas->editor().setObjectBound(*first, QRectF(60, 60, 80, 80));
        if (!selected)
            f.view().deselect(first);
        // Lets the event's undo group close. Without it the setup and the drop could share one
        // group, and the undo below would take back the setup too.
        QCoreApplication::processEvents();
        QMimeData data;
        QImage dropped(10, 30, QImage::Format_ARGB32);
        dropped.fill(Qt::red);
        data.setImageData(dropped);
        data.setData(Types::mimeType(Types::DataReference), "/pictures/red.png");
        f.canvas->concludeDragOperation(&data, QPointF(100, 100), QPointF());
        QCOMPARE(int(f.components().size()), pictures);
        const QRectF placed = f.components().back()->GetNSBoundRect();
        // A new picture keeps its 10 x 30 and is centred on the drop point: 100 - 5 = 95 and 100 -
        // 15 = 85.
        QCOMPARE(placed, selected ? QRectF(60, 60, 80, 80) : QRectF(95, 85, 10, 30));
        // Cached under its reference: a second drop takes the same picture.
        QVERIFY(sw::ImageRegistry::registeredImage(QStringLiteral("PREFIX_FILE/pictures/red.png")));
        QCOMPARE(f.undo().undoActionName(), swTr("INSERT_OBJECT"));
        f.undo().undo();
        QCOMPARE(f.components().size(), std::size_t(1));
        // In both rows undo returns to one picture in its 80 x 80 frame.
        QCOMPARE(f.components().front()->GetNSBoundRect(), QRectF(60, 60, 80, 80));
    }

    void collageIsAddedOnTopFittedAfterTheTip()
    {
        DropFixture f;
        Alerts alerts;
        CFTFilledBasicShape* before = f.addShape(QRectF(10, 10, 20, 20));
        f.view().select(before);
        QMimeData data;
        // The collage travels as the path of its package in UTF-8, not as its contents.
        data.setData(Types::mimeType(Types::Collage), f.collage(QStringLiteral("party.collage")).toUtf8());
        QCOMPARE(f.dropAsOneStep(&data, QPointF(300, 250)), Qt::CopyAction);
        // The tip appears once, and the collage is added after it has been answered.
        QCOMPARE(alerts.dialogs, QStringList{QStringLiteral("CollageAlert")});
        QCOMPARE(f.components().size(), std::size_t(2));
        QCOMPARE(f.components().front(), static_cast<CFTComponent*>(before));
        const QRectF added = f.components().back()->GetNSBoundRect();
        // The drop point (300, 250) plays no part: the collage is fitted to the element, so its
        // quarter runs from (0, 0) to (200, 150). Scaling works in floating point, hence the small
        // tolerance.
        QVERIFY2(QLineF(added.topLeft(), QPointF(0, 0)).length() < 0.01 &&
                     QLineF(added.bottomRight(), QPointF(200, 150)).length() < 0.01,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(added.x())
                                .arg(added.y())
                                .arg(added.width())
                                .arg(added.height())));
        QVERIFY(f.view().isSelected(f.components().back()));
        QVERIFY(!f.view().isSelected(before));
        f.undo().undo();
        QCOMPARE(f.components(), std::vector<CFTComponent*>{before});

        // Turned off, the tip no longer comes.
        sw::CCDCollageAlertController* tip = sw::CCDCollageAlertController::collageAlert();
        // The controller is shared, so the box is clicked a second time after the drop to leave
        // the tip as other tests expect it.
        tip->checkBox()->click();
        f.dropAsOneStep(&data, QPointF(300, 250));
        tip->checkBox()->click();
        // Still the one dialog from the first drop, while the collage itself was added again.
        QCOMPARE(alerts.dialogs.size(), 1);
        QCOMPARE(f.components().size(), std::size_t(2));
    }

    // A click on a collage of the catalogue puts it in place of the selection:
    // the collage chosen before.
    void collageFromTheCatalogueReplacesTheOneBefore()
    {
        DropFixture f;
        Alerts alerts;
        f.collage(QStringLiteral("first.slvdoc"));
        f.collage(QStringLiteral("second.slvdoc"));
        // Left unselected, so the first click has nothing to replace and adds its collage beside
        // this shape.
        CFTFilledBasicShape* kept = f.addShape(QRectF(300, 10, 20, 20));
        sw::CCDDocumentCatalog grid;
        grid.changeBySearch({QVariantMap{{QStringLiteral("name"), QStringLiteral("first.slvdoc")}},
                             QVariantMap{{QStringLiteral("name"), QStringLiteral("second.slvdoc")}}},
                            f.folder.path());
        grid.setAction(QStringLiteral("replaceCollageByAction:"));
        // Sized to its contents so that the cells clicked below lie inside the widget.
        grid.resize(grid.sizeHint());
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The grid sends its action by name and the router finds the canvas through this setting.
        // It is cleared after the clicks, so that the router keeps no pointer to a canvas about to
        // be destroyed.
        sw::ActionRouter::setApplicationController(f.canvas);
        const auto click = [&](int cell) {
            QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellFrame(cell).center().toPoint());
            QCoreApplication::processEvents(); // the event's undo group closes
        };
        click(0);
        QCOMPARE(f.components().size(), std::size_t(2));
        CFTComponent* first = f.components().back();
        // The new collage becomes the selection, and that is why the second click replaces it and
        // spares the other shape.
        QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>{first});
        click(1);
        sw::ActionRouter::setApplicationController(nullptr);
        QCOMPARE(f.components().size(), std::size_t(2));
        QCOMPARE(f.components().front(), static_cast<CFTComponent*>(kept));
        QVERIFY(f.components().back() != first);
        QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>{f.components().back()});
        // The tip is still switched on, so each click brings it up once.
        QCOMPARE(alerts.dialogs.size(), 2);
        f.undo().undo();
        // Undo takes back the second click only and restores the first collage as the same object
        // in its old place.
        QCOMPARE(f.components(), (std::vector<CFTComponent*>{kept, first}));
    }

    // A simple text dragged in empty opens for typing; one with text does not.
    void anEmptySimpleTextOpensForTyping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("editing");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("with text") << QStringLiteral("Side A") << false;
    }
    void anEmptySimpleTextOpensForTyping()
    {
        QFETCH(QString, text);
        QFETCH(bool, editing);
        DropFixture source;
        auto* field = new CFTAAddressText(40, 40, textCategory(CFTAAddressText::kDefaultCategory), nullptr,
                                          source.element->getDefaultText());
        if (!text.isEmpty())
            field->SetString(CDDString(text));
        source.element->AddObject(field, 0, false);
        // Held at (45, 45) and dropped at (145, 145), the field travels by 100 on both axes.
        std::unique_ptr<QMimeData> data(source.canvas->mimeDataForComponents({field}, QPointF(45, 45)));

        DropFixture f;
        f.dropAsOneStep(data.get(), QPointF(145, 145));
        QCOMPARE(f.components().size(), std::size_t(1));
        CFTComponent* dropped = f.components().front();
        QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>{dropped});
        QCOMPARE(f.undo().undoActionName(), swTr("INSERT_OBJECT"));
        // An open editor is the sign of typing mode; a text that arrives with words is only
        // selected.
        QCOMPARE(f.canvas->textEditors().size(), std::size_t(editing ? 1 : 0));
        if (!editing)
            return;
        QCOMPARE(f.view().mCurrentComponent, dropped);
        // The keys go to the canvas, not to an editor, so the letters arrive in the text only if
        // the drop has made it ready for typing.
        QTest::keyClicks(f.canvas, QStringLiteral("Hi"));
        QCOMPARE(dropped->GetTextData()->getString().string(), QStringLiteral("Hi"));
    }

    void picturePrefersSize_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QSizeF>("expected");
        // 100 x 50 is 5,000 square points, well under half the element's 120,000, so the size
        // passes unchanged.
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
        // For the large picture the width is twice the height h, so 2h² = 60,000 gives h of about
        // 173.2 and a width of about 346.4. The square root is not exact, hence the tolerance.
        const QSizeF made = f.canvas->prepareImageSize(size);
        QVERIFY(qAbs(made.width() - expected.width()) < 1e-6);
        QVERIFY(qAbs(made.height() - expected.height()) < 1e-6);
    }
};

SW_TEST(TestDocViewDrop)
#include "tst_docviewdrop.moc"
