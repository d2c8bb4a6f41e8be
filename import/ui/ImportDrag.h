#pragma once
// What leaves an import pane's drag sources by a drag: the data (the drag owns
// it), its picture and the picture's point under the pointer; and the runner
// that hands it to the platform (tests put their own in its place).

#include <QPixmap>
#include <QPoint>

#include <functional>

class QMimeData;
class QWidget;

struct ImportDrag
{
    QMimeData* data = nullptr;
    QPixmap image;
    QPoint hotSpot;
};

using ImportDragStarter = std::function<void(QWidget* source, ImportDrag drag)>;

// Runs the drag as a copy from the source; without a picture the platform's own shows.
void runImportDrag(QWidget* source, ImportDrag drag);
