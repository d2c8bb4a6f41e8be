#pragma once
// The process-wide environment: folder locations, settings with their defaults,
// temporary copies of referenced pictures, measurement-unit strings, cursors,
// printer calibration, links to the maker's pages, import progress and stop
// flags, the optional image-filter plug-in, and the text-tag table.
// Everything except the import counters and flags is main-thread only.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCursor;

class CAEnvironment
{
public:
    // ---- cursors -------------------------------------------------------------
    // 0-3 resize (horizontal, vertical, the two diagonals), 4 box, 5 separator,
    // 6 I-beam, 8 open hand, 9 closed hand, 10 text continue, 11 circle-text
    // continue, 12 cloud, 13 ban, 14 circle; 7 and every other kind the arrow.
    // The same object for a kind on every call.
    static const QCursor& cursorFromType(int kind);

    // ---- text-tag table ----------------------------------------------------
    // Ids: 1-5 file data, 6-10 picture data, 12-19 music data, 22 record number,
    // 23 group marker (read only), 24 all fields, 26 + n custom field n (n < 100).
    static constexpr int firstCustomTextTag = 26;
    static constexpr int customTextTagCount = 100;

    static QString formatSpecifierFromTextTagAttribute(int tag);
    // A two-character code (without the "#"); 0 when it is no code.
    static int textTagAttributeFromFormatSpecifier(const QString& code);
    static QString labelForTextTagAttribute(int tag);
    static QString keyForTextTagAttribute(int tag);
    static int textTagAttributeFromKey(const QString& key);

    // The column names of the text-file import, which the custom tags stand for.
    // The import installs the source; without one there are no custom fields.
    using CustomFieldsSource = std::function<QStringList()>;
    static void setCustomFieldsSource(CustomFieldsSource source);
    static QStringList customFields();
};

// Whether the data format holds the code of the tag (only file, picture and
// music codes are searched).
bool isFormatContainTextTag(const QString& format, int tag);
// The tags of the codes in a data format, in order.
QList<int> textTagArrayFromFormat(const QString& format);
