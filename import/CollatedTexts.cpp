#include "import/CollatedTexts.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace sw {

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
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setIgnorePunctuation(true);
    collator.setNumericMode(true);
    // Case-folded first, as Rhythmbox's sort keys are: the C locale's keys are the bare code points.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_texts.size());
    for (const QString& text : m_texts)
        keys.push_back(collator.sortKey(text.toCaseFolded()));
    std::vector<int> order(m_texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
    std::vector<int> place(m_texts.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const bool same = k > 0 && keys[std::size_t(order[k])].compare(keys[std::size_t(order[k - 1])]) == 0;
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
