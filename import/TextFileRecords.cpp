/*
 * Holds a delimited text file as a table that can be sorted, filtered and selected from. A load
 * parses into a separate Parsed value, and take() then puts it in place, so a refused file leaves
 * the present table alone. Data flows one way: the parser gives names and a record count, sort()
 * fills m_order with record numbers, refilter() picks m_shown from it, and rows index m_shown. A
 * new order therefore needs refilter() after sort(). The selection is kept both by row and by
 * record number, so that it follows its records when rows move.
 */
#include "import/TextFileRecords.h"

#include "foundation/CAEnvironment.h"
#include "foundation/TextEncodings.h"
#include "platform/RegularFile.h"
#include "platform/Strings.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace sw {

namespace {

const QString kRowId = QStringLiteral("Row ID");

QStringList initialDelimiters()
{
    return {QStringLiteral("\t"), QStringLiteral(","), QStringLiteral(";"), QString(QLatin1String(""))};
}

// Names in file order, each one unique and none "Row ID": a name already
// taken gets the first free number after those it was given before, so that
// each name is tried against the taken ones a bounded number of times.
QStringList uniqueNames(const QStringList& names)
{
    // "Row ID" counts as taken from the start because recordAt() stores the record number under
    // that key. Columns "a", "a", "a" become "a", "a 1", "a 2", and a column called "Row ID"
    // becomes "Row ID 1".
    QSet<QString> taken{kRowId};
    taken.reserve(names.size() + 1);
    QHash<QString, qint64> lastNumber;
    QStringList unique;
    unique.reserve(names.size());
    for (const QString& name : names) {
        QString candidate = name;
        if (taken.contains(candidate)) {
            qint64& number = lastNumber[name];
            do
                candidate = name + u' ' + QString::number(++number);
            while (taken.contains(candidate));
        }
        taken.insert(candidate);
        unique.append(candidate);
    }
    return unique;
}

QString refusal(const QString& path, const QString& why)
{
    return swTr("The file \u201c%1\u201d cannot be imported: %2.").arg(QDir::toNativeSeparators(path), why);
}

} // namespace

TextFileRecords::TextFileRecords() : m_delimiterList(initialDelimiters()) {}

TextFileRecords::~TextFileRecords() = default;

std::optional<TextFileRecords::Parsed> TextFileRecords::parseFile(const QString& path, QString* message)
{
    QString reason;
    RegularFile::Failure failure = RegularFile::Failure::CannotOpen;
    const std::optional<QByteArray> bytes = RegularFile::read(path, kMaxFileSize, &failure, &reason);
    if (!bytes) {
        if (message)
            *message = refusal(
                path, failure == RegularFile::Failure::TooLarge ? swTr("it is larger than 64 MB") : reason);
        return std::nullopt;
    }
    Parsed parsed{path, CCDDelimitedText::initWithData(*bytes), {}, 0};
    // Checked before makeColumns(), which gives a table that is too wide no columns and no
    // message.
    if (parsed.parser && parsed.parser->fieldsCount() > kMaxColumns) {
        if (message)
            *message = tooWide(path, parsed.parser->fieldsCount());
        return std::nullopt;
    }
    makeColumns(parsed);
    return parsed;
}

bool TextFileRecords::loadFile(const QString& path, QString* message)
{
    std::optional<Parsed> parsed = parseFile(path, message);
    if (!parsed)
        return false;
    take(std::move(*parsed));
    return true;
}

// Reports nothing: data without a parser, or with too many columns, ends up as a table without
// names or records.
void TextFileRecords::loadData(const QByteArray& data, const QString& path)
{
    Parsed parsed{path, CCDDelimitedText::initWithData(data), {}, 0};
    makeColumns(parsed);
    take(std::move(parsed));
}

QString TextFileRecords::tooWide(const QString& path, int columns)
{
    return refusal(
        path, swTr("it has %1 columns, more than the %2 a table may have").arg(columns).arg(kMaxColumns));
}

void TextFileRecords::makeColumns(Parsed& parsed)
{
    parsed.names.clear();
    parsed.records = 0;
    const CCDDelimitedText* parser = parsed.parser.get();
    if (!parser || parser->fieldsCount() > kMaxColumns)
        return;
    parsed.names = uniqueNames(parser->fieldsName());
    // A negative count must not get through, since sort() converts the count to an unsigned size.
    parsed.records = std::max(0, parser->recordsCount());
}

void TextFileRecords::take(Parsed parsed)
{
    m_fileName = parsed.path;
    m_parser = std::move(parsed.parser);
    if (m_parser) {
        const QString delimiter = m_parser->delimiter().value_or(QString(QLatin1String("")));
        qsizetype index = m_delimiterList.indexOf(delimiter);
        // A delimiter not yet listed is added at the end, so the indexes already handed out stay
        // valid. The list lives as long as the object and keeps such additions for later files.
        if (index < 0) {
            m_delimiterList.append(delimiter);
            index = m_delimiterList.size() - 1;
        }
        m_delimiterIndex = int(index);
    }
    m_names = std::move(parsed.names);
    m_records = parsed.records;
    rearrangeTableView();
}

QList<TextFileRecords::EncodingItem> TextFileRecords::encodingItems()
{
    QList<EncodingItem> items;
    for (const QString& entry : CAEnvironment::getEncodingList()) {
        // The separator entry stays in as an item of its own, so that item positions match those
        // of the encoding list.
        if (entry == QLatin1String("-")) {
            items.append({entry, entry});
            continue;
        }
        const std::optional<int> number = TextEncodings::numberFromEntry(entry);
        const QString name = number ? TextEncodings::displayName(*number) : QString();
        items.append({entry, name.isEmpty() ? entry : name});
    }
    return items;
}

int TextFileRecords::encodingItemIndex(const QList<EncodingItem>& items, quint32 encoding)
{
    // Entries are compared as signed decimal text, so an encoding with the top bit set needs the
    // cast: 0x80000100 is looked up as "-2147483392".
    const QString entry = QString::number(qint32(encoding));
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).entry == entry)
            return int(i);
    return -1;
}

quint32 TextFileRecords::encoding() const
{
    return m_parser ? m_parser->encoding() : CCDDelimitedText::kUtf8;
}

bool TextFileRecords::hasHeader() const
{
    return m_parser && m_parser->hasHeader();
}

bool TextFileRecords::changeDelimiter(int index, QString* message)
{
    if (index < 0 || index >= m_delimiterList.size())
        return true;
    const int before = m_delimiterIndex;
    // Taken from the parser rather than from the list, so that undoing restores exactly what it
    // had, including no delimiter at all.
    const std::optional<QString> delimiter = m_parser ? m_parser->delimiter() : std::nullopt;
    const bool header = hasHeader();
    m_delimiterIndex = index;
    if (m_parser)
        m_parser->setDelimiter(m_delimiterList.at(index));
    return reparsed(
        header,
        [&] {
            m_delimiterIndex = before;
            m_parser->setDelimiter(delimiter);
        },
        message);
}

bool TextFileRecords::changeEncoding(quint32 encoding, QString* message)
{
    const quint32 before = this->encoding();
    const bool header = hasHeader();
    if (m_parser)
        m_parser->setEncoding(encoding);
    return reparsed(
        header, [&] { m_parser->setEncoding(before); }, message);
}

// Called once the parser has already been changed. When the result is too wide, undo() puts the
// parser back and parsed() is not run, so names, order, filter and selection still stand and fit
// the parser again. undo() may use m_parser freely, as a null one returns before it.
bool TextFileRecords::reparsed(bool header, const std::function<void()>& undo, QString* message)
{
    if (!m_parser || m_parser->fieldsCount() <= kMaxColumns) {
        parsed();
        return true;
    }
    if (message)
        *message = tooWide(m_fileName, m_parser->fieldsCount());
    // Parsed back as it was, the header row as the user had it.
    undo();
    if (m_parser->hasHeader() != header)
        m_parser->setHasHeader(header);
    return false;
}

void TextFileRecords::setHasHeader(bool hasHeader)
{
    if (m_parser)
        m_parser->setHasHeader(hasHeader);
    parsed();
}

void TextFileRecords::parsed()
{
    // The parser is lent to a Parsed value so that makeColumns() can serve here too. It must be
    // back in m_parser before rearrangeTableView(), whose filtering reads cells through it.
    Parsed parsed{m_fileName, std::move(m_parser), {}, 0};
    makeColumns(parsed);
    m_parser = std::move(parsed.parser);
    m_names = std::move(parsed.names);
    m_records = parsed.records;
    rearrangeTableView();
}

// Back to file order with every column ascending. Column 0 counts as last clicked, so a first
// click on it sorts descending, while a first click on any other column sorts ascending.
void TextFileRecords::rearrangeTableView()
{
    m_directions.assign(std::size_t(columnCount()), true);
    m_sortColumn = -1;
    m_lastClickedColumn = 0;
    sort();
    refilter();
}

// Needs a parser. Callers pass numbers below m_records, which is above zero only when
// makeColumns() had one.
std::optional<QString> TextFileRecords::cell(int record, int column) const
{
    // The parser keeps the fields of the record last asked for: a record's columns in turn cost one read.
    return m_parser->dataForLine(unsigned(record), unsigned(column));
}

bool TextFileRecords::sortAscending() const
{
    return m_sortColumn < 0 || m_directions[std::size_t(m_sortColumn)];
}

void TextFileRecords::didClickTableColumn(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    // Only a repeated click turns the direction, and each column remembers its own: clicking 2, 2,
    // 1, 2 sorts column 2 ascending, then descending, then column 1 ascending, then column 2
    // descending again.
    if (column == m_lastClickedColumn)
        m_directions[std::size_t(column)] = !m_directions[std::size_t(column)];
    m_lastClickedColumn = column;
    m_sortColumn = column;
    sort();
    refilter();
}

void TextFileRecords::sort()
{
    // Starts from file order each time, not from the previous sort, so records with equal keys
    // stay in file order in both directions.
    m_order.resize(std::size_t(m_records));
    for (int i = 0; i < m_records; ++i)
        m_order[std::size_t(i)] = i;
    if (m_sortColumn < 0)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Folded as well: collation in the C locale ignores the case setting.
    std::vector<QCollatorSortKey> keys;
    // One key per record, indexed by record number, so the comparisons read no cells. A missing
    // field sorts as empty text.
    keys.reserve(std::size_t(m_records));
    for (int i = 0; i < m_records; ++i) {
        const std::optional<QString> field = cell(i, m_sortColumn);
        keys.push_back(collator.sortKey(field ? field->toCaseFolded() : QString()));
    }
    const bool ascending = sortAscending();
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const int c = keys[std::size_t(a)].compare(keys[std::size_t(b)]);
        return ascending ? c < 0 : c > 0;
    });
}

bool TextFileRecords::matches(int record) const
{
    if (m_filter.isEmpty())
        return true;
    for (int column = 0; column < columnCount(); ++column) {
        const std::optional<QString> field = cell(record, column);
        if (field && field->contains(m_filter, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void TextFileRecords::setFilter(const QString& filter)
{
    m_filter = filter;
    refilter();
}

void TextFileRecords::refilter()
{
    m_shown.clear();
    for (const int record : m_order)
        if (matches(record))
            m_shown.push_back(record);
    m_selected.assign(m_shown.size(), false);
    // Returning here leaves m_selectedIds alone, so a filter that matches nothing does not lose
    // the selection; it is back once its records show again.
    if (m_shown.empty())
        return;
    bool any = false;
    if (!m_selectedIds.isEmpty()) {
        for (std::size_t row = 0; row < m_shown.size(); ++row) {
            m_selected[row] = m_selectedIds.contains(m_shown[row]);
            any = any || m_selected[row];
        }
    }
    if (!any)
        m_selected[0] = true;
    // Makes the record numbers agree with the rows shown, which drops selected records the filter
    // hides. With records 3 and 7 selected and only 7 shown, clearing the filter later brings back
    // 7 alone.
    setSelectedRows(selectedRows());
}

QString TextFileRecords::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QString();
    return cell(m_shown[std::size_t(row)], column).value_or(QString());
}

// The record's position in the file, counted from 0, which sorting and filtering do not change; -1
// for a row out of range.
int TextFileRecords::rowId(int row) const
{
    return row >= 0 && row < rowCount() ? m_shown[std::size_t(row)] : -1;
}

QVariantMap TextFileRecords::recordAt(int row) const
{
    QVariantMap record;
    const int id = rowId(row);
    if (id < 0)
        return record;
    // A field the parser does not give is left out of the map, whereas value() returns empty text
    // for it.
    for (int column = 0; column < columnCount(); ++column)
        if (const std::optional<QString> field = cell(id, column))
            record.insert(m_names.at(column), *field);
    record.insert(kRowId, id);
    return record;
}

QList<int> TextFileRecords::selectedRows() const
{
    QList<int> rows;
    for (std::size_t row = 0; row < m_selected.size(); ++row)
        if (m_selected[row])
            rows.append(int(row));
    return rows;
}

// Replaces the whole selection, keeping rows and record numbers in step. Rows out of range are
// ignored and duplicates do no harm.
void TextFileRecords::setSelectedRows(const QList<int>& rows)
{
    m_selected.assign(m_shown.size(), false);
    m_selectedIds.clear();
    for (const int row : rows) {
        if (row < 0 || row >= rowCount())
            continue;
        m_selected[std::size_t(row)] = true;
        m_selectedIds.insert(m_shown[std::size_t(row)]);
    }
}

// The first element is the list of column names and the records follow in the order shown. "All
// rows" means those the filter lets through, and gives the names even when there are none; an
// empty selection gives an empty list.
QVariantList TextFileRecords::getData(bool allRows) const
{
    if (!m_parser)
        return QVariantList();
    QVariantList records;
    if (allRows) {
        records.append(m_names);
        for (int row = 0; row < rowCount() && row < kAllRowsLimit; ++row)
            records.append(recordAt(row));
        return records;
    }
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return QVariantList();
    records.append(m_names);
    for (const int row : rows) {
        // The names take up one element, hence "greater than": with a limit of 2 the loop stops at
        // size 3, after two records.
        if (records.size() > kSelectionLimit)
            break;
        records.append(recordAt(row));
    }
    return records;
}

} // namespace sw
