/*
 * Walks the records once and builds a quoted query, adding a title only in a project's first
 * search. With several records the terms get an extra outer pair of quotation marks, which is
 * taken off again at the end if no second term was joined.
 */
#include "import/MusicSearchString.h"

#include <QVariantMap>

namespace sw {

std::optional<QString> prepareSearchString(const QVariantList& records, int searchesRun, bool kilnery)
{
    const QString key = kilnery ? QStringLiteral("PlayList Name") : QStringLiteral("Artist");
    const QString quote = QStringLiteral("\"");
    const bool several = records.size() > 1;
    std::optional<QString> query;
    bool single = true;
    for (const QVariant& value : records) {
        const QVariantMap record = value.toMap();
        const auto found = record.constFind(key);
        const std::optional<QString> a =
            found == record.constEnd() ? std::nullopt : std::optional<QString>(found->toString());
        const std::optional<QString> nm =
            kilnery ? std::optional<QString>(record.value(QStringLiteral("Name")).toString()) : std::nullopt;
        // The first record that has the key settles a second search, even with an empty value.
        if (a && searchesRun == 1) {
            query = quote + quote + *a + quote + quote;
            break;
        }
        // A title already contained in the query adds nothing: after "Someone", the title "One" is
        // skipped, and so is an empty title.
        if (query && nm && query->contains(*nm, Qt::CaseInsensitive))
            continue;
        if (!a || a->isEmpty())
            continue;
        if (nm && searchesRun == 0) {
            if (!query) {
                query = (several ? quote + quote : quote) + *a + quote;
            } else {
                *query += QStringLiteral(" OR ") + quote + quote + *a + quote;
                single = false;
            }
            if (!nm->isEmpty())
                *query += QStringLiteral(" ") + quote + *nm + quote;
            if (several)
                *query += quote;
            continue;
        }
        if (!query)
            query = quote + quote + *a + quote + quote;
    }
    // A lone term loses its outer marks: ""Disc" "One"" becomes "Disc" "One". Joined terms keep
    // theirs, since the first and last mark belong to different terms.
    if (query && single && several)
        *query = query->mid(1, query->size() - 2);
    return query;
}

} // namespace sw
