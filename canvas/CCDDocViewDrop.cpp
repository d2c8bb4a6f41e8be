// The canvas as a drag source (the selection, Option held) and a drop target:
// feedback by the data offered, then one insertion per drop, one undo step.
// Over a text edited in place, what a text view takes goes into that text.
// Files are read only as regular files within a size cap; only local files are
// read for a URL, nothing is fetched from the network.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
#include "document/DocumentData.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDPicture.h"
#include "foundation/CDDString.h"
#include "foundation/PictureLoader.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTACoreDoc.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "kernel/view/CFTCDView.h"
#include "platform/PasteboardTypes.h"
#include "platform/RegularFile.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/picture/PictureKinds.h"
#include "platform/rtf/RtfReader.h"
#include "platform/text/AttributedString.h"
#include "platform/text/PastedText.h"
#include "platform/text/TextEditor.h"
#include "platform/ui/DialogRunner.h"
#include "views/FilesNotPlaced.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace {

namespace Types = sw::PasteboardTypes;

// readPictureFile and pictureFromPasteboard both look pictures up in the registry under this
// prefix plus a path or reference, and name the pictures they make the same way. The two keys must
// keep one form.
const QString kFilePrefix = QStringLiteral("PREFIX_FILE");
const QString kVCard = QStringLiteral("text/vcard");
const QString kRtf = QStringLiteral("text/rtf");
const QString kPdf = QStringLiteral("application/pdf");
const QString kTiff = QStringLiteral("image/tiff");
// The largest picture file a drop reads.
constexpr qint64 kMaxPictureBytes = 512LL * 1024 * 1024;

// dragMoveEvent shows kMove as Qt's move action and both kCopy and kGeneric as copy, while kNone
// refuses the drag. The value is feedback only: dropEvent answers copy whatever was shown.
enum Operation : int { kNone = 0, kCopy = 1, kGeneric = 4, kMove = 16 };

bool offers(const QMimeData* data, const QString& type)
{
    return data->hasFormat(Types::mimeType(type));
}

QByteArray named(const QMimeData* data, const QString& type)
{
    return data->data(Types::mimeType(type));
}

// Looks at the offered formats and decodes nothing, since it is asked on each move of a drag. A
// catalogue name counts as an image even when no picture data comes with it.
bool offersImage(const QMimeData* data)
{
    if (data->hasImage() || offers(data, Types::NamedImage))
        return true;
    for (const QByteArray& type : QImageReader::supportedMimeTypes()) {
        if (data->hasFormat(QString::fromLatin1(type)))
            return true;
    }
    return false;
}

// URLs that are not local are left out without notice, so an empty answer means either no URLs or
// only remote ones. concludeDragOperation tells the two apart by looking at the URLs themselves.
QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

// A picture file, read only as a regular file within the size cap; a file named like
// a picture is looked at before it is read whole.
ElementEditor::PictureFile readPictureFile(const QString& path)
{
    ElementEditor::PictureFile file{.path = path};
    const QString name = kFilePrefix + path;
    // A picture already registered for this path is used without touching the disk, and why stays
    // empty.
    if ((file.image = sw::ImageRegistry::registeredImage(name)))
        return file;
    // Only the first bytes are read here, enough to tell the kind, so a large file that is no
    // decodable picture is refused without being read whole.
    const std::optional<QByteArray> head =
        sw::RegularFile::readStart(path, sw::PictureKinds::kSniffBytes, nullptr, &file.why);
    const sw::ImageKind kind = head ? sw::PictureKinds::sniff(*head) : sw::ImageKind::Unknown;
    const bool picture = head && sw::Image::isDecodableKind(kind);
    const std::optional<QByteArray> bytes =
        picture ? sw::RegularFile::read(path, kMaxPictureBytes, nullptr, &file.why) : std::nullopt;
    // Only a start that was read but is of the wrong kind gets the format message. When reading
    // the start failed, the reason readStart left in why must stand.
    if (head && !picture)
        file.why = sw::Image::unsupportedFormatMessage(kind);
    // Empty bytes cover three cases: the start could not be read, the kind cannot be decoded, or
    // the whole file could not be read. In each, why has been set on the way and the image stays
    // null.
    if (!bytes)
        return file;
    // Decided beside the window, together with the other files dropped.
    if (!(file.image = sw::Image::fromDataSoon(*bytes, &file.why)))
        file.why = file.why.isEmpty() ? swTr("not a picture") : file.why;
    else
        file.image->setName(name);
    return file;
}

// A start coordinate another program wrote: a finite number or nothing.
std::optional<double> startCoordinate(const QMimeData* data, const QString& type)
{
    // A missing type gives empty bytes, which do not parse as a number, so it ends as nothing just
    // like malformed text.
    bool ok = false;
    const double value = QString::fromUtf8(named(data, type)).trimmed().toDouble(&ok);
    // The conversion accepts "inf" and "nan" as numbers, hence the finite test. "12.5" gives 12.5,
    // while "nan" and "2e9" give nothing, and concludeDragOperation then falls back to the drag
    // image's size.
    if (!ok || !std::isfinite(value) || std::abs(value) > 1e9)
        return std::nullopt;
    return value;
}

// The drag image's size and grab offset our own sources add: "w h x y".
struct DragGeometry
{
    // Zero is set here because a default QSizeF is -1 by -1. With zeros, a drag that carries no
    // geometry shifts the drop by nothing.
    QSizeF size{0, 0};
    QPointF grab;
};

// Expects four numbers with one space between them; anything else gives the zero geometry. "120 80
// 30 20" is an image of 120 by 80 held at (30, 20). Two spaces in a row make an empty fifth part
// and so also give zeros.
DragGeometry dragGeometry(const QMimeData* data)
{
    const QStringList parts = QString::fromUtf8(named(data, Types::DragImageGeometry)).split(u' ');
    if (parts.size() != 4)
        return {};
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(values[i]))
            return {};
    }
    return {QSizeF(values[0], values[1]), QPointF(values[2], values[3])};
}

// The selection as data: the archive at once, PDF and TIFF only when a target asks.
class ComponentsMimeData : public QMimeData
{
public:
    // The list is copied but the components are not owned: they must stay alive as long as a
    // target may still ask for PDF or TIFF. The document is held by a guarded pointer, which turns
    // null when it is destroyed.
    ComponentsMimeData(CCDDocument* document, std::vector<CFTComponent*> components, unsigned element)
        : m_document(document), m_components(std::move(components)), m_element(element)
    {
    }

    // PDF and TIFF are announced although neither has been made yet. A target has to see them here
    // to ask for them, and that request arrives in retrieveData.
    QStringList formats() const override
    {
        return {Types::mimeType(Types::ProductDocument), kPdf, kTiff,
                Types::mimeType(Types::DragAndDropStartX), Types::mimeType(Types::DragAndDropStartY)};
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType meta) const override
    {
        // Each of the two formats is exported at most once, on the first request. With the
        // document gone, the export is skipped and the base class answers with what is stored, if
        // anything.
        if ((type == kPdf || type == kTiff) && !m_made.contains(type) && m_document) {
            // Marked before the export, so one that comes back empty is not tried again on the
            // next request.
            m_made << type;
            CCDDocument::ExportRequest request;
            request.components = &m_components;
            request.designElement = m_element;
            // A fixed resolution for targets that take the data, unlike the drag image in
            // dragSelectionOut, which follows the screen and the zoom.
            request.imageResolution = 600;
            const QByteArray made = type == kPdf ? m_document->PDFDataForComponents(request)
                                                 : m_document->TIFFDataForComponents(request);
            // The override must be const while setData is not, hence the cast. Stored this way,
            // the bytes are found by the base class call below and by later requests.
            const_cast<ComponentsMimeData*>(this)->setData(type, made);
        }
        return QMimeData::retrieveData(type, meta);
    }

private:
    QPointer<CCDDocument> m_document;
    std::vector<CFTComponent*> m_components;
    unsigned m_element = 0;
    mutable QStringList m_made;
};

} // namespace

// ---- feedback

void CCDDocView::markDropDestination(CFTComponent* component)
{
    // Move events repeat over the same component, so an unchanged destination returns before
    // anything is redrawn.
    if (component == _pObjectEnteredIn)
        return;
    // At most one component carries the mark. The old one is unmarked and redrawn before the new
    // one is taken, and passing null just clears the mark.
    if (_pObjectEnteredIn) {
        _pObjectEnteredIn->MarkAsDropDestination(false);
        invalidateObject(_pObjectEnteredIn);
    }
    _pObjectEnteredIn = component;
    if (component) {
        component->MarkAsDropDestination(true);
        invalidateObject(component);
    }
}

// Answers for a point in element coordinates and, as a side effect, moves the drop mark. The tests
// run in order and the first that returns decides, so moving a branch changes what a drag with
// several formats does.
int CCDDocView::dragOperationForDraggingInfo(const QMimeData* data, const QPointF& point)
{
    if (!m_ftView || !data)
        return kNone;
    bool edge = false;
    CFTComponent* under = m_ftView->TestObject(point.x(), point.y(), edge);
    // A contact card is accepted anywhere and comes first, ahead of the text or picture that may
    // travel with it.
    if (data->hasFormat(kVCard))
        return kCopy;
    // The first of colour, file names, RTF and import text decides (RTF marks
    // nothing); a drag carrying file names and text is a drag of files.
    if (data->hasColor()) {
        // With no component under the pointer a colour decides nothing here. The tests below go
        // on, and a drag that offers only a colour ends as kNone.
        if (under)
            return kCopy;
    } else if (!localFiles(data).isEmpty()) {
        return kCopy;
    } else if (!data->hasFormat(kRtf) && offers(data, Types::QuiverboxAttributedText)) {
        // Text over a component that can take it marks that component and shows a move. Elsewhere
        // the mark is cleared and the drag is judged again by the image and text tests below.
        if (under && under->canSetText()) {
            markDropDestination(under);
            return kMove;
        }
        markDropDestination(nullptr);
    }
    if (offersImage(data)) {
        // A component is marked to receive the picture only if it is selected as well as able to
        // take one. Over an unselected picture the answer is a plain copy without a mark.
        if (under && under->canSetImage() && m_ftView->isSelected(under)) {
            markDropDestination(under);
            return kMove;
        }
        markDropDestination(nullptr);
        return kCopy;
    }
    if (data->hasText() || data->hasFormat(kRtf) || offers(data, Types::ProductDocument) ||
        offers(data, Types::SleevewrightDocument))
        return kCopy;
    if (offers(data, Types::DataReference))
        return kGeneric;
    if (offers(data, Types::Collage))
        return kCopy;
    return kNone;
}

void CCDDocView::dragEnterEvent(QDragEnterEvent* event)
{
    // Clears any mark an earlier drag left behind, before the enter event is judged exactly like a
    // move.
    markDropDestination(nullptr);
    dragMoveEvent(event);
    // Qt moves a drag on only over a widget that took its enter. A colour drops only on a
    // component, and it enters where none lies: it is taken on, each move saying whether it
    // drops there.
    if (!event->isAccepted() && event->mimeData() && event->mimeData()->hasColor()) {
        // Accepted with no action: the drag keeps sending moves here, yet nothing promises a drop
        // at this point.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }
}

// A text edited in place takes, where it lies, what a text view takes; the rest is the canvas's.
sw::TextEditor* CCDDocView::editorTakingDrop(const QMimeData* data, const QPointF& widget) const
{
    // A null answer means either that no editor lies under the point or that the one there refuses
    // this data. In both cases the canvas handles the drag.
    sw::TextEditor* editor = editorAt(widget);
    return editor && editor->acceptsDrop(data) ? editor : nullptr;
}

void CCDDocView::dragMoveEvent(QDragMoveEvent* event)
{
    // The editor is asked first, the same test dropEvent makes, so the feedback and the drop agree
    // on who receives the data. The canvas's own mark must go, or a component would stay marked
    // while the text takes the drop.
    if (editorTakingDrop(event->mimeData(), event->position())) {
        markDropDestination(nullptr);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    const QPointF point = pointToWidget().inverted().map(event->position());
    const int operation = dragOperationForDraggingInfo(event->mimeData(), point);
    if (operation == kNone) {
        event->ignore();
        return;
    }
    // kGeneric has no counterpart of its own here and is shown as a copy.
    event->setDropAction(operation == kMove ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void CCDDocView::dragLeaveEvent(QDragLeaveEvent* event)
{
    markDropDestination(nullptr);
    QWidget::dragLeaveEvent(event);
}

// Tries the editor under the pointer first and leaves the rest to concludeDragOperation. It turns
// widget pixels into element points, because everything after it works in those.
void CCDDocView::dropEvent(QDropEvent* event)
{
    if (sw::TextEditor* editor = editorTakingDrop(event->mimeData(), event->position())) {
        markDropDestination(nullptr);
        editor->performDrop(event->mimeData(), editorPoint(editor, event->position()));
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    const QPointF point = pointToWidget().inverted().map(event->position());
    const DragGeometry geometry = dragGeometry(event->mimeData());
    // The grab offset from the image's lower left corner, x right and y up.
    const QPointF grab(geometry.grab.x(),
                       geometry.size.height() > 0 ? geometry.size.height() - geometry.grab.y() : 0);
    // Dividing by the pixels in one point turns the grab into element points. Geometry "120 80 30
    // 20" gives the grab (30, 80 - 20) = (30, 60), and at two pixels a point that is (15, 30).
    concludeDragOperation(event->mimeData(), point, grab / convertToPoint(1.0));
    // The source is told copy even where the hover showed a move, so it has no cause to remove its
    // original.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// ---- the drop

void CCDDocView::concludeDragOperation(const QMimeData* data, const QPointF& point, const QPointF& grab)
{
    // Cleared before any of the returns below, so that no component stays marked after a drop.
    markDropDestination(nullptr);
    if (!m_ftView || !data)
        return;
    // Attributed text goes into a text holder under the pointer. Without one the data falls
    // through, and may still be inserted below as a text of its own.
    if (offers(data, Types::QuiverboxAttributedText)) {
        bool edge = false;
        if (CFTComponent* holder = m_ftView->TestTextHolderObject(point.x(), point.y(), edge)) {
            dropTextOnHolder(data, holder);
            return;
        }
    }
    // The payload is a path. True tells replaceCollage that this is a drop, so the current
    // selection is kept instead of being replaced.
    if (offers(data, Types::Collage)) {
        replaceCollage(QString::fromUtf8(named(data, Types::Collage)), true);
        return;
    }
    // The first of the two archive types offered is used and ends the drop, even if the archive is
    // then refused.
    for (const QString& type : {Types::ProductDocument, Types::SleevewrightDocument}) {
        if (!offers(data, type))
            continue;
        QPointF offset;
        const auto x = startCoordinate(data, Types::DragAndDropStartX);
        const auto y = startCoordinate(data, Types::DragAndDropStartY);
        // Both coordinates are needed. The offset is how far the pointer travelled: a drag begun
        // at (100, 50) and dropped at (130, 90) moves the components by (30, 40).
        if (x && y) {
            offset = point - QPointF(*x, *y);
        } else {
            // The drag image's upper left corner when the pointer holds it at its centre.
            const QSizeF size = dragGeometry(data).size / convertToPoint(1.0);
            // An image of 120 by 80 pixels at two pixels a point is 60 by 40 points, so the offset
            // is the drop point less (30, 20). With no geometry the size is zero and the offset is
            // the drop point itself.
            offset = point - QPointF(size.width() / 2, size.height() / 2);
        }
        insertComponents(named(data, type), offset, ElementEditor::Via::kInsert);
        return;
    }
    // File managers name the files as plain text too: text counts only without URLs.
    if (data->urls().isEmpty() && (data->hasText() || data->hasFormat(kRtf))) {
        // The text goes to the lower left corner of the drag image, not to the pointer. With the
        // grab (15, 30) it lands 15 points left of the drop and 30 below it, as y grows downwards
        // here.
        insertTextFromPasteboard(data, QPointF(point.x() - grab.x(), point.y() + grab.y()),
                                 ElementEditor::Via::kInsert);
        return;
    }
    if (data->hasColor()) {
        bool edge = false;
        CFTComponent* under = m_ftView->TestObject(point.x(), point.y(), edge);
        // A colour needs a component to fall on; on the bare canvas the drop changes nothing.
        if (!under)
            return;
        m_editor->dropColour(*under, qvariant_cast<QColor>(data->colorData()));
        return;
    }
    // Files come before picture data, so a drag carrying both places the files themselves, several
    // of them if need be.
    const QStringList files = localFiles(data);
    if (!files.isEmpty()) {
        insertPictureFiles(files, point, ElementEditor::Via::kInsert);
        return;
    }
    // A remote URL that comes with picture data does go on: the data in the drag is placed and the
    // address is not followed.
    if (!data->urls().isEmpty() && !offersImage(data))
        return; // a picture on the network: nothing is fetched
    // What is left is picture data or a catalogue name. If no picture can be made from it, nothing
    // is placed.
    placePictureFromPasteboard(data, point, ElementEditor::Via::kInsert);
}

void CCDDocView::reportRefusedFiles(const std::vector<ElementEditor::PictureFile>& refused)
{
    // insertPictureFiles calls this after every insertion, so the list may be empty; it is handed
    // on as it is.
    std::vector<sw::FileNotPlaced> files;
    for (const ElementEditor::PictureFile& file : refused)
        files.push_back({.path = file.path, .why = file.why});
    sw::tellFilesNotPlaced(files, QStringLiteral("dropRefused"), window());
}

std::shared_ptr<sw::Image> CCDDocView::pictureFromPasteboard(const QMimeData* data) const
{
    // A catalogue's picture: its full-sized file, else the cached one of that name.
    if (offers(data, Types::NamedImage)) {
        const QString name = QString::fromUtf8(named(data, Types::NamedImage));
        std::shared_ptr<sw::Image> image = sw::PictureLoader::loadFullSizedImage(name);
        // The size is known only once the picture has been looked at, so the wait must come before
        // the size test. A stopped wait or an empty size falls back to the registered picture of
        // that name.
        if (image && image->waitForLook(swTr("Reading the picture")) && !image->size().isEmpty())
            return image;
        if ((image = sw::ImageRegistry::registeredImage(name)))
            return image;
    }
    // A catalogue name that led to no picture still passes this test, and the ordinary picture
    // data gets its turn.
    if (!offersImage(data))
        return nullptr;
    // The source's reference serves as the cache key. A registered picture under it is returned
    // without decoding the dragged data again.
    const QString reference = QString::fromUtf8(named(data, Types::DataReference)).trimmed();
    if (!reference.isEmpty()) {
        if (std::shared_ptr<sw::Image> cached = sw::ImageRegistry::registeredImage(kFilePrefix + reference))
            return cached;
    }
    std::shared_ptr<sw::Image> image;
    // TIFF data is taken first, so the picture is made from the offered bytes. The bitmap Qt
    // decodes is used only when there is no TIFF or none could be made from it.
    if (data->hasFormat(kTiff))
        image = sw::Image::fromData(data->data(kTiff));
    if (!image) {
        const QImage bitmap = qvariant_cast<QImage>(data->imageData());
        if (!bitmap.isNull())
            image = sw::Image::fromBitmap(bitmap);
    }
    // The same key as the lookup above. Without a reference the picture keeps whatever name it
    // has.
    if (image && !reference.isEmpty())
        image->setName(kFilePrefix + reference);
    return image;
}

void CCDDocView::placePictureFromPasteboard(const QMimeData* data, const QPointF& point,
                                            ElementEditor::Via via)
{
    const std::shared_ptr<sw::Image> image = pictureFromPasteboard(data);
    // The internet pane is shown only when a new picture was made, not when placePicture answers
    // otherwise.
    if (image && m_editor->placePicture(image, point, via).newPicture)
        showInternetPane(image);
    // Runs even when nothing was placed.
    adobtSizeToDocumentSize(superviewSize());
    update();
}

// ---- making components

bool CCDDocView::insertComponents(const QByteArray& archive, const QPointF& offset, ElementEditor::Via via)
{
    if (!m_ftView)
        return false;
    // The callback is for a component whose text is to be edited straight away. The running edit
    // is ended first, while its own component is still selected; then the new one becomes the sole
    // selection and its edit starts.
    const ElementEditor::ArchivePlaced placed =
        m_editor->insertArchive(archive, offset, via, [this](CFTComponent* empty) {
            endEditText();
            m_ftView->mSelection.assign(1, empty);
            m_ftView->startEditText(nullptr, this, empty);
            refreshGeometry();
        });
    // The refusal text and the placed flag are separate answers. The alert depends on the first
    // and the return value on the second, and the view is refreshed in either case.
    if (!placed.refusal.isEmpty()) {
        sw::AlertRequest alert;
        alert.name = QStringLiteral("componentsRefused");
        alert.messageText = swTr("The components could not be placed: %1.").arg(placed.refusal);
        alert.window = window();
        sw::DialogRunner::runAlert(alert);
    }
    adobtSizeToDocumentSize(superviewSize());
    update();
    selectionChanged();
    return placed.placed;
}

void CCDDocView::insertTextFromPasteboard(const QMimeData* data, const QPointF& point, ElementEditor::Via via)
{
    if (!m_ftView)
        return;
    // Stays empty unless a reader refuses the data. It is tested apart from the results, because
    // data that holds no text at all gives neither a text nor a reason.
    QString refusal;
    const std::optional<sw::AttributedString> rich =
        data->hasFormat(kRtf) ? sw::RtfReader::readPasted(data->data(kRtf), std::nullopt, &refusal)
                              : std::nullopt;
    // Plain text is tried only if there was no rich text and no refusal. Refused RTF is reported,
    // not quietly replaced by its plain version.
    const std::optional<QString> plain =
        rich || !refusal.isEmpty() ? std::nullopt : sw::PastedText::plain(data, &refusal);
    if (!refusal.isEmpty()) {
        textEditorRefused(nullptr, swTr("The text was not placed: %1.").arg(refusal));
        return;
    }
    // Neither a text nor a reason: the drop ends without a message.
    if (!rich && !plain)
        return;
    if (m_editor->insertText(rich ? CDDString(*rich) : CDDString(*plain), point, via)) {
        adobtSizeToDocumentSize(superviewSize());
        update();
    }
}

void CCDDocView::insertPictureFiles(const QStringList& paths, const QPointF& point, ElementEditor::Via via)
{
    // Works in three passes: open every file, wait for all the pictures together, then insert them
    // in one call. A file that fails stays in the list without an image but with its reason.
    std::vector<ElementEditor::PictureFile> files;
    for (const QString& path : paths)
        files.push_back(readPictureFile(path));
    // Read together, and waited for by name: their sizes are what the drop needs.
    std::vector<std::shared_ptr<sw::Image>> images;
    for (const ElementEditor::PictureFile& file : files)
        images.push_back(file.image);
    // False means the wait was stopped. From then on each file with an image is refused, even one
    // that had been read by then.
    const bool stopped = !sw::Image::waitForLooks(images, swTr("Reading the pictures"));
    for (ElementEditor::PictureFile& file : files) {
        if (file.image && (stopped || !file.image->isValid())) {
            // The reason is taken before the reset on the next line, since errorString belongs to
            // the image.
            file.why = stopped ? swTr("reading it was stopped") : file.image->errorString();
            file.image.reset();
        }
        if (file.image)
            showInternetPane(file.image);
    }
    // The whole list goes in, failed files included, and the editor returns those that were not
    // placed, for the report below.
    const std::vector<ElementEditor::PictureFile> refused = m_editor->insertPictureFiles(files, point, via);
    adobtSizeToDocumentSize(superviewSize());
    update();
    reportRefusedFiles(refused);
}

namespace {

// One tip shared by all canvases, made on first use. It is empty until setCollageTip fills it, so
// callers test it before calling.
std::function<void(QWidget*)>& collageTip()
{
    static std::function<void(QWidget*)> tip;
    return tip;
}

} // namespace

void CCDDocView::setCollageTip(std::function<void(QWidget* window)> tip)
{
    collageTip() = std::move(tip);
}

void CCDDocView::replaceCollageByAction(QObject* sender)
{
    // A sender without the property gives an empty path, and replaceCollage then does nothing.
    // False makes the new collage take the place of the selection.
    if (sender)
        replaceCollage(sender->property("selectedPath").toString(), false);
}

// Brings the components of a collage document onto the side shown now. Each return is true, so the
// result does not tell whether anything was placed.
bool CCDDocView::replaceCollage(const QString& path, bool concludeDND)
{
    if (path.isEmpty() || !m_ftView)
        return true;
    if (collageTip())
        collageTip()(window());
    // Read as any document is: regular files, capped, picture names kept inside the package.
    sw::DocumentPackage::DocumentTree read = sw::DocumentPackage::readDocumentTree(path);
    // An unreadable package ends here, before the selection or the canvas has been touched.
    if (!read.tree)
        return true;
    // A local document that is destroyed on return together with whatever it still holds. That is
    // why the loop below takes the components out of it first.
    CFTCDDocumentController collage;
    {
        // Read in place; the tree goes once the collage is read.
        CDDArchive archive(false, kPackageType);
        // The archive takes the tree over, and both tree and path have to be set before Serialize
        // reads from them.
        archive.AttachTree(std::move(read.tree));
        archive.SetArchivePath(CDDString(path));
        collage.Serialize(archive);
    }

    // Taken before the selection is emptied: the collage chosen before, replaced.
    const std::vector<CFTComponent*> replaced =
        concludeDND ? std::vector<CFTComponent*>() : m_ftView->mSelection;
    const CFTCDDocument* element = ftDocument();
    const double width = element ? element->getDocumentSizeX(0) : 0;
    const double height = element ? element->getDocumentSizeY(0) : 0;
    m_ftView->mSelection.clear();
    // Side, background mode and element index are read once, so that the insertions and the
    // deletions below work on the same place.
    const int side = m_ftView->mSide;
    const bool back = m_ftView->mEditBackgroundMode;
    const unsigned index = m_Document ? m_Document->currentDesignElementIndex() : 0;
    // All elements of the collage and both layers of each end up on the one side and layer being
    // edited here.
    for (CFTACoreDoc* source : collage.elements()) {
        for (const bool sourceBack : {false, true}) {
            // Taken out of the collage's own list, so that freeing it leaves them alone.
            const std::vector<CFTComponent*> components = source->GetComponents(0, sourceBack);
            // Walks a copy, because EreaseObject changes the list the components came from.
            for (CFTComponent* component : components)
                source->EreaseObject(component, 0, sourceBack);
            // Only the components of the front layer are fitted, from the collage's page size to
            // that of this element. This happens before they are inserted.
            if (!sourceBack)
                setSizeAccordingToRect(
                    QRectF(0, 0, width, height), components,
                    QRectF(0, 0, source->getDocumentSizeX(0), source->getDocumentSizeY(0)));
            for (CFTComponent* component : components)
                m_editor->insertObject(component, side, back, index, true);
        }
    }
    // The old components go only after the new ones are in. On a drop this list is empty and
    // nothing is deleted.
    for (CFTComponent* component : replaced)
        m_editor->deleteObject(component, side, back, false, index);
    adobtSizeToDocumentSize(superviewSize());
    update();
    selectionChanged();
    return true;
}

// ---- the canvas as a drag source

QMimeData* CCDDocView::mimeDataForComponents(const std::vector<CFTComponent*>& components,
                                             const QPointF& start)
{
    // The caller receives the object and must hand it on; dragSelectionOut gives it to the QDrag,
    // which then owns it.
    auto* data = new ComponentsMimeData(m_Document, components,
                                        m_Document ? m_Document->currentDesignElementIndex() : 0);
    // A copy of its own, because documentDataForComponents takes a pointer to a list it may
    // change.
    std::vector<CFTComponent*> list = components;
    if (m_Document)
        data->setData(Types::mimeType(Types::ProductDocument), m_Document->documentDataForComponents(&list));
    // Written with a decimal point whatever the locale, as startCoordinate reads it back: 12.5
    // becomes "12.500000".
    data->setData(Types::mimeType(Types::DragAndDropStartX), QByteArray::number(start.x(), 'f', 6));
    data->setData(Types::mimeType(Types::DragAndDropStartY), QByteArray::number(start.y(), 'f', 6));
    return data;
}

// Collects the data and the drag image while the press is still open, ends the press, and only
// then starts the drag. The order matters because exec runs an event loop of its own.
void CCDDocView::dragSelectionOut(QMouseEvent* event)
{
    const std::vector<CFTComponent*> selection = m_ftView->getSelComponentsWithDocZOrder();
    // The start is the press point without the half pixel shift. The drop point has no shift
    // either, so their difference is exactly the distance dragged.
    QMimeData* data = mimeDataForComponents(selection, m_press.p0);
    double left = 0, top = 0, right = 0, bottom = 0;
    CFTACoreDoc::GetBoundForComponents(&left, &top, &right, &bottom, selection);
    const QRectF bound = pointToWidget().mapRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
    // Rounded up so nothing is cut off, and at least one pixel each way: a level line can have no
    // height, and a pixmap without height could not be painted on.
    const QSize size(std::max(1, int(std::ceil(bound.width()))), std::max(1, int(std::ceil(bound.height()))));
    // The selection alone at screen size, 0.8 opaque.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    if (m_Document) {
        CCDDocument::ExportRequest request;
        request.components = &selection;
        request.designElement = m_Document->currentDesignElementIndex();
        // The zoom goes into the resolution, so the selection is drawn at about the size it has on
        // screen instead of being enlarged afterwards.
        request.imageResolution = std::max(1, int(std::lround(resolution() * convertToPoint(1.0))));
        const QImage drawn = m_Document->BitmapImageRepForComponents(request);
        QPainter painter(&pixmap);
        painter.setOpacity(0.8);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), drawn);
    }
    // Measured from the upper left corner with y downwards, as the hot spot needs it. dropEvent
    // turns it to the lower left corner.
    const QPointF grab = event->position() - bound.topLeft();
    data->setData(Types::mimeType(Types::DragImageGeometry), QStringLiteral("%1 %2 %3 %4")
                                                                 .arg(size.width())
                                                                 .arg(size.height())
                                                                 .arg(grab.x())
                                                                 .arg(grab.y())
                                                                 .toUtf8());
    // The button's release will go to the drag and not to this canvas, so the kernel gets its
    // mouse up here.
    const QPointF q = kernelPoint(event->position());
    afterStep(m_ftView->MouseUp(q.x(), q.y(), modifierFlags(event->modifiers())), true);
    // Closes the press's undo group before a drop on this same canvas can register its own
    // changes.
    closePress();
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(pixmap);
    drag->setHotSpot(grab.toPoint());
    // Only a copy is offered, so the selection stays where it is wherever the drop lands.
    drag->exec(Qt::CopyAction);
}
