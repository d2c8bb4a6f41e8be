/*
 * Shows an import pane's text tags as a read-only table and packs dragged rows into mime data.
 * Counts and values are asked of the pane at each call, so a change there shows only after
 * reload() has made the view ask again. The pane is held by reference and must outlive the model.
 */
#include "import/ui/ImportFieldTableModel.h"

#include "import/ImportPaneModel.h"
#include "import/ImportPasteboard.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"

#include <QMimeData>

const QStringList& ImportFieldTableModel::columnIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("number"), QStringLiteral("name")};
    return identifiers;
}

ImportFieldTableModel::ImportFieldTableModel(const ImportPaneModel& pane, QObject* parent)
    : QAbstractTableModel(parent), m_pane(pane)
{
}

void ImportFieldTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int ImportFieldTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_pane.numberOfTextTagAttributes();
}

int ImportFieldTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnIdentifiers().size());
}

QVariant ImportFieldTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const QString value = m_pane.fieldTableValue(columnIdentifiers().value(index.column()), index.row());
    // A null string means no value, while an empty one is still passed on as text.
    return value.isNull() ? QVariant() : QVariant(value);
}

QVariant ImportFieldTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // The cases follow the order of columnIdentifiers(), so a new column needs its title here as
    // well.
    switch (section) {
    case 0:
        return swTr("#");
    case 1:
        return swTr("Field");
    default:
        return {};
    }
}

Qt::ItemFlags ImportFieldTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ImportFieldTableModel::mimeTypes() const
{
    return {sw::PasteboardTypes::mimeType(sw::PasteboardTypes::TextTagAttributesList)};
}

QMimeData* ImportFieldTableModel::mimeData(const QModelIndexList& indexes) const
{
    // One entry per row, in the order the rows were picked (a row's cells come in together).
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        // Cells of rows 3, 3, 1, 1 give the rows 3, 1: duplicates go, the order stays.
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    // Without data the view starts no drag.
    if (rows.isEmpty())
        return nullptr;
    // Ownership passes to the caller.
    auto* data = new QMimeData;
    ImportPasteboard::setTextTagList(*data, m_pane.tagsOfRows(rows));
    return data;
}
