/*
 * Reads the clip-art manifest, UTF-8 text with one picture per line in tab-separated fields, into
 * a list of entries. A line joins the list only after its fields pass the checks and its file name
 * proves new. The first bad line ends the reading with no list at all and a message giving the
 * file and line. The generator builds paths, cache keys and index headers from these values
 * without checking them again.
 */
#include "ClipartManifest.h"

#include <QFile>
#include <QSet>

namespace {

// Also refuses what lies below 0x20, since a tab or newline would break the index's header lines.
// Characters beyond 16 bits arrive as surrogates, far above 0xff, and fail too. Empty text passes.
bool isLatin1(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xff || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// Captions and categories become folder and file names and the keyword index's
// "path,caption" documents: no separators, nothing hidden, Latin-1 only.
bool isSafeName(const QString& text)
{
    return !text.trimmed().isEmpty() && text == text.trimmed() && !text.startsWith(QLatin1Char('.')) &&
           !text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char(',')) && isLatin1(text);
}

bool isSha256(const QString& text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

} // namespace

std::optional<QList<ClipartEntry>> readClipartManifest(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read manifest %1").arg(path);
        return std::nullopt;
    }
    QList<ClipartEntry> entries;
    QSet<QString> seen;
    int lineNumber = 0;
    while (!file.atEnd()) {
        // Counted before blank lines are skipped, so that messages give the line an editor shows.
        ++lineNumber;
        const QString line =
            QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        const auto bad = [&](const QString& why) {
            error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(why);
            return std::nullopt;
        };
        if (fields.size() != 4 && fields.size() != 5)
            return bad(QStringLiteral("expected 4 or 5 tab-separated fields"));
        ClipartEntry entry{fields[0], fields[1], fields[2], fields[3], {}};
        // Compares whole path parts: "a/../b.svg" is refused, "a..b.svg" is not.
        if (entry.source.isEmpty() || entry.source.startsWith(QLatin1Char('/')) ||
            entry.source.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return bad(QStringLiteral("the source must be a path inside the SVG folder"));
        if (!isSha256(entry.sha256))
            return bad(QStringLiteral("the SHA-256 must be 64 lower-case hexadecimal digits"));
        if (!isSafeName(entry.category) || !isSafeName(entry.name))
            return bad(QStringLiteral("category and caption must be Latin-1 names without '/' or ','"));
        if (fields.size() == 5) {
            // "cat,, pet" gives cat and pet: empty parts are dropped and blanks trimmed.
            for (const QString& word : fields[4].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (!isLatin1(word.trimmed()))
                    return bad(QStringLiteral("keywords must be Latin-1"));
                entry.keywords.append(word.trimmed());
            }
        }
        // Names differing only in case would overwrite each other on a file system that ignores
        // case.
        const QString key = entry.fileName().toLower();
        if (seen.contains(key))
            return bad(QStringLiteral("%1 is named twice").arg(entry.fileName()));
        seen.insert(key);
        entries.append(entry);
    }
    return entries;
}
