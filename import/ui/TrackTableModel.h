#pragma once
// The track table of a music sheet as a Qt table model: one column per sheet
// column, cells in the platform's small font, a click on a header sorting by
// that column's slot. With reordering allowed, rows in number order are
// dragged as a songs list and dropped between rows of the same table.

#include "import/TrackTable.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

class QMimeData;

class TrackTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // `columns` as the table was made with.
    TrackTableModel(sw::TrackTable& table, QList<sw::TrackColumn> columns, QObject* parent = nullptr);
    ~TrackTableModel() override;

    // The table changed underneath (new lists, filter, sort, reorder).
    void reload();
    // The drag's drop lands in this table (the audio-CD sheet drags only).
    void setReorderingAllowed(bool allowed) { m_reorderingAllowed = allowed; }

    QString identifierOfColumn(int column) const;
    // The column showing the current sort, -1 when none shows it.
    int sortColumn() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // Rows were moved by a drop.
    void reordered();

private:
    sw::TrackTable& m_table;
    QList<sw::TrackColumn> m_columns;
    bool m_reorderingAllowed = true;
    // The drag this table started, and its rows: only that drag reorders.
    mutable QPointer<QMimeData> m_dragData;
    mutable QList<int> m_draggedRows;
};
