/*
 * Holds the clip-art browser's data: sorted categories, their items and scroll offsets, and the
 * search index. The constructor lists the categories and opens the index; item lists are read on
 * demand into a cache keyed by category name. Scroll offsets live in the same cache entries, so
 * items must have succeeded for a category before an offset can be stored. Folder listings bypass
 * the cache and are gathered anew on each call.
 */
#include "catalogues/CCClipArtCatalogue.h"

#include "catalogues/CCCategoryIndex.h"
#include "catalogues/CCSwishIndexer.h"
#include "foundation/CAEnvironment.h"
#include "platform/Strings.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace sw {

CCClipArtCatalogue::CCClipArtCatalogue(const QString& categoriesFolder, const QString& indexPath)
    : m_folder(categoriesFolder.isEmpty() ? CAEnvironment::clipArtCategoriesIndexPath() : categoriesFolder),
      m_indexer(
          CCSwishIndexer::initWithIndex(indexPath.isEmpty() ? CAEnvironment::clipArtIndexPath() : indexPath))
{
    m_categories = CCCategoryIndex::categoryNames(m_folder);
    // Sorts by shown title but keeps the raw names, which items needs to find the files. Being
    // stable, the sort leaves equal titles in the order categoryNames gave them.
    std::stable_sort(m_categories.begin(), m_categories.end(), [](const QString& a, const QString& b) {
        return Strings::localized(a).compare(Strings::localized(b), Qt::CaseInsensitive) < 0;
    });
}

// Defined here, where CCSwishIndexer is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CCClipArtCatalogue::~CCClipArtCatalogue() = default;

// Takes an index into the categories, not a pop-up item number, which is one higher.
QString CCClipArtCatalogue::title(int category) const
{
    return category >= 0 && category < m_categories.size() ? Strings::localized(m_categories.at(category))
                                                           : QString();
}

int CCClipArtCatalogue::initialItem(std::optional<qint64> saved) const
{
    const qint64 count = m_categories.size();
    if (count == 0)
        return 0;
    // 0 names the placeholder, which shows nothing: it opens as if nothing were saved.
    if (saved && *saved != 0)
        return int(std::min<quint64>(quint64(*saved), quint64(count)));
    // The pop-up holds the placeholder and one item per category.
    return count + 1 >= 6 ? 5 : 1;
}

std::optional<QVariantList> CCClipArtCatalogue::items(const QString& category)
{
    const auto cached = m_cache.constFind(category);
    if (cached != m_cache.constEnd())
        return cached->values;
    const auto values = CCCategoryIndex::readCategory(m_folder, category);
    // Only a successful read is cached, so a failed one is repeated at the next call.
    if (values)
        m_cache.insert(category, Entry{*values, 0});
    return values;
}

double CCClipArtCatalogue::scrollPosition(const QString& category) const
{
    return m_cache.value(category).position;
}

void CCClipArtCatalogue::setScrollPosition(const QString& category, double position)
{
    // An offset for a category that is not in the cache is dropped; creating an entry here would
    // make items return an empty list without reading the index.
    const auto entry = m_cache.find(category);
    if (entry != m_cache.end())
        entry->position = position;
}

QVariantList CCClipArtCatalogue::folderItems(const QString& folder)
{
    QVariantList items;
    const QDir root(folder);
    // Folders and hidden entries are listed as well as files, in no sorted order.
    // "Pets/cat.small.png" gets that path as its name and "cat.small" as its hint.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        items.append(QVariantMap{{QStringLiteral("name"), root.relativeFilePath(path)},
                                 {QStringLiteral("hint"), QFileInfo(path).completeBaseName()}});
    }
    return items;
}

QVariantList CCClipArtCatalogue::searchText(const QString& text) const
{
    return m_indexer ? m_indexer->searchText(text) : QVariantList();
}

} // namespace sw
