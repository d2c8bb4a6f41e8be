#pragma once
// Texts ranked in the user's collation, as Rhythmbox orders a library and the
// music sheets order their tables: case-folded, punctuation and spaces passed
// over, digits compared as the numbers they spell ("Part 2" before "Part 10").
// Each distinct text is collated once however many songs share it. Beside
// them, the order of texts by code point, as C's strcmp orders their UTF-8
// (Rhythmbox's order of locations and comments).

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

namespace sw {

class CollatedTexts
{
public:
    // The text's index among those added; a text added again keeps its first.
    int add(const QString& text);
    // Each added text's place in the collation, by index; texts it holds equal share one.
    std::vector<int> places() const;

private:
    QHash<QString, int> m_ids;
    std::vector<QString> m_texts;
};

// Below 0, 0 or above 0 as `a` comes before, with or after `b` by code point.
int compareCodePoints(QStringView a, QStringView b);

} // namespace sw
