#pragma once
// Turns import records into text with a data-format string: literal text with
// "#" codes (two characters naming a text tag, read case-insensitively). Each
// field of the result carries "FTTextTag" with a new CCTextTagAttribute of its
// tag, so a data holder can be refilled later; "#GP" switches to grouping by the
// codes after it, "#AF" writes every custom field of a record, "#NO" the running
// record number when a record holds no "Number".
//
// An import record is a QVariantMap from field names to values (strings; a number
// is written in decimal, anything else counts as missing). A record list is a
// QVariantList; an array of strings in front of the records (a QStringList or a
// QVariantList) names the columns of a text file and replaces the class-wide
// custom field list, which tags 26 + n stand for.

#include "platform/text/AttributedString.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

class ImportRecordFormatter
{
public:
    // The records formatted one after another, joined by the delimiter (plain
    // text, never part of a field); a record whose text is empty adds none.
    static sw::AttributedString formatList(const QVariantList& list, const QString& format,
                                           const QString& delimiter);
    // The first record of each distinct value of each tag's key, tag by tag; a
    // record is kept only when no record kept so far (for any tag) has the same
    // exact value for the current key, a missing value counting as "".
    static QVariantList groupValuesWithTextTagList(const QList<int>& tags, const QVariantList& list);

    // The record's raw value for the key; invalid when the record has none or is
    // no dictionary.
    static QVariant valueFromData(const QVariant& record, const QString& key);
    // The text a field of the record shows: a string as it is, an integer or a
    // real number in decimal without the locale; none for anything else.
    static std::optional<QString> fieldText(const QVariant& record, const QString& key);

    // The class-wide custom field list (the columns of the text file formatted
    // last). Safe from any thread.
    static QStringList customFields();
    static void setCustomFields(const QStringList& fields);
    // Makes the list the environment's custom fields (the start-up function).
    static void installCustomFieldsSource();

    // Whether an element of a record list is the leading column-name array.
    static bool isColumnNames(const QVariant& element);

private:
    // One pass; at most groupPasses more passes follow for grouping.
    static sw::AttributedString formatPass(const QVariantList& list, const QString& format,
                                           const QString& delimiter, int groupPasses);
};
