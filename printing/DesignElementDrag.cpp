#include "printing/DesignElementDrag.h"

#include <QCoreApplication>
#include <QMimeData>

namespace DesignElementDrag {

const QString kElementType = QStringLiteral("DesignElementPBoardType");
const QString kIndexType = QStringLiteral("DesignElementIndexPBoardType");
const QString kContainerType = QStringLiteral("DesignContainerIndexPBoardType");

QByteArray originFor(const void* document)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(quintptr(document), 16);
}

QString mimeName(const QString& type)
{
    return QStringLiteral("application/x-sleevewright.") + type;
}

void write(QMimeData& data, const Payload& payload)
{
    data.setData(mimeName(kElementType), payload.origin);
    data.setData(mimeName(kIndexType), QByteArray::number(payload.elementIndex));
    data.setData(mimeName(kContainerType), QByteArray::number(payload.containerIndex));
}

std::optional<Payload> read(const QMimeData* data)
{
    if (!data || !data->hasFormat(mimeName(kElementType)) || !data->hasFormat(mimeName(kIndexType)) ||
        !data->hasFormat(mimeName(kContainerType)))
        return std::nullopt;
    bool elementOk = false;
    bool containerOk = false;
    Payload payload;
    payload.elementIndex = data->data(mimeName(kIndexType)).trimmed().toInt(&elementOk);
    payload.containerIndex = data->data(mimeName(kContainerType)).trimmed().toInt(&containerOk);
    payload.origin = data->data(mimeName(kElementType));
    if (!elementOk || !containerOk)
        return std::nullopt;
    return payload;
}

} // namespace DesignElementDrag
