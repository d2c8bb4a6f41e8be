/*
 * Reads the scalable faces that fontconfig lists into one process-wide cache, then answers lookups
 * by PostScript name, family, style or nearest traits from it. A query locks the cache's mutex and
 * calls load(), which reads the faces again if reload() marked them stale; answers are copies, so
 * they outlive the lock and a later reload. substituteFace builds on those queries, adding name
 * parsing, a table of replacement families and fontconfig's own matching. The mutex is not
 * recursive, so code holding it must not call a public query.
 */
#include "platform/text/FontDatabase.h"

#include <fontconfig/fontconfig.h>

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace sw {

namespace {

// Copies the object's first value, since the string itself belongs to the pattern and goes with
// it. A missing value gives an empty QString.
QString patternString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// Tries the value as an integer, then as a double cut to its whole part. An object that is missing
// or reads as neither gives the fallback.
int patternInt(FcPattern* pattern, const char* object, int fallback)
{
    int value = 0;
    if (FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch)
        return value;
    double real = 0;
    if (FcPatternGetDouble(pattern, object, 0, &real) == FcResultMatch)
        return int(real);
    return fallback;
}

QList<FontFace> readFaces()
{
    QList<FontFace> result;
    // The current configuration also holds the fonts the process added (Qt's
    // application fonts), which a fresh one would not.
    if (!FcInit())
        return result;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    // The patterns in the set carry just the objects asked for above, so a new FontFace field
    // needs its object added there as well.
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            FontFace face;
            face.family = patternString(font, FC_FAMILY);
            face.styleName = patternString(font, FC_STYLE);
            face.postScriptName = patternString(font, FC_POSTSCRIPT_NAME);
            if (face.family.isEmpty() || face.postScriptName.isEmpty())
                continue;
            // fontconfig has its own weight scale: its 80 (regular) becomes 400 and its 200 (bold)
            // becomes 700. Width stays on fontconfig's scale, and any slant but roman counts as
            // italic.
            face.weight = FcWeightToOpenType(patternInt(font, FC_WEIGHT, FC_WEIGHT_REGULAR));
            face.italic = patternInt(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
            face.width = patternInt(font, FC_WIDTH, FC_WIDTH_NORMAL);
            result.append(face);
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);

    // families() needs the faces of a family side by side, and std::unique below compares
    // neighbours only, so both depend on this order. Ties end at the PostScript name, which brings
    // two copies of a face together.
    std::sort(result.begin(), result.end(), [](const FontFace& a, const FontFace& b) {
        if (int c = a.family.compare(b.family, Qt::CaseInsensitive))
            return c < 0;
        return a.styleName < b.styleName ||
               (a.styleName == b.styleName && a.postScriptName < b.postScriptName);
    });
    // The same face can be installed twice (system and user folders).
    result.erase(std::unique(result.begin(), result.end(),
                             [](const FontFace& a, const FontFace& b) {
                                 return a.postScriptName == b.postScriptName;
                             }),
                 result.end());
    return result;
}

// The faces and the lookups derived from them, rebuilt together so that the positions in
// byPostScriptName always fit faces. The mutex guards the other members.
struct Cache
{
    std::mutex mutex;
    bool loaded = false;
    QList<FontFace> faces;
    QHash<QString, qsizetype> byPostScriptName;
    // The faces of each family, by its case-folded name: a text's every font
    // change asks for them.
    QHash<QString, QList<FontFace>> byFamily;
    // Answers of substituteFace by the asked name. An empty optional is an answer too: nothing
    // fitted, and the search need not run again.
    QHash<QString, std::optional<FontFace>> substitutes;

    // Call with the mutex held.
    void load()
    {
        if (loaded)
            return;
        // If fontconfig cannot start, the list is empty yet counts as loaded, so queries find
        // nothing until reload() is called. Substitutes go as well, since newly added fonts can
        // change them.
        faces = readFaces();
        byPostScriptName.clear();
        byFamily.clear();
        substitutes.clear();
        for (qsizetype i = 0; i < faces.size(); ++i) {
            byPostScriptName.insert(faces[i].postScriptName, i);
            byFamily[faces[i].family.toCaseFolded()].append(faces[i]);
        }
        loaded = true;
    }
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

// The families that draw the core Mac fonts with the same metrics (Liberation)
// or a close look (DejaVu), in order of preference; keys are PostScript family
// parts with their vendor suffixes removed.
const QHash<QString, QStringList>& coreFontFamilies()
{
    // A key has to be spelled as familyPart returns it: "TimesNewRomanPSMT" is looked up as
    // "TimesNewRoman", so a key that kept the suffix would never be found.
    static const QHash<QString, QStringList> table = [] {
        const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                               QStringLiteral("DejaVu Sans")};
        const QStringList humanist{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
        const QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                                QStringLiteral("DejaVu Serif")};
        const QStringList oldStyle{QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif")};
        const QStringList mono{QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                               QStringLiteral("DejaVu Sans Mono")};
        const QStringList terminal{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")};
        QHash<QString, QStringList> t;
        for (const char* name : {"Helvetica", "HelveticaNeue", "Arial", "ArialNarrow", "ArialUnicode"})
            t.insert(QLatin1String(name), sans);
        for (const char* name :
             {"LucidaGrande", "Geneva", "Verdana", "Tahoma", "TrebuchetMS", "Optima", "GillSans"})
            t.insert(QLatin1String(name), humanist);
        for (const char* name : {"Times", "TimesNewRoman", "TimesRoman"})
            t.insert(QLatin1String(name), serif);
        for (const char* name : {"Georgia", "Palatino", "BookAntiqua", "Baskerville", "Didot", "Cochin"})
            t.insert(QLatin1String(name), oldStyle);
        for (const char* name : {"Courier", "CourierNew"})
            t.insert(QLatin1String(name), mono);
        for (const char* name : {"Monaco", "Menlo", "AndaleMono", "LucidaConsole"})
            t.insert(QLatin1String(name), terminal);
        return t;
    }();
    return table;
}

// "Arial-BoldMT" -> "Arial"; "TimesNewRomanPS-BoldMT" -> "TimesNewRoman".
QString familyPart(const QString& postScriptName)
{
    QString family = postScriptName.section(QLatin1Char('-'), 0, 0).remove(QLatin1Char(' '));
    // The size test keeps a name that is nothing but a suffix: "MT" stays "MT" instead of becoming
    // empty.
    for (const char* suffix : {"PSMT", "MT", "PS"})
        if (family.endsWith(QLatin1String(suffix)) && family.size() > int(qstrlen(suffix)))
            family.chop(int(qstrlen(suffix)));
    return family;
}

// "LucidaGrande" -> "Lucida Grande", as fontconfig names families.
QString spacedFamily(const QString& family)
{
    // A space goes in where a capital follows a small letter, so a run of capitals stays whole:
    // "TrebuchetMS" becomes "Trebuchet MS".
    QString spaced;
    for (qsizetype i = 0; i < family.size(); ++i) {
        if (i > 0 && family[i].isUpper() && family[i - 1].isLower())
            spaced += QLatin1Char(' ');
        spaced += family[i];
    }
    return spaced;
}

// fontconfig's best installed face for the family; its configuration knows the
// usual aliases (Helvetica, Times, ...) too.
std::optional<QString> matchedPostScriptName(const QString& family, int weight, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitution steps first; they apply the configuration's rules and
    // fill in properties left open. The match can belong to quite another family than the one
    // asked for.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    std::optional<QString> found;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        const QString postScript = patternString(match, FC_POSTSCRIPT_NAME);
        if (!postScript.isEmpty())
            found = postScript;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

} // namespace

// For "Arial-BoldItalicMT" the part after the hyphen gives 700 and italic, familyPart gives
// "Arial", and the first installed family of Liberation Sans, Arimo and DejaVu Sans supplies its
// nearest face. If the table yields nothing, fontconfig is asked.
std::optional<FontFace> FontDatabase::substituteFace(const QString& postScriptName)
{
    // This lookup also loads the faces, which empties the substitutes after a reload(), so it has
    // to come before they are read.
    if (postScriptName.isEmpty() || faceForPostScriptName(postScriptName))
        return std::nullopt;
    {
        // The lock ends with this block because the searches below take it themselves. Two threads
        // may therefore work out the same name at once; the later insert replaces the earlier one.
        Cache& c = cache();
        std::lock_guard lock(c.mutex);
        auto it = c.substitutes.constFind(postScriptName);
        if (it != c.substitutes.constEnd())
            return *it;
    }
    int weight = 400;
    bool italic = false;
    traitsFromName(postScriptName.section(QLatin1Char('-'), 1), &weight, &italic);
    const QString family = familyPart(postScriptName);
    std::optional<FontFace> face;
    for (const QString& candidate : coreFontFamilies().value(family)) {
        if ((face = bestFace(candidate, weight, italic)))
            break;
    }
    if (!face) {
        if (const auto matched = matchedPostScriptName(spacedFamily(family), weight, italic))
            face = faceForPostScriptName(*matched);
    }
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.substitutes.insert(postScriptName, face);
    return face;
}

QList<FontFace> FontDatabase::faces()
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.load();
    return c.faces;
}

// The first matching word decides, so longer words are tried before those they contain: "SemiBold"
// must give 600 before "Bold" can give 700, and "ExtraLight" 200 before "Light" gives 300. Either
// pointer may be null.
void FontDatabase::traitsFromName(const QString& name, int* weight, bool* italic)
{
    auto has = [&name](const char* word) { return name.contains(QLatin1String(word), Qt::CaseInsensitive); };
    int w = 400;
    if (has("Black") || has("Heavy"))
        w = 900;
    else if (has("ExtraBold") || has("UltraBold"))
        w = 800;
    else if (has("SemiBold") || has("DemiBold"))
        w = 600;
    else if (has("Bold"))
        w = 700;
    else if (has("Medium"))
        w = 500;
    else if (has("ExtraLight") || has("UltraLight"))
        w = 200;
    else if (has("Light"))
        w = 300;
    else if (has("Thin"))
        w = 100;
    if (weight)
        *weight = w;
    if (italic)
        *italic = has("Italic") || has("Oblique");
}

// Just marks the faces stale; the next query reads them, so several calls in a row cost one read.
void FontDatabase::reload()
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.loaded = false;
}

QStringList FontDatabase::families()
{
    QStringList names;
    for (const FontFace& face : faces())
        if (names.isEmpty() || names.last() != face.family)
            names.append(face.family);
    return names;
}

QList<FontFace> FontDatabase::facesOfFamily(const QString& family)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.load();
    return c.byFamily.value(family.toCaseFolded());
}

std::optional<FontFace> FontDatabase::faceForPostScriptName(const QString& postScriptName)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.load();
    auto it = c.byPostScriptName.constFind(postScriptName);
    if (it == c.byPostScriptName.constEnd())
        return std::nullopt;
    return c.faces.at(*it);
}

std::optional<FontFace> FontDatabase::bestFace(const QString& family, int weight, bool italic, int width)
{
    std::optional<FontFace> best;
    long bestScore = 0;
    // With 700, upright and width 100 asked for, a regular face of weight 400 scores 300, a bold
    // one of width 75 scores 25000 and a bold italic 1000000, so the regular face wins. On equal
    // scores the face earlier in the sorted list stays.
    for (const FontFace& face : facesOfFamily(family)) {
        // Slant matters most, then width, then weight: a bold request in a
        // family without bold keeps the family's regular face.
        const long score = (face.italic != italic ? 1000000L : 0L) + 1000L * std::abs(face.width - width) +
                           std::abs(face.weight - weight);
        if (!best || score < bestScore) {
            best = face;
            bestScore = score;
        }
    }
    return best;
}

std::optional<FontFace> FontDatabase::faceWithStyle(const QString& family, const QString& styleName)
{
    for (const FontFace& face : facesOfFamily(family))
        if (face.styleName.compare(styleName, Qt::CaseInsensitive) == 0)
            return face;
    return std::nullopt;
}

} // namespace sw
