#pragma once
// The file list of the folder and disc-catalogue import sheets without its
// table: the records of the selected folders (or discs) one source after the
// other, filtered by a text, sorted by the clicked column, the selection kept
// by "Path" across refilters, and the records an import takes.
//
// Sorting is done when the sources or the order change; a change of the filter
// only walks the sorted rows, so typing stays quick over large folders.

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

namespace sw {

class FileRecordList
{
public:
    // At most this many records are imported.
    static constexpr int kImportLimit = 400;

    // The list's columns: "number", "fileName", "modificationDate",
    // "creationDate", "fileSize", "fileKind". Sorted by "fileName" ascending.
    FileRecordList();

    // The records of the selected tree rows (or discs), in ascending row order.
    void setSources(const QList<QVariantList>& sources);
    bool hasSources() const { return !m_sources.isEmpty(); }

    const QString& filter() const { return m_filter; }
    void setFilter(const QString& filter);

    // A click on a column header: the column's direction slot ("fileName" and
    // any other 0, "modificationDate" 1, "fileSize" 2, "fileKind" 3) flips only
    // when it was the last clicked one, so the first click on "fileName"
    // sorts descending. "number" has no sort order.
    void didClickTableColumn(const QString& column);
    static int directionSlot(const QString& column);
    // The sort order: a record key and whether it ascends. Names and kinds
    // compare as text ignoring case, dates as dates, sizes by their value.
    const QString& sortKey() const { return m_sortKey; }
    bool sortAscending() const { return m_sortAscending; }

    // The rows shown.
    int rowCount() const { return int(m_shown.size()); }
    const QVariantMap& recordAt(int row) const;
    QVariantList shownRecords() const;
    // A column's text for a row: "number" from 1, dates as "%b %e, %Y" in
    // local time, the empty string when absent.
    QString value(const QString& column, int row) const;
    static QString dateText(const QVariant& date);

    // The table's selection; what a refilter keeps, by "Path".
    QList<int> selectedRows() const;
    void setSelectedRows(const QList<int>& rows);
    void deselectAll() { setSelectedRows({}); }

    // The selected rows' records in row order; without a selection, when a
    // source is selected, the first records shown; at most kImportLimit;
    // null without either.
    QVariantList getData() const;

private:
    struct Row
    {
        QVariantMap record;
        QString path;
        QString fileName;
        QString size;
        QString modified;
        QString created;
    };

    void sort();
    void refilter();
    bool matches(const Row& row) const;

    QList<QVariantList> m_sources;
    std::vector<Row> m_rows;
    std::vector<int> m_order; // m_rows indices in sort order
    std::vector<int> m_shown; // m_rows indices shown
    QString m_filter;
    QString m_sortKey;
    bool m_sortAscending = true;
    bool m_sortAsDate = false;
    bool m_directions[4] = {true, true, true, true};
    int m_lastClickedSlot = 0;
    QSet<QString> m_selectedPaths;
    std::vector<bool> m_selected; // per shown row
};

} // namespace sw
