/*
 * Turns a drop into a picture to show and a picture to carry, then emits action. dropEvent leaves
 * the work to concludeDragOperation, which follows an image name if the data has one and otherwise
 * reads a picture from the data itself. The shown picture lives in m_cell and the carried one in
 * m_maskImage; setImage and setMaskImage each change only their own, so the two may differ.
 * Painting and mouse tracking share cellFrame, so a click is tested against the area the picture
 * is drawn in.
 */
#include "views/CCDImageView.h"

#include "foundation/PictureLoader.h"
#include "foundation/PictureReference.h"
#include "platform/PasteboardTypes.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "views/MaskDrop.h"
#include "views/PictureArrivals.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {

namespace Ref = sw::PictureReference;

// Encoded data comes first; a bitmap needs its size passed along. The name is not handed over to
// the copy.
std::shared_ptr<sw::Image> copyOf(const sw::Image& picture)
{
    if (!picture.encodedData().isEmpty())
        return sw::Image::fromData(picture.encodedData());
    return sw::Image::fromBitmap(picture.bitmap(), picture.size());
}

// What a named-image drag names: `changes` is false when the carried picture
// is to stay as it is.
std::shared_ptr<sw::Image> namedPicture(const QString& name, bool* changes)
{
    *changes = true;
    // A full-size or URL name that is not registered answers null with `changes` still true, so
    // the caller empties the carried picture. A file or other name that fails to load sets it to
    // false, and the drop is refused.
    if (name.startsWith(Ref::kFullSize))
        return sw::ImageRegistry::registeredImage(name);
    if (name.startsWith(Ref::kFile)) {
        if (std::shared_ptr<sw::Image> known = sw::ImageRegistry::registeredImage(name))
            return known;
        std::shared_ptr<sw::Image> loaded = sw::PictureLoader::imageFromFile(name.mid(Ref::kFile.size()));
        *changes = loaded != nullptr;
        // Named before it is returned, because setMaskImage looks pictures up by name.
        if (loaded)
            loaded->setName(name);
        return loaded;
    }
    if (name.startsWith(Ref::kURL)) {
        const std::shared_ptr<sw::Image> registered = sw::ImageRegistry::registeredImage(name);
        return registered ? copyOf(*registered) : nullptr;
    }
    std::shared_ptr<sw::Image> full = sw::PictureLoader::loadFullSizedImage(name);
    *changes = full != nullptr;
    return full;
}

} // namespace

CCDImageView::CCDImageView(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
    setMinimumSize(32, 32);
    sw::updateWhenPicturesArrive(this);
}

CCDImageView::~CCDImageView() = default;

void CCDImageView::setMaskImage(const std::shared_ptr<sw::Image>& picture)
{
    // Comes before the null test, so that passing null still clears an unnamed picture.
    if (m_maskImage && m_maskImage->name().isEmpty())
        m_maskImage.reset();
    if (!picture)
        return;
    std::shared_ptr<sw::Image> registered;
    if (!picture->name().isEmpty())
        registered = sw::ImageRegistry::registeredImage(picture->name());
    m_maskImage = registered ? registered : copyOf(*picture);
}

void CCDImageView::setImage(const std::shared_ptr<sw::Image>& image)
{
    m_cell.setImage(image);
    update();
}

bool CCDImageView::concludeDragOperation(const QMimeData& data)
{
    const QString namedMime = sw::PasteboardTypes::mimeType(sw::PasteboardTypes::NamedImage);
    // The picture the data shows, as a plain image view would take it.
    const std::shared_ptr<sw::Image> shown = MaskDrop::read(data, MaskDrop::Well::Plain).picture;
    // In a named drop the picture read from the data is the one shown, and the named one is
    // carried. The named one is shown too only when the data held none.
    std::shared_ptr<sw::Image> contents = shown;
    if (data.hasFormat(namedMime)) {
        bool changes = false;
        const std::shared_ptr<sw::Image> picture =
            namedPicture(QString::fromUtf8(data.data(namedMime)), &changes);
        // Leaves before either picture has been touched.
        if (!changes)
            return false;
        // A name that finds no picture leaves the well carrying none, also when
        // it carried a registered one: that must not be handed on as if dropped.
        if (picture)
            setMaskImage(picture);
        else
            m_maskImage.reset();
        if (!contents)
            contents = picture;
    } else {
        // Only this second reading tells the user about files that were not placed, so a plain
        // reading that succeeds stays silent.
        if (!contents) {
            const MaskDrop drop = MaskDrop::read(data, MaskDrop::Well::ImagePage);
            contents = drop.picture;
            if (!contents)
                sw::tellFilesNotPlaced(drop.notPlaced, QStringLiteral("dropRefused"), window());
        }
        if (!contents)
            return false;
        const QString refMime = sw::PasteboardTypes::mimeType(sw::PasteboardTypes::DataReference);
        const QString reference = QString::fromUtf8(data.data(refMime));
        // A reference gives the picture its name. One already registered under that name takes the
        // place of the one just read; otherwise the new one is named here, before setMaskImage
        // searches for it.
        if (!reference.isEmpty()) {
            const QString name = Ref::fileName(reference);
            if (std::shared_ptr<sw::Image> known = sw::ImageRegistry::registeredImage(name))
                contents = known;
            else
                contents->setName(name);
        }
        setMaskImage(contents);
    }
    // Null is possible only after a named drop whose name found nothing and whose data held no
    // picture. The shown picture then stays, yet the action still goes out because the carried one
    // was cleared.
    if (contents)
        setImage(contents);
    emit action(this);
    return true;
}

QRectF CCDImageView::cellFrame() const
{
    // The cell's ring reaches 3 points outside this frame, so an inset of 4 keeps it within the
    // widget.
    return QRectF(rect()).adjusted(4, 4, -4, -4);
}

void CCDImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The grey bezel of an editable well.
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.frameShape = QFrame::StyledPanel;
    frame.state |= QStyle::State_Sunken;
    frame.lineWidth = 1;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    m_cell.drawInteriorWithFrame(painter, cellFrame());
}

void CCDImageView::dragEnterEvent(QDragEnterEvent* event)
{
    if (MaskDrop::canRead(*event->mimeData()))
        event->acceptProposedAction();
}

void CCDImageView::dropEvent(QDropEvent* event)
{
    // Accepted only on success, so that a refused drop is not reported to the drag's source as
    // taken.
    if (concludeDragOperation(*event->mimeData()))
        event->acceptProposedAction();
}

void CCDImageView::mousePressEvent(QMouseEvent* event)
{
    // Taken even in an inactive window; the click ends at the release.
    event->accept();
}

void CCDImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press is not tested for its place; where the button is released decides.
    m_cell.trackMouse(event->position(), cellFrame());
    update();
}
