/*
 * Looks texts up in a table that the first lookup reads, under a lock, from the resource folder.
 * localized fills the table through parse, which walks the text with one index that the helpers
 * move forward: skipSpaceAndComments to the next token, readQuoted over a string. A later setRoot
 * does not change a loaded table; reset must be called first.
 */
#include "platform/Strings.h"

#include "platform/Resources.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <mutex>
#include <optional>

namespace sw::Strings {

namespace {
std::mutex g_mutex;
std::optional<QHash<QString, QString>> g_table;

// Reads one quoted string starting at text[i] == '"'; advances i past the closing quote.
std::optional<QString> readQuoted(const QString& text, qsizetype& i)
{
    QString out;
    for (++i; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            ++i;
            return out;
        }
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar e = text[++i];
            switch (e.unicode()) {
            case 'n':
                out += u'\n';
                break;
            case 't':
                out += u'\t';
                break;
            case 'r':
                out += u'\r';
                break;
            case 'U':
            case 'u': {
                bool ok = false;
                const uint code = text.mid(i + 1, 4).toUInt(&ok, 16);
                if (!ok)
                    return std::nullopt;
                // One UTF-16 unit per escape, so a character beyond the basic plane takes two
                // escapes in a row, a surrogate pair. The index ends on the last digit and the
                // loop steps over it.
                out += QChar(char16_t(code));
                i += 4;
                break;
            }
            default:
                out += e;
            }
            continue;
        }
        out += c;
    }
    return std::nullopt;
}

void skipSpaceAndComments(const QString& text, qsizetype& i)
{
    while (i < text.size()) {
        if (text[i].isSpace()) {
            ++i;
        } else if (text.mid(i, 2) == u"//") {
            while (i < text.size() && text[i] != u'\n')
                ++i;
        } else if (text.mid(i, 2) == u"/*") {
            const qsizetype end = text.indexOf(u"*/", i + 2);
            // An unclosed comment swallows the rest of the text.
            i = end < 0 ? text.size() : end + 2;
        } else {
            break;
        }
    }
}
} // namespace

bool parse(const QByteArray& bytes, QHash<QString, QString>& out)
{
    QString text;
    // A byte-order mark decides for UTF-16 and its byte order; anything else is read as UTF-8.
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))
        text = QStringDecoder(QStringDecoder::Utf16)(bytes);
    else
        text = QString::fromUtf8(bytes);
    bool clean = true;
    qsizetype i = 0;
    while (true) {
        skipSpaceAndComments(text, i);
        if (i >= text.size())
            break;
        std::optional<QString> key, value;
        if (text[i] == u'"')
            key = readQuoted(text, i);
        skipSpaceAndComments(text, i);
        if (key && i < text.size() && text[i] == u'=') {
            ++i;
            skipSpaceAndComments(text, i);
            if (i < text.size() && text[i] == u'"')
                value = readQuoted(text, i);
        }
        skipSpaceAndComments(text, i);
        if (key && value && i < text.size() && text[i] == u';') {
            ++i;
            // A key given twice keeps its last text.
            out.insert(*key, *value);
            continue;
        }
        // Skip the broken entry up to the next line.
        clean = false;
        // Starts from where reading stopped, not from the entry's start. Each round thus consumes
        // an entry or passes a line end, so the loop ends.
        const qsizetype next = text.indexOf(u'\n', i);
        if (next < 0)
            break;
        i = next + 1;
    }
    return clean;
}

QString localized(const QString& key)
{
    std::lock_guard lock(g_mutex);
    if (!g_table) {
        // The table exists even when the file cannot be opened, so lookups return their keys
        // without trying the file again until reset.
        g_table.emplace();
        QFile file(Resources::path(QStringLiteral("English.strings")));
        if (file.open(QIODevice::ReadOnly))
            parse(file.readAll(), *g_table);
    }
    return g_table->value(key, key);
}

void reset()
{
    std::lock_guard lock(g_mutex);
    g_table.reset();
}

} // namespace sw::Strings
