/*
 * Ties the stored popup choice, a disc project's records and the picture source to the import
 * pane's state. Taking a disc project leaves the project's source id on the pane, and
 * pictureSource reads such an id to choose what the picture grid shows. Both work on a pane passed
 * in, so a plain ImportPaneModel can use them too.
 */
#include "import/MusicPaneModel.h"

#include "import/ImportFormats.h"
#include "import/MusicSearchString.h"
#include "platform/Defaults.h"

namespace {

const QString kSelectedItem = QStringLiteral("FTImportMusicSelectedItem");

} // namespace

MusicPaneModel::MusicPaneModel() : ImportPaneModel(ImportFormats::MusicPane) {}

MusicPaneModel::MusicPaneModel(const sw::Defaults& defaults)
    : ImportPaneModel(ImportFormats::MusicPane, defaults)
{
}

int MusicPaneModel::selectedSourceItem(const sw::Defaults& defaults)
{
    const qint64 item = defaults.integerForKey(kSelectedItem);
    // The range is checked on the 64-bit value before it is narrowed, so a stored 7 or -1 gives
    // item 0.
    return item >= 0 && item <= 3 ? int(item) : 0;
}

void MusicPaneModel::saveSelectedSourceItem(int item, sw::Defaults& defaults)
{
    defaults.setInteger(item, kSelectedItem);
    defaults.synchronize();
}

int MusicPaneModel::takeDiscProject(ImportPaneModel& pane, const QVariantList& records,
                                    const sw::Defaults& defaults)
{
    pane.setImportedList(records, true);
    pane.setDialogControllerId(KilneryProjectSource);
    pane.validateDataFormats(defaults);
    pane.validateTextTagAttributes();
    return int(records.size());
}

int MusicPaneModel::updateFormatsMenu(const QString& selectedTitle, const sw::Defaults& defaults)
{
    validateDataFormats(defaults);
    const QList<ImportFormat>& formats = dataFormats();
    // Separators are passed over even when their description equals the title; of two equal titles
    // the first wins.
    for (int i = 0; i < formats.size(); ++i) {
        if (!formats.at(i).isSeparator() && formats.at(i).description == selectedTitle)
            return i;
    }
    return 0;
}

MusicPaneModel::Pictures MusicPaneModel::pictureSource(const ImportPaneModel& pane, bool internetChosen)
{
    // An empty list decides first: without records even a chosen internet search gives Nothing.
    if (pane.importedList().isEmpty())
        return Pictures::Nothing;
    if (internetChosen)
        return Pictures::InternetSearch;
    switch (pane.dialogControllerId()) {
    case LibrarySource:
    case FolderSource:
        return Pictures::SheetArtwork;
    case AudioCDSource:
    case KilneryProjectSource:
        return Pictures::EmptyState;
    default:
        return Pictures::Nothing;
    }
}

std::optional<QString> MusicPaneModel::searchString(int searchesRun) const
{
    return sw::prepareSearchString(importedList(), searchesRun, isKilneryImport());
}
