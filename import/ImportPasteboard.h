#pragma once
// What the import panes put on a drag and read back: the field-table rows
// dragged into a format editor ("Text Tag Attributes List PasteBoard Type"), the
// number a data image view drags ("Data Reference PasteBoard Type"), the track
// rows of the music sheets ("Songs List PasteBoard Type"), each a keyed archive
// of property-list objects; and the preview's text drag: the text, the new
// component and the point the pointer held.

#include "platform/text/AttributedString.h"

#include <QList>
#include <QPointF>
#include <QVariantList>

#include <optional>

class CFTComponent;
class QMimeData;

namespace ImportPasteboard {

// The tag ids of the dragged rows, in the order given.
void setTextTagList(QMimeData& data, const QList<int>& tags);
// None unless the type holds an archived array of integers.
std::optional<QList<int>> textTagList(const QMimeData& data);

void setDataReference(QMimeData& data, qint64 number);
// None unless the type holds an archived integer (a picture drag puts a path
// there as plain text instead).
std::optional<qint64> dataReference(const QMimeData& data);

// False (and nothing put) when a track holds a value a property list cannot.
bool setSongsList(QMimeData& data, const QVariantList& tracks);
// None unless the type holds an archived array of dictionaries.
std::optional<QVariantList> songsList(const QMimeData& data);

// The preview's drag, in this order: the keyed archive of the text
// ("QuiverboxAttributedText"); the component as the document archive of a
// one-element component list in XML ("SleevewrightDocumentType", absent when
// that cannot be written, which is logged); the grab point's x and y as decimal
// numbers with six places, never with the locale's comma.
void setTextDrag(QMimeData& data, const sw::AttributedString& text, CFTComponent* component,
                 const QPointF& grabPoint);
// The grab point of a drag; none unless both coordinates are numbers.
std::optional<QPointF> grabPoint(const QMimeData& data);

} // namespace ImportPasteboard
