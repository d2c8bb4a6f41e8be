/*
 * Finds the canvas interface by a cross-cast, as EditingCanvas is no QObject.
 */
#include "views/EditingCanvas.h"

#include <QObject>

EditingCanvas* EditingCanvas::of(QObject* object)
{
    return dynamic_cast<EditingCanvas*>(object);
}
