/*
 * Builds the default tab stops once, keeps the stops of each style ordered through edits, and
 * compares styles field by field. Binary search in addTabStop relies on the order that setTabStops
 * establishes.
 */
#include "platform/text/ParagraphStyle.h"

#include <algorithm>

namespace sw {

namespace {

constexpr int DefaultTabCount = 12;
constexpr double DefaultTabInterval = 28.0;

// Looks at the location alone, so stops of different kinds at one place rank as equal.
bool byLocation(const TextTab& a, const TextTab& b)
{
    return a.location() < b.location();
}

// Shared by every style made with the default stops (each paragraph laid out makes one).
const QList<TextTab>& sharedDefaultTabStops()
{
    static const QList<TextTab> tabs = ParagraphStyle::defaultTabStops();
    return tabs;
}

} // namespace

// QList shares its data until written to, so this copies no stops; the first change to a style's
// list detaches it from the shared one.
ParagraphStyle::ParagraphStyle() : m_tabStops(sharedDefaultTabStops()) {}

const ParagraphStyle& ParagraphStyle::defaultStyle()
{
    static const ParagraphStyle style;
    return style;
}

QList<TextTab> ParagraphStyle::defaultTabStops()
{
    QList<TextTab> tabs;
    tabs.reserve(DefaultTabCount);
    for (int i = 1; i <= DefaultTabCount; ++i)
        tabs.append(TextTab(TextTab::Left, i * DefaultTabInterval));
    return tabs;
}

void ParagraphStyle::setTabStops(const QList<TextTab>& tabs)
{
    // The stable sort keeps the given order among stops at one location.
    m_tabStops = tabs;
    std::stable_sort(m_tabStops.begin(), m_tabStops.end(), byLocation);
}

void ParagraphStyle::addTabStop(const TextTab& tab)
{
    // upper_bound puts the new stop after those at the same location: adding 56 to 28, 56, 84
    // gives it index 2.
    auto at = std::upper_bound(m_tabStops.begin(), m_tabStops.end(), tab, byLocation);
    m_tabStops.insert(at, tab);
}

bool ParagraphStyle::removeTabStop(const TextTab& tab)
{
    return m_tabStops.removeOne(tab);
}

bool operator==(const ParagraphStyle& a, const ParagraphStyle& b)
{
    // A field added to the class must be added here too, or styles differing only in it compare
    // equal.
    return a.m_alignment == b.m_alignment && a.m_lineSpacing == b.m_lineSpacing &&
           a.m_paragraphSpacing == b.m_paragraphSpacing &&
           a.m_paragraphSpacingBefore == b.m_paragraphSpacingBefore &&
           a.m_firstLineHeadIndent == b.m_firstLineHeadIndent && a.m_headIndent == b.m_headIndent &&
           a.m_tailIndent == b.m_tailIndent && a.m_tailFromTrailingEdge == b.m_tailFromTrailingEdge &&
           a.m_minimumLineHeight == b.m_minimumLineHeight && a.m_maximumLineHeight == b.m_maximumLineHeight &&
           a.m_lineHeightMultiple == b.m_lineHeightMultiple && a.m_lineBreakMode == b.m_lineBreakMode &&
           a.m_defaultTabInterval == b.m_defaultTabInterval && a.m_tabStops == b.m_tabStops;
}

} // namespace sw
