/*
 * Keeps the plug-in's catalogue and rebuilds the file list from it each time the disc selection is
 * set.
 */
#include "import/PlatterlyImportModel.h"

#include <QVariantMap>

#include <algorithm>

namespace sw {

// Relies on m_plugIn being declared before m_hasPlugIn, so that it is constructed first.
PlatterlyImportModel::PlatterlyImportModel() : m_hasPlugIn(m_plugIn.createTWFPlugInInstance() != nullptr) {}

void PlatterlyImportModel::takeCatalogue(std::optional<Catalogue> catalogue)
{
    m_catalogue = std::move(catalogue);
    if (m_catalogue)
        m_imported = true;
    // Must follow the assignment, since discCount() reads the new catalogue.
    setSelectedDiscs(discCount() > 0 ? QList<int>{0} : QList<int>{});
}

QString PlatterlyImportModel::discName(int row) const
{
    if (row < 0 || row >= discCount())
        return QString();
    return m_catalogue->discs.at(row).toMap().value(QStringLiteral("Folder Name")).toString();
}

void PlatterlyImportModel::setSelectedDiscs(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_selected.clear();
    QList<QVariantList> sources;
    for (const int row : std::as_const(rows)) {
        // With three discs, {2, 0, 2, 9} ends up as {0, 2}.
        if (row < 0 || row >= discCount())
            continue;
        m_selected.append(row);
        // readCatalogue() refuses lists of unequal length, so a disc's row also indexes files.
        sources.append(m_catalogue->files.at(row).toList());
    }
    m_files.setSources(sources);
}

} // namespace sw
