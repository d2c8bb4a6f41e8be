#include "printing/LabelDrag.h"

#include <QMimeData>

namespace LabelDrag {

const QString kTypeType = QStringLiteral("LabelTypePBoardType");
const QString kNameType = QStringLiteral("LabelNamePBoardType");

namespace {

// The MIME name a named type travels under.
QString mimeName(const QString& type)
{
    return QStringLiteral("application/x-sleevewright.") + type;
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
    return Payload{type, QString::fromUtf8(data->data(mimeName(kNameType)))};
}

} // namespace LabelDrag
