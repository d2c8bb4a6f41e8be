/*
 * Finds where a word may be broken at a line end, using libhyphen and its pattern dictionaries.
 * forLanguage tries language codes from specific to general, and load() keeps the result for each
 * code, found or not, for the life of the process. hyphenationPoints gives the library a
 * lower-case copy of the word in the dictionary's encoding and reads the breaks from its answer.
 */
#include "platform/text/Hyphenator.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <hyphen.h>

#include <cstdlib>
#include <mutex>

namespace sw {

namespace {

const char* const kDictionaryFolder = "/usr/share/hyphen/";
const QString kFallbackLanguage = QStringLiteral("en_US");
// libhyphen's own limit on a word's length in bytes.
const int kMaxWordBytes = 100;

// "de-CH" and "de_CH" name the same dictionary; "de" is tried after "de_CH".
QStringList candidateCodes(const QString& language)
{
    // "de-CH" gives "de_CH", "de" and "en_US"; an empty language gives "en_US" alone. A repeated
    // code, as for "en_US" itself, costs little because load() remembers failures too.
    QString code = language;
    code.replace(QLatin1Char('-'), QLatin1Char('_'));
    QStringList codes;
    if (!code.isEmpty())
        codes << code;
    const int cut = code.indexOf(QLatin1Char('_'));
    if (cut > 0)
        codes << code.left(cut);
    codes << kFallbackLanguage;
    return codes;
}

} // namespace

Hyphenator::Hyphenator(_HyphenDict* dictionary) : m_dictionary(dictionary) {}

// The object owns its dictionary, which load() passes in only when it is not null.
Hyphenator::~Hyphenator()
{
    hnj_hyphen_free(m_dictionary);
}

std::shared_ptr<const Hyphenator> Hyphenator::load(const QString& code)
{
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<const Hyphenator>> loaded;
    // Held while the file is read as well, so two threads cannot load the same dictionary twice.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = loaded.constFind(code);
    if (it != loaded.constEnd())
        return *it;
    std::shared_ptr<const Hyphenator> result;
    const QString path =
        QString::fromLatin1(kDictionaryFolder) + QStringLiteral("hyph_") + code + QStringLiteral(".dic");
    if (QFile::exists(path)) {
        if (HyphenDict* dictionary = hnj_hyphen_load(QFile::encodeName(path).constData()))
            result.reset(new Hyphenator(dictionary));
    }
    // A null result is stored too, so a dictionary installed later is not noticed by a running
    // process.
    loaded.insert(code, result);
    return result;
}

// Null when not even the fallback dictionary can be loaded, so callers have to test the result.
std::shared_ptr<const Hyphenator> Hyphenator::forLanguage(const QString& language)
{
    for (const QString& code : candidateCodes(language)) {
        if (auto hyphenator = load(code))
            return hyphenator;
    }
    return nullptr;
}

QList<int> Hyphenator::hyphenationPoints(const QString& word) const
{
    QList<int> points;
    if (word.size() < 2)
        return points;
    const QString lower = word.toLower();
    // Lower-casing can lengthen a word: the dotted capital I (U+0130) becomes two units.
    if (lower.size() != word.size())
        return points; // offsets would not map back
    const bool utf8 = m_dictionary->utf8 != 0;
    const QByteArray bytes = utf8 ? lower.toUtf8() : lower.toLatin1();
    if (bytes.isEmpty() || bytes.size() > kMaxWordBytes)
        return points;
    // toLatin1 replaces characters it cannot hold, so converting back and comparing reveals them.
    if (!utf8 && QString::fromLatin1(bytes) != lower)
        return points; // not spellable in the dictionary's character set

    QByteArray hyphens(bytes.size() + 5, '\0');
    char** replacements = nullptr;
    int* positions = nullptr;
    int* cuts = nullptr;
    const int failed =
        hnj_hyphen_hyphenate3(m_dictionary, bytes.constData(), int(bytes.size()), hyphens.data(), nullptr,
                              &replacements, &positions, &cuts, m_dictionary->lhmin, m_dictionary->rhmin,
                              m_dictionary->clhmin, m_dictionary->crhmin);
    if (!failed) {
        // hyphens[i] odd: a break after byte i. Walk the characters to find the
        // UTF-16 offset that follows each byte.
        int byteIndex = 0;
        int utf16Offset = 0;
        for (int i = 0; i < lower.size(); ++i) {
            const char32_t ucs = lower.at(i).isHighSurrogate() && i + 1 < lower.size()
                                     ? QChar::surrogateToUcs4(lower.at(i), lower.at(i + 1))
                                     : lower.at(i).unicode();
            const int units = ucs > 0xFFFF ? 2 : 1;
            const int charBytes = !utf8 ? 1 : ucs < 0x80 ? 1 : ucs < 0x800 ? 2 : ucs < 0x10000 ? 3 : 4;
            byteIndex += charBytes;
            utf16Offset += units;
            i += units - 1;
            // A break that changes the spelling, as German "Schiffahrt" split into "Schiff-fahrt",
            // cannot be expressed by an offset alone and is left out.
            const bool respelled = replacements && replacements[byteIndex - 1];
            if (utf16Offset < word.size() && (hyphens[byteIndex - 1] & 1) && !respelled)
                points << utf16Offset;
        }
    }
    // The library allocates these arrays and leaves them to the caller. std::free accepts null, so
    // entries without a replacement need no test.
    if (replacements) {
        for (int i = 0; i < bytes.size(); ++i)
            std::free(replacements[i]);
        std::free(replacements);
    }
    std::free(positions);
    std::free(cuts);
    return points;
}

} // namespace sw
