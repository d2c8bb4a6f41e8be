// The text-tag table of CAEnvironment: codes, labels and record keys of the
// data fields that imported records fill.
#include "foundation/CAEnvironment.h"

#include "platform/Strings.h"
#include "platform/text/AttributedString.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include <QColor>

#include <array>

namespace {

// One row of the tag table. Ids and codes are unique but labels are not: "Size", "Title" and
// "Album" each appear twice, so a label cannot identify a tag.
struct TagEntry
{
    int tag;
    const char* code;
    const char* label; // English text, the key of the strings table
    const char* key;   // record key; nullptr: the label stands for it
    // When false, a record key with this text is looked up among the custom fields instead.
    // "Resolution", for example, does not lead to tag 9.
    bool keyLookup;    // found by textTagAttributeFromKey
};

// Ids 11, 20, 21 and 25 have no meaning and are absent on purpose.
constexpr std::array<TagEntry, 21> kTags{{
    {1, "FN", "Filename", "File Name", true},
    {2, "FX", "Extension", "File Extension", true},
    {3, "FS", "Size", "File Size", true},
    {4, "FF", "Folder", "Folder Name", true},
    {5, "FE", "File Name With Ext", "File Name With Ext", true},
    {6, "PN", "Title", "Title", false},
    {7, "PF", "Format", "Format", false},
    {8, "PS", "Size", "Size", false},
    {9, "PR", "Resolution", "Resolution", false},
    {10, "PA", "Album", "Album Name", true},
    {12, "SN", "Title", "Name", true},
    {13, "SA", "Artist", "Artist", true},
    {14, "SL", "Album", "Album", true},
    {15, "SC", "Composer", "Composer", true},
    {16, "SY", "Year", "Year", true},
    {17, "SG", "Genre", "Genre", true},
    {18, "SD", "Duration", "Total Time", true},
    {19, "SP", "Playlist", "PlayList Name", true},
    {22, "NO", "Number", "Number", false},
    {23, "GP", "", "", false},
    {24, "AF", "All Fields", "All Fields", true},
}};

// Null for ids outside the table, which includes the custom tags; callers have to test for it.
const TagEntry* entryFor(int tag)
{
    for (const TagEntry& entry : kTags)
        if (entry.tag == tag)
            return &entry;
    return nullptr;
}

// Custom tags form one contiguous range, and a tag's offset in it is the index of its field in
// customFields().
bool isCustom(int tag)
{
    return tag >= CAEnvironment::firstCustomTextTag &&
           tag < CAEnvironment::firstCustomTextTag + CAEnvironment::customTextTagCount;
}

// The codes a format search recognises: file, picture and music data only.
bool isSearchable(int tag)
{
    return (tag >= 1 && tag <= 3) || (tag >= 6 && tag <= 9) || (tag >= 12 && tag <= 18);
}

// The leading integer of a code as the C library reads it: white space, a sign,
// then digits up to the first other character.
int leadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        negative = text.at(i++) == u'-';
    int value = 0;
    // The limit on value stops the loop after six significant digits at most, so a long run of
    // digits cannot overflow the int.
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9' && value < 100000; ++i)
        value = value * 10 + (text.at(i).unicode() - u'0');
    return negative ? -value : value;
}

CAEnvironment::CustomFieldsSource& customFieldsSource()
{
    static CAEnvironment::CustomFieldsSource source;
    return source;
}

} // namespace

QString CAEnvironment::formatSpecifierFromTextTagAttribute(int tag)
{
    // The offset is padded to two digits because readers of a format take exactly two characters
    // after "#": offset 5 becomes "#05".
    if (isCustom(tag))
        return QStringLiteral("#%1").arg(tag - firstCustomTextTag, 2, 10, QLatin1Char('0'));
    const TagEntry* entry = entryFor(tag);
    // An unknown tag yields a lone "#", without a code.
    if (!entry || tag == 23) // the group marker is read, never written
        return QStringLiteral("#");
    return QLatin1Char('#') + QLatin1String(entry->code);
}

int CAEnvironment::textTagAttributeFromFormatSpecifier(const QString& code)
{
    // Named codes are tried first, ignoring case. They consist of letters, so they cannot collide
    // with the numbers of custom fields.
    for (const TagEntry& entry : kTags)
        if (code.compare(QLatin1String(entry.code), Qt::CaseInsensitive) == 0)
            return entry.tag;
    // Two characters hold at most 99; a signed value would land on a named id
    // ("-9" on Genre), so only 1-99 name custom fields.
    const int value = leadingInteger(code);
    if (value > 0 && value < customTextTagCount)
        return firstCustomTextTag + value;
    // Field 0 needs an exact match because leadingInteger also returns 0 for text that is no
    // number. Anything else here gives 0, meaning no tag.
    return code == QLatin1String("00") ? firstCustomTextTag : 0;
}

QString CAEnvironment::labelForTextTagAttribute(int tag)
{
    // The label is the field's current name, or an empty string if there are fewer fields than the
    // tag's index.
    if (isCustom(tag))
        return customFields().value(tag - firstCustomTextTag);
    const TagEntry* entry = entryFor(tag);
    // Tag 23 has an empty label and stops here, so no empty key is sent to the strings table.
    if (!entry || !*entry->label)
        return QString();
    return swTr(entry->label);
}

QString CAEnvironment::keyForTextTagAttribute(int tag)
{
    const TagEntry* entry = entryFor(tag);
    if (entry && *entry->key)
        return QLatin1String(entry->key);
    // Reached by custom tags, which have no table row and use their field name as the key, and by
    // tag 23, for which the result is empty.
    return labelForTextTagAttribute(tag);
}

int CAEnvironment::textTagAttributeFromKey(const QString& key)
{
    // The comparison is exact, including case. "File Name" gives 1, while "Size" can only match a
    // custom field because tag 8 is closed to lookup.
    for (const TagEntry& entry : kTags)
        if (entry.keyLookup && key == QLatin1String(entry.key))
            return entry.tag;
    // If two custom fields share a name, the first one wins. Fields past the last custom tag
    // cannot be addressed and give 0.
    const qsizetype index = customFields().indexOf(key);
    if (index >= 0 && index < customTextTagCount)
        return firstCustomTextTag + int(index);
    return 0;
}

void CAEnvironment::setCustomFieldsSource(CustomFieldsSource source)
{
    customFieldsSource() = std::move(source);
}

QStringList CAEnvironment::customFields()
{
    const auto& source = customFieldsSource();
    // The source is asked on each call, so labels and keys follow the current fields; without a
    // source there are none.
    return source ? source() : QStringList();
}

sw::AttributedString CAEnvironment::extendedLabelForTextTagAttribute(int tag)
{
    sw::TextAttributes attributes;
    attributes.setForegroundColor(QColor(Qt::blue));
    // Attaches the tag itself to the text, since the visible label may be shared by two tags.
    attributes.setIdentityValue(sw::AttributeName::TextTag, CCTextTagAttribute::textTagAttribute(tag));
    return sw::AttributedString(labelForTextTagAttribute(tag), attributes);
}

sw::AttributedString CAEnvironment::appendTextTagToFormatString(int tag, const sw::AttributedString& format)
{
    if (format.isEmpty())
        return extendedLabelForTextTagAttribute(tag);
    // Works on a copy; the caller's format stays as it was.
    sw::AttributedString result(format);
    result.append(extendedLabelForTextTagAttribute(tag));
    return result;
}

bool isFormatContainTextTag(const CDDString& formatString, int tag)
{
    const QString& format = formatString.string();
    if (!isSearchable(tag))
        return false;
    // Drops the leading "#", leaving the two-letter code to compare with.
    const QString code = CAEnvironment::formatSpecifierFromTextTagAttribute(tag).mid(1);
    qsizetype from = 0;
    while (true) {
        const qsizetype hash = format.indexOf(u'#', from);
        // A "#" with fewer than two characters after it ends the search, as any later one would
        // have even fewer.
        if (hash < 0 || format.size() - hash - 1 < 2)
            return false;
        if (QStringView(format).mid(hash + 1, 2).compare(code, Qt::CaseInsensitive) == 0)
            return true;
        // Moves past the "#" and one character only, so a "#" in second place can still start a
        // code: in "#a#FN" the tag FN is found.
        from = hash + 2;
    }
}

// Lists the tags in the order they appear, with repeats kept. "#FN-#FS" gives 1 and 3.
QList<int> textTagArrayFromFormat(const CDDString& format)
{
    QList<int> tags;
    QString rest = format.string();
    while (true) {
        const qsizetype hash = rest.indexOf(u'#');
        if (hash < 0 || rest.size() - hash - 1 < 2)
            return tags;
        // Unrecognised codes come back as 0 and are left out.
        if (const int tag = CAEnvironment::textTagAttributeFromFormatSpecifier(rest.mid(hash + 1, 2)))
            tags.append(tag);
        // Removes the "#" and the first code character, the same step that isFormatContainTextTag
        // takes. The text left in front holds no "#", so the next search moves forward.
        rest.remove(hash, 2);
    }
}
