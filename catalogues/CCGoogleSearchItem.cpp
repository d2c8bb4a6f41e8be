/*
 * Turns a parsed result's picture and thumbnail texts into URLs and keeps webSite as text.
 */
#include "catalogues/CCGoogleSearchItem.h"

namespace sw {

CCGoogleSearchItem::CCGoogleSearchItem(const CCImageSearchResult& result)
    : m_thumbnail(QUrl(result.thumbnail)), m_image(QUrl(result.image)), m_webSite(result.webSite)
{
}

} // namespace sw
