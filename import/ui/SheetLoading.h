#pragma once
// The folder and disc-catalogue sheets read on the shared background loader,
// its progress sheet over the import sheet.

#include "import/BackgroundLoader.h"

class QWidget;

namespace sw {

// Starts the sheet's run; the delivery swaps the result in on the main thread.
void launchSheetLoading(QWidget* sheet, BackgroundLoader::Loading loading,
                        const std::optional<QString>& data = std::nullopt);

} // namespace sw
