/*
 * Draws a scrolling grid of picture thumbnails and handles clicks on them and drags out of them.
 * Filling changes the model and resets the per-cell state; painting draws what is already decoded,
 * then schedules one request pass, which queues decodes for the rows near the view. Finished
 * decodes come back through a signal, go into the picture store shared by cells with the same
 * reference, and cause a repaint. The store is trimmed by the order in which its pictures were
 * last painted. Presses and releases select a cell and send the action, while a moved press builds
 * drag data and hands it to the drag starter.
 */
#include "views/CCPictCatalog.h"

#include "catalogues/CCCellPicture.h"
#include "catalogues/CCGoogleSearch.h"
#include "catalogues/CCThumbnailLoader.h"
#include "foundation/CAEnvironment.h"
#include "foundation/PictureReference.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/picture/PictureKinds.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "views/CCCatalogScroller.h"
#include "views/CellDrawing.h"
#include "views/CellPress.h"
#include "views/FilesNotPlaced.h"
#include "views/GridScrollArea.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QImageWriter>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace sw {

namespace {

// Distance between the tops of two rows: 90 + 3 = 93 points, so row 2 starts at 2 * 93 + 2.5 =
// 188.5. Both painting and loading divide by it to find their rows.
constexpr double kRowPitch = CCPictGridModel::kCellHeight + CCPictGridModel::kSpacing;
// The picture's area inside a cell: 5 points in, above the caption's 15-point line.
const QSize kPictureArea(int(CCPictGridModel::kCellWidth) - 10, int(CCPictGridModel::kCellHeight) - 25);

CCPictCatalog::ShapePayload& shapePayload()
{
    // One payload function serves every grid. As a local static it is built on first use, so
    // setting it does not depend on the order in which globals are constructed.
    static CCPictCatalog::ShapePayload payload;
    return payload;
}

bool isBasicShape(const QString& path)
{
    const QString shapes = CAEnvironment::basicShapePath();
    // The added slash keeps a neighbour apart: with shapes in "/a/Shapes", a file in "/a/Shapes2"
    // does not match. With no shapes folder set, no file counts as a shape.
    return !shapes.isEmpty() && QDir::cleanPath(path).startsWith(QDir::cleanPath(shapes) + u'/');
}

qint64 bytesOf(const QImage& image)
{
    // Counts the decoded pixels in memory, not the file's size. The cache adds and subtracts by
    // this same measure.
    return image.sizeInBytes();
}

QByteArray tiffOrPng(const QImage& image, QString* mime)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt writes TIFF only when its image plugin is installed, while PNG support is built in. The
    // type reported to the caller follows the format really written.
    const bool tiff = QImageWriter::supportedImageFormats().contains("tiff");
    *mime = tiff ? QStringLiteral("image/tiff") : QStringLiteral("image/png");
    image.save(&buffer, tiff ? "TIFF" : "PNG");
    return bytes;
}

void runDrag(CCPictCatalog* grid, CCPictCatalog::Drag drag)
{
    // The QDrag takes ownership of the mime data, and Qt disposes of the QDrag itself once the
    // drag is over, so neither is deleted here. The exec call returns only when the drag has
    // ended.
    auto* qdrag = new QDrag(grid);
    qdrag->setMimeData(drag.data);
    qdrag->setPixmap(drag.image);
    qdrag->setHotSpot(drag.hotSpot);
    qdrag->exec(Qt::CopyAction);
}

} // namespace

CCPictCatalog::CCPictCatalog(QWidget* parent)
    : QWidget(parent), m_loader(std::make_unique<CCThumbnailLoader>()), m_dragStarter(runDrag),
      m_plate(ImageRegistry::imageNamed(QStringLiteral("clipart_plashka"))),
      m_loading(ImageRegistry::imageNamed(CCPictGridModel::loadingReference()))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Decodes arrive through this signal rather than as a result of the request, so the cells may
    // have changed by the time the slot runs.
    connect(m_loader.get(), &CCThumbnailLoader::decoded, this, &CCPictCatalog::pictureDecoded);
    // Gives the model a width of two column pitches to start from, before any scroll area reports
    // its size.
    m_model.fitMatrixWithSize({2 * CCPictGridModel::kColumnPitch, 0}, {0, 0}, false);
    sizeToCells();
}

CCPictCatalog::~CCPictCatalog() = default;

void CCPictCatalog::installInScrollArea(QScrollArea* area)
{
    m_scrollArea = area;
    m_viewport = area->viewport();
    GridScrollArea::adopt(area, this);
    // The scroll area takes ownership of the scroller and deletes the bar it replaces.
    auto* scroller = new CCCatalogScroller(area);
    scroller->setDelegate(this);
    area->setVerticalScrollBar(scroller);
}

bool CCPictCatalog::eventFilter(QObject* watched, QEvent* event)
{
    // A resize of the viewport, not of the grid, decides the columns. The event is still passed
    // on, so the viewport handles it as usual.
    if (const auto resize = GridScrollArea::viewportResize(m_viewport, watched, event))
        fitMatrixWithSize(resize->newSize, resize->oldSize, resize->live);
    return QWidget::eventFilter(watched, event);
}

// ---- filling

void CCPictCatalog::changeBySearch(const QVariantList& items, const QString& folder)
{
    m_model.changeBySearch(items, folder);
    // Comes after the model's change, because it walks the new cells.
    refilled();
}

void CCPictCatalog::fillWithReferences(const QStringList& references, const QStringList& hints)
{
    m_model.fillWithReferences(references, hints);
    refilled();
}

void CCPictCatalog::clearMatrix()
{
    m_model.clearMatrix();
    refilled();
}

void CCPictCatalog::prepareMatrixWithSender(CCGoogleSearch* search)
{
    // A null search leaves the grid with no placeholders.
    prepareMatrix(search ? search->itemCount() : 0);
}

void CCPictCatalog::prepareMatrix(int count)
{
    m_model.prepareForSearch(count);
    refilled();
}

void CCPictCatalog::DynamicAddImage(CCGoogleSearch* search, CCGoogleSearchItem* item)
{
    if (!search || !item)
        return;
    // The encoded address is plain ASCII, so reading it as Latin-1 loses nothing. Unlike a refill,
    // adding a result keeps the selection and the queued decodes.
    m_model.addSearchResult(search->current(), QString::fromLatin1(item->urlImage().toEncoded()),
                            item->getWebSite(), item->getData());
    sizeToCells();
    update();
}

void CCPictCatalog::clearLoadingCells()
{
    m_model.clearLoadingCells();
    sizeToCells();
    update();
}

void CCPictCatalog::refilled()
{
    // The selected and pressed indices point into the old cells, so they must go before anything
    // reads the new ones through them.
    m_selected = -1;
    m_press.cell = -1;
    m_decodeRequests = 0;
    m_requested.clear();
    // Decodes queued for the old contents are dropped; the next paint leads to requests for the
    // new ones.
    m_loader->clear();
    // Files may have changed since: pictures that failed are tried again.
    m_model.retryFailed();
    for (int i = 0; i < m_model.cellCount(); ++i) {
        // Decoded pictures outlive a refill. A cell whose reference is still in the store is
        // marked loaded and needs no new decode; the others are marked unloaded, so that they get
        // requested. Cells carrying their own picture are left alone.
        CCPictCell& cell = m_model.cellAt(i);
        if (!cell.image)
            cell.loaded = m_shown.contains(cell.imageRef);
    }
    sizeToCells();
    update();
}

double CCPictCatalog::fitMatrixWithSize(const QSizeF& newSize, const QSizeF& oldSize, bool live)
{
    const int before = m_model.columns();
    const double width = m_model.fitMatrixWithSize(newSize, oldSize, live);
    // The selection survives a resize only while the number of columns stays the same.
    if (m_model.columns() != before)
        m_selected = -1;
    sizeToCells();
    update();
    return width;
}

void CCPictCatalog::sizeToCells()
{
    resize(GridScrollArea::gridSize(m_model.cellCount(), m_model.columns(), m_scrollArea));
}

QSize CCPictCatalog::sizeHint() const
{
    // The size set from the cell count is also the preferred one.
    return size();
}

// ---- geometry

QRectF CCPictCatalog::cellFrame(int index) const
{
    // Uses the same column count and shift as the hit test in cellAtPoint; the two must agree, or
    // clicks would land beside the drawn cells.
    return CCPictGridModel::cellFrame(index, m_model.columns(), CCPictGridModel::kCellShift);
}

int CCPictCatalog::cellAtPoint(const QPointF& point) const
{
    return CCPictGridModel::cellAtPoint(point, m_model.columns(), m_model.cellCount(),
                                        CCPictGridModel::kCellShift);
}

QRectF CCPictCatalog::visibleArea() const
{
    if (m_scrollArea) {
        const QWidget* viewport = m_scrollArea->viewport();
        // The viewport's corner in grid coordinates: with the grid scrolled down by 200 points, it
        // maps to (0, 200). mapFrom needs the viewport to be an ancestor of the grid.
        return QRectF(mapFrom(viewport, QPoint(0, 0)), QSizeF(viewport->size()));
    }
    return visibleRegion().boundingRect();
}

// ---- loading

bool CCPictCatalog::loadingAllowed() const
{
    if (m_allowLoadingWhileScroll || !m_scrollArea)
        return true;
    // While the knob is held down, nothing new is requested unless loading during scrolling is
    // allowed. Without a scroll area there is no knob to wait for.
    return !m_scrollArea->verticalScrollBar()->isSliderDown();
}

void CCPictCatalog::stopTrackingScrollerKnob(QObject*)
{
    // A repaint is enough to resume loading, since each paint schedules a request pass.
    update();
}

void CCPictCatalog::requestVisible()
{
    // Cleared before the early return; otherwise a pass refused during scrolling would keep later
    // paints from scheduling another.
    m_requestQueued = false;
    if (!loadingAllowed() || m_model.columns() <= 0)
        return;
    const QRectF area = visibleArea();
    const int columns = m_model.columns();
    // With the view from 200 to 500, the first row is floor(197.5 / 93) = 2 and the last is
    // floor(497.5 / 93) + 1 = 6. At the very top the division gives -1, which is raised to 0.
    const int firstRow = qMax(0, int(std::floor((area.top() - CCPictGridModel::kCellShift) / kRowPitch)));
    // One row beyond the view, so that a scroll step finds it ready.
    const int lastRow = int(std::floor((area.bottom() - CCPictGridModel::kCellShift) / kRowPitch)) + 1;
    // Points turned into device pixels: the 64 x 65 area is asked for as 128 x 130 on a display
    // with ratio 2.
    const QSize cell = kPictureArea * devicePixelRatio();
    QSet<QString> wanted;
    bool shownNow = false;
    // The end is exclusive: rows 2 to 6 in four columns are indices 8 to 27, cut to the number of
    // cells.
    for (int index = firstRow * columns; index < qMin(m_model.cellCount(), (lastRow + 1) * columns);
         ++index) {
        CCPictCell& cell_ = m_model.cellAt(index);
        if (cell_.loaded || cell_.failed || cell_.image || cell_.imageRef.isEmpty() || cell_.isPlaceholder())
            continue;
        // Another cell with the same reference may have brought the picture in already, so it is
        // shared instead of decoded again.
        if (m_shown.contains(cell_.imageRef)) {
            cell_.loaded = true;
            shownNow = true;
            continue;
        }
        const auto plan = pictureForReference(cell_.imageRef);
        if (!plan) {
            // A reference that gives no source is marked failed, and later passes skip it until a
            // refill lets failed pictures be tried again.
            m_model.noteLoadFailure(index);
            continue;
        }
        wanted.insert(cell_.imageRef);
        if (!m_requested.contains(cell_.imageRef))
            ++m_decodeRequests;
        m_loader->request(cell_.imageRef, plan->file, cell);
    }
    // Runs after the whole loop, when the set is complete. References that scrolled out of range
    // lose their place in the queue, and m_requested then holds just this pass's references.
    m_loader->keepOnly(wanted);
    m_requested = wanted;
    // This does not repeat without end: the cells are marked loaded now, so the pass after the
    // repaint skips them.
    if (shownNow)
        update();
}

void CCPictCatalog::pictureDecoded(const QString& reference, const QImage& image)
{
    // Done first, so that a failed or no longer wanted decode also stops counting as pending.
    m_requested.remove(reference);
    bool wanted = false;
    // Goes through all the cells, as several may show the same reference. If none does any more,
    // for instance after a refill, the picture is thrown away.
    for (int i = 0; i < m_model.cellCount(); ++i) {
        CCPictCell& cell = m_model.cellAt(i);
        if (cell.imageRef != reference || cell.image)
            continue;
        wanted = true;
        if (image.isNull())
            m_model.noteLoadFailure(i);
        else
            cell.loaded = true;
    }
    if (!wanted || image.isNull())
        return;
    const auto plan = pictureForReference(reference);
    Shown shown;
    shown.pixels = image;
    // Without a plan the pixels are still kept and drawn; only the named picture is absent.
    shown.image = plan ? plan->makeImage(image) : nullptr;
    // A fresh picture counts as the latest seen, so trimming does not take it before older ones.
    shown.turn = ++m_turn;
    m_shownBytes += bytesOf(image);
    m_shown.insert(reference, std::move(shown));
    trimShown();
    update();
}

void CCPictCatalog::trimShown()
{
    if (m_shownBytes <= m_cacheBytes)
        return;
    // Pictures of the cells in view stay.
    QSet<QString> inView;
    // Cells run row by row, so the walk can stop at the first one that starts below the view.
    const QRectF area = visibleArea();
    for (int i = 0; i < m_model.cellCount(); ++i) {
        if (cellFrame(i).intersects(area))
            inView.insert(m_model.cellAt(i).imageRef);
        else if (cellFrame(i).top() > area.bottom())
            break;
    }
    // Each round drops the picture painted longest ago that is not in view. At 4 bytes a pixel, a
    // 64 x 65 picture takes 16640 bytes, so the default 24 MiB holds about 1512 of them.
    while (m_shownBytes > m_cacheBytes) {
        auto oldest = m_shown.end();
        for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
            if (!inView.contains(it.key()) && (oldest == m_shown.end() || it->turn < oldest->turn))
                oldest = it;
        }
        // Only pictures in view are left: the bound is exceeded rather than blanking visible
        // cells.
        if (oldest == m_shown.end())
            return;
        m_shownBytes -= bytesOf(oldest->pixels);
        // Copied before the erase, which destroys the key.
        const QString reference = oldest.key();
        m_shown.erase(oldest);
        for (int i = 0; i < m_model.cellCount(); ++i) {
            CCPictCell& cell = m_model.cellAt(i);
            // Makes requestVisible ask for the picture again when the cell comes back into range.
            if (cell.imageRef == reference && !cell.image)
                cell.loaded = false;
        }
    }
}

std::optional<CCCellPicture> CCPictCatalog::pictureForReference(const QString& reference) const
{
    return CCCellPicture::forReference(reference, m_loadByReference);
}

QImage CCPictCatalog::shownPicture(const QString& reference) const
{
    const auto shown = m_shown.constFind(reference);
    // An unknown reference gives a null image, not an error.
    return shown != m_shown.constEnd() ? shown->pixels : QImage();
}

// ---- painting

void CCPictCatalog::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF dirty = event->rect();
    const int columns = m_model.columns();
    // Only the rows touching the damaged area are drawn, without the extra row that loading adds.
    const int firstRow = qMax(0, int(std::floor((dirty.top() - CCPictGridModel::kCellShift) / kRowPitch)));
    const int lastRow = int(std::floor((dirty.bottom() - CCPictGridModel::kCellShift) / kRowPitch));
    const int end = qMin(m_model.cellCount(), (lastRow + 1) * columns);
    for (int index = firstRow * columns; index < end; ++index)
        drawCell(painter, index);
    // Loading waits for the next turn of the event loop: painting reads no file.
    if (!m_requestQueued) {
        // However many paints come before the timer fires, one pass is scheduled. With the grid as
        // its context, the timer does nothing if the grid is gone by then.
        m_requestQueued = true;
        QTimer::singleShot(0, this, &CCPictCatalog::requestVisible);
    }
}

void CCPictCatalog::drawCell(QPainter& painter, int index)
{
    const CCPictCell& cell = m_model.cellAt(index);
    if (cell.isEmpty())
        return;
    const QRectF r = cellFrame(index);
    if (index == m_selected || index == m_press.cell)
        CellDrawing::drawHighlight(painter, r, index == m_press.cell);
    CellDrawing::drawPlate(painter, m_plate.get(), r);
    // A decoded thumbnail comes first, for cells without their own picture. A cell's own picture
    // is drawn only when it refers to no file, and the loading picture stands in for placeholders
    // and references still to be fetched.
    if (const auto shown = m_shown.find(cell.imageRef); !cell.image && shown != m_shown.end()) {
        // Painting renews the picture's turn, which is what trimShown compares.
        shown->turn = ++m_turn;
        // Pixels turned back into points: 128 x 130 pixels at ratio 2 are laid out as 64 x 65.
        const QSizeF size = QSizeF(shown->pixels.size()) / shown->pixels.devicePixelRatio();
        painter.drawImage(CellDrawing::pictureRect(r, size), shown->pixels);
    } else if (cell.image && cell.image->referencedFile().isEmpty() && cell.image->isValid()) {
        cell.image->draw(painter, CellDrawing::pictureRect(r, cell.image->size()));
    } else if ((cell.isPlaceholder() || PictureReference::isNeedLoad(cell.imageRef)) && m_loading) {
        m_loading->draw(painter, CellDrawing::pictureRect(r, m_loading->size()));
    }
    CellDrawing::drawCaption(painter, r, cell.imageHint, palette().color(QPalette::WindowText));
}

// ---- clicks and drags

bool CCPictCatalog::hasPicture(int index) const
{
    if (index < 0 || index >= m_model.cellCount())
        return false;
    const CCPictCell& cell = m_model.cellAt(index);
    // Decides whether a cell can be selected or dragged. A picture merely not decoded yet still
    // counts, so a click need not wait for its thumbnail.
    if (cell.isEmpty() || cell.isPlaceholder())
        return false;
    if (cell.image)
        return cell.image->isValid();
    // An internet result whose thumbnail was no picture has nothing to show or drag.
    return !cell.failed && !PictureReference::isWeb(cell.imageRef);
}

QString CCPictCatalog::selectedImageRef() const
{
    return m_selected >= 0 ? m_model.cellAt(m_selected).imageRef : QString();
}

QString CCPictCatalog::selectedImageName() const
{
    if (m_selected < 0)
        return {};
    const CCPictCell& cell = m_model.cellAt(m_selected);
    if (cell.image)
        return cell.image->name();
    // A picture another grid showed first is registered as that grid's: this one's has no name.
    if (const auto shown = m_shown.find(cell.imageRef);
        shown != m_shown.end() && shown->image && !shown->image->name().isEmpty())
        return shown->image->name();
    // Reached when the thumbnail is not decoded or has no name; the name then comes from the plan,
    // without decoding.
    const auto plan = pictureForReference(cell.imageRef);
    return plan ? plan->registryName : QString();
}

void CCPictCatalog::mousePressEvent(QMouseEvent* event)
{
    m_press.press(event, cellAtPoint(event->position()));
    // Frames start on half points because of the 2.5 shift; the aligned rectangle is rounded
    // outwards so that no edge is left unpainted.
    if (m_press.cell >= 0)
        update(cellFrame(m_press.cell).toAlignedRect());
}

void CCPictCatalog::mouseMoveEvent(QMouseEvent* event)
{
    const int index = m_press.dragged(event);
    if (index < 0)
        return;
    update(cellFrame(index).toAlignedRect());
    Drag drag = dragForCell(index);
    // The starter takes over the mime data. If it is not called, the data is deleted here;
    // deleting null is harmless.
    if (drag.data && m_dragStarter)
        m_dragStarter(this, std::move(drag));
    else
        delete drag.data;
}

void CCPictCatalog::mouseReleaseEvent(QMouseEvent*)
{
    const int index = m_press.released();
    if (index < 0)
        return;
    update(cellFrame(index).toAlignedRect());
    // Placeholders and cells without picture neither select nor send.
    if (toldMissingFile(index) || toldUnreadFile(index) || !hasPicture(index))
        return;
    // The old cell is marked for repaint before its index is overwritten. The new one was marked
    // above, and painting comes later, when the selection is already set.
    if (m_selected >= 0)
        update(cellFrame(m_selected).toAlignedRect());
    // Set before the action is sent, so that a receiver asking for the selected picture gets this
    // one.
    m_selected = index;
    if (!m_action.isEmpty())
        ActionRouter::sendAction(m_action, m_target, this);
}

QString CCPictCatalog::fileOfCell(int index) const
{
    if (index < 0 || index >= m_model.cellCount())
        return QString();
    const CCPictCell& cell = m_model.cellAt(index);
    // A cell with its own picture is judged by that picture's name, other cells by their
    // reference. Either yields a file only with the file prefix.
    const QString reference = cell.image ? cell.image->name() : cell.imageRef;
    return reference.startsWith(PictureReference::kFile) ? PictureReference::filePath(reference) : QString();
}

bool CCPictCatalog::toldMissingFile(int index)
{
    const QString file = fileOfCell(index);
    // Looks at the disk at the time of the click, so a file deleted after its thumbnail was
    // decoded is noticed too. Cells without a file pass as not missing.
    if (file.isEmpty() || QFileInfo::exists(file))
        return false;
    AlertRequest alert;
    alert.name = QStringLiteral("MissingPictureFile");
    alert.messageText = swTr("The picture's file \"%1\" is missing.").arg(QFileInfo(file).fileName());
    alert.informativeText =
        swTr("%1 is no longer there: it was moved, renamed or deleted.").arg(QDir::toNativeSeparators(file));
    alert.window = window();
    DialogRunner::runAlert(alert);
    return true;
}

QString CCPictCatalog::unreadFileOfCell(int index) const
{
    const QString file = fileOfCell(index);
    const PictureKinds::Kind* row = PictureKinds::byExtension(QFileInfo(file).suffix());
    // The kind is known by its extension alone; the file is not opened. Cells without a file give
    // an empty result.
    return row && row->reader == PictureKinds::Reader::None ? file : QString();
}

bool CCPictCatalog::toldUnreadFile(int index)
{
    const QString file = unreadFileOfCell(index);
    if (file.isEmpty())
        return false;
    // In the words of a drop of the file on a canvas.
    const QString suffix = QFileInfo(file).suffix();
    // The kind looked up here cannot be null: unreadFileOfCell returned a file only because the
    // same suffix was found.
    tellFilesNotPlaced(
        {{.path = file, .why = Image::unsupportedFormatMessage(PictureKinds::byExtension(suffix)->kind)}},
        QStringLiteral("PictureNotPlaced"), window());
    return true;
}

void CCPictCatalog::setDragStarter(DragStarter starter)
{
    // An empty starter brings back the default one.
    m_dragStarter = starter ? std::move(starter) : DragStarter(runDrag);
}

void CCPictCatalog::setShapePayload(ShapePayload payload)
{
    // Replaces the function for all grids at once; an empty one turns shape drags off.
    shapePayload() = std::move(payload);
}

// Handles unread files first, then cells with their own picture, files of the user's with basic
// shapes apart, and library pictures. The last three settle on a picture and its name, and share
// the code that builds the data and the drag image. The caller owns the returned data.
CCPictCatalog::Drag CCPictCatalog::dragForCell(int index)
{
    // As a file manager drags it: where it is dropped, the file is read, or refused saying why.
    if (const QString file = unreadFileOfCell(index); !file.isEmpty()) {
        Drag drag;
        drag.data = new QMimeData;
        drag.data->setUrls({QUrl::fromLocalFile(file)});
        // The drag image is the whole cell as painted, with plate and caption.
        drag.image = grab(cellFrame(index).toAlignedRect());
        drag.hotSpot = drag.image.rect().center();
        return drag;
    }
    if (!hasPicture(index))
        return {};
    const CCPictCell& cell = m_model.cellAt(index);
    std::shared_ptr<Image> image;
    QString name;
    if (cell.image) {
        // A full-size picture is preferred when the owner supplies one; otherwise the cell's own
        // is dragged.
        image = m_fullSizePicture ? m_fullSizePicture(cell.image) : nullptr;
        if (!image)
            image = cell.image;
        name = image->name();
    } else if (cell.imageRef.startsWith(PictureReference::kFile)) {
        const QString file = PictureReference::filePath(cell.imageRef);
        if (isBasicShape(file)) {
            // A shape can be dragged only once its thumbnail is in the store, since its size and
            // fallback look come from there.
            const auto shown = m_shown.find(cell.imageRef);
            if (!shapePayload() || shown == m_shown.end())
                return {};
            // Copied: the wait below lets thumbnails arrive, which may change m_shown.
            const std::shared_ptr<Image> picture = shown->image;
            const QImage pixels = shown->pixels;
            // The shape goes in at its picture's size: one still being read is waited for, by name.
            const bool sized = picture && picture->waitForLook(swTr("Reading the picture"));
            // If the picture's size could not be had, an invalid size is passed on. The thumbnail
            // serves as the drag image only when the payload brings none.
            Drag drag = shapePayload()(file, sized ? picture->size() : QSizeF());
            if (drag.image.isNull())
                drag.image = QPixmap::fromImage(pixels);
            drag.hotSpot = drag.image.rect().center();
            return drag;
        }
        name = cell.imageRef;
        // A picture already registered under this name is reused, so that repeated drags share one
        // picture.
        image = ImageRegistry::registeredImage(name);
        if (!image) {
            image = Image::referringToFile(file);
            image->setName(name);
        }
    } else {
        // The prefix sets the full-size picture's name apart from the bare reference the cell
        // uses.
        name = PictureReference::kFullSize + cell.imageRef;
        image = ImageRegistry::registeredImage(name);
        if (!image) {
            image =
                Image::fromFile(PictureReference::libraryFile(CAEnvironment::clipArtPath(), cell.imageRef));
            if (image)
                image->setName(name);
        }
    }
    // Its size starts the drag: a picture from outside still being read is waited for, by name.
    if (!image || name == CCPictGridModel::loadingReference() ||
        !image->waitForLook(swTr("Reading the picture")) || !image->isValid())
        return {};
    const bool fullSize =
        name.startsWith(PictureReference::kFullSize) || name.startsWith(PictureReference::kFile);
    const QSizeF size = fullSize ? CCPictGridModel::fullSizeDragImageSize(image->size()) : image->size();
    // An empty size would leave nothing to paint the drag image on.
    if (size.isEmpty())
        return {};
    // Held before the name goes into the drag data, because the local pointer ends with this
    // method while a drop may look the name up later.
    m_dragged.insert(name, image);

    Drag drag;
    drag.data = new QMimeData;
    // PDF and EPS travel as their encoded data and so stay scalable; other kinds are sent as
    // pixels.
    if (image->kind() == ImageKind::Pdf) {
        drag.data->setData(QStringLiteral("application/pdf"), image->encodedData());
    } else if (image->kind() == ImageKind::Eps) {
        drag.data->setData(QStringLiteral("application/postscript"), image->encodedData());
    } else {
        // A picture with pixels goes out at its full pixel size, not at the drag image's. One
        // without is drawn at the drag size.
        QString mime;
        // What goes to the drop is the picture's drawing itself, waited for; the drag image is as at hand.
        const QByteArray bytes = tiffOrPng(image->pixelSize().isEmpty()
                                               ? image->drawnFor(size.toSize(), swTr("Drawing the picture"))
                                               : image->rasterized(image->pixelSize()),
                                           &mime);
        drag.data->setData(mime, bytes);
    }
    // Offered beside the picture data, so a receiver that knows the type can find the registered
    // picture by name.
    if (m_loadByReference)
        drag.data->setData(PasteboardTypes::mimeType(PasteboardTypes::NamedImage), name.toUtf8());

    QPixmap pixmap(size.toSize());
    // A new pixmap's contents are undefined until filled; transparent also keeps the picture's own
    // clear parts clear.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setOpacity(0.5);
    image->draw(painter, QRectF(QPointF(0, 0), size));
    // Ended before the pixmap is copied, so that no painter is still active on it.
    painter.end();
    drag.image = pixmap;
    drag.hotSpot = pixmap.rect().center();
    return drag;
}

} // namespace sw
