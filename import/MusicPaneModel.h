#pragma once
// The music pane without its views: the import pane's model with the disc
// project import, the source popup's remembered item, the format menu kept on
// its title across rebuilds, and where the pictures come from.

#include "import/ImportPaneModel.h"

#include <optional>

class MusicPaneModel : public ImportPaneModel
{
public:
    // Source ids: the sheets' tags, and a Kilnery project.
    enum Source { LibrarySource = 1, FolderSource = 2, AudioCDSource = 3, KilneryProjectSource = 4 };

    MusicPaneModel();
    explicit MusicPaneModel(const sw::Defaults& defaults);

    // "FTImportMusicSelectedItem": the source popup's item (0 to 3; 0 when none).
    static int selectedSourceItem(const sw::Defaults& defaults);
    static void saveSelectedSourceItem(int item, sw::Defaults& defaults);

    // A Brasero or K3b audio project's tracks (the disc-burning source on
    // Linux, read by DiscBurningProject): they replace the imported ones and
    // the pane shows a project import. Answers the record count.
    static int takeDiscProject(ImportPaneModel& pane, const QVariantList& records,
                               const sw::Defaults& defaults);

    // Rebuilds the formats and answers the index of the item to select: the
    // one titled `selectedTitle` when still listed, else 0.
    int updateFormatsMenu(const QString& selectedTitle, const sw::Defaults& defaults);

    // Where the picture grid's content comes from.
    enum class Pictures {
        Nothing, // no records: no empty-state text either
        InternetSearch,
        SheetArtwork, // the source sheet's getArtWorks (empty state when none)
        EmptyState,   // audio CDs and Kilnery projects have no pictures
    };
    Pictures pictureSource(bool internetChosen) const { return pictureSource(*this, internetChosen); }
    static Pictures pictureSource(const ImportPaneModel& pane, bool internetChosen);

    // The internet search's query for the searches run so far (0 or 1).
    std::optional<QString> searchString(int searchesRun) const;
};
