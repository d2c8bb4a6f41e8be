/*
 * Builds the format menu of an import pane from fixed tables and from the user's formats in the
 * defaults. validateDataFormats joins the two: builtInFormats turns table rows into ImportFormat
 * values, customFormats reads the stored ones, and separators go in between and at the end.
 * setCustomFormats writes back what customFormats reads, under the same key and pane name. The
 * overloads without a defaults argument work on the standard defaults.
 */
#include "import/ImportFormats.h"

#include "platform/Defaults.h"
#include "platform/Strings.h"

namespace {

struct BuiltIn
{
    const char* description;
    const char* format;
    const char* delimiter;
    // Rows that leave this out keep true, so a table only has to mark the formats a Kilnery
    // project must not show; of the tables here, only the music one does.
    bool besideKilnery = true; // offered for a Kilnery project too
};

const QList<BuiltIn>& musicFormats()
{
    // Built on the first call and kept until the program ends, which is why builtInsOf can hand
    // out a pointer to it. The descriptions stay untranslated here.
    static const QList<BuiltIn> formats{
        {"Title", "#SN", "\n"},
        {"Title,", "#SN", ", "},
        {"Title Duration", "#SN\t#SD", "\n"},
        {"Title Duration;", "#SN #SD", "; "},
        {"#. Title (Duration)", "#NO.\t#SN\t(#SD)", "\n"},
        {"Artist - Title", "#SA\t-\t#SN", "\n", false},
        {"Artist - Title,", "#SA - #SN", ", ", false},
        {"Artist - Title (Duration)", "#SA\t-\t#SN\t(#SD)", "\n", false},
        {"All Albums", "#GP#SL", "\n", false},
        {"All Artists", "#GP#SA", "\n", false},
        {"All Artists - All Albums", "#GP#SA - #SL", "\n", false},
        {"All Playlists", "#GP#SP", "\n"},
    };
    return formats;
}

const QList<BuiltIn>& photoFormats()
{
    static const QList<BuiltIn> formats{
        {"All Albums", "#GP#PA", "\n"},
        {"Title", "#PN", "\n"},
        {"Title,", "#PN", ", "},
        {"#. Title", "#NO.\t#PN", "\n"},
        {"Album - Title,", "#PA - #PN", ", "},
    };
    return formats;
}

const QList<BuiltIn>& finderFormats()
{
    static const QList<BuiltIn> formats{
        {"Folders", "#GP#FF", "\n"}, {"Folders;", "#GP#FF", "; "},       {"Filename", "#FE", "\n"},
        {"Filename;", "#FE", "; "},  {"#. Filename", "#NO.\t#FE", "\n"}, {"Filename Size", "#FE\t#FS", "\n"},
    };
    return formats;
}

const QList<BuiltIn>& textFileFormats()
{
    static const QList<BuiltIn> formats{
        {"First Field Column", "#00", "\n"},
        {"First Field Row", "#00", ", "},
        {"All Fields", "#NO\t#AF", "\n"},
    };
    return formats;
}

const QList<BuiltIn>* builtInsOf(const QString& paneName)
{
    if (paneName == ImportFormats::MusicPane)
        return &musicFormats();
    if (paneName == ImportFormats::PhotoPane)
        return &photoFormats();
    if (paneName == ImportFormats::FinderPane)
        return &finderFormats();
    if (paneName == ImportFormats::TextFilePane)
        return &textFileFormats();
    // Null means the pane has no table, as for the video pane or an unknown name;
    // validateDataFormats takes it as "no menu at all".
    return nullptr;
}

} // namespace

namespace ImportFormats {

QList<ImportFormat> builtInFormats(const QString& paneName, bool kilneryProject)
{
    QList<ImportFormat> formats;
    if (const QList<BuiltIn>* builtIns = builtInsOf(paneName))
        for (const BuiltIn& entry : *builtIns)
            if (entry.besideKilnery || !kilneryProject)
                formats.append(ImportFormat{swTr(entry.description), QString::fromUtf8(entry.format),
                                            QString::fromUtf8(entry.delimiter)});
    return formats;
}

QList<ImportFormat> customFormats(const QString& paneName, const sw::Defaults& defaults)
{
    const QVariant stored = defaults.objectForKey(CustomImportFormatsKey);
    // The default may be absent or hold some other type, so both the outer value and the pane's
    // entry are checked before use; either mismatch counts as no formats.
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariant entries = stored.toMap().value(paneName);
    if (entries.typeId() != QMetaType::QVariantList)
        return {};
    QList<ImportFormat> formats;
    for (const QVariant& entry : entries.toList())
        if (const auto format = ImportFormat::fromVariant(entry))
            formats.append(*format);
    return formats;
}

QList<ImportFormat> customFormats(const QString& paneName)
{
    return customFormats(paneName, sw::Defaults::standard());
}

bool setCustomFormats(const QString& paneName, const QList<ImportFormat>& formats, sw::Defaults& defaults)
{
    const QVariant stored = defaults.objectForKey(CustomImportFormatsKey);
    // All panes share one dictionary, so it is read, changed in one entry and written back whole;
    // storing only this pane's list would lose the others. A stored value that is not a dictionary
    // is replaced.
    QVariantMap all = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
    QVariantList entries;
    for (const ImportFormat& format : formats)
        entries.append(format.toVariantMap());
    // An empty list is stored as an empty array; the pane's key is not removed.
    all.insert(paneName, entries);
    // The defaults are synchronized only when the value was accepted, and a failure of either step
    // is reported as false.
    return defaults.setObject(all, CustomImportFormatsKey) && defaults.synchronize();
}

bool setCustomFormats(const QString& paneName, const QList<ImportFormat>& formats)
{
    return setCustomFormats(paneName, formats, sw::Defaults::standard());
}

QList<ImportFormat> validateDataFormats(const QString& paneName, const sw::Defaults& defaults,
                                        bool kilneryProject)
{
    // Tested before the stored formats are read, so a pane without a table gets an empty menu even
    // if formats are stored under its name.
    if (!builtInsOf(paneName))
        return {};
    QList<ImportFormat> formats = builtInFormats(paneName, kilneryProject);
    const QList<ImportFormat> own = customFormats(paneName, defaults);
    // A music pane with two user formats gets 12 + 1 + 2 + 1 = 16 entries, or 10 for a Kilnery
    // project, which keeps 6 built-ins. Without user formats there is just the closing separator.
    if (!own.isEmpty()) {
        formats.append(ImportFormat::separator());
        formats.append(own);
    }
    formats.append(ImportFormat::separator());
    return formats;
}

QList<ImportFormat> validateDataFormats(const QString& paneName, bool kilneryProject)
{
    return validateDataFormats(paneName, sw::Defaults::standard(), kilneryProject);
}

} // namespace ImportFormats
