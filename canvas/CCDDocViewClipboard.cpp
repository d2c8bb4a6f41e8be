// Copy, cut, paste, duplicate and delete of the selected components, select
// all, the move to the other layer and new texts. The clipboard carries the
// component archive at once; its PDF and TIFF pictures are rendered only when a
// reader asks for them. Pasted files, texts and pictures go through the
// bounded readers of the drop.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Log.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/ui/ActionRouter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVariant>

#include <algorithm>

namespace {

constexpr unsigned kPasteStep = 10;
// Pictures other programs ask for: at most this many pixels (a copy of a large
// element at 600 dpi would otherwise take hundreds of megabytes).
constexpr qint64 kMaxClipboardPixels = qint64(8000) * 8000;

const QString kPdfMime = QStringLiteral("application/pdf");
const QString kTiffMime = QStringLiteral("image/tiff");

// The copied components as their archive, and their pictures on demand while
// the components are still those of their design element.
class CanvasClipboardData : public QMimeData
{
public:
    CanvasClipboardData(CCDDocument* document, unsigned index, std::vector<CFTComponent*> components,
                        int pdfResolution)
        : m_document(document), m_element(document->designByIndex(index)), m_index(index),
          m_components(std::move(components)), m_pdfResolution(pdfResolution)
    {
    }

    QStringList formats() const override
    {
        QStringList list = QMimeData::formats();
        list << kPdfMime << kTiffMime;
        return list;
    }

    bool hasFormat(const QString& mime) const override
    {
        return mime == kPdfMime || mime == kTiffMime || QMimeData::hasFormat(mime);
    }

protected:
    QVariant retrieveData(const QString& mime, QMetaType type) const override
    {
        if (mime != kPdfMime && mime != kTiffMime)
            return QMimeData::retrieveData(mime, type);
        if (!componentsAlive())
            return QVariant();
        CCDDocument::ExportRequest request;
        request.components = &m_components;
        request.designElement = m_index;
        request.imageResolution = mime == kPdfMime ? m_pdfResolution : 150;
        request.imageResolution = cappedResolution(request.imageResolution);
        QString error;
        const QByteArray data = mime == kPdfMime ? m_document->PDFDataForComponents(request, &error)
                                                 : m_document->TIFFDataForComponents(request, &error);
        if (data.isEmpty())
            SW_LOG() << "The copied components could not be rendered:" << error;
        return data;
    }

private:
    // Every component still belongs to the same design element of a living document.
    bool componentsAlive() const
    {
        if (!m_document || m_index >= m_document->designElementsCount() ||
            m_document->designByIndex(m_index) != m_element)
            return false;
        return std::all_of(m_components.begin(), m_components.end(), [this](const CFTComponent* c) {
            if (m_element->isInPool(c))
                return true;
            for (int side = 0; side < m_element->getSideCount(); ++side)
                for (bool back : {false, true})
                    if (const auto* list = m_element->GetComponentsPtr(side, back))
                        if (std::find(list->begin(), list->end(), c) != list->end())
                            return true;
            return false;
        });
    }

    // The resolution lowered so that the components' picture stays within the pixel cap.
    int cappedResolution(int dpi) const
    {
        QRectF bounds;
        for (const CFTComponent* c : m_components)
            bounds |= QRectF(c->GetOriginX(), c->GetOriginY(), c->GetSizeX(), c->GetSizeY());
        const double pixels = bounds.width() * bounds.height() * (dpi / 72.0) * (dpi / 72.0);
        if (pixels <= double(kMaxClipboardPixels) || pixels <= 0)
            return dpi;
        return std::max(1, int(dpi * std::sqrt(double(kMaxClipboardPixels) / pixels)));
    }

    QPointer<CCDDocument> m_document;
    const CFTCDDocument* m_element;
    unsigned m_index;
    std::vector<CFTComponent*> m_components;
    int m_pdfResolution;
};

} // namespace

// ---- the commands

void CCDDocView::copy(QObject*)
{
    if (!m_ftView || !m_Document)
        return;
    std::vector<CFTComponent*> selection = m_ftView->getSelComponentsWithDocZOrder();
    if (selection.empty())
        return;
    const bool linked = std::any_of(selection.begin(), selection.end(), [](const CFTComponent* c) {
        return c->getClassID() == ComponentClass::kLinkedText;
    });
    const QByteArray archive = m_Document->documentDataForComponents(&selection);
    auto* data = new CanvasClipboardData(m_Document, m_Document->currentDesignElementIndex(), selection,
                                         linked ? 150 : 600);
    data->setData(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::ProductDocument), archive);
    QGuiApplication::clipboard()->setMimeData(data);
    m_pasteDelta.clear();
    m_pasteDelta[ftDocument()] = kPasteStep;
}

void CCDDocView::cut(QObject* sender)
{
    copy(sender);
    m_editor->cutSelection();
    m_pasteDelta[ftDocument()] = 0;
}

void CCDDocView::paste(QObject*)
{
    if (!m_ftView)
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    for (const QString& type :
         {sw::PasteboardTypes::ProductDocument, sw::PasteboardTypes::SleevewrightDocument}) {
        const QString mime = sw::PasteboardTypes::mimeType(type);
        if (!data->hasFormat(mime))
            continue;
        unsigned& delta = m_pasteDelta[ftDocument()];
        const double offset = delta;
        delta += kPasteStep;
        if (!insertComponents(data->data(mime), QPointF(offset, offset), ElementEditor::Via::kPaste))
            pasteOtherData(data, true);
        return;
    }
    pasteOtherData(data, false);
}

void CCDDocView::pasteOtherData(const QMimeData* data, bool documentTried)
{
    // The middle of the visible part of the canvas.
    const QWidget* area = scrollArea();
    const QPointF middle = area ? mapFrom(area, QPointF(area->width() / 2.0, area->height() / 2.0))
                                : QPointF(width() / 2.0, height() / 2.0);
    const QPointF point = pointToWidget().inverted().map(middle);
    if (!documentTried && !data->urls().isEmpty()) {
        QStringList files;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
        if (!files.isEmpty()) {
            insertPictureFiles(files, point, ElementEditor::Via::kPaste);
            return;
        }
        // An address on the network: nothing is fetched, only a picture offered with it is taken.
    } else if (!documentTried && (data->hasText() || data->hasFormat(QStringLiteral("text/rtf")))) {
        insertTextFromPasteboard(data, point, ElementEditor::Via::kPaste);
        return;
    }
    placePictureFromPasteboard(data, point, ElementEditor::Via::kPaste);
}

void CCDDocView::duplicate(QObject*)
{
    m_editor->duplicateSelection();
    update();
}

// ---- select all, the other layer, new texts

void CCDDocView::selectAll(QObject*)
{
    if (!m_ftView)
        return;
    m_ftView->selectAll();
    for (CFTComponent* c : selectionCopy())
        invalidateObject(c);
    selectionChanged();
}

void CCDDocView::sendToBackground(QObject*)
{
    m_editor->sendToBackground();
}

void CCDDocView::createTextExt(QObject*)
{
    createTextAtMiddleHalf(false);
}

void CCDDocView::createCircleText(QObject*)
{
    createTextAtMiddleHalf(true);
}

void CCDDocView::createTextAtMiddleHalf(bool circle)
{
    m_editor->createTextAtMiddleHalf(circle);
    update();
}
