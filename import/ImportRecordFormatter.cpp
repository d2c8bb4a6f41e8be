/*
 * Expands a data format over a list of records into one text whose field ranges carry text tags.
 * formatList sets a limit on grouping passes and formatPass does the work: it splits the format
 * into tokens once, then builds, widens and joins the text of the records. When grouping codes
 * were met, the records are thinned out by groupValuesWithTextTagList and a further pass runs with
 * a rewritten format. Custom column names live in one mutex-guarded list shared by the whole
 * process, and they must be stored before the format is split, because tokens resolve their record
 * keys at that point.
 */
#include "import/ImportRecordFormatter.h"

#include "foundation/CAEnvironment.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QVariantHash>
#include <QVariantMap>

#include <cmath>

namespace {

// formatPass compares these with what CAEnvironment::textTagAttributeFromFormatSpecifier returns,
// so they must agree with its numbering.
constexpr int kNumberTag = 22;
constexpr int kGroupTag = 23;
constexpr int kAllFieldsTag = 24;

// The fields may be touched only while the mutex is held; customFields therefore returns a copy,
// not a reference.
struct CustomFieldList
{
    QMutex mutex;
    QStringList fields;
};

CustomFieldList& customFieldList()
{
    static CustomFieldList list;
    return list;
}

// One piece of a data format: literal text, or a code with its tag.
struct Token
{
    bool isCode = false;
    // 0 for literal text; a code whose tag is 0 writes nothing and names no group.
    int tag = 0;
    QString literal;
    QString key;       // the record key the code reads
    qsizetype end = 0; // where the code ends in the format
};

// A field of one record's text.
struct Field
{
    // Counted from the start of the record's own text, until formatPass shifts it to a position in
    // the joined text.
    int start = 0;
    int length = 0;
    int tag = 0;
};

bool isCustomTag(int tag)
{
    return tag >= CAEnvironment::firstCustomTextTag &&
           tag < CAEnvironment::firstCustomTextTag + CAEnvironment::customTextTagCount;
}

QString keyForTag(int tag, const QStringList& customFields)
{
    if (isCustomTag(tag))
        return customFields.value(tag - CAEnvironment::firstCustomTextTag);
    return CAEnvironment::keyForTextTagAttribute(tag);
}

// Codes are found left to right; what a code is replaced by is never scanned
// again, so the codes met per record are those of the format itself. A "#" with
// fewer than two characters after it is literal text.
QList<Token> tokenize(const QString& format, const QStringList& customFields)
{
    // For example, "A #SD, b" gives the literal "A ", the code "SD" with end 5, and the literal ",
    // b".
    QList<Token> tokens;
    qsizetype p = 0;
    while (p < format.size()) {
        const qsizetype hash = format.indexOf(u'#', p);
        if (hash < 0 || format.size() - hash - 1 < 2) {
            tokens.append(Token{false, 0, format.mid(p), {}, format.size()});
            break;
        }
        if (hash > p)
            tokens.append(Token{false, 0, format.mid(p, hash - p), {}, hash});
        const int tag = CAEnvironment::textTagAttributeFromFormatSpecifier(format.mid(hash + 1, 2));
        tokens.append(Token{true, tag, {}, keyForTag(tag, customFields), hash + 3});
        p = hash + 3;
    }
    return tokens;
}

// Just these six ASCII characters stop a field from growing; a no-break space, for instance, is
// taken into it.
bool isFieldSeparator(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
        return true;
    default:
        return false;
    }
}

// Literal text glued to a field ("(" and ")" around "(#SD)") becomes part of it:
// each field grows over the neighbouring characters up to white space or another
// field, backwards first, then forwards.
void extendFields(const QString& text, QList<Field>& fields)
{
    // Tracks where the last widened field ended, so that two fields cannot claim the same
    // character. With the values "a" and "b" in "a-b", the first field grows over the "-" and ends
    // at 2, and the second then cannot reach back past 2.
    int previousEnd = 0;
    for (qsizetype k = 0; k < fields.size(); ++k) {
        Field& field = fields[k];
        // An empty field stays empty and does not limit its neighbours; formatPass drops it
        // afterwards.
        if (field.length == 0)
            continue;
        int start = field.start;
        while (start > previousEnd && !isFieldSeparator(text.at(start - 1)))
            --start;
        int nextStart = int(text.size());
        for (qsizetype n = k + 1; n < fields.size(); ++n)
            if (fields.at(n).length > 0) {
                nextStart = fields.at(n).start;
                break;
            }
        int end = field.start + field.length;
        while (end < nextStart && !isFieldSeparator(text.at(end)))
            ++end;
        field.start = start;
        field.length = end - start;
        previousEnd = end;
    }
}

void appendField(QString& text, QList<Field>& fields, const QString& value, int tag)
{
    // The field must be recorded before the text grows, because the current length is its start.
    fields.append(Field{int(text.size()), int(value.size()), tag});
    text += value;
}

// "#AF": every column's value (empty when absent), one tab between columns.
void appendAllFields(QString& text, QList<Field>& fields, const QVariant& record, const QStringList& columns)
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            text += u'\t';
        const QString value = ImportRecordFormatter::fieldText(record, columns.at(i)).value_or(QString());
        // Columns beyond the custom tag range are still written, but as plain text, since no
        // custom tag exists for them.
        if (i < CAEnvironment::customTextTagCount)
            appendField(text, fields, value, CAEnvironment::firstCustomTextTag + int(i));
        else
            text += value;
    }
}

QStringList columnNames(const QVariant& element)
{
    if (element.typeId() == QMetaType::QStringList)
        return element.toStringList();
    QStringList names;
    // An entry that is no string becomes an empty name instead of being skipped, so the columns
    // after it keep their index and with it their tag.
    for (const QVariant& name : element.toList())
        names.append(name.typeId() == QMetaType::QString ? name.toString() : QString());
    return names;
}

} // namespace

bool ImportRecordFormatter::isColumnNames(const QVariant& element)
{
    // Only the container type is tested; an empty array also counts as column names.
    return element.typeId() == QMetaType::QStringList || element.typeId() == QMetaType::QVariantList;
}

QVariant ImportRecordFormatter::valueFromData(const QVariant& record, const QString& key)
{
    if (record.typeId() == QMetaType::QVariantMap) {
        // The type id was checked just before, which makes this cast valid; it reads the map in
        // place instead of converting the variant.
        const QVariantMap* map = static_cast<const QVariantMap*>(record.constData());
        return map->value(key);
    }
    if (record.typeId() == QMetaType::QVariantHash) {
        const QVariantHash* hash = static_cast<const QVariantHash*>(record.constData());
        return hash->value(key);
    }
    return QVariant();
}

std::optional<QString> ImportRecordFormatter::fieldText(const QVariant& record, const QString& key)
{
    const QVariant value = valueFromData(record, key);
    // Types are listed one by one because QVariant would turn many others into text; a bool, for
    // example, counts as missing.
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    // Unsigned types are converted separately so that values above the signed 64-bit maximum do
    // not come out negative.
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        // Writes the fewest digits that read back as the same number, so 0.1 gives "0.1".
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return std::nullopt;
    }
}

sw::AttributedString ImportRecordFormatter::formatList(const QVariantList& list, const QString& format,
                                                       const QString& delimiter)
{
    // Each grouping pass takes one "#GP" of the format; a record's value that
    // holds one must not start a pass of its own (it could repeat for ever).
    return formatPass(list, format, delimiter, int(format.count(QStringLiteral("#GP"), Qt::CaseInsensitive)));
}

sw::AttributedString ImportRecordFormatter::formatPass(const QVariantList& list, const QString& format,
                                                       const QString& delimiter, int groupPasses)
{
    if (list.isEmpty())
        return sw::AttributedString();
    qsizetype first = 0;
    if (isColumnNames(list.first())) {
        setCustomFields(columnNames(list.first()));
        first = 1;
    }
    // Grouping passes get a list without the leading names, so they depend on the names the first
    // pass stored here.
    const QStringList columns = customFields();
    const QList<Token> tokens = tokenize(format, columns);

    // These belong to the whole pass, not to one record: once grouping is on, it stays on for the
    // records that follow.
    bool grouping = false;
    bool groupSeen = false;
    std::optional<QList<int>> groupTags;
    std::optional<QString> savedFormat;
    qint64 recordNumber = 1;

    QString resultText;
    QList<Field> resultFields;
    for (qsizetype index = first; index < list.size(); ++index, ++recordNumber) {
        const QVariant& record = list.at(index);
        QString text;
        QList<Field> fields;
        QList<int> recordGroupTags;
        for (const Token& token : tokens) {
            if (!token.isCode) {
                text += token.literal;
                continue;
            }
            // Once a record met "#GP", every later code of the pass only names a group.
            if (grouping) {
                if (token.tag != 0)
                    recordGroupTags.append(token.tag);
                groupSeen = true;
                continue;
            }
            if (token.tag == kGroupTag) {
                // The next format is the first record's text so far plus whatever follows the
                // code: "List: #GP#SD" becomes "List: #SD". Values already expanded before "#GP"
                // are thus fixed as literal text.
                if (!savedFormat)
                    savedFormat = text + format.mid(token.end);
                grouping = true;
            } else if (token.tag == kAllFieldsTag) {
                appendAllFields(text, fields, record, columns);
            } else if (token.tag != 0) {
                // The record's own value wins; the running number, which starts at 1 and does not
                // count the column names, is the fallback. A field with no value adds neither text
                // nor a range.
                std::optional<QString> value = fieldText(record, token.key);
                if (!value && token.tag == kNumberTag)
                    value = QString::number(recordNumber);
                if (value)
                    appendField(text, fields, *value, token.tag);
            }
        }
        // The first record's list is the one to keep. Grouping is already on when later records
        // begin, so theirs also hold the codes that stand before "#GP" and that code itself.
        if (!groupTags)
            groupTags = recordGroupTags;
        extendFields(text, fields);

        // Fields were measured within the record's text, so they move by the length joined so far:
        // after "Tom, " a field at 0 lands at 5.
        const int offset = int(resultText.size());
        for (const Field& field : std::as_const(fields))
            if (field.length > 0)
                resultFields.append(Field{field.start + offset, field.length, field.tag});
        resultText += text;
        if (index + 1 < list.size() && !text.isEmpty())
            resultText += delimiter;
    }

    // A format that ends in "#GP" leaves the first record's tag list empty, so no further pass
    // runs and the text built here is the result.
    if (groupSeen && savedFormat && groupTags && !groupTags->isEmpty() && groupPasses > 0)
        return formatPass(groupValuesWithTextTagList(*groupTags, list), *savedFormat, delimiter,
                          groupPasses - 1);

    sw::AttributedString result(resultText);
    // The ranges do not overlap, because extendFields stops at the neighbouring fields.
    for (const Field& field : std::as_const(resultFields))
        result.addAttribute(sw::AttributeName::TextTag,
                            sw::identityVariant(CCTextTagAttribute::textTagAttribute(field.tag)),
                            sw::TextRange(field.start, field.length));
    return result;
}

QVariantList ImportRecordFormatter::groupValuesWithTextTagList(const QList<int>& tags,
                                                               const QVariantList& list)
{
    const qsizetype first = !list.isEmpty() && isColumnNames(list.first()) ? 1 : 0;
    // A leading names element is skipped but not stored here; custom tags resolve against the
    // shared list as it stands.
    const QStringList columns = customFields();
    QVariantList kept;
    for (int tag : tags) {
        const QString key = keyForTag(tag, columns);
        // Starts from the records kept for earlier tags, which also prevents keeping one twice.
        // With A (g=1, h=x) and B (g=1, h=y), tag g keeps A; tag h then starts with x seen and
        // adds B.
        QSet<QString> seen;
        for (const QVariant& record : std::as_const(kept))
            seen.insert(fieldText(record, key).value_or(QString()));
        for (qsizetype index = first; index < list.size(); ++index) {
            const QString value = fieldText(list.at(index), key).value_or(QString());
            if (seen.contains(value))
                continue;
            seen.insert(value);
            kept.append(list.at(index));
        }
    }
    return kept;
}

QStringList ImportRecordFormatter::customFields()
{
    CustomFieldList& list = customFieldList();
    QMutexLocker lock(&list.mutex);
    return list.fields;
}

void ImportRecordFormatter::setCustomFields(const QStringList& fields)
{
    CustomFieldList& list = customFieldList();
    QMutexLocker lock(&list.mutex);
    list.fields = fields;
}

void ImportRecordFormatter::installCustomFieldsSource()
{
    // The environment receives the function, not a copy of the list, so a call made later sees the
    // names set in the meantime.
    CAEnvironment::setCustomFieldsSource(&ImportRecordFormatter::customFields);
}
