#include "platform/text/FontDatabase.h"

#include <fontconfig/fontconfig.h>

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace sw {

namespace {

QString patternString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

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
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            FontFace face;
            face.family = patternString(font, FC_FAMILY);
            face.styleName = patternString(font, FC_STYLE);
            face.postScriptName = patternString(font, FC_POSTSCRIPT_NAME);
            if (face.family.isEmpty() || face.postScriptName.isEmpty())
                continue;
            face.weight = FcWeightToOpenType(patternInt(font, FC_WEIGHT, FC_WEIGHT_REGULAR));
            face.italic = patternInt(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
            face.width = patternInt(font, FC_WIDTH, FC_WIDTH_NORMAL);
            result.append(face);
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);

    std::sort(result.begin(), result.end(), [](const FontFace& a, const FontFace& b) {
        if (int c = a.family.compare(b.family, Qt::CaseInsensitive))
            return c < 0;
        return a.styleName < b.styleName || (a.styleName == b.styleName && a.postScriptName < b.postScriptName);
    });
    // The same face can be installed twice (system and user folders).
    result.erase(std::unique(result.begin(), result.end(),
                             [](const FontFace& a, const FontFace& b) { return a.postScriptName == b.postScriptName; }),
                 result.end());
    return result;
}

struct Cache {
    std::mutex mutex;
    bool loaded = false;
    QList<FontFace> faces;
    QHash<QString, qsizetype> byPostScriptName;

    // Call with the mutex held.
    void load()
    {
        if (loaded)
            return;
        faces = readFaces();
        byPostScriptName.clear();
        for (qsizetype i = 0; i < faces.size(); ++i)
            byPostScriptName.insert(faces[i].postScriptName, i);
        loaded = true;
    }
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

} // namespace

QList<FontFace> FontDatabase::faces()
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.load();
    return c.faces;
}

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
    QList<FontFace> result;
    for (const FontFace& face : faces())
        if (face.family.compare(family, Qt::CaseInsensitive) == 0)
            result.append(face);
    return result;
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
