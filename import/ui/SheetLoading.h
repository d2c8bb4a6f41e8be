#pragma once
// The folder and disc-catalogue sheets read on the shared background loader,
// its progress sheet over the import sheet.

#include "import/BackgroundLoader.h"

class QWidget;

namespace sw {

// Starts the sheet's run; the delivery swaps the result in on the main thread.
void launchSheetLoading(QWidget* sheet, BackgroundLoader::Loading loading,
                        const std::optional<QString>& data = std::nullopt);
// The shared progress sheet becomes a child of the window it is shown over;
// a sheet that goes takes it out first, so the shared one outlives it.
void releaseProgressSheet(QWidget* sheet);

} // namespace sw
