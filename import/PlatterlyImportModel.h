#pragma once
// The disc-catalogue import sheet without its views: the catalogue the plug-in
// answered on the loader, the discs, the files of the selected discs in the
// list, and what an import takes. File records carry no size or kind; those
// columns stay empty.

#include "import/FileRecordList.h"
#include "import/PlatterlyPlugIn.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace sw {

class PlatterlyImportModel
{
public:
    using Catalogue = PlatterlyPlugIn::Catalogue;

    // The plug-in is looked for once, here (main thread), and kept.
    PlatterlyImportModel();

    bool hasPlugIn() const { return m_hasPlugIn; }
    // The loading work, on the loader's thread: the plug-in's checked answer.
    std::optional<Catalogue> readCatalogue() const { return m_plugIn.readCatalogue(); }
    // Takes the answer (main thread): the old lists go; with an answer the
    // catalogue counts as read and the first disc is selected.
    void takeCatalogue(std::optional<Catalogue> catalogue);
    bool isImported() const { return m_imported; }

    int discCount() const { return m_catalogue ? int(m_catalogue->discs.size()) : 0; }
    // The disc's "Folder Name".
    QString discName(int row) const;

    // The disc table's selection, in any order; the list shows their files in
    // ascending row order.
    void setSelectedDiscs(QList<int> rows);
    const QList<int>& selectedDiscs() const { return m_selected; }

    FileRecordList& files() { return m_files; }
    const FileRecordList& files() const { return m_files; }
    QVariantList getData() const { return m_files.getData(); }

private:
    PlatterlyPlugIn m_plugIn;
    bool m_hasPlugIn = false;
    std::optional<Catalogue> m_catalogue;
    bool m_imported = false;
    QList<int> m_selected;
    FileRecordList m_files;
};

} // namespace sw
