/*
 * Shows a sheet of labels on screen, draws the same sheet for the printer, and lets design
 * elements be dragged onto, between and off its positions. A map pairs each label position with an
 * element index, -1 for an empty one. In preview mode painting queues the visible elements, and
 * makePreviews renders them in short slices into a cache that drawPosition reads; in other modes
 * processDesignElementsMap renders them up front. Changing the paper, bleed or resolution
 * therefore calls for clearImageList. Lengths are in points, and the zoom turns them into widget
 * pixels.
 */
#include "printing/ui/CCDPrintingView.h"

#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/NotificationCenter.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureBudget.h"
#include "platform/picture/PictureOutput.h"
#include "platform/picture/PictureWork.h"
#include "printing/DesignElementDrag.h"
#include "printing/PaperFormatLookup.h"
#include "printing/PrintedSheetLayout.h"
#include "printing/SheetRendering.h"
#include "printing/ui/CCDDesignElementMatrix.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

const QString kLightScribeFull = QStringLiteral("LightScribe Full Label");
constexpr double kPreviewDpi = 150;
// How long a turn of the window's loop goes on making previews: the window draws and answers between.
constexpr int kMakingStepMs = 30;
constexpr double kMinZoom = 0.05;
constexpr double kMaxZoom = 16;

QRectF rectOf(const CCDLabelFormat& label)
{
    return QRectF(label.x(), label.y(), label.width(), label.height());
}

// (x, y) -> (y, h - x): the element turned onto its plain-paper label.
QTransform turnInLabel(double h)
{
    // With h = 200, an element 200 wide and 100 high has its corner (200, 0) sent to (0, 0) and
    // (0, 100) sent to (100, 200), so it fills a label 100 wide and 200 high.
    return QTransform(0, -1, 1, 0, 0, h);
}

// Grey levels with the alpha kept: black stays black, white white.
QImage greyed(const QImage& source)
{
    // The format without premultiplied alpha matters: in a premultiplied image the colours of
    // translucent pixels are already darkened, and their grey would come out too dark.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // qGray weighs the channels 11, 16 and 5 parts in 32, so pure red (255, 0, 0) becomes
            // 87.
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    return image;
}

} // namespace

CCDPrintingView::Sheet::~Sheet() = default;

// The document may be null, but printInfo is read at once and must exist. The paper is copied, so
// the view does not depend on the caller's object; on plain paper there is none and the positions
// come from the elements.
CCDPrintingView::CCDPrintingView(Sheet* sheet, CCDDocument* document, sw::PrintInfo* printInfo,
                                 const CCDPaperFormat* paper, bool vectorPrinting, bool plainPaper,
                                 int resolution, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_document(document), m_printInfo(printInfo),
      m_paper(paper && !plainPaper ? std::make_unique<CCDPaperFormat>(*paper) : nullptr),
      m_vectorPrinting(vectorPrinting), m_resolution(float(resolution)),
      m_printRect(QPointF(0, 0), printInfo->paperSize), m_singlePaper(plainPaper)
{
    setObjectName(QStringLiteral("printingView"));
    setAccessibleName(QStringLiteral("Printed Sheet"));
    m_drawCutMarkers = printInfo->boolValue(QStringLiteral("CutLines"));
    m_drawDotMarkers = printInfo->boolValue(QStringLiteral("DottedMark"));
    // Qt does not clear the background for such a widget, so paintEvent has to cover the exposed
    // area itself in both of its branches.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    setCursor(CAEnvironment::cursorFromType(8));
    // Gives the widget its first size from the print rectangle.
    setZoom(1);
    createDesignElementsMapWithPaperFormat(m_paper.get());
    processDesignElementsMap();
    // Previews drawn while pictures from outside were still coming are drawn again as they come; the
    // ones drawn before stand until then.
    sw::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(sw::PictureWork::kPictureArrived), nullptr,
        [this](const sw::Notification&) {
            // The preview being made may have drawn that picture before it came.
            if (m_making)
                m_arrivedWhileMaking = true;
            // Many pictures may arrive one after another. The flag is taken down by the first, and
            // the rest do nothing until another preview has been made with pictures still unread.
            if (!std::exchange(m_previewsAwaitPictures, false))
                return;
            // The renderings stay in the cache and go on being drawn; being listed here lets
            // renderPreviewsIn queue them again.
            for (const auto& [index, rendering] : m_cache)
                m_outdated.insert(index);
            // The tinted pictures are copies made from the cached renderings, so they go as well.
            dropTints();
            update();
        });
    m_makeTimer.setSingleShot(true);
    connect(&m_makeTimer, &QTimer::timeout, this, [this] {
        const sw::PictureBudget::Scope budget(m_document ? m_document->pictureBudget() : nullptr);
        // A repaint is asked for when at least one preview ended in this turn; an unfinished one
        // has nothing new to show.
        if (makePreviews(QDeadlineTimer(kMakingStepMs)))
            update();
    });
}

CCDPrintingView::~CCDPrintingView()
{
    // The observer's function holds a bare pointer to this view, so it must be gone before the
    // view is.
    sw::NotificationCenter::defaultCenter().removeObserver(this);
    clearObjects();
}

// ---- modes and flags

double CCDPrintingView::setPrintViewMode(int mode)
{
    m_viewMode = mode;
    update();
    // The answer is the resolution that goes with the mode. Renderings already cached are kept, so
    // a change of resolution needs clearImageList as well.
    return mode == PreviewMode ? kPreviewDpi : m_resolution;
}

void CCDPrintingView::setDrawCutMarkers(bool on)
{
    m_drawCutMarkers = on;
    update();
}

void CCDPrintingView::setDrawDotMarkers(bool on)
{
    m_drawDotMarkers = on;
    update();
}

void CCDPrintingView::setVectorPrinting(bool on)
{
    m_vectorPrinting = on;
    update();
}

void CCDPrintingView::setPaperSize(int sizeType)
{
    m_printRect = QRectF(QPointF(0, 0), CCDPaperFormat::paperSizeBySizeType(sizeType));
    // The zoom is unchanged; the call resizes the widget to the new rectangle and repaints it.
    setZoom(m_zoom);
}

void CCDPrintingView::setZoom(double zoom)
{
    // Infinity and NaN become 1 before the clamp, since a NaN would pass through it. A zoom of
    // 0.01 becomes 0.05.
    m_zoom = std::clamp(std::isfinite(zoom) ? zoom : 1.0, kMinZoom, kMaxZoom);
    // A page of 595 by 842 points at zoom 0.5 makes a widget of 298 by 421 pixels. The lower bound
    // of one pixel keeps a tiny page from giving an empty widget.
    setFixedSize((m_printRect.size() * m_zoom).toSize().expandedTo(QSize(1, 1)));
    update();
}

// ---- map and cache

void CCDPrintingView::createDesignElementsMapWithPaperFormat(const CCDPaperFormat* paper)
{
    // Label paper gives one position per label, empty until indexingDesignElementsMap assigns the
    // elements. Plain paper starts with element 0 alone. With neither, the map stays empty.
    m_map.clear();
    if (!m_singlePaper && paper) {
        for (const auto& label : paper->labelArray())
            m_map.push_back({*label, -1});
        assignBleedsSizeWithPaperFormat(paper);
        indexingDesignElementsMap();
    } else if (m_singlePaper) {
        addDEOnPlainPaper(0);
    }
    update();
}

void CCDPrintingView::indexingDesignElementsMap()
{
    std::vector<int> labelTypes;
    for (const auto& container : m_map)
        labelTypes.push_back(container.paperLabel.labelType());
    std::vector<int> elementTypes;
    for (unsigned i = 0; m_document && i < m_document->designElementsCount(); ++i)
        elementTypes.push_back(elementType(int(i)));
    // The two lists of types are matched by place: the answer is read with the same index as the
    // map, so it must hold one entry for each position.
    const std::vector<int> placed = PrintedSheetLayout::assignElements(labelTypes, elementTypes);
    for (size_t i = 0; i < m_map.size(); ++i)
        m_map[i].designElementIndex = placed[i];
}

void CCDPrintingView::assignBleedsSizeWithPaperFormat(const CCDPaperFormat* paper)
{
    // A bleed set by the user in the sheet goes before the paper's own; without a sheet there is
    // no custom bleed.
    const bool custom = m_sheet && m_sheet->isCustomBleeds();
    m_bleed =
        PrintedSheetLayout::bleedInForce(custom, custom ? m_sheet->bleedsSize() : 0, paper, m_singlePaper);
}

std::vector<int> CCDPrintingView::processDesignElementsMap()
{
    // Collects the elements that could not be rendered, each listed once even if it stands on many
    // labels. Elements already in the cache cost nothing, as render returns at once for them.
    std::vector<int> failed;
    if (m_map.empty() || !m_document)
        return failed;
    m_document->resetObjects();
    // A sheet of thousands of labels shows a few of them: their previews are
    // drawn when they come into view (renderPreviewsIn), and a print draws
    // each label once, for the printer.
    if (m_viewMode == PreviewMode)
        return failed;
    // The spare bitmaps serve previews alone, so their memory is freed before the print renderings
    // are made.
    m_spareBitmaps.clear();
    for (const auto& container : m_map) {
        const int index = container.designElementIndex;
        if (index >= 0 && !render(index) && std::find(failed.begin(), failed.end(), index) == failed.end())
            failed.push_back(index);
    }
    return failed;
}

void CCDPrintingView::renderPreviewsIn(const QRectF& area)
{
    if (m_viewMode != PreviewMode || !m_document)
        return;
    // A disc drive's tinted picture may reach beyond its position.
    const bool everywhere = !m_singlePaper && m_sheet &&
                            (m_sheet->isLightScribeMediaSelected() || m_sheet->isLabelFlashMediaSelected());
    for (const auto& container : m_map) {
        const int index = container.designElementIndex;
        // Left out are empty positions, previews that are cached and current, elements that failed
        // before, the one being made and those already waiting. An outdated preview passes,
        // although it is in the cache.
        if (index < 0 || (m_cache.count(index) && !m_outdated.count(index)) || m_unrenderable.count(index) ||
            index == m_makingIndex || std::find(m_toMake.begin(), m_toMake.end(), index) != m_toMake.end())
            continue;
        // The picture spills over its label by the bleed: a label from 50 to 150 with a bleed of 9
        // is looked for from 41 to 159.
        const QRectF shown = rectOf(container.paperLabel).adjusted(-m_bleed, -m_bleed, m_bleed, m_bleed);
        if (everywhere || shown.intersects(area))
            m_toMake.push_back(index);
    }
    // A preview of a few components is whole within the paint; the rest go on in the loop's next turns.
    makePreviews(QDeadlineTimer(kMakingStepMs));
}

// Works through the queue until the deadline, one element at a time. The unfinished one stays in
// m_making and is continued by the next call, from a paint or from the timer. Answers whether one
// ended, successfully or not, so the caller knows that a repaint may be due.
bool CCDPrintingView::makePreviews(const QDeadlineTimer& deadline)
{
    bool finished = false;
    while (!deadline.hasExpired()) {
        if (!m_making) {
            if (m_toMake.empty())
                break;
            m_makingIndex = m_toMake.front();
            m_toMake.erase(m_toMake.begin());
            QImage spare;
            // A bitmap left over from an earlier preview is handed on for reuse, which saves
            // allocating a new one.
            if (!m_spareBitmaps.empty()) {
                spare = std::move(m_spareBitmaps.back());
                m_spareBitmaps.pop_back();
            }
            m_making = SheetRendering::beginMaking(renderingRequest(m_makingIndex), std::move(spare));
            if (!m_making) {
                // An element that cannot be begun is remembered, otherwise each paint would queue
                // it again. clearImageList gives it another chance.
                m_unrenderable.insert(m_makingIndex);
                m_makingIndex = -1;
                continue;
            }
        }
        // Not finished within the time: the work stays in m_making for the next turn.
        if (!m_making->step(deadline))
            break;
        ++m_renderCount;
        if (std::shared_ptr<const SheetRendering> made = m_making->rendering()) {
            m_cache[m_makingIndex] = std::move(made);
            // The finished preview is shown anyway, but marked outdated, and the repaint asked for
            // here queues it a second time.
            if (std::exchange(m_arrivedWhileMaking, false)) {
                m_outdated.insert(m_makingIndex);
                update();
            } else {
                m_outdated.erase(m_makingIndex);
            }
            // A tint made from the earlier rendering of this element would no longer match it;
            // those of other elements stay valid.
            m_lsImages.erase(m_makingIndex);
            m_lfImages.erase(m_makingIndex);
        } else {
            m_unrenderable.insert(m_makingIndex);
        }
        m_making.reset();
        m_makingIndex = -1;
        finished = true;
        // Drawn while its pictures from outside were still read: drawn again as they come.
        const std::shared_ptr<sw::PictureBudget>& pictures = m_document->pictureBudget();
        // The flag is only ever raised here and is taken down when a picture arrives, so an
        // earlier preview that still waits is not forgotten when a later one is complete.
        m_previewsAwaitPictures = m_previewsAwaitPictures || (pictures && pictures->unread() > 0);
    }
    // A delay of 0 runs the next slice after the events already waiting, so input and painting
    // come between the slices.
    if (m_making || !m_toMake.empty())
        m_makeTimer.start(0);
    return finished;
}

SheetRenderingRequest CCDPrintingView::renderingRequest(int index) const
{
    const bool preview = m_viewMode == PreviewMode;
    SheetRenderingRequest request;
    request.document = m_document->designByIndex(unsigned(index));
    request.elementSize = elementSize(index);
    request.bleed = m_bleed;
    // For print the resolution is cut to a whole number, 299.9 to 299; a preview has its fixed one
    // and is not made as vector drawing.
    request.dpi = preview ? kPreviewDpi : double(int(m_resolution));
    request.vector = m_vectorPrinting && !preview;
    request.preview = preview;
    return request;
}

sw::PictureOutput CCDPrintingView::preparePictures() const
{
    std::vector<SheetRenderingRequest> requests;
    std::set<int> asked;
    // Lists each element once, however many labels it stands on, since insert reports whether the
    // index was new. In preview mode, or without a document, the list is empty.
    if (m_viewMode != PreviewMode && m_document)
        for (const auto& container : m_map)
            if (const int index = container.designElementIndex; index >= 0 && asked.insert(index).second)
                requests.push_back(renderingRequest(index));
    return SheetRendering::preparePictures(requests);
}

bool CCDPrintingView::render(int index)
{
    // An element on many labels is rendered for the first of them; the others find it here.
    if (m_cache.count(index))
        return true;
    const bool preview = m_viewMode == PreviewMode;
    const SheetRenderingRequest request = renderingRequest(index);
    QImage spare;
    if (preview && !m_spareBitmaps.empty()) {
        spare = std::move(m_spareBitmaps.back());
        m_spareBitmaps.pop_back();
    }
    auto rendering = SheetRendering::render(request, std::move(spare));
    ++m_renderCount;
    if (!rendering)
        return false;
    m_cache[index] = std::move(rendering);
    return true;
}

void CCDPrintingView::clearImageList()
{
    // The work in progress goes first, together with its index and the queue, so that nothing made
    // under the old settings can enter the cleared cache.
    m_making.reset();
    m_makingIndex = -1;
    m_arrivedWhileMaking = false;
    m_toMake.clear();
    m_outdated.clear();
    m_makeTimer.stop();
    // A change of paper, bleed or printer shows the same previews again: their
    // bitmaps are kept for them (fresh ones cost their filling page by page).
    for (const auto& [index, rendering] : m_cache) {
        // A bitmap may be painted over only if nobody else still holds the rendering or its image,
        // hence both counts must be 1. This has to come before the cache is cleared.
        if (rendering.use_count() == 1 && rendering->image() && rendering->image().use_count() == 1)
            m_spareBitmaps.push_back(rendering->image()->bitmap());
    }
    m_cache.clear();
    m_unrenderable.clear();
    dropTints();
}

void CCDPrintingView::clearObjects()
{
    if (m_document)
        m_document->clearObjects();
}

std::shared_ptr<const SheetRendering> CCDPrintingView::cachedRendering(int element) const
{
    // The shared pointer keeps the rendering alive for a caller that is drawing it, even if the
    // cache replaces it meanwhile.
    const auto found = m_cache.find(element);
    return found == m_cache.end() ? nullptr : found->second;
}

void CCDPrintingView::addDesignElementIntoMap(int position, int element)
{
    // A type of 0 stands for an element that does not exist, so such an index is refused along
    // with positions outside the map.
    if (position < 0 || position >= int(m_map.size()) || element < 0 || !elementType(element))
        return;
    m_map[size_t(position)].designElementIndex = element;
    processDesignElementsMap();
    dropTints();
    update();
}

void CCDPrintingView::removeDesignElementFromMap(int position)
{
    if (position < 0 || position >= int(m_map.size()))
        return;
    // On label paper the position itself stays and becomes empty, unlike on plain paper, where the
    // entry is erased.
    m_map[size_t(position)].designElementIndex = -1;
    dropTints();
    update();
}

void CCDPrintingView::addDEOnPlainPaper(int element)
{
    if (!m_singlePaper || !m_document || element < 0 || element >= int(m_document->designElementsCount()))
        return;
    // Room on the page is not checked here; dragOperationFor asks
    // canAddDesignElementIntoPlainPaper before a drop gets this far. The new label has a size but
    // no place until the stacking that follows.
    m_map.push_back({plainLabelFor(element), element});
    rearrangeDEsOnPlainPaper();
    assignBleedsSizeWithPaperFormat(nullptr);
    processDesignElementsMap();
    update();
}

void CCDPrintingView::replaceDEOnPlainPaper(int position, int element)
{
    if (position < 0 || position >= int(m_map.size()) || !m_document || element < 0 ||
        element >= int(m_document->designElementsCount()))
        return;
    // The label is replaced with the element because its size and type come from it, and so the
    // whole stack has to be laid out again.
    m_map[size_t(position)] = {plainLabelFor(element), element};
    rearrangeDEsOnPlainPaper();
    assignBleedsSizeWithPaperFormat(nullptr);
    processDesignElementsMap();
    update();
}

void CCDPrintingView::removeDEFromPlainPaper(int position)
{
    if (position < 0 || position >= int(m_map.size()))
        return;
    // Later positions move down by one, so a position number kept from before the call may now
    // name another label.
    m_map.erase(m_map.begin() + position);
    rearrangeDEsOnPlainPaper();
    assignBleedsSizeWithPaperFormat(nullptr);
    update();
}

bool CCDPrintingView::canAddDesignElementIntoPlainPaper(int element, int replaceIndex) const
{
    if (!m_document || element < 0 || element >= int(m_document->designElementsCount()))
        return false;
    // A replaceIndex of -1 asks about adding; otherwise the element is tried in the place of the
    // label with that index.
    return PrintedSheetLayout::canStack(m_printRect.size(), labels(), elementSize(element), replaceIndex);
}

void CCDPrintingView::rearrangeDEsOnPlainPaper()
{
    std::vector<CCDLabelFormat> stacked = labels();
    // The stacking works on a copy, so when the labels do not fit the map keeps the places it had.
    if (!PrintedSheetLayout::stack(m_printRect.size(), stacked))
        return;
    for (size_t i = 0; i < m_map.size(); ++i)
        m_map[i].paperLabel = stacked[i];
}

// ---- queries

bool CCDPrintingView::notEmpty() const
{
    return std::any_of(m_map.begin(), m_map.end(), [](const auto& c) { return c.designElementIndex != -1; });
}

int CCDPrintingView::firstElement() const
{
    // The answer is -1 both for an empty map and for a first position without an element.
    return m_map.empty() ? -1 : m_map.front().designElementIndex;
}

QRectF CCDPrintingView::firstLabelRect() const
{
    return m_map.empty() ? QRectF() : rectOf(m_map.front().paperLabel);
}

bool CCDPrintingView::rotateDesignElement(const QSizeF& size) const
{
    return !PrintedSheetLayout::fitsUpright(size, m_printRect.size());
}

QPainterPath CCDPrintingView::positionOutline(const CCDPrintingDesignElementContainer& container) const
{
    const CCDLabelFormat& label = container.paperLabel;
    if (m_singlePaper) {
        // On plain paper the outline is that of the element, so the container must hold one;
        // designContainerIndexByPoint passes over those that do not.
        const int index = container.designElementIndex;
        const QSizeF size = elementSize(index);
        const CFTCDDocument* element = m_document->designByIndex(unsigned(index));
        // The path is built upright at the origin and then mapped onto the label, because the
        // label's rectangle alone does not describe a turned element.
        if (PrintedSheetLayout::needsTurn(size, m_printRect.size()))
            return PrintedSheetLayout::plainPaperTurn(label).map(
                CCDDocument::documentSurfacePathForRect(QRectF(QPointF(0, 0), size), element, 0));
        return CCDDocument::documentSurfacePathForRect(rectOf(label), element, 0);
    }
    // For LightScribe the outline is that of the full label, whichever label the position has. If
    // that format cannot be found the path is empty, and no point hits it.
    if (m_sheet && m_sheet->isLightScribeMediaSelected()) {
        const auto format = PaperFormatLookup::formatContaining(kLightScribeFull);
        if (!format || format->labelArray().empty())
            return QPainterPath();
        const CCDLabelFormat& full = *format->labelArray().front();
        return full.labelSurfacePathForRect(rectOf(full), 0);
    }
    return label.labelSurfacePathForRect(rectOf(label), 0);
}

namespace {

// Inside any closed part of the outline: a disc's hole belongs to its position, since a
// disc is dragged onto its middle as often as onto its ring.
bool covers(const QPainterPath& outline, const QPointF& point)
{
    // The parts are tested one by one. A disc's middle lies within both its rim and its hole;
    // tested as one path with the odd-even rule these would cancel out, while here either is
    // enough.
    const QList<QPolygonF> parts = outline.toSubpathPolygons();
    return std::any_of(parts.begin(), parts.end(),
                       [&](const QPolygonF& part) { return part.containsPoint(point, Qt::OddEvenFill); });
}

} // namespace

int CCDPrintingView::designContainerIndexByPoint(const QPointF& point) const
{
    // Where outlines overlap, the first position in the map wins.
    for (size_t i = 0; i < m_map.size(); ++i) {
        if (m_singlePaper && m_map[i].designElementIndex == -1)
            continue;
        if (covers(positionOutline(m_map[i]), point))
            return int(i);
    }
    return -1;
}

QSizeF CCDPrintingView::elementSize(int index) const
{
    const CFTCDDocument* element =
        m_document && index >= 0 ? m_document->designByIndex(unsigned(index)) : nullptr;
    // An index without an element gives an empty size, so callers need no null check of their own.
    return element ? QSizeF(element->getDocumentSizeX(), element->getDocumentSizeY()) : QSizeF();
}

int CCDPrintingView::elementType(int index) const
{
    const CFTCDDocument* element =
        m_document && index >= 0 ? m_document->designByIndex(unsigned(index)) : nullptr;
    return element ? int(element->getDocumentType()) : 0;
}

CCDLabelFormat CCDPrintingView::plainLabelFor(int element) const
{
    CCDLabelFormat label;
    // The label takes its type and size from the element; rearrangeDEsOnPlainPaper gives it its
    // place.
    label.setLabelType(elementType(element));
    const QSizeF size = elementSize(element);
    label.setWidth(float(size.width()));
    label.setHeight(float(size.height()));
    return label;
}

std::vector<CCDLabelFormat> CCDPrintingView::labels() const
{
    std::vector<CCDLabelFormat> result;
    for (const auto& container : m_map)
        result.push_back(container.paperLabel);
    return result;
}

void CCDPrintingView::dropTints()
{
    m_lsImages.clear();
    m_lfImages.clear();
}

QImage CCDPrintingView::tinted(int element, bool lightScribe) const
{
    // The two kinds of drive have separate caches, filled on first use and emptied by dropTints.
    auto& images = lightScribe ? m_lsImages : m_lfImages;
    const auto found = images.find(element);
    if (found != images.end())
        return found->second;
    QImage made;
    const auto rendering = cachedRendering(element);
    // No preview yet: none kept, so that the one to come is tinted.
    if (!rendering)
        return made;
    {
        // The rendering's size is in points, 72 to the inch: 340 points make 340 * 150 / 72,
        // rounded to 708 pixels.
        const QSize pixels = (rendering->size() * kPreviewDpi / 72).toSize();
        QImage source(pixels, QImage::Format_ARGB32_Premultiplied);
        source.fill(Qt::transparent);
        QPainter painter(&source);
        rendering->draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        // Painting has to end before the image is read by greyed, as the painter may still hold
        // work for it.
        painter.end();
        made = greyed(source);
    }
    images[element] = made;
    return made;
}

// ---- drawing

void CCDPrintingView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Outside preview mode the view shows no page, but it must still fill itself, being an opaque
    // widget.
    if (m_viewMode != PreviewMode) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    const QRectF exposed(event->rect());
    {
        // A preview is a drawing on screen: pictures from outside show their stand-ins until they come.
        const sw::PictureBudget::Scope budget(m_document ? m_document->pictureBudget() : nullptr);
        // The exposed area is turned from pixels into points: at zoom 2 an area at (200, 100) of
        // 400 by 300 becomes (100, 50) of 200 by 150, which the labels' rectangles can be compared
        // with.
        renderPreviewsIn(QRectF(exposed.topLeft() / m_zoom, exposed.size() / m_zoom));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(m_zoom, m_zoom);
    drawPage(painter, true);
}

// Draws for both the screen and the printer. The screen gets white paper, outlines and a frame;
// the printer gets the pictures and the marks chosen in the print settings, placed by the
// printer's transform.
void CCDPrintingView::drawPage(QPainter& painter, bool toScreen) const
{
    const bool preview = m_viewMode == PreviewMode;
    if (toScreen && !preview)
        return;
    if (preview && toScreen)
        painter.fillRect(m_printRect, Qt::white);
    painter.save();
    if (!toScreen)
        painter.setTransform(
            PrintedSheetLayout::printTransform(m_printInfo->printerName, m_paper && m_paper->directToDisc()),
            true);
    const bool onScreen = toScreen && preview;
    // On screen the view's own flags decide, as the user may have just switched them; a print
    // reads the print settings directly.
    const bool cutLines = onScreen ? m_drawCutMarkers : m_printInfo->boolValue(QStringLiteral("CutLines"));
    const bool dotted = onScreen ? m_drawDotMarkers : m_printInfo->boolValue(QStringLiteral("DottedMark"));
    // A print draws each label's texts once: after a label's last position
    // they let go of their layouts, so a long run's memory stays flat.
    std::unordered_map<int, size_t> lastPosition;
    // Later positions overwrite earlier ones, so each element ends with the last place it is drawn
    // at. Releasing sooner would make its layouts be built again for the next label.
    if (!toScreen)
        for (size_t i = 0; i < m_map.size(); ++i)
            lastPosition[m_map[i].designElementIndex] = i;
    for (size_t i = 0; i < m_map.size(); ++i) {
        drawPosition(painter, m_map[i], onScreen, cutLines, dotted);
        const int index = m_map[i].designElementIndex;
        if (!toScreen && index >= 0 && lastPosition[index] == i)
            if (CFTCDDocument* element = m_document ? m_document->designByIndex(unsigned(index)) : nullptr)
                element->releaseLayouts();
    }
    painter.restore();
    if (!onScreen)
        return;
    // Drawn after the restore and after the labels, so the frame lies on top. It is highlighted
    // while a drag could add an element to the page.
    QPen frame = m_highlightPage ? QPen(palette().color(QPalette::Highlight), 2.5)
                                 : QPen(QColor::fromRgbF(0.3, 0.3, 0.3), 1);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_printRect);
}

// Draws the picture clipped to the label, then the cut and dotted marks without the clip, and on
// screen the position's outline. While a preview is still to come only the outline appears. The
// container must be an element of m_map itself, since the highlight is found by its address.
void CCDPrintingView::drawPosition(QPainter& painter, const CCDPrintingDesignElementContainer& container,
                                   bool onScreen, bool cutLines, bool dotted) const
{
    const CCDLabelFormat& label = container.paperLabel;
    const double w = label.width(), h = label.height(), b = m_bleed;
    const int index = container.designElementIndex;
    const auto rendering = index >= 0 ? cachedRendering(index) : nullptr;
    const CFTCDDocument* element = rendering ? m_document->designByIndex(unsigned(index)) : nullptr;
    const QSizeF size = elementSize(index);
    painter.save();
    painter.translate(label.x(), label.y());
    bool turned = false;
    if (rendering && element) {
        // This inner state holds the clip and the turn, which must be gone before the marks are
        // drawn.
        painter.save();
        QPainterPath clip;
        const bool lightScribe = !m_singlePaper && m_sheet && m_sheet->isLightScribeMediaSelected();
        const bool labelFlash = !m_singlePaper && m_sheet && m_sheet->isLabelFlashMediaSelected();
        if (m_singlePaper) {
            clip = CCDDocument::documentSurfacePathForRect(
                QRectF(-b, -b, size.width() + 2 * b, size.height() + 2 * b), element, b);
            turned = PrintedSheetLayout::needsTurn(size, m_printRect.size());
            // The clip was built for the upright element and has to be turned along with its
            // picture.
            if (turned)
                clip = turnInLabel(h).map(clip);
        } else {
            if (lightScribe) {
                if (PaperFormatLookup::formatContaining(kLightScribeFull))
                    clip = PrintedSheetLayout::lightScribeClipRing(label.labelType(), QSizeF(w, h));
            } else {
                clip = label.labelSurfacePathForRect(QRectF(-b, -b, w + 2 * b, h + 2 * b), b);
            }
            // The picture is turned when one of the two is taller than wide and the other is not:
            // an element 300 by 150 on a label 150 by 300 is turned, two upright ones are not.
            turned = (size.height() > size.width()) != (h > w);
        }
        if (!clip.isEmpty()) {
            // With the odd-even rule an inner outline cuts a hole, so a disc's middle stays
            // unprinted. An empty path sets no clip, since clipping to it would hide the picture
            // altogether.
            clip.setFillRule(Qt::OddEvenFill);
            painter.setClipPath(clip, Qt::IntersectClip);
        }
        const QRectF r = PrintedSheetLayout::imageRectForImage(rendering->size(), QSizeF(w, h), b);
        QRectF target = r;
        if (turned) {
            // For r at (0, 50) of 200 by 100 the turned rectangle is (50, 0) of 100 by 200. The
            // origin moves to (50, 200), and after the rotation the corner (200, 100) lands on
            // (150, 0), so the picture fills exactly that rectangle.
            const QRectF turnedRect(r.y(), r.x(), r.height(), r.width());
            painter.translate(turnedRect.left(), turnedRect.bottom());
            painter.rotate(-90);
            target = QRectF(0, 0, r.width(), r.height());
        }
        if (lightScribe) {
            const QRectF ls = m_sheet->lightScribeImageRect();
            // A drive picture larger than the label, on a label of another type, keeps its own
            // size and is centred: 340 wide over an r of 200 it starts at -70, and the clip ring
            // cuts off the rest.
            if ((ls.width() > w || ls.height() > h) && elementType(index) != label.labelType())
                target = QRectF((r.width() - ls.width()) / 2, (r.height() - ls.height()) / 2, ls.width(),
                                ls.height());
            painter.drawImage(target, tinted(index, true));
        } else if (labelFlash) {
            painter.drawImage(m_sheet->labelFlashImageRect(), tinted(index, false));
        } else {
            rendering->draw(painter, target);
        }
        // Ends the clip and the turn, so the marks are placed in the label's upright coordinates.
        painter.restore();
        painter.save();
        if (cutLines) {
            painter.setPen(QPen(Qt::black, 0.5));
            for (const QLineF& line : PrintedSheetLayout::cutLines(QSizeF(w, h)))
                painter.drawLine(line);
        }
        if (dotted) {
            QPainterPath outline;
            if (m_singlePaper) {
                outline = CCDDocument::documentSurfacePathForRect(QRectF(QPointF(0, 0), size), element, 0);
                if (turned)
                    outline = turnInLabel(h).map(outline);
            } else {
                outline = label.labelSurfacePathForRect(QRectF(0, 0, w, h), 0);
            }
            QPen pen(Qt::black, 0.25);
            // Qt counts dashes in pen widths, hence the division: 1 / 0.25 is 4 widths and 5 /
            // 0.25 is 20.
            pen.setDashPattern({1 / 0.25, 5 / 0.25}); // 1 and 5 points
            pen.setDashOffset(0);
            painter.strokePath(outline, pen);
        }
        painter.restore();
    }
    // An empty position on plain paper has no element to take an outline from. The element is
    // fetched again below, because the pointer above is null while there is no rendering.
    if (onScreen && !(m_singlePaper && index == -1)) {
        QPainterPath outline;
        if (m_singlePaper) {
            outline = CCDDocument::documentSurfacePathForRect(QRectF(QPointF(0, 0), size),
                                                              m_document->designByIndex(unsigned(index)), 0);
            if (PrintedSheetLayout::needsTurn(size, m_printRect.size()))
                outline = turnInLabel(h).map(outline);
        } else {
            outline = label.labelSurfacePathForRect(QRectF(0, 0, w, h), 0);
        }
        // The address gives the position's index; a copy of the container would not.
        const bool highlighted = &container - m_map.data() == m_highlight;
        painter.strokePath(outline, highlighted ? QPen(palette().color(QPalette::Highlight), 2.5)
                                                : QPen(Qt::black, 0.5));
    }
    painter.restore();
}

// ---- drag and drop

bool CCDPrintingView::acceptsOrigin(const QByteArray& origin) const
{
    // Element and position numbers mean something within one document alone, so drags from another
    // are refused.
    return origin == DesignElementDrag::originFor(m_document);
}

// Decides what a drop at this point would do and moves the highlights to match, so it is called on
// each drag movement as well as for the drop itself.
int CCDPrintingView::dragOperationFor(const QMimeData* data, const QPointF& point)
{
    const auto payload = DesignElementDrag::read(data);
    if (!payload || !acceptsOrigin(payload->origin) || !m_document)
        return DragNone;
    const int e = payload->elementIndex;
    const int s = payload->containerIndex;
    // A source of -1 means that the drag did not start from a position of this sheet. The ranges
    // are checked because the numbers come from the drag's data.
    if (e < 0 || e >= int(m_document->designElementsCount()) || s < -1 || s >= int(m_map.size()))
        return DragNone;
    const int t = designContainerIndexByPoint(point);
    if (t == -1) {
        if (m_highlight != -1) {
            m_highlight = -1;
            update();
        }
        // Dragged from a position to where there is none: the drop takes the element off the
        // sheet.
        if (s != -1)
            return DragDelete;
        if (m_singlePaper && canAddDesignElementIntoPlainPaper(e, -1)) {
            m_highlightPage = true;
            update();
            return DragCopy;
        }
        // The drag may go on over this place, but performDrop changes nothing for this answer.
        return DragGeneric;
    }
    // The element under the pointer would be replaced, so the fit is tried without it.
    if (m_singlePaper && !canAddDesignElementIntoPlainPaper(e, t))
        return DragNone;
    if (m_highlight != t) {
        m_highlight = t;
        m_highlightPage = false;
        update();
    }
    return DragCopy;
}

bool CCDPrintingView::performDrop(const QMimeData* data, const QPointF& point)
{
    // Asking sets highlights as a side effect, so they are cleared after the question and not
    // before.
    const int answer = dragOperationFor(data, point);
    clearHighlights();
    if (answer == DragNone)
        return false;
    // Reading again needs no check: the answer would have been DragNone for data that cannot be
    // read.
    const auto payload = DesignElementDrag::read(data);
    const int e = payload->elementIndex;
    const int s = payload->containerIndex;
    const int t = designContainerIndexByPoint(point);
    // A target position goes before the source: dropping one position's element on another copies
    // it there, and the source keeps its own.
    if (t != -1) {
        if (m_singlePaper)
            replaceDEOnPlainPaper(t, e);
        else
            addDesignElementIntoMap(t, e);
        return true;
    }
    if (s != -1) {
        if (m_singlePaper)
            removeDEFromPlainPaper(s);
        else
            removeDesignElementFromMap(s);
        return true;
    }
    if (m_singlePaper && answer == DragCopy) {
        addDEOnPlainPaper(e);
        return true;
    }
    return false;
}

void CCDPrintingView::clearHighlights()
{
    m_highlight = -1;
    m_highlightPage = false;
    update();
}

namespace {

Qt::DropAction dropActionFor(int operation)
{
    // The drop action also tells the drag's source, and through the cursor the user, what would
    // happen; the three answers are kept distinct for that.
    switch (operation) {
    case CCDPrintingView::DragCopy:
        return Qt::CopyAction;
    case CCDPrintingView::DragDelete:
        return Qt::MoveAction;
    case CCDPrintingView::DragGeneric:
        return Qt::LinkAction;
    default:
        return Qt::IgnoreAction;
    }
}

} // namespace

void CCDPrintingView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void CCDPrintingView::dragMoveEvent(QDragMoveEvent* event)
{
    const int operation = dragOperationFor(event->mimeData(), toPoints(event->position()));
    const Qt::DropAction action = dropActionFor(operation);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void CCDPrintingView::dragLeaveEvent(QDragLeaveEvent*)
{
    if (m_highlight != -1 || m_highlightPage)
        clearHighlights();
}

void CCDPrintingView::dropEvent(QDropEvent* event)
{
    // Asked before the drop is carried out, because the drop changes the map and the same question
    // could then get another answer.
    const int operation = dragOperationFor(event->mimeData(), toPoints(event->position()));
    if (performDrop(event->mimeData(), toPoints(event->position()))) {
        event->setDropAction(dropActionFor(operation));
        event->accept();
    } else {
        event->ignore();
    }
}

void CCDPrintingView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressPoint = event->position().toPoint();
    m_pressed = true;
    setCursor(CAEnvironment::cursorFromType(9));
}

void CCDPrintingView::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both directions: with a limit of 10 pixels, 6 across and 5 down
    // start a drag.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag, which runs its own event loop and usually swallows the release of
    // the button. For the same reason the cursor is put back here afterwards.
    m_pressed = false;
    startDrag();
    setCursor(CAEnvironment::cursorFromType(8));
}

void CCDPrintingView::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
    setCursor(CAEnvironment::cursorFromType(8));
}

void CCDPrintingView::startDrag()
{
    // The element is looked for where the button went down, not where the pointer has got to
    // since.
    const int position = designContainerIndexByPoint(toPoints(m_pressPoint));
    if (position == -1 || m_map[size_t(position)].designElementIndex == -1)
        return;
    const int element = m_map[size_t(position)].designElementIndex;
    auto* data = new QMimeData;
    // The position travels with the element, so that a drop outside the positions knows which one
    // to remove.
    DesignElementDrag::write(*data, {element, position, DesignElementDrag::originFor(m_document)});
    auto* drag = new QDrag(this);
    // The drag takes over the data, and Qt deletes the drag object when it is finished, so neither
    // is freed here.
    drag->setMimeData(data);
    CCDDesignElementMatrix::setDragPicture(*drag, m_document->designByIndex(unsigned(element)));
    // Three actions are offered because dropActionFor may answer with each of them; one left out
    // here would make that drop be refused.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
}
