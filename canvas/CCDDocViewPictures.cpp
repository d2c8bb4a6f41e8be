// Pictures into components: new pictures and shapes on the canvas, the
// replace-or-insert rule of the picture commands, the background picture.
#include "canvas/CCDDocView.h"
#include "canvas/CanvasDialogs.h"

#include "base/DocumentTypes.h"
#include "catalogues/CiPhoto.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDPicture.h"
#include "foundation/ITintwell.h"
#include "foundation/PictureLoader.h"
#include "foundation/PictureReference.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTExtPicture.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Image.h"
#include "platform/ImageRegistry.h"
#include "platform/NotificationCenter.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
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

constexpr int kPictureFill = 1;

using ImagePtr = std::shared_ptr<sw::Image>;

ImagePtr imageOf(const QVariant& data)
{
    return data.value<ImagePtr>();
}

QString nameOf(const ImagePtr& image)
{
    return image ? image->name() : QString();
}

// The grid a catalogue command comes from: the sender, or the grid inside a browser.
sw::CCPictCatalog* catalogOf(QObject* sender)
{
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

CFTComponent* CCDDocView::insertImage(ImagePtr image, const QPointF& point)
{
    const QString name = nameOf(image);
    if (m_mainWindowController) {
        const QString selector = name.startsWith(sw::PictureReference::kURL)
                                     ? QStringLiteral("showInternet:")
                                     : QStringLiteral("hideInternet:");
        if (sw::ActionRouter::respondsTo(m_mainWindowController, selector))
            sw::ActionRouter::sendAction(selector, m_mainWindowController, this);
    }
    if (!image || !m_ftView || !m_Document)
        return nullptr;
    const QSizeF size = prepareImageSize(image->size());
    // A picture nobody could see or pick is refused.
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() <= 0 ||
        size.height() <= 0)
        return nullptr;
    CFTPicture* picture = m_ftView->CreatePicture(CDDPicture(image));
    const QString reference = ElementEditor::pictureReference(name, false);
    if (!reference.isEmpty())
        picture->setDataRef(CDDString(reference));
    m_editor->placeNewComponent(picture, size, point);
    ElementEditor::logShownName(image);
    return picture;
}

CFTComponent* CCDDocView::insertBackGroundImage(ImagePtr image, const QPointF& point)
{
    if (!image || !m_ftView || !m_Document)
        return nullptr;
    CFTPicture* picture = m_ftView->CreatePicture(CDDPicture(image));
    m_editor->placeNewComponent(picture, image->size(), point);
    return picture;
}

QMimeData* CCDDocView::mimeDataForBasicShape(const QString& file, const QSizeF& size, QImage* image)
{
    CFTComponent* defaults = getDefComponent();
    if (!defaults || !m_Document)
        return nullptr;
    const compType type = componentTypeByFileName(file);
    CFTFilledBasicShape shape(0, 0, 1, 1, defaults);
    shape.setType(type);
    const QSizeF shapeSize = size.isEmpty() ? prepareShapeSize(type) : size;
    shape.SetSize(shapeSize.width(), shapeSize.height());
    std::vector<CFTComponent*> list{&shape};
    auto* data = new QMimeData;
    data->setData(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::ProductDocument),
                  m_Document->documentDataForComponents(&list));
    CCDDocument::ExportRequest request;
    request.components = &list;
    request.designElement = m_Document->currentDesignElementIndex();
    request.imageResolution = 600;
    const QByteArray pdf = m_Document->PDFDataForComponents(request);
    if (!pdf.isEmpty())
        data->setData(QStringLiteral("application/pdf"), pdf);
    if (image)
        *image = CDDDrawer::dragComponentImage(&shape, convertToPoint(1.0));
    return data;
}

// ---- commands

void CCDDocView::givePicture(const ImagePtr& image, CFTComponent* c)
{
    // A shape takes a picture as its fill, switched to a picture fill first.
    if (c->getClassID() == ComponentClass::kFilledBasicShape) {
        m_editor->setFillingType(*c, fillType(kPictureFill));
        m_editor->setFillImage(*c, image);
    } else {
        m_editor->replaceImage(*c, image);
    }
}

bool CCDDocView::replaceOrInsert(const ImagePtr& image)
{
    const std::vector<CFTComponent*> selection = selectionCopy();
    bool replaced = false;
    for (CFTComponent* c : selection) {
        if (!c->canSetImage())
            continue;
        givePicture(image, c);
        replaced = true;
    }
    if (!selection.empty())
        m_editor->commandDone(ElementEditor::Done::kChangedImage);
    if (!replaced && insertImage(image, m_editor->elementCentre()))
        m_editor->commandDone(ElementEditor::Done::kInserted);
    return replaced;
}

void CCDDocView::replaceGeneratorImage(ImagePtr image)
{
    replaceOrInsert(image);
    adobtSizeToDocumentSize(superviewSize());
    update();
}

void CCDDocView::replaceWithPatterns(const std::function<ImagePtr(const QSizeF&)>& pattern)
{
    const CFTCDDocument* element = ftDocument();
    if (!element || !m_ftView || !m_Document)
        return;
    const QPointF centre = m_editor->elementCentre();
    // Made first, as the pattern cycle expects, though used only when nothing takes a pattern.
    const ImagePtr whole = pattern(QSizeF(2 * centre.x(), 2 * centre.y()));
    bool replaced = false;
    for (CFTComponent* c : selectionCopy()) {
        if (!c->canSetImage())
            continue;
        if (const ImagePtr made = pattern(QSizeF(c->GetSizeX(), c->GetSizeY()))) {
            givePicture(made, c);
            replaced = true;
            m_editor->commandDone(ElementEditor::Done::kChangedImage);
        }
    }
    if (!replaced && insertBackGroundImage(whole, centre))
        m_editor->commandDone(ElementEditor::Done::kInserted);
}

void CCDDocView::insertRandomBackground(QObject*)
{
    if (CCDDocument* document = m_Document)
        replaceWithPatterns(
            [document](const QSizeF& size) { return document->createRandomImageWithSize(size); });
}

void CCDDocView::insertGLIFRandomBackground(QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    ITintwell* plugIn = item ? CAEnvironment::sharedTWFInstance() : nullptr;
    const QString generator = item ? sw::ActionRouter::representedObject(item).toString() : QString();
    if (!plugIn || generator.isEmpty())
        return;
    replaceWithPatterns([plugIn, generator](const QSizeF& size) {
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
            if (const ImagePtr image = chooseImageFile(QStringLiteral("ReplacePicture")))
                replaceGeneratorImage(image);
        return;
    }
    if (grid->selectedIndex() < 0)
        return;
    const sw::CCPictCell& cell = grid->model().cellAt(grid->selectedIndex());
    QString name = grid->selectedImageName();
    ImagePtr shown = cell.image ? cell.image : sw::ImageRegistry::registeredImage(name);
    ImagePtr image;
    if (name.isEmpty()) {
        image = shown;
    } else if (name.endsWith(QStringLiteral("CustomThumnail"))) {
        // The user's own picture: the whole file behind the thumbnail.
        name = cell.imageRef;
        image = sw::ImageRegistry::registeredImage(name);
        if (!image && name.startsWith(ref::kFile)) {
            image = sw::Image::referringToFile(name.mid(ref::kFile.size()));
            image->setName(name);
        }
    } else if (name.startsWith(ref::kFullSize) || name.startsWith(ref::kURL)) {
        image = shown;
    } else if (name.startsWith(ref::kFile)) {
        image = sw::ImageRegistry::registeredImage(name);
    } else {
        image = sw::PictureLoader::loadFullSizedImage(name);
        if (!image)
            image = sw::ImageRegistry::registeredImage(name);
    }
    if (m_mainWindowController) {
        const QString selector =
            name.startsWith(ref::kURL) ? QStringLiteral("showInternet:") : QStringLiteral("hideInternet:");
        if (sw::ActionRouter::respondsTo(m_mainWindowController, selector))
            sw::ActionRouter::sendAction(selector, m_mainWindowController, this);
    }
    // A file that no longer reads changes nothing.
    if (image && image->isValid())
        replaceGeneratorImage(image);
}

void CCDDocView::replaceBasicShape(QObject* sender)
{
    QString shape;
    if (const sw::CCPictCatalog* grid = catalogOf(sender)) {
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
        image = sw::Image::referringToFile(path);
        image->setName(name);
    }
    if (m_mainWindowController &&
        sw::ActionRouter::respondsTo(m_mainWindowController, QStringLiteral("hideInternet:")))
        sw::ActionRouter::sendAction(QStringLiteral("hideInternet:"), m_mainWindowController, this);
    if (image->isValid())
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
    CFTComponent* target = c;
    if (c->getType() != kCompPicture) {
        if (c->getClassID() != ComponentClass::kFilledBasicShape || c->GetFillingType() != kPictureFill)
            return;
        target = c->GetFTFillingPicture();
    }
    auto* picture = dynamic_cast<CFTPicture*>(target);
    const ImagePtr image = picture ? imageOf(picture->GetObjectData()) : nullptr;
    if (!image)
        return;
    const CanvasDialogs& dialogs = CanvasDialogs::installed();
    if (!dialogs.editImage)
        return;
    const QSizeF before = image->size();
    const QRectF crop(picture->getSrcRectX(), picture->getSrcRectY(), picture->getSrcRectWidth(),
                      picture->getSrcRectHeight());
    const std::optional<CanvasDialogs::ImageEdit> editor = dialogs.editImage(
        image, picture->hasSrcRect(), crop, QSizeF(picture->GetSizeX(), picture->GetSizeY()));
    if (!editor)
        return;
    bool edited = false;
    if (const QImage& output = editor->output; !output.isNull()) {
        if (ImagePtr made = sw::Image::fromBitmap(output)) {
            m_editor->replaceImage(*picture, made);
            edited = true;
        }
    }
    if (editor->selected) {
        const ImagePtr now = imageOf(picture->GetObjectData());
        const QSizeF after = now ? now->size() : before;
        // A picture without width or height gives no scale: its crop stays.
        if (before.width() > 0 && before.height() > 0) {
            const double sx = after.width() / before.width(), sy = after.height() / before.height();
            const QRectF r = editor->selectedRect;
            m_editor->setSourceRect(*picture, QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy),
                                    false);
        }
    } else {
        m_editor->setSourceRect(*picture, QRectF(), true);
    }
    m_editor->commandDone(edited ? ElementEditor::Done::kEditedImage : ElementEditor::Done::kCroppedImage);
    invalidateObject(c);
}

ImagePtr CCDDocView::chooseImageFile(const QString& panel)
{
    sw::FilePanelRequest request;
    request.name = panel;
    request.usualFolder = QStandardPaths::PicturesLocation;
    request.fileTypes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                         QStringLiteral("gif"), QStringLiteral("tif"), QStringLiteral("tiff"),
                         QStringLiteral("pdf"), QStringLiteral("svg")};
    request.window = window();
    const sw::FilePanelResult chosen = sw::DialogRunner::runOpenPanel(request);
    if (chosen.code != sw::DialogRunner::OKButton || chosen.paths.isEmpty())
        return nullptr;
    const QString path = chosen.paths.front();
    QString error;
    const ImagePtr image = sw::Image::fromFile(path, &error);
    if (!image || !image->isValid()) {
        sw::AlertRequest alert;
        alert.name = QStringLiteral("PictureNotReadable");
        alert.messageText = swTr("The picture \"%1\" could not be opened.").arg(QFileInfo(path).fileName());
        alert.informativeText = error;
        alert.window = window();
        sw::DialogRunner::runAlert(alert);
        return nullptr;
    }
    image->setName(sw::PictureReference::fileName(path));
    return image;
}

void CCDDocView::insertImage(QObject*)
{
    if (!m_ftView || !m_Document)
        return;
    if (const ImagePtr image = chooseImageFile(QStringLiteral("InsertPicture")))
        if (insertImage(image, m_editor->elementCentre()))
            m_editor->commandDone(ElementEditor::Done::kInserted);
}

// ---- background picture

CFTComponent* CCDDocView::backgroundPicture() const
{
    const CFTCDDocument* element = ftDocument();
    if (!element || !m_ftView)
        return nullptr;
    for (CFTComponent* c : element->GetComponents(m_ftView->mSide, true)) {
        if (c->getClassID() == ComponentClass::kBackgroundPicture)
            return c;
    }
    return nullptr;
}

void CCDDocView::setBackground(ImagePtr image)
{
    if (!image || !m_ftView || !m_Document)
        return;
    CFTComponent* made = m_ftView->CreateBackground(CDDPicture(image));
    if (!made)
        return;
    const int side = m_ftView->mSide;
    const unsigned index = m_Document->currentDesignElementIndex();
    if (CFTComponent* old = backgroundPicture())
        m_editor->deleteObject(old, side, true, true, index);
    m_editor->insertObjectAt(made, side, true, index, 0, false);
    m_editor->commandDone(ElementEditor::Done::kSetBackground);
    update();
}

void CCDDocView::removeBackground()
{
    CFTComponent* old = backgroundPicture();
    if (!old || !m_Document)
        return;
    m_editor->deleteObject(old, m_ftView->mSide, true, true, m_Document->currentDesignElementIndex());
    m_editor->commandDone(ElementEditor::Done::kRemovedBackground);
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
    if (const ImagePtr image = chooseImageFile(QStringLiteral("InsertBackground")))
        setBackground(image);
}

// ---- the generators library

bool CCDDocView::addSelectionToLibrary(const QString& folder, const QString& name)
{
    const std::vector<CFTComponent*> selection = selectionCopy();
    const auto first = std::find_if(selection.begin(), selection.end(), [](const CFTComponent* c) {
        return c->getClassID() == ComponentClass::kPicture;
    });
    const ImagePtr image = first == selection.end() ? nullptr : imageOf((*first)->GetObjectData());
    if (!image || !image->isValid() || !sw::PictureReference::isPackageItemName(name))
        return false;
    const bool pdf = image->kind() == sw::ImageKind::Pdf;
    QByteArray bytes;
    if (pdf) {
        bytes = image->encodedData();
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        if (!writer.write(image->bitmap()))
            bytes.clear();
    }
    const QString path =
        QDir(folder).filePath(name + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".tif")));
    if (bytes.isEmpty() || !QDir().mkpath(folder) || QFileInfo::exists(path)) {
        qWarning().noquote() << "Picture not added to the library:" << path;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning().noquote() << "Picture not added to the library:" << path << file.errorString();
        return false;
    }
    sw::NotificationCenter::defaultCenter().post(QStringLiteral("GeneratorsNeedsReloadData Notification"),
                                                 this);
    return true;
}
