/*
 * Carries a label type and an element id through a drag as two text formats, and reads them back
 * with the type as the deciding part.
 */
#include "printing/LabelDrag.h"

#include "platform/PasteboardTypes.h"

#include <QMimeData>

namespace LabelDrag {

const QString kTypeType = sw::PasteboardTypes::LabelType;
const QString kNameType = sw::PasteboardTypes::LabelName;

namespace {

QString mimeName(const QString& type)
{
    return sw::PasteboardTypes::mimeType(type);
}

} // namespace

void write(QMimeData& data, const Payload& payload)
{
    data.setData(mimeName(kTypeType), QByteArray::number(payload.type));
    data.setData(mimeName(kNameType), payload.id.toUtf8());
}

std::optional<Payload> read(const QMimeData* data)
{
    if (!data || !data->hasFormat(mimeName(kTypeType)))
        return std::nullopt;
    bool ok = false;
    const int type = data->data(mimeName(kTypeType)).toInt(&ok);
    if (!ok)
        return std::nullopt;
    // A drag without the name format still counts: its missing bytes decode to an empty id.
    return Payload{type, QString::fromUtf8(data->data(mimeName(kNameType)))};
}

} // namespace LabelDrag
