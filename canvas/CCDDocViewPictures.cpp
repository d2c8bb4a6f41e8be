// The picture commands: where their pictures come from (catalogues, files,
// generators, the image editor), the drag data of new shapes and the picture
// library; the editor puts the pictures in and names the steps.
#include "canvas/CCDDocView.h"
#include "canvas/CanvasDialogs.h"

#include "base/DocumentTypes.h"
#include "catalogues/CiPhoto.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDDrawer.h"
#include "foundation/ITintwell.h"
#include "foundation/PictureLoader.h"
#include "foundation/PictureReference.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/NotificationCenter.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/picture/PictureKinds.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "views/CCPictCatalog.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QSaveFile>
#include <QtDebug>

#include <cmath>

namespace {

using ImagePtr = std::shared_ptr<sw::Image>;

// A variant that holds anything other than an image pointer yields a null pointer here, so callers
// test the result and need not check the variant's type first.
ImagePtr imageOf(const QVariant& data)
{
    return data.value<ImagePtr>();
}

// A null image has an empty name, which lets showInternetPane test the prefix without a null check
// of its own.
QString nameOf(const ImagePtr& image)
{
    return image ? image->name() : QString();
}

// The grid a catalogue command comes from: the sender, or the grid inside a browser.
sw::CCPictCatalog* catalogOf(QObject* sender)
{
    // The sender itself is tried first, then its descendants at any depth. A menu action gives
    // null, which is how replaceImage and replaceBasicShape tell a menu choice from a catalogue
    // choice.
    if (auto* grid = qobject_cast<sw::CCPictCatalog*>(sender))
        return grid;
    return sender ? sender->findChild<sw::CCPictCatalog*>() : nullptr;
}

// The picture an image view shows: its "image" property (an image, a bitmap or a pixmap), else a label's
// pixmap.
ImagePtr imageOfView(QObject* view)
{
    if (!view)
        return nullptr;
    // An object without this property returns an invalid variant. Every conversion below then
    // yields nothing, and the label's pixmap is the last source tried.
    const QVariant value = view->property("image");
    if (ImagePtr image = value.value<ImagePtr>())
        return image;
    QImage bitmap;
    if (value.canConvert<QImage>())
        bitmap = value.value<QImage>();
    if (bitmap.isNull() && value.canConvert<QPixmap>())
        bitmap = value.value<QPixmap>().toImage();
    if (bitmap.isNull())
        if (auto* label = qobject_cast<QLabel*>(view))
            bitmap = label->pixmap().toImage();
    // A view that shows nothing gives null, and changeBackground hands that null to setBackground
    // as it is.
    return bitmap.isNull() ? nullptr : sw::Image::fromBitmap(bitmap);
}

} // namespace

// ---- new components

QSizeF CCDDocView::prepareImageSize(const QSizeF& size) const
{
    return m_editor->imageSize(size);
}

QSizeF CCDDocView::prepareShapeSize(int type) const
{
    return m_editor->shapeSize(type);
}

void CCDDocView::showInternetPane(const ImagePtr& image)
{
    if (!m_mainWindowController)
        return;
    // A null or unnamed image takes the hide branch, as does any name without the URL prefix.
    const QString selector = nameOf(image).startsWith(sw::PictureReference::kURL)
                                 ? QStringLiteral("showInternet:")
                                 : QStringLiteral("hideInternet:");
    if (sw::ActionRouter::respondsTo(m_mainWindowController, selector))
        sw::ActionRouter::sendAction(selector, m_mainWindowController, this);
}

CFTComponent* CCDDocView::insertImage(ImagePtr image, const QPointF& point)
{
    // This must come before the insertion: the next line moves the pointer away, and the pane
    // needs the image's name.
    showInternetPane(image);
    return m_editor->insertPicture(std::move(image), point, ElementEditor::Via::kInsert);
}

// Builds the drag data from a temporary shape that never joins the document. The result is null
// without default components or a document. The returned object has no parent, so the caller owns
// it. The drag picture is drawn only when the caller passes an image to fill.
QMimeData* CCDDocView::mimeDataForBasicShape(const QString& file, const QSizeF& size, QImage* image)
{
    CFTComponent* defaults = getDefComponent();
    if (!defaults || !m_Document)
        return nullptr;
    const compType type = componentTypeByFileName(file);
    CFTFilledBasicShape shape(0, 0, 1, 1, defaults);
    shape.setType(type);
    // QSizeF counts as empty when either side is zero or less, so a size of 40 by 0 is dropped as
    // a whole and both sides come from the shape type's own size.
    const QSizeF shapeSize = size.isEmpty() ? prepareShapeSize(type) : size;
    shape.SetSize(shapeSize.width(), shapeSize.height());
    // The list points at the shape on the stack. That holds because both exports below produce
    // their bytes before the function returns.
    std::vector<CFTComponent*> list{&shape};
    auto* data = new QMimeData;
    data->setData(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::ProductDocument),
                  m_Document->documentDataForComponents(&list));
    CCDDocument::ExportRequest request;
    request.components = &list;
    request.designElement = m_Document->currentDesignElementIndex();
    request.imageResolution = 600;
    const QByteArray pdf = m_Document->PDFDataForComponents(request);
    // The PDF form is optional: if the export yields no bytes, the drag still carries the document
    // data.
    if (!pdf.isEmpty())
        data->setData(QStringLiteral("application/pdf"), pdf);
    if (image)
        *image = CDDDrawer::dragComponentImage(&shape, convertToPoint(1.0));
    return data;
}

// ---- commands

void CCDDocView::replaceGeneratorImage(ImagePtr image)
{
    // The image is passed as a copy of the pointer, not moved, because the pane still needs its
    // name when the editor reports a new picture. The size update and the redraw below run in
    // either case.
    if (m_editor->replaceOrInsertPicture(image).newPicture)
        showInternetPane(image);
    adobtSizeToDocumentSize(superviewSize());
    update();
}

void CCDDocView::insertRandomBackground(QObject*)
{
    // The editor calls the generator back with a size, so the picture is made for the area it will
    // cover and not scaled to it later. The lambda holds the document pointer, not the view.
    if (CCDDocument* document = m_Document)
        m_editor->replaceOrInsertPattern(
            [document](const QSizeF& size) { return document->createRandomImageWithSize(size); });
}

void CCDDocView::insertGLIFRandomBackground(QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    // The plug-in is asked for only when the sender is an action. Any other sender leaves both
    // values empty and the command stops at the test below.
    ITintwell* plugIn = item ? CAEnvironment::sharedTWFInstance() : nullptr;
    const QString generator = item ? sw::ActionRouter::representedObject(item).toString() : QString();
    if (!plugIn || generator.isEmpty())
        return;
    m_editor->replaceOrInsertPattern([plugIn, generator](const QSizeF& size) {
        return sw::Image::fromBitmap(plugIn->TWFGenerateLayer(generator, QVariantMap(), size), size);
    });
}

// The picture of a catalogue cell, by the name of the cell's image.
void CCDDocView::replaceImage(QObject* sender)
{
    namespace ref = sw::PictureReference;
    const sw::CCPictCatalog* grid = catalogOf(sender);
    if (!grid) {
        // A menu item: the picture comes from a file the user chooses.
        if (m_ftView && m_Document)
            if (const ImagePtr image = chooseImageFile(
                    QStringLiteral("ReplacePicture"), "The picture \"%1\" did not replace the selected one."))
                replaceGeneratorImage(image);
        return;
    }
    // A negative index means no cell is selected, so this test has to precede cellAt.
    if (grid->selectedIndex() < 0)
        return;
    const sw::CCPictCell& cell = grid->model().cellAt(grid->selectedIndex());
    QString name = grid->selectedImageName();
    // The cell's own image wins, and the registry is asked by name only when the cell holds none.
    // The branches below decide whether this image will do or a fuller one must be found.
    ImagePtr shown = cell.image ? cell.image : sw::ImageRegistry::registeredImage(name);
    ImagePtr image;
    if (name.isEmpty()) {
        image = shown;
    } else if (name.endsWith(QStringLiteral("CustomThumnail"))) {
        // The user's own picture: the whole file behind the thumbnail.
        name = cell.imageRef;
        // From here on the name is the cell's reference, so the pane selector further down is also
        // chosen by the reference and not by the thumbnail's name.
        image = sw::ImageRegistry::registeredImage(name);
        if (!image && name.startsWith(ref::kFile)) {
            // The path is what follows the file prefix, but the image is named with the prefix
            // kept, the same form the registry lookup above uses.
            image = sw::Image::referringToFile(name.mid(ref::kFile.size()));
            image->setName(name);
        }
    } else if (name.startsWith(ref::kFullSize) || name.startsWith(ref::kURL)) {
        image = shown;
    } else if (name.startsWith(ref::kFile)) {
        // A plain file cell is served from the registry alone. If nothing is registered under the
        // name, the image stays null and no picture is replaced.
        image = sw::ImageRegistry::registeredImage(name);
    } else {
        // A name without a known prefix is looked up as a full-sized picture first, with the
        // registered image as the fallback.
        image = sw::PictureLoader::loadFullSizedImage(name);
        if (!image)
            image = sw::ImageRegistry::registeredImage(name);
    }
    if (m_mainWindowController) {
        // The choice rests on the cell's name and not on the image, which may still be null at
        // this point.
        const QString selector =
            name.startsWith(ref::kURL) ? QStringLiteral("showInternet:") : QStringLiteral("hideInternet:");
        if (sw::ActionRouter::respondsTo(m_mainWindowController, selector))
            sw::ActionRouter::sendAction(selector, m_mainWindowController, this);
    }
    // A file that no longer reads, or that the user stopped reading, changes nothing.
    if (image && image->waitForLook(swTr("Reading the picture")) && image->isValid())
        replaceGeneratorImage(image);
}

void CCDDocView::replaceBasicShape(QObject* sender)
{
    QString shape;
    if (const sw::CCPictCatalog* grid = catalogOf(sender)) {
        // The cell's reference takes precedence and its image name is the fallback. A sender that
        // is neither a catalogue nor an action passes an empty name on.
        shape = grid->selectedImageRef();
        if (shape.isEmpty())
            shape = grid->selectedImageName();
    } else if (auto* item = qobject_cast<QAction*>(sender)) {
        shape =
            sw::ActionRouter::representedObject(item).toMap().value(QStringLiteral("shapeName")).toString();
    }
    replaceBasicShapeWithName(shape);
}

void CCDDocView::replaceImageiPhoto(QObject* sender)
{
    const sw::CCPictCatalog* grid = catalogOf(sender);
    const QString key = grid ? grid->selectedImageRef() : QString();
    if (key.isEmpty())
        return;
    const QString path = sw::CiPhoto::sharedInstance().imagePathForKey(key);
    if (path.isEmpty())
        return;
    const QString name = sw::PictureReference::fileName(path);
    // Registered while a component shows it: the next choice of the same photo finds it.
    ImagePtr image = sw::ImageRegistry::registeredImage(name);
    if (!image) {
        // The image must be named before it is used, since the lookup above searches by this same
        // name.
        image = sw::Image::referringToFile(path);
        image->setName(name);
    }
    if (m_mainWindowController &&
        sw::ActionRouter::respondsTo(m_mainWindowController, QStringLiteral("hideInternet:")))
        sw::ActionRouter::sendAction(QStringLiteral("hideInternet:"), m_mainWindowController, this);
    if (image->waitForLook(swTr("Reading the picture")) && image->isValid())
        replaceGeneratorImage(image);
}

void CCDDocView::tileImage(QObject*)
{
    m_editor->flipTileOfSelection();
}

void CCDDocView::openImageEditorDialog(QObject*)
{
    const std::vector<CFTComponent*> selection = selectionCopy();
    if (selection.empty())
        return;
    CFTComponent* c = selection.front();
    // Two pointers are kept: the target is the picture to edit, while c stays the selected
    // element. For a shape filled with a picture they differ, and it is c that gets redrawn at the
    // end.
    CFTComponent* target = c;
    if (!c->holdsPicture())
        return;
    if (c->getType() != kCompPicture)
        target = c->GetFTFillingPicture();
    // The cast of a null fill is null too, so a missing fill and a component of another class both
    // end at the image test below.
    auto* picture = dynamic_cast<CFTPicture*>(target);
    const ImagePtr image = picture ? imageOf(picture->GetObjectData()) : nullptr;
    if (!image)
        return;
    const CanvasDialogs& dialogs = CanvasDialogs::installed();
    if (!dialogs.editImage)
        return;
    const QRectF crop(picture->getSrcRectX(), picture->getSrcRectY(), picture->getSrcRectWidth(),
                      picture->getSrcRectHeight());
    const std::optional<CanvasDialogs::ImageEdit> editor = dialogs.editImage(
        image, picture->hasSrcRect(), crop, QSizeF(picture->GetSizeX(), picture->GetSizeY()));
    // No value means the dialog made no edit, so the editor is not called and no redraw is
    // requested.
    if (!editor)
        return;
    const QImage& output = editor->output;
    // The two results are independent: an edit that only selects a 10 by 10 area passes a null
    // image with that rectangle, and one that only changes the pixels passes the new image with no
    // rectangle.
    m_editor->applyImageEdit(*picture, output.isNull() ? nullptr : sw::Image::fromBitmap(output),
                             editor->selected ? std::optional<QRectF>(editor->selectedRect) : std::nullopt);
    invalidateObject(c);
}

// Returns a readable, named image or null. Cancelling is silent, while a failed read has already
// been reported in an alert, so callers just do nothing on null. The notTaken text needs a %1,
// which receives the file name without its folder.
ImagePtr CCDDocView::chooseImageFile(const QString& panel, const char* notTaken)
{
    sw::FilePanelRequest request;
    request.name = panel;
    request.usualFolder = QStandardPaths::PicturesLocation;
    request.fileTypes = sw::PictureKinds::readableExtensions();
    request.window = window();
    const sw::FilePanelResult chosen = sw::DialogRunner::runOpenPanel(request);
    if (chosen.code != sw::DialogRunner::OKButton || chosen.paths.isEmpty())
        return nullptr;
    const QString path = chosen.paths.front();
    QString error;
    const ImagePtr image = sw::Image::fromFile(path, &error);
    // Its size is what the command needs: a picture from outside is waited for, by name.
    const bool stopped = image && !image->waitForLook(swTr("Reading the picture"));
    if (stopped || !image || !image->isValid()) {
        sw::AlertRequest alert;
        alert.name = QStringLiteral("PictureNotReadable");
        alert.messageText = swTr(notTaken).arg(QFileInfo(path).fileName());
        // The reason comes from the best source there is: the user's stop, else the image's own
        // error, else, when no image was made at all, the error text filled in by fromFile.
        alert.informativeText =
            stopped ? swTr("Reading it was stopped.")
                    : sw::Image::refusalText(image ? image->errorString() : error,
                                             image ? image->refusalCause() : sw::PictureRefusal::Unreadable);
        alert.window = window();
        sw::DialogRunner::runAlert(alert);
        return nullptr;
    }
    image->setName(sw::PictureReference::fileName(path));
    return image;
}

void CCDDocView::insertImage(QObject*)
{
    // Tested before the panel opens, so the user is not asked for a file that could not be placed.
    if (!m_ftView || !m_Document)
        return;
    if (const ImagePtr image =
            chooseImageFile(QStringLiteral("InsertPicture"), "The picture \"%1\" was not inserted."))
        insertImage(image, m_editor->elementCentre());
}

// ---- background picture

void CCDDocView::setBackground(ImagePtr image)
{
    m_editor->setBackgroundPicture(std::move(image));
    update();
}

void CCDDocView::removeBackground()
{
    m_editor->removeBackgroundPicture();
    update();
}

void CCDDocView::changeBackground(QObject* sender)
{
    setBackground(imageOfView(sender));
}

void CCDDocView::insertBackground(QObject*)
{
    if (!m_ftView || !m_Document)
        return;
    if (const ImagePtr image = chooseImageFile(QStringLiteral("InsertBackground"),
                                               "The picture \"%1\" was not made the background."))
        setBackground(image);
}

// ---- the generators library

bool CCDDocView::addSelectionToLibrary(const QString& folder, const QString& name)
{
    // Takes the first selected component of the picture class. Shapes that merely have a picture
    // fill are passed over.
    const std::vector<CFTComponent*> selection = selectionCopy();
    const auto first = std::find_if(selection.begin(), selection.end(), [](const CFTComponent* c) {
        return c->getClassID() == ComponentClass::kPicture;
    });
    const ImagePtr image = first == selection.end() ? nullptr : imageOf((*first)->GetObjectData());
    if (!image || !image->waitForLook(swTr("Reading the picture")) || !image->isValid() ||
        !sw::PictureReference::isPackageItemName(name))
        return false;
    const bool pdf = image->kind() == sw::ImageKind::Pdf;
    QByteArray bytes;
    if (pdf) {
        // A PDF keeps its encoded bytes. Every other kind is written anew from its bitmap as TIFF,
        // whatever format it came in.
        bytes = image->encodedData();
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        // A failed write may leave part of a file in the buffer. Clearing it lets the empty test
        // below catch the failure.
        if (!writer.write(image->bitmap()))
            bytes.clear();
    }
    const QString path =
        QDir(folder).filePath(name + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".tif")));
    // The order matters: without bytes no folder is created. An existing file is never
    // overwritten, so adding "Leaf" as a PDF twice fails the second time on Leaf.pdf.
    if (bytes.isEmpty() || !QDir().mkpath(folder) || QFileInfo::exists(path)) {
        qWarning().noquote() << "Picture not added to the library:" << path;
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a short write or a
    // failed commit leaves no partial picture in the library.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning().noquote() << "Picture not added to the library:" << path << file.errorString();
        return false;
    }
    // Posted only after the commit, so whoever reloads on it finds the finished file.
    sw::NotificationCenter::defaultCenter().post(QStringLiteral("GeneratorsNeedsReloadData Notification"),
                                                 this);
    return true;
}
