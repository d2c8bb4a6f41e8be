// Picture commands of the canvas: replacing the selection's pictures or
// inserting a new one, the frame rules, tiling, and their undo.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "catalogues/CiPhoto.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDPicture.h"
#include "inspector/CCImageEditorController.h"
#include "kernel/components/CFTPicture.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureKinds.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "views/CCPictCatalog.h"
#include "views/CiPhotoCatalog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Gives a solid picture of an exact pixel size, which lets the tests tell pictures apart by size
// alone.
std::shared_ptr<sw::Image> bitmap(int width, int height, QColor colour = Qt::blue)
{
    QImage pixels(width, height, QImage::Format_ARGB32);
    pixels.fill(colour);
    return sw::Image::fromBitmap(pixels);
}

// A picture file of that size, or bytes that are no picture for an empty size.
bool writePictureFile(const QString& path, const QSize& size)
{
    // A default QSize is invalid and counts as empty, so passing one yields a file with a
    // picture's name and undecodable content.
    if (size.isEmpty()) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("not a picture at all") > 0;
    }
    QImage pixels(size, QImage::Format_ARGB32);
    pixels.fill(Qt::darkYellow);
    // Qt picks the file format from the path's extension, so the callers' `.png` names decide what
    // is written.
    return pixels.save(path);
}

// Puts the picture straight into the element without going through the canvas's commands. That
// leaves no undo step, so a later `canUndo` speaks only of the command under test. The component
// is handed to the element and the returned pointer is only for looking at it.
CFTPicture* addPicture(CanvasFixture& f, const QRectF& rect, const std::shared_ptr<sw::Image>& image)
{
    auto* picture = new CFTPicture(CDDPicture(image));
    picture->SetOrigin(rect.x(), rect.y());
    picture->SetSize(rect.width(), rect.height());
    f.element->AddObject(picture, 0, false);
    return picture;
}

std::shared_ptr<sw::Image> imageOf(CFTComponent* c)
{
    // The value is empty when the component's data holds no picture, which is why some callers
    // check the pointer before using it.
    return c->GetObjectData().value<std::shared_ptr<sw::Image>>();
}

// Answers the crop editor: accepts with a selection, or cancels.
class EditorAnswer : public sw::DialogRunner::Handler
{
public:
    // Handed to the shared crop editor by `runDialog` when `accept` is true; otherwise it is
    // ignored.
    QRectF selection;
    bool accept = true;
    // What the open panel returns. Left empty, it plays a panel in which nothing was chosen, since
    // `runOpenPanel` answers OKButton in either case.
    QStringList openPaths;
    // The file kinds the canvas asked the panel to offer, kept for checking after the command.
    QStringList offeredTypes;
    // One entry per alert, so its size also tells how often the user was told of a failure.
    QStringList alerts;
    int runDialog(QDialog*, const QString&) override
    {
        if (!accept)
            return sw::DialogRunner::CancelButton;
        // The selection must be in the editor before OK is returned, because the canvas picks it
        // up from there once the dialog has ended.
        CCImageEditorController::sharedImageEditor().setSelectedRect(selection);
        return sw::DialogRunner::OKButton;
    }
    int runAlert(const sw::AlertRequest& request) override
    {
        alerts.append(request.messageText);
        return sw::DialogRunner::AlertFirstButtonReturn;
    }
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest& request) override
    {
        offeredTypes = request.fileTypes;
        return {sw::DialogRunner::OKButton, openPaths};
    }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }
};

} // namespace

// Commands that would open a dialog or panel are answered by an EditorAnswer installed as the
// global handler for the duration of the call. Results are then read from three places: the
// element's component list, the name of the latest undo step, and what the handler recorded. Lists
// fetched with `GetComponents` are held by reference, so the same variable shows the state after
// an undo as well.
class TestDocViewPictures : public QObject
{
    Q_OBJECT
private slots:
    // Landscape to portrait: the area and the centre stay; saving the bound: the frame stays.
    void frameRules_data()
    {
        QTest::addColumn<bool>("savingBound");
        QTest::newRow("replace") << false;
        QTest::newRow("saving bound") << true;
    }

    // The picture starts as 80 x 40, an area of 3200, centred at (60, 40). A 20 x 40 replacement
    // has twice the height of its width, so the frame becomes 40 x 80 around the same centre. With
    // the bound saved it stays 80 x 40.
    void frameRules()
    {
        QFETCH(bool, savingBound);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTPicture* picture = addPicture(f, QRectF(20, 20, 80, 40), bitmap(80, 40));
        const QRectF before = picture->GetNSBoundRect();
        const auto portrait = bitmap(20, 40);
        if (savingBound)
            f.canvas->editor().replaceImageSavingBound(*picture, portrait);
        else
            f.canvas->editor().replaceImage(*picture, portrait);
        const QRectF after = picture->GetNSBoundRect();
        if (savingBound) {
            QCOMPARE(after, before);
        } else {
            // Keeping the area while changing the proportions takes a square root, so the results
            // are compared within small tolerances and not exactly.
            QCOMPARE_LT(std::abs(after.width() * after.height() - 3200), 0.01);
            QCOMPARE_LT(std::abs(after.height() / after.width() - 2), 1e-6);
            QCOMPARE_LT(QLineF(after.center(), before.center()).length(), 1e-3);
        }
        f.document->undoManager()->undo();
        // Both ways of replacing must be undoable. In the plain case the corner had moved from
        // (20, 20) to (40, 0) and has to come back.
        QCOMPARE_LT(QLineF(picture->GetNSBoundRect().topLeft(), before.topLeft()).length(), 1e-3);
    }

    void tileSwitchFollowsTheFirst()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTPicture* a = addPicture(f, QRectF(10, 10, 40, 20), bitmap(40, 20));
        CFTPicture* b = addPicture(f, QRectF(60, 10, 40, 20), bitmap(40, 20));
        // The two start out different on purpose: if each picture toggled its own mode, the second
        // would end up tiled.
        a->SetDataPlacing(kPlacingTiled);
        b->SetDataPlacing(placingMode(0));
        f.view().select(a);
        f.view().select(b);
        // The first picture is tiled, so the command switches tiling off, and it applies that one
        // result to the whole selection.
        f.canvas->tileImage(nullptr);
        QCOMPARE(int(a->GetDataPlacing()), 0);
        QCOMPARE(int(b->GetDataPlacing()), 0);
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("SET_TILE"));
    }

    void defaultSizes_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QSizeF>("expected");
        QTest::newRow("small stays") << QSizeF(50, 40) << QSizeF(50, 40);
        // The element has an area of 200 x 150 = 30000, so a large picture is scaled to 15000 with
        // its 4:3 proportions kept: about 141.42 x 106.07. The 50 x 40 picture has only 2000 and
        // keeps its size.
        QTest::newRow("large to half the area")
            << QSizeF(400, 300) << QSizeF(100 * std::sqrt(2.0) * 1.0, 75 * std::sqrt(2.0));
    }

    void defaultSizes()
    {
        QFETCH(QSizeF, image);
        QFETCH(QSizeF, expected);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        const QSizeF size = f.canvas->prepareImageSize(image);
        QCOMPARE_LT(std::abs(size.width() - expected.width()), 1e-6);
        QCOMPARE_LT(std::abs(size.height() - expected.height()), 1e-6);
        // The default size depends on the shape type: type 23 comes out a third wider than it is
        // high, about 66.67 x 50, while type 1 is square.
        QCOMPARE(f.canvas->prepareShapeSize(23), QSizeF(50 + 50.0 / 3, 50));
        QCOMPARE(f.canvas->prepareShapeSize(1), QSizeF(50, 50));
    }

    void cropInTheEditor_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("crop") << true;
        QTest::newRow("cancel") << false;
    }

    void cropInTheEditor()
    {
        QFETCH(bool, accept);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTPicture* picture = addPicture(f, QRectF(10, 10, 100, 50), bitmap(100, 50));
        f.view().select(picture);
        EditorAnswer answer;
        answer.accept = accept;
        // Set for both rows, but in the cancelled one `runDialog` returns before passing it on, so
        // the editor never receives it.
        answer.selection = QRectF(10, 10, 20, 20);
        sw::DialogRunner::setHandler(&answer);
        f.canvas->openImageEditorDialog(nullptr);
        // `answer` is a local object, so the global handler is cleared before the checks, any of
        // which may return early and destroy it.
        sw::DialogRunner::setHandler(nullptr);
        sw::UndoManager* undo = f.document->undoManager();
        if (!accept) {
            // A cancelled editor leaves no trace: neither a source rectangle nor an empty undo
            // step.
            QVERIFY(!picture->hasSrcRect());
            QVERIFY(!undo->canUndo());
            return;
        }
        QVERIFY(picture->hasSrcRect());
        // The crop is stored as a source rectangle on the component, 20 wide as selected, which is
        // what lets undo drop it and show the whole picture again.
        QCOMPARE(picture->getSrcRectWidth(), 20.0);
        QCOMPARE(undo->undoActionName(), swTr("CROP_IMAGE"));
        undo->undo();
        QVERIFY(!picture->hasSrcRect());
        QCOMPARE(picture->GetNSBoundRect(), QRectF(10, 10, 100, 50));
    }

    void insertImageFromAFile_data()
    {
        QTest::addColumn<bool>("decodes");
        QTest::newRow("picture") << true;
        QTest::newRow("not a picture") << false;
    }

    void insertImageFromAFile()
    {
        QFETCH(bool, decodes);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("label.png"));
        QVERIFY(writePictureFile(path, decodes ? QSize(30, 20) : QSize()));
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        EditorAnswer answer;
        answer.openPaths = {path};
        sw::DialogRunner::setHandler(&answer);
        // The cast chooses the overload that takes a sender. A null sender carries no picture, so
        // the canvas asks for a file through the open panel.
        f.canvas->insertImage(static_cast<QObject*>(nullptr));
        sw::DialogRunner::setHandler(nullptr);
        // The panel offers the kinds the picture reader reads.
        QCOMPARE(answer.offeredTypes, sw::PictureKinds::readableExtensions());
        // Both rows see the same panel; they part only when the chosen file is read.
        sw::UndoManager* undo = f.document->undoManager();
        if (!decodes) {
            QCOMPARE(answer.alerts.size(), 1);
            // The alert has to name the file, so that the user knows which one could not be read.
            QVERIFY(answer.alerts.front().contains(QStringLiteral("label.png")));
            QVERIFY(f.element->GetComponents(0, false).empty());
            QVERIFY(!undo->canUndo());
            return;
        }
        QVERIFY(answer.alerts.isEmpty());
        QCOMPARE(f.element->GetComponents(0, false).size(), size_t(1));
        // The picture keeps its 30 x 20 and is centred in the 200 x 150 element: (200 - 30) / 2 =
        // 85 and (150 - 20) / 2 = 65.
        QCOMPARE(f.element->GetComponents(0, false).front()->GetNSBoundRect(), QRectF(85, 65, 30, 20));
        QCOMPARE(undo->undoActionName(), swTr("INSERT_OBJECT"));
    }

    void addToLibrary_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("written");
        QTest::newRow("plain name") << "Sky" << false << true;
        QTest::newRow("taken name") << "Sky" << true << false;
        // Joined to the folder, this name would point to `Generators/Sky.tif`, one level above the
        // library. Such a name must be refused, not shortened to its last part.
        QTest::newRow("climbs out") << "../Sky" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    // A name is accepted only if it stays in the folder and no file has it yet. The return value
    // tells whether a file was written, and the checks on disk confirm it independently.
    void addToLibrary()
    {
        QFETCH(QString, name);
        QFETCH(bool, existing);
        QFETCH(bool, written);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("Generators/Mine"));
        // The folder is made only for this row. In the row that succeeds it does not exist yet, so
        // the command has to create the whole path itself.
        if (existing) {
            QDir().mkpath(folder);
            QFile taken(QDir(folder).filePath(name + QStringLiteral(".tif")));
            QVERIFY(taken.open(QIODevice::WriteOnly));
            // The text marks the file as the original one. Leaving the block closes it, so the
            // content is on disk before the command runs.
            taken.write("keep");
        }
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        f.view().select(addPicture(f, QRectF(10, 10, 20, 20), bitmap(20, 20)));
        QCOMPARE(f.canvas->addSelectionToLibrary(folder, name), written);
        QDir out(folder);
        if (written) {
            // Reading the file back proves that it is a decodable picture of the right pixel size
            // and not merely a file with the right name.
            const auto read = sw::Image::fromFile(out.filePath(name + QStringLiteral(".tif")));
            QVERIFY(read && read->isValid());
            QCOMPARE(read->pixelSize(), QSize(20, 20));
        }
        if (existing) {
            QFile taken(out.filePath(name + QStringLiteral(".tif")));
            QVERIFY(taken.open(QIODevice::ReadOnly));
            QCOMPARE(taken.readAll(), QByteArray("keep"));
        }
        // Checked for all rows, though it is the name climbing out of the folder that could create
        // this file.
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("Generators/Sky.tif"))));
    }

    // Nothing to replace: a pattern of the element's size at its own size; a
    // selected picture: a pattern of that picture's size.
    void randomBackground()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        f.canvas->insertRandomBackground(nullptr);
        const auto& list = f.element->GetComponents(0, false);
        QCOMPARE(list.size(), size_t(1));
        // Without a selection the pattern covers the whole element, and the command counts as an
        // insertion.
        QCOMPARE(list.front()->GetNSBoundRect(), QRectF(0, 0, 200, 150));
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("INSERT_OBJECT"));
        // Ends the undo step of the first insertion, so that the second command gets a step and a
        // name of its own.
        QCoreApplication::processEvents();
        CFTPicture* picture = addPicture(f, QRectF(10, 10, 40, 20), bitmap(40, 20));
        // Holding the old picture keeps it alive, so the new one cannot be given the same address
        // and the pointer comparison stays reliable.
        const auto old = imageOf(picture);
        f.view().select(picture);
        f.canvas->insertRandomBackground(nullptr);
        QVERIFY(imageOf(picture) != old);
        // The new pattern is made at the size of the picture it replaces, not at the element's 200
        // x 150.
        QCOMPARE(imageOf(picture)->size(), QSizeF(40, 20));
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("CHANGE_IMAGE"));
    }

    void insertShapeIsOneStep()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* shape = f.canvas->editor().insertBasicShape(compType(1), QPointF(100, 75));
        QVERIFY(shape);
        // The point given is the centre: a type 1 shape is 50 x 50, so around (100, 75) its corner
        // lies at (75, 50).
        QCOMPARE(shape->GetNSBoundRect(), QRectF(75, 50, 50, 50));
        QVERIFY(f.view().isSelected(shape));
        f.document->undoManager()->undo();
        // Undoing once leaves the element empty, so creating, placing and selecting the shape were
        // one step.
        QVERIFY(f.element->GetComponents(0, false).empty());
    }

    // "Replace Image..." from a menu: the picture comes from a chosen file.
    void replaceImageFromAMenu_data()
    {
        QTest::addColumn<bool>("pictureSelected");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("picture, file chosen") << true << true;
        QTest::newRow("nothing selected") << false << true;
        QTest::newRow("panel cancelled") << true << false;
    }
    // A menu item carries no picture, unlike a catalogue cell, so the canvas asks for a file. The
    // picked file replaces the selected picture, or is inserted if nothing is selected. An empty
    // answer from the panel changes nothing.
    void replaceImageFromAMenu()
    {
        QFETCH(bool, pictureSelected);
        QFETCH(bool, chosen);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("new.png"));
        QVERIFY(writePictureFile(path, QSize(30, 30)));
        CanvasFixture f(kDocumentDVDCover, QSizeF(300, 200));
        CFTPicture* old = addPicture(f, QRectF(10, 10, 40, 40), bitmap(10, 10));
        if (pictureSelected)
            f.view().select(old);
        sw::UndoManager* undo = f.document->undoManager();
        // Starts from an empty history, so that `canUndo` at the end can only be due to the
        // command.
        undo->removeAllActions();
        EditorAnswer answer;
        if (chosen)
            answer.openPaths = {path};
        QAction item(QStringLiteral("Replace Image..."));
        sw::DialogRunner::setHandler(&answer);
        f.step([&] { sw::ActionRouter::sendAction(QStringLiteral("replaceImage:"), f.canvas, &item); });
        sw::DialogRunner::setHandler(nullptr);
        const auto& list = f.element->GetComponents(0, false);
        if (!chosen) {
            QCOMPARE(list.size(), size_t(1));
            QVERIFY(!undo->canUndo());
            return;
        }
        // The old picture is in the element in every row: replacing keeps the count at 1,
        // inserting makes it 2.
        QCOMPARE(list.size(), size_t(pictureSelected ? 1 : 2));
        // With one component this is the replaced picture itself, with two it is the newly
        // inserted one, which goes to the end of the list.
        CFTComponent* shown = list.back();
        // The picture's name records the file it came from, the prefix followed by the full path.
        QCOMPARE(imageOf(shown)->name(), QStringLiteral("PREFIX_FILE") + path);
        QCOMPARE(undo->undoActionName(), swTr(pictureSelected ? "CHANGE_IMAGE" : "INSERT_OBJECT"));
        undo->undo();
        // Holds for both rows: undo either puts the old 10 x 10 picture back into the same
        // component or removes the inserted one and leaves the old untouched.
        QCOMPARE(list.size(), size_t(1));
        QCOMPARE(imageOf(old)->size(), QSizeF(10, 10));
    }

    // A click on one of the user's own pictures in a catalogue: the whole file,
    // not its thumbnail, replaces the selected picture or comes in at the centre.
    void catalogueCell_data()
    {
        QTest::addColumn<bool>("pictureSelected");
        QTest::newRow("nothing selected") << false;
        QTest::newRow("a picture selected") << true;
    }
    // The grid sends its action to the canvas with itself as the sender, and the canvas takes the
    // picture from the selected cell. Here the same action as in the menu test opens no panel,
    // because the sender can supply the picture.
    void catalogueCell()
    {
        QFETCH(bool, pictureSelected);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mine.png"));
        QVERIFY(writePictureFile(path, QSize(160, 40)));
        CanvasFixture f(kDocumentDVDCover, QSizeF(300, 200));
        CFTPicture* old = nullptr;
        if (pictureSelected) {
            old = addPicture(f, QRectF(10, 10, 40, 40), bitmap(10, 10));
            f.view().select(old);
        }
        sw::CCPictCatalog grid;
        grid.resize(400, 300);
        grid.fillWithReferences({QStringLiteral("PREFIX_FILE") + path}, {QString()});
        grid.setAction(QStringLiteral("replaceImage:"));
        grid.setTarget(f.canvas);
        // The cell's frame is asked from the grid after it was resized and filled, so the click
        // does not depend on the grid's layout.
        const QPoint cell = grid.cellFrame(0).center().toPoint();
        QTest::mousePress(&grid, Qt::LeftButton, {}, cell);
        QTest::mouseRelease(&grid, Qt::LeftButton, {}, cell);
        QCOMPARE(grid.selectedIndex(), 0);
        const auto& list = f.element->GetComponents(0, false);
        QCOMPARE(list.size(), size_t(1));
        CFTComponent* shown = list.front();
        const std::shared_ptr<sw::Image> image = imageOf(shown);
        QVERIFY(image);
        QCOMPARE(image->name(), QStringLiteral("PREFIX_FILE") + path);
        // The size of the file itself, 160 x 40, shows that the full picture was used and not a
        // reduced one made for the cell.
        QCOMPARE(image->size(), QSizeF(160, 40));
        sw::UndoManager* undo = f.document->undoManager();
        if (pictureSelected) {
            // The component is the same object as before; only its picture and frame changed. The
            // frame was 40 x 40 around (30, 30), area 1600. At 4:1 that becomes 80 x 20, and
            // keeping the centre puts the corner at (-10, 20), partly outside the element.
            QCOMPARE(shown, old);
            // The frame takes the picture's proportions, keeping area and centre.
            QCOMPARE(shown->GetNSBoundRect(), QRectF(-10, 20, 80, 20));
            QCOMPARE(undo->undoActionName(), swTr("CHANGE_IMAGE"));
        } else {
            // Inserted at full size in the middle of 300 x 200: (300 - 160) / 2 = 70 and (200 -
            // 40) / 2 = 80.
            QCOMPARE(shown->GetNSBoundRect(), QRectF(70, 80, 160, 40));
            QCOMPARE(undo->undoActionName(), swTr("INSERT_OBJECT"));
        }
    }

    // An image view's picture, or a chosen file, becomes the background picture; a file that does not decode
    // is reported.
    void backgroundFromViewAndFile_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("set");
        QTest::addColumn<int>("alerts");
        QTest::newRow("image view") << "view" << true << 0;
        QTest::newRow("picture file") << "file" << true << 0;
        QTest::newRow("file that does not decode") << "badfile" << false << 1;
        // Change Background... of the menu carries no picture: greyed out, saying where to choose one.
        QTest::newRow("menu item") << "item" << false << 0;
    }
    // The source decides the path: a label passes its pixmap as the sender, the file rows go
    // through the open panel, and the menu item has nothing to offer. All of them are judged by
    // the same checks on the background list, the undo history and the number of alerts.
    void backgroundFromViewAndFile()
    {
        QFETCH(QString, source);
        QFETCH(bool, set);
        QFETCH(int, alerts);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("back.png"));
        QVERIFY(writePictureFile(path, source == "badfile" ? QSize() : QSize(30, 30)));
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        EditorAnswer answer;
        answer.openPaths = {path};
        sw::DialogRunner::setHandler(&answer);
        if (source == "view") {
            QLabel view;
            view.setPixmap(QPixmap(path));
            f.canvas->changeBackground(&view);
        } else if (source == "item") {
            QAction item(QStringLiteral("Change Background..."));
            // Ties the item to its action and target, which `validate` needs in order to ask the
            // canvas whether the item may be enabled.
            sw::ActionRouter::adopt(&item, QStringLiteral("changeBackground:"));
            sw::ActionRouter::setTarget(&item, f.canvas);
            QVERIFY(!sw::ActionRouter::validate(&item));
            // The disabled item's tool tip must name the command that does let the user choose a
            // file.
            QVERIFY(item.toolTip().contains(swTr("Insert Background...")));
            // Sent although the item is disabled, to show that the command itself also does
            // nothing without a picture, and does so without an alert.
            sw::ActionRouter::sendAction(QStringLiteral("changeBackground:"), f.canvas, &item);
        } else {
            f.canvas->insertBackground(nullptr);
        }
        sw::DialogRunner::setHandler(nullptr);
        // The second argument `true` asks for the background components; the other tests here pass
        // `false` for the ordinary ones.
        const auto& back = f.element->GetComponents(0, true);
        sw::UndoManager* undo = f.document->undoManager();
        QCOMPARE(answer.alerts.size(), alerts);
        if (!set) {
            QVERIFY(back.empty());
            QVERIFY(!undo->canUndo());
            return;
        }
        QCOMPARE(back.size(), size_t(1));
        QCOMPARE(back.front()->getClassID(), 7);
        // The background fills the whole element whatever the picture's own size, here 30 x 30
        // pixels.
        QCOMPARE(back.front()->GetNSBoundRect(), QRectF(0, 0, 200, 150));
        QCOMPARE(undo->undoActionName(), swTr("SET_BACKGROUND"));
        undo->undo();
        QVERIFY(back.empty());
    }

    // A photo of the photo library, chosen in its grid: the photo's file comes in at the centre.
    // A menu item names no photo: it stays disabled and adds nothing.
    void photoLibraryCell()
    {
        // `reloadData` takes no path, so the photo library has to be laid out in the home folder's
        // Pictures before it is called.
        const QString root = QDir::homePath() + QStringLiteral("/Pictures/iPhoto Library");
        QVERIFY(QDir().mkpath(root));
        QImage photo(90, 30, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QVERIFY(photo.save(root + QStringLiteral("/photo.jpg"), "JPEG"));
        // The thumbnail is a third of the photo in each direction, 30 x 10 against 90 x 30, so the
        // size of the inserted frame tells which of the two files was used.
        QVERIFY(photo.scaled(30, 10).save(root + QStringLiteral("/thumb.jpg"), "JPEG"));
        QFile database(root + QStringLiteral("/AlbumData.xml"));
        QVERIFY(database.open(QIODevice::WriteOnly));
        // A minimal library: one album that lists the key "1", and a master list that gives for
        // this key the paths of the photo and its thumbnail. The key ties the two parts together
        // and is also what the grid is asked to load.
        database.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>List of Albums</key><array><dict><key>AlbumId</key><integer>1</integer>"
                        "<key>AlbumName</key><string>All</string><key>KeyList</key><array><string>1</string>"
                        "</array></dict></array><key>Master Image List</key><dict><key>1</key><dict>"
                        "<key>ImagePath</key><string>" +
                        root + "/photo.jpg</string><key>ThumbPath</key><string>" + root +
                        "/thumb.jpg</string></dict></dict></dict></plist>\n")
                           .toUtf8());
        // Closing writes out what is still buffered. Reloading any earlier could find an
        // incomplete file.
        database.close();
        // The library object is shared and may have been read already, so it has to be told to
        // read the new files.
        sw::CiPhoto::sharedInstance().reloadData();
        CanvasFixture f(kDocumentDVDCover, QSizeF(300, 200));
        QAction item(QStringLiteral("Replace Image from Photo Library..."));
        sw::ActionRouter::adopt(&item, QStringLiteral("replaceImageiPhoto:"));
        sw::ActionRouter::setTarget(&item, f.canvas);
        QVERIFY(!sw::ActionRouter::validate(&item));
        // The action is sent past the disabled state, to make sure that a sender without a photo
        // adds no component.
        sw::ActionRouter::sendAction(QStringLiteral("replaceImageiPhoto:"), f.canvas, &item);
        QVERIFY(f.element->GetComponents(0, false).empty());

        sw::CiPhotoCatalog grid;
        grid.resize(400, 300);
        grid.loadPicturesWithKeys({QStringLiteral("1")});
        grid.setAction(QStringLiteral("replaceImageiPhoto:"));
        grid.setTarget(f.canvas);
        const QPoint cell = grid.cellFrame(0).center().toPoint();
        QTest::mousePress(&grid, Qt::LeftButton, {}, cell);
        QTest::mouseRelease(&grid, Qt::LeftButton, {}, cell);
        const auto& list = f.element->GetComponents(0, false);
        QCOMPARE(list.size(), size_t(1));
        const std::shared_ptr<sw::Image> image = imageOf(list.front());
        QVERIFY(image);
        QCOMPARE(image->name(), QStringLiteral("PREFIX_FILE") + root + QStringLiteral("/photo.jpg"));
        // The photo's 90 x 30 centred in 300 x 200: (300 - 90) / 2 = 105 and (200 - 30) / 2 = 85.
        // The thumbnail would have given a 30 x 10 frame.
        QCOMPARE(list.front()->GetNSBoundRect(), QRectF(105, 85, 90, 30));
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("INSERT_OBJECT"));
    }

    // The plug-in's generator the menu item names: a layer per selected shape at
    // its size, or one of the element's size at the centre without a selection.
    void pluginPattern_data()
    {
        QTest::addColumn<bool>("shapeSelected");
        QTest::newRow("a shape selected") << true;
        QTest::newRow("nothing selected") << false;
    }
    // A freshly copied plug-in is found through a temporary plug-in folder, and the generator that
    // the menu item names is run. The known colour of its output, (10, 20, 30), shows in the
    // result that the pattern really came from this plug-in.
    void pluginPattern()
    {
        QFETCH(bool, shapeSelected);
        QTemporaryDir folder;
        const QString plugIns = folder.filePath(QStringLiteral("plugins"));
        QVERIFY(QDir().mkpath(plugIns));
        const QString installed = QDir(plugIns).filePath(QStringLiteral("Tintwell.so"));
        QVERIFY(QFile::copy(QStringLiteral(SW_TINTWELL_GOOD), installed));
        // Gives the copy fixed permissions, for the owner alone, whatever the source file had.
        QVERIFY(QFile::setPermissions(installed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Only the plug-in folders are replaced in this copy of the roots; the other locations
        // keep their values.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.plugInFolders = {plugIns};
        CAEnvironment::setRoots(roots);
        // The shared environment is dropped after the new roots are in place, so that its next use
        // builds it with the temporary folder.
        CAEnvironment::resetShared();

        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* shape = f.addShape(QRectF(10, 10, 40, 30), Qt::white);
        if (shapeSelected)
            f.view().select(shape);
        QAction item(QStringLiteral("Clouds"));
        // The generator is found through this identifier; the item's title is only its label.
        sw::ActionRouter::setRepresentedObject(&item, QStringLiteral("t.clouds"));
        f.step([&] { f.canvas->insertGLIFRandomBackground(&item); });
        // Put back before the checks, as a failing one returns at once and would leave later tests
        // pointing at a folder deleted with this test.
        CAEnvironment::resetShared();
        CAEnvironment::resetRoots();

        const auto& list = f.element->GetComponents(0, false);
        sw::UndoManager* undo = f.document->undoManager();
        if (shapeSelected) {
            QCOMPARE(list.size(), size_t(1));
            // For a selected shape the pattern becomes its filling picture, made at the shape's
            // own 40 x 30, and no component is added.
            const std::shared_ptr<sw::Image> layer = shape->GetFillingPicture();
            QVERIFY(layer);
            QCOMPARE(layer->size(), QSizeF(40, 30));
            QCOMPARE(layer->bitmap().pixelColor(5, 5), QColor(10, 20, 30));
            QCOMPARE(undo->undoActionName(), swTr("CHANGE_IMAGE"));
        } else {
            QCOMPARE(list.size(), size_t(2));
            // Without a selection the pattern is a new component covering the element, added after
            // the untouched shape.
            QCOMPARE(list.back()->GetNSBoundRect(), QRectF(0, 0, 200, 150));
            QCOMPARE(imageOf(list.back())->bitmap().pixelColor(5, 5), QColor(10, 20, 30));
            QCOMPARE(undo->undoActionName(), swTr("INSERT_OBJECT"));
        }
        undo->undo();
        QCOMPARE(list.size(), size_t(1));
        // Accepts either outcome of the undo, no filling picture at all or one without the
        // plug-in's colour. In the row without a selection the shape never received the pattern in
        // the first place.
        QVERIFY(!shape->GetFillingPicture() ||
                shape->GetFillingPicture()->bitmap().pixelColor(5, 5) != QColor(10, 20, 30));
    }
};

SW_TEST(TestDocViewPictures)
#include "tst_docviewpictures.moc"
