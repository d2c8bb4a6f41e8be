#pragma once
// Texts ranked as Rhythmbox orders a library, and the music sheets their
// tables: by the sort key Rhythmbox makes of each text, GLib's key for file
// names of the text case-folded in full ("ß" as "ss"). Digits there compare as
// the numbers they spell ("Part 2" before "Part 10"); the stretches between
// them and dots compare in the C library's collation of the user's language
// (QLocale's, in UTF-8), spaces and punctuation weighed last, not passed
// over: "Rock n Roll" before "Rock'n'Roll". Each distinct text is keyed once
// however many songs share it. Beside them, the order of texts by code point,
// as C's strcmp orders their UTF-8 (Rhythmbox's order of locations and
// comments).

#include <QByteArray>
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
    // Each added text's place in the collation, by index; texts of one sort key share one.
    std::vector<int> places() const;

private:
    QHash<QString, int> m_ids;
    std::vector<QString> m_texts;
};

// Below 0, 0 or above 0 as `a` comes before, with or after `b` by code point.
int compareCodePoints(QStringView a, QStringView b);

} // namespace sw
