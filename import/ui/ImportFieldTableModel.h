#pragma once
// The field table of an import pane (and of its format editor): a row per
// text tag the pane offers, columns "number" (from 1) and "name" (the tag's
// label). Rows drag out as the "Text Tag Attributes List" of their tags, in the
// order they were picked, for the format editor's token field to take.

#include <QAbstractTableModel>

class ImportPaneModel;

class ImportFieldTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Column identifiers, in column order.
    static const QStringList& columnIdentifiers();

    explicit ImportFieldTableModel(const ImportPaneModel& pane, QObject* parent = nullptr);

    // The pane's offered tags changed.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    const ImportPaneModel& m_pane;
};
