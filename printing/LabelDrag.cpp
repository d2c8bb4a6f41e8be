#include "printing/LabelDrag.h"

#include "printing/DesignElementDrag.h"

#include <QMimeData>

namespace LabelDrag {

const QString kTypeType = QStringLiteral("LabelTypePBoardType");
const QString kNameType = QStringLiteral("LabelNamePBoardType");

void write(QMimeData& data, const Payload& payload)
{
    data.setData(DesignElementDrag::mimeName(kTypeType), QByteArray::number(payload.type));
    data.setData(DesignElementDrag::mimeName(kNameType), payload.id.toUtf8());
}

std::optional<Payload> read(const QMimeData* data)
{
    if (!data || !data->hasFormat(DesignElementDrag::mimeName(kTypeType)))
        return std::nullopt;
    bool ok = false;
    const int type = data->data(DesignElementDrag::mimeName(kTypeType)).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return Payload{type, QString::fromUtf8(data->data(DesignElementDrag::mimeName(kNameType)))};
}

} // namespace LabelDrag
