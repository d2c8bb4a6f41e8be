/*
 * Runs a platform drag that offers copying only and returns when it ends; Qt then deletes the
 * QDrag.
 */
#include "import/ui/ImportDrag.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

void runImportDrag(QWidget* source, ImportDrag drag)
{
    auto* qdrag = new QDrag(source);
    qdrag->setMimeData(drag.data);
    if (!drag.image.isNull()) {
        qdrag->setPixmap(drag.image);
        qdrag->setHotSpot(drag.hotSpot);
    }
    qdrag->exec(Qt::CopyAction);
}
