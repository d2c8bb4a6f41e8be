#include "import/CollatedTexts.h"

#include <QLocale>

#include <glib.h>
#include <locale.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <numeric>

namespace sw {

namespace {

// The C library's collation of QLocale's language, its texts in UTF-8: GLib's
// keys read the character set and the collation of the calling thread's locale.
locale_t collationLocale()
{
    static std::mutex mutex;
    static std::map<QString, locale_t> made; // a few a process, kept to its end
    const QLocale locale;
    const QString name = (locale.language() == QLocale::C ? QStringLiteral("C") : locale.name()) + ".UTF-8";
    const std::lock_guard lock(mutex);
    locale_t& found = made[name];
    if (!found) {
        found = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, name.toLatin1().constData(), locale_t(nullptr));
        if (!found) {
            qWarning("The locale %s is not installed: music libraries' texts are ordered by their "
                     "characters' codes, not by its collation",
                     qPrintable(name));
            found = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        }
    }
    return found;
}

// Rhythmbox's sort key of a text (a C string, compared as strcmp compares).
QByteArray sortKey(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    gchar* folded = g_utf8_casefold(utf8.constData(), utf8.size());
    gchar* key = g_utf8_collate_key_for_filename(folded, -1);
    QByteArray result(key);
    g_free(key);
    g_free(folded);
    return result;
}

} // namespace

int CollatedTexts::add(const QString& text)
{
    if (const auto known = m_ids.constFind(text); known != m_ids.cend())
        return *known;
    m_ids.insert(text, int(m_texts.size()));
    m_texts.push_back(text);
    return int(m_texts.size()) - 1;
}

std::vector<int> CollatedTexts::places() const
{
    std::vector<QByteArray> keys;
    keys.reserve(m_texts.size());
    const locale_t previous = uselocale(collationLocale());
    for (const QString& text : m_texts)
        keys.push_back(sortKey(text));
    uselocale(previous);
    std::vector<int> order(m_texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    std::vector<int> place(m_texts.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const bool same = k > 0 && keys[std::size_t(order[k])] == keys[std::size_t(order[k - 1])];
        place[std::size_t(order[k])] = same ? place[std::size_t(order[k - 1])] : int(k);
    }
    return place;
}

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] == b[i])
            continue;
        // UTF-16 puts the surrogates below U+E000 to U+FFFF; code points put them above.
        const auto order = [](char16_t c) { return c >= 0xE000 ? c - 0x800 : c >= 0xD800 ? c + 0x2000 : c; };
        return order(a[i].unicode()) < order(b[i].unicode()) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace sw
