#pragma once
// The data formats each import pane offers: its built-in formats and the user's
// own, kept per pane name in the user default "CustomImportFormats" (a
// dictionary from pane name to an array of formats, in the editor's order).

#include "import/ImportFormat.h"

#include <QList>
#include <QString>

namespace sw {
class Defaults;
}

namespace ImportFormats {

// Pane names, also the keys of "CustomImportFormats" and "FTImportSplitPosition".
inline const QString MusicPane = QStringLiteral("iTunes");
inline const QString PhotoPane = QStringLiteral("iPhoto");
inline const QString VideoPane = QStringLiteral("iDVD");
inline const QString FinderPane = QStringLiteral("Finder");
inline const QString TextFilePane = QStringLiteral("Text File");

inline const QString CustomImportFormatsKey = QStringLiteral("CustomImportFormats");

// The pane's built-in formats in menu order, descriptions localised. A music
// pane showing a Kilnery project offers no artist or album formats; the video
// pane has none.
QList<ImportFormat> builtInFormats(const QString& paneName, bool kilneryProject = false);

// The user's formats stored under the pane name; entries that are not
// dictionaries of strings are skipped.
QList<ImportFormat> customFormats(const QString& paneName, const sw::Defaults& defaults);
QList<ImportFormat> customFormats(const QString& paneName);
// Stores the pane's formats (the other panes' entries stay) and writes the
// defaults; false when they could not be written.
bool setCustomFormats(const QString& paneName, const QList<ImportFormat>& formats, sw::Defaults& defaults);
bool setCustomFormats(const QString& paneName, const QList<ImportFormat>& formats);

// The menu's list: the built-in formats; then, when the user has formats for
// the pane, a separator and those formats; then always a separator. Empty for a
// pane without formats.
QList<ImportFormat> validateDataFormats(const QString& paneName, const sw::Defaults& defaults,
                                        bool kilneryProject = false);
QList<ImportFormat> validateDataFormats(const QString& paneName, bool kilneryProject = false);

} // namespace ImportFormats
