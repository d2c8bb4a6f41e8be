#pragma once
// Where words may be hyphenated, from the installed libhyphen dictionaries
// (/usr/share/hyphen/hyph_<language>.dic). One dictionary per language is loaded
// on first use and kept for the process.

#include <QList>
#include <QString>
#include <memory>

struct _HyphenDict;

namespace sw {

class Hyphenator
{
public:
    ~Hyphenator();
    Hyphenator(const Hyphenator&) = delete;
    Hyphenator& operator=(const Hyphenator&) = delete;

    // The dictionary of the language ("de_CH", "de-CH", "de"), or of US English
    // when that language has none installed; null when not even that one is.
    static std::shared_ptr<const Hyphenator> forLanguage(const QString& language);

    // The offsets inside word (1 to length - 1, ascending) after which a hyphen
    // may stand. Breaks that would change the spelling are not offered.
    QList<int> hyphenationPoints(const QString& word) const;

private:
    explicit Hyphenator(_HyphenDict* dictionary);
    static std::shared_ptr<const Hyphenator> load(const QString& code);

    _HyphenDict* m_dictionary;
};

} // namespace sw
