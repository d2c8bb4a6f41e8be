#pragma once
// The panel the picture browsers choose a folder with.

#include "platform/ui/DialogRunner.h"

class QWidget;

namespace sw {

// One folder, no files, titled "Choose folder", starting in the folder (the home folder when none).
FilePanelRequest chooseFolderRequest(QWidget* window, const QString& start);

} // namespace sw
