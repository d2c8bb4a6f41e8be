#pragma once
// The drag of a design-element type from the label palette onto the custom
// paper-format editor's sheet: "LabelTypePBoardType" holds the type as a
// decimal number, "LabelNamePBoardType" the design element's id, each under
// "application/x-sleevewright." and its name.

#include <QString>

#include <optional>

class QMimeData;

namespace LabelDrag {

extern const QString kTypeType; // "LabelTypePBoardType"
extern const QString kNameType; // "LabelNamePBoardType"

struct Payload
{
    int type = 0;
    QString id;
};

void write(QMimeData& data, const Payload& payload);
// The payload when the data offers the type as a decimal number; none otherwise.
std::optional<Payload> read(const QMimeData* data);

} // namespace LabelDrag
