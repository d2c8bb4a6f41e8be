#pragma once
// The text-file import sheet without its table: the chosen file parsed, its
// records (one row of fields per record plus its "Row ID", the record's number
// counted from 0 without the header row) filtered by a text, sorted by a clicked
// column and imported with the column names in front.
//
// Column names are made unique in file order ("Phone", "Phone 1", in time
// linear in their number), and a column named "Row ID" becomes "Row ID 1", so
// every column stays reachable by its name. A file that is no regular file, is
// larger than 64 MiB or has more than kMaxColumns columns is refused with a
// message naming it, and the earlier file stays; so does the parse before a
// delimiter or encoding that would give more columns. A record has only the
// fields its line has; they are read from the parser's rows when asked for, so
// memory stays near the file's size instead of a string for every field.
//
// Sorting is done when the columns or the order change; a change of the filter
// only walks the sorted rows.

#include "import/CCDDelimitedText.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sw {

class TextFileRecords
{
public:
    static constexpr qint64 kMaxFileSize = qint64(64) * 1024 * 1024;
    // The most columns a spreadsheet holds.
    static constexpr int kMaxColumns = 16384;
    static constexpr int kSelectionLimit = 400;
    static constexpr int kAllRowsLimit = 399;

    TextFileRecords();
    ~TextFileRecords();

    // ---- the file
    // A file read and parsed and its columns made, apart from the records
    // shown: made on any thread, taken on the one that shows them.
    struct Parsed
    {
        QString path;
        std::unique_ptr<CCDDelimitedText> parser;
        QStringList names;
        int records = 0;
    };
    // None, with *message naming the file, when it is no regular file, too
    // large, unreadable or too wide.
    static std::optional<Parsed> parseFile(const QString& path, QString* message = nullptr);
    void take(Parsed parsed);
    // Both of them at once: false, with *message, leaves the earlier file.
    bool loadFile(const QString& path, QString* message = nullptr);
    // Parses bytes already read (tests, benchmarks); too wide a text gives no columns.
    void loadData(const QByteArray& data, const QString& path = QString());
    const QString& fileName() const { return m_fileName; }
    bool hasParser() const { return m_parser != nullptr; }
    const CCDDelimitedText* parser() const { return m_parser.get(); }

    // ---- parse settings; each rebuilds the columns
    // The delimiters offered: tab, comma, semicolon, none (""), then any
    // detected delimiter that was not listed.
    const QStringList& delimiterList() const { return m_delimiterList; }
    int delimiterIndex() const { return m_delimiterIndex; }
    // False, with *message and the parse as it was, when the text would have
    // more than kMaxColumns columns (so too for changeEncoding).
    bool changeDelimiter(int index, QString* message = nullptr);
    // The encoding popup's items: the offered list's entries ("-" a separator)
    // with their titles ("-" for a separator, else the encoding's name).
    struct EncodingItem
    {
        QString entry;
        QString title;
    };
    static QList<EncodingItem> encodingItems();
    // The item whose entry is the parser's encoding in decimal; -1 when none.
    static int encodingItemIndex(const QList<EncodingItem>& items, quint32 encoding);
    quint32 encoding() const;
    bool changeEncoding(quint32 encoding, QString* message = nullptr);
    bool hasHeader() const;
    void setHasHeader(bool hasHeader);

    // ---- the columns, in file order
    const QStringList& columnNames() const { return m_names; }
    int columnCount() const { return int(m_names.size()); }

    // ---- the rows shown
    const QString& filter() const { return m_filter; }
    void setFilter(const QString& filter);
    // A click on a column header: the column's own direction flips only when
    // it was the last clicked one (the first click on column 0 after a rebuild
    // sorts it descending). Until then rows are in file order.
    void didClickTableColumn(int column);
    // The column sorted by; -1 for file order.
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const;

    int rowCount() const { return int(m_shown.size()); }
    // The field of a row shown; null when the line has no such field.
    QString value(int row, int column) const;
    int rowId(int row) const;
    QVariantMap recordAt(int row) const;

    // The selection, kept by "Row ID" across refilters; when none of it stays,
    // the first row is selected.
    QList<int> selectedRows() const;
    void setSelectedRows(const QList<int>& rows);

    // The names list followed by the records: all rows (the first 399 shown)
    // or the selected ones (at most 400, in row order; empty when none). Empty
    // without a file.
    QVariantList getData(bool allRows) const;

private:
    static void makeColumns(Parsed& parsed);
    static QString tooWide(const QString& path, int columns);
    // The parse after a change; past the column limit the change is undone
    // and the header row set back to `header`.
    bool reparsed(bool header, const std::function<void()>& undo, QString* message);
    void parsed();
    void rearrangeTableView();
    void sort();
    void refilter();
    bool matches(int record) const;
    // Null when the record's line has no such field.
    std::optional<QString> cell(int record, int column) const;

    QString m_fileName;
    std::unique_ptr<CCDDelimitedText> m_parser;
    QStringList m_delimiterList;
    int m_delimiterIndex = 0;

    QStringList m_names;
    int m_records = 0;
    std::vector<int> m_order;
    std::vector<int> m_shown;
    QString m_filter;
    int m_sortColumn = -1;
    int m_lastClickedColumn = 0;
    std::vector<bool> m_directions;
    QSet<int> m_selectedIds;
    std::vector<bool> m_selected;
};

} // namespace sw
