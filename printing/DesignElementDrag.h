#pragma once
// A design-element drag between the design-element matrix, the printed sheet
// view and the label trash, under the MIME names of three pasteboard types
// (platform/PasteboardTypes): DesignElement marks the drag, DesignElementIndex
// carries the element index and DesignContainerIndex the label position it
// came from ("-1": from the matrix), both in decimal. The first holds the
// drag's origin (this process and document), so that indexes from another
// print sheet or program are never taken for this document's.

#include <QByteArray>
#include <QString>

#include <optional>

class QMimeData;

namespace DesignElementDrag {

struct Payload
{
    int elementIndex = -1;
    int containerIndex = -1;
    QByteArray origin;
};

// The origin of drags of this document's elements in this process.
QByteArray originFor(const void* document);

void write(QMimeData& data, const Payload& payload);
// The payload when the data offers all three types with decimal numbers; none otherwise.
std::optional<Payload> read(const QMimeData* data);

} // namespace DesignElementDrag
