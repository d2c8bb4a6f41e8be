/*
 * Holds one document's path and reads its preview at most once per path: setImageReference clears
 * the image and both outcome flags, and a read in loadPreview sets exactly one of them.
 */
#include "catalogues/ui/CCDDocumentCell.h"

#include "document/CCDDocument.h"
#include "platform/Log.h"

#include <QFileInfo>

namespace sw {

void CCDDocumentCell::setImageReference(const QString& path)
{
    m_path = path;
    m_preview = QImage();
    m_loaded = false;
    m_failed = false;
}

bool CCDDocumentCell::loadPreview()
{
    // An empty path answers false without being marked as failed, so such a cell still counts as
    // untried.
    if (m_loaded || m_failed || m_path.isEmpty())
        return m_loaded;
    if (QFileInfo::exists(m_path)) {
        const std::vector<CCDDocument::PreviewEntry> previews =
            CCDDocument::documentPreviewWithPath(m_path, true);
        if (!previews.empty() && !previews.front().image.isNull())
            m_preview = previews.front().image;
    }
    m_loaded = !m_preview.isNull();
    // A damaged document is read once per refill, not at every paint.
    m_failed = !m_loaded;
    if (m_failed)
        SW_LOG() << "No preview in" << m_path;
    return m_loaded;
}

} // namespace sw
