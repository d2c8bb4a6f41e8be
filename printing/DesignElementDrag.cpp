/*
 * Packs a drag's origin, element index and container index into three MIME entries and unpacks
 * them again. The origin joins the process id and the document's address, so a receiver can
 * compare it with originFor of its own document before using the indexes. read returns the origin
 * uncompared; that comparison is left to the caller.
 */
#include "printing/DesignElementDrag.h"

#include "platform/PasteboardTypes.h"

#include <QCoreApplication>
#include <QMimeData>

namespace DesignElementDrag {

namespace {

const QString& elementMime()
{
    static const QString mime = sw::PasteboardTypes::mimeType(sw::PasteboardTypes::DesignElement);
    return mime;
}

const QString& indexMime()
{
    static const QString mime = sw::PasteboardTypes::mimeType(sw::PasteboardTypes::DesignElementIndex);
    return mime;
}

const QString& containerMime()
{
    static const QString mime = sw::PasteboardTypes::mimeType(sw::PasteboardTypes::DesignContainerIndex);
    return mime;
}

} // namespace

QByteArray originFor(const void* document)
{
    // Process 4242 with a document at address 0x7f10 gives "4242:7f10".
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(quintptr(document), 16);
}

void write(QMimeData& data, const Payload& payload)
{
    data.setData(elementMime(), payload.origin);
    data.setData(indexMime(), QByteArray::number(payload.elementIndex));
    data.setData(containerMime(), QByteArray::number(payload.containerIndex));
}

std::optional<Payload> read(const QMimeData* data)
{
    if (!data || !data->hasFormat(elementMime()) || !data->hasFormat(indexMime()) ||
        !data->hasFormat(containerMime()))
        return std::nullopt;
    bool elementOk = false;
    bool containerOk = false;
    Payload payload;
    // "-1" parses as a valid number, so a drag from the matrix is accepted; text such as "" or
    // "abc" clears the flag and voids the whole payload.
    payload.elementIndex = data->data(indexMime()).trimmed().toInt(&elementOk);
    payload.containerIndex = data->data(containerMime()).trimmed().toInt(&containerOk);
    payload.origin = data->data(elementMime());
    if (!elementOk || !containerOk)
        return std::nullopt;
    return payload;
}

} // namespace DesignElementDrag
