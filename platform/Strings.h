#pragma once
// The application's one strings table: user-visible texts looked up by key,
// the key itself when the table has no entry. The table is resources/English.strings
// in the platform's .strings syntax ("key" = "text";), loaded on first use.

#include <QHash>
#include <QString>

namespace sw::Strings {

QString localized(const QString& key);
// Parses .strings text; malformed lines are skipped. Exposed for tests.
bool parse(const QByteArray& text, QHash<QString, QString>& out);
// Drops the loaded table so the next lookup reads it again (tests).
void reset();

} // namespace sw::Strings

// Short form for call sites.
inline QString swTr(const QString& key)
{
    return sw::Strings::localized(key);
}
inline QString swTr(const char* key)
{
    return sw::Strings::localized(QString::fromUtf8(key));
}
