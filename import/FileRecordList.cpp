/*
 * Holds the records once in m_rows and expresses order and visibility as index lists: sort() fills
 * m_order, refilter() copies the matching indices to m_shown, and the row numbers callers use are
 * positions in m_shown. New sources and column clicks run both steps in that order, a new filter
 * only the second. The selection exists twice, as flags per shown row and as a set of paths; the
 * paths survive a refilter and the flags are rebuilt from them.
 */
#include "import/FileRecordList.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace sw {

namespace {

const QString kPath = QStringLiteral("Path");
const QString kNameWithExt = QStringLiteral("File Name With Ext");
const QString kSize = QStringLiteral("File Size");
const QString kKind = QStringLiteral("File Kind");
const QString kModified = QStringLiteral("Date Modified");
const QString kCreated = QStringLiteral("Date Created");

// The sort prototype of a list column: key and whether it compares dates.
bool prototype(const QString& column, QString* key, bool* dates)
{
    *dates = false;
    // The output key is left alone for a column without a sort order; only the date flag has been
    // reset by then.
    if (column == QLatin1String("fileName"))
        *key = kNameWithExt;
    else if (column == QLatin1String("fileSize"))
        *key = kSize;
    else if (column == QLatin1String("fileKind"))
        *key = kKind;
    else if (column == QLatin1String("modificationDate"))
        *key = kModified, *dates = true;
    else if (column == QLatin1String("creationDate"))
        *key = kCreated, *dates = true;
    else
        return false;
    return true;
}

// The byte count a size text of getSizeString() stands for: its comma-separated
// numbers taken in base 1024 (the zero text and anything else without digits: 0).
qint64 sizeValue(const QString& text)
{
    qint64 value = 0;
    // Only the part before the first space counts, so the unit name is never parsed.
    const QString numbers = text.section(u' ', 0, 0);
    for (const QString& part : numbers.split(u',')) {
        bool ok = false;
        const qint64 unit = part.toLongLong(&ok);
        if (!ok)
            return 0;
        // Each number further right is one unit smaller: "3,1 Kb" gives 3 * 1024 + 1 = 3073, and
        // "999 b" gives 999.
        value = value * 1024 + unit;
    }
    return value;
}

} // namespace

FileRecordList::FileRecordList()
{
    prototype(QStringLiteral("fileName"), &m_sortKey, &m_sortAsDate);
}

// "creationDate" has no slot of its own: it shares slot 0, and so its direction, with "fileName".
// Clicking one right after the other therefore flips the direction.
int FileRecordList::directionSlot(const QString& column)
{
    if (column == QLatin1String("modificationDate"))
        return 1;
    if (column == QLatin1String("fileSize"))
        return 2;
    if (column == QLatin1String("fileKind"))
        return 3;
    return 0;
}

QString FileRecordList::dateText(const QVariant& date)
{
    const QDateTime time = date.toDateTime();
    if (!time.isValid())
        return QString();
    // The C locale keeps month names in English whatever the user's language, and the day is
    // padded to two places: 5 March 2024 reads "Mar  5, 2024". The filter searches this same text.
    const QDateTime local = time.toLocalTime();
    const QLocale c = QLocale::c();
    return c.monthName(local.date().month(), QLocale::ShortFormat) + u' ' +
           QStringLiteral("%1").arg(local.date().day(), 2) + QStringLiteral(", ") +
           QString::number(local.date().year());
}

void FileRecordList::setSources(const QList<QVariantList>& sources)
{
    m_sources = sources;
    m_rows.clear();
    for (const QVariantList& source : sources) {
        for (const QVariant& value : source) {
            Row row;
            row.record = value.toMap();
            row.path = row.record.value(kPath).toString();
            row.fileName = row.record.value(kNameWithExt).toString();
            row.size = row.record.value(kSize).toString();
            // Date texts are made once per record here, so that typing in the filter does not
            // format them again.
            row.modified = dateText(row.record.value(kModified));
            row.created = dateText(row.record.value(kCreated));
            m_rows.push_back(std::move(row));
        }
    }
    sort();
    refilter();
}

void FileRecordList::setFilter(const QString& filter)
{
    m_filter = filter;
    refilter();
}

void FileRecordList::didClickTableColumn(const QString& column)
{
    QString key;
    bool dates = false;
    // A column without a sort order returns before any state changes, so the last clicked slot
    // stays as it was.
    if (!prototype(column, &key, &dates))
        return;
    const int slot = directionSlot(column);
    // A slot keeps its direction while other columns are in use: after two clicks on "fileSize"
    // (ascending, then descending), a click on "fileKind" and one back on "fileSize" sorts
    // descending again.
    if (slot == m_lastClickedSlot)
        m_directions[slot] = !m_directions[slot];
    m_lastClickedSlot = slot;
    m_sortKey = key;
    m_sortAsDate = dates;
    m_sortAscending = m_directions[slot];
    sort();
    // sort() changes m_order only; m_shown holds the former order until this call.
    refilter();
}

void FileRecordList::sort()
{
    const int count = int(m_rows.size());
    m_order.resize(std::size_t(count));
    // Starting again from source order makes the result independent of earlier sorts. As the sorts
    // are stable and descending swaps the operands instead of reversing the result, rows with
    // equal keys stay in source order in both directions.
    for (int i = 0; i < count; ++i)
        m_order[std::size_t(i)] = i;
    const bool ascending = m_sortAscending;
    if (m_sortAsDate) {
        // Keys are extracted beforehand, one per row, so that comparisons need no map lookup or
        // conversion.
        std::vector<QDateTime> keys;
        keys.resize(std::size_t(count));
        for (int i = 0; i < count; ++i)
            keys[std::size_t(i)] = m_rows[std::size_t(i)].record.value(m_sortKey).toDateTime();
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const QDateTime& x = keys[std::size_t(a)];
            const QDateTime& y = keys[std::size_t(b)];
            // An absent date sorts before every present one.
            return ascending ? (!x.isValid() && y.isValid()) || (x.isValid() && y.isValid() && x < y)
                             : (!y.isValid() && x.isValid()) || (x.isValid() && y.isValid() && y < x);
        });
        return;
    }
    if (m_sortKey == kSize) {
        // Sizes in their units ("3,1 Kb" above "999 b"); none below every size.
        std::vector<qint64> keys;
        keys.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            const QVariant size = m_rows[std::size_t(i)].record.value(kSize);
            // A missing size gets -1 to stay apart from a size text worth 0.
            keys.push_back(size.isValid() ? sizeValue(size.toString()) : -1);
        }
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            return ascending ? keys[std::size_t(a)] < keys[std::size_t(b)]
                             : keys[std::size_t(b)] < keys[std::size_t(a)];
        });
        return;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Folded as well: collation in the C locale ignores the case setting.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        keys.push_back(
            collator.sortKey(m_rows[std::size_t(i)].record.value(m_sortKey).toString().toCaseFolded()));
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const int c = keys[std::size_t(a)].compare(keys[std::size_t(b)]);
        return ascending ? c < 0 : c > 0;
    });
}

// The kind is not searched, although the list has a column for it.
bool FileRecordList::matches(const Row& row) const
{
    if (m_filter.isEmpty())
        return true;
    return row.fileName.contains(m_filter, Qt::CaseInsensitive) ||
           row.size.contains(m_filter, Qt::CaseInsensitive) ||
           row.modified.contains(m_filter, Qt::CaseInsensitive) ||
           row.created.contains(m_filter, Qt::CaseInsensitive);
}

void FileRecordList::refilter()
{
    m_shown.clear();
    for (const int index : m_order)
        if (matches(m_rows[std::size_t(index)]))
            m_shown.push_back(index);
    // The flags are positions in m_shown, so they lose their meaning whenever it is rebuilt.
    m_selected.assign(m_shown.size(), false);
    if (m_selectedPaths.isEmpty())
        return;
    for (std::size_t row = 0; row < m_shown.size(); ++row) {
        // Rows are recognised by path alone: one without a path loses its selection here, and two
        // shown rows with the same path both become selected.
        const QString& path = m_rows[std::size_t(m_shown[row])].path;
        m_selected[row] = !path.isEmpty() && m_selectedPaths.contains(path);
    }
    // Going through the setter cuts m_selectedPaths down to the rows still shown. A selected file
    // that the filter hides is thus forgotten, and does not come back selected when the filter is
    // cleared.
    setSelectedRows(selectedRows());
}

// The row must lie within the shown rows, as at() throws otherwise. The reference points into
// m_rows and ends with the next setSources().
const QVariantMap& FileRecordList::recordAt(int row) const
{
    return m_rows[std::size_t(m_shown.at(std::size_t(row)))].record;
}

QVariantList FileRecordList::shownRecords() const
{
    QVariantList records;
    records.reserve(qsizetype(m_shown.size()));
    for (const int index : m_shown)
        records.append(m_rows[std::size_t(index)].record);
    return records;
}

QString FileRecordList::value(const QString& column, int row) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    const Row& r = m_rows[std::size_t(m_shown[std::size_t(row)])];
    // The number is the position in the current view, so it changes for a record when the order or
    // filter does.
    if (column == QLatin1String("number"))
        return QString::number(row + 1);
    if (column == QLatin1String("fileName"))
        return r.fileName;
    if (column == QLatin1String("modificationDate"))
        return r.modified;
    if (column == QLatin1String("creationDate"))
        return r.created;
    if (column == QLatin1String("fileSize"))
        return r.size;
    if (column == QLatin1String("fileKind"))
        return r.record.value(kKind).toString();
    return QString();
}

// Walking the flags gives ascending rows without duplicates, whatever order setSelectedRows() was
// given.
QList<int> FileRecordList::selectedRows() const
{
    QList<int> rows;
    for (std::size_t row = 0; row < m_selected.size(); ++row)
        if (m_selected[row])
            rows.append(int(row));
    return rows;
}

void FileRecordList::setSelectedRows(const QList<int>& rows)
{
    m_selected.assign(m_shown.size(), false);
    m_selectedPaths.clear();
    for (const int row : rows) {
        // Rows out of range are skipped, and the remaining ones still become the selection.
        if (row < 0 || row >= rowCount())
            continue;
        m_selected[std::size_t(row)] = true;
        const QString& path = m_rows[std::size_t(m_shown[std::size_t(row)])].path;
        if (!path.isEmpty())
            m_selectedPaths.insert(path);
    }
}

QVariantList FileRecordList::getData() const
{
    QVariantList records;
    const QList<int> rows = selectedRows();
    // A selection takes precedence over the full list. Without one, the current filter and order
    // decide which records come first and so fall within the limit.
    if (!rows.isEmpty()) {
        for (const int row : rows) {
            if (records.size() == kImportLimit)
                break;
            records.append(recordAt(row));
        }
        return records;
    }
    if (!hasSources())
        return QVariantList();
    for (int row = 0; row < rowCount() && row < kImportLimit; ++row)
        records.append(recordAt(row));
    return records;
}

} // namespace sw
