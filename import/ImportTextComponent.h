#pragma once
// The linked text an import preview drags onto the canvas or inserts there: one
// frame at the origin, no rotation, fill or line, holding the formatted records
// with the format and delimiter that refill it later.

#include "platform/text/AttributedString.h"

#include <QSizeF>
#include <QString>

#include <memory>

class CFTTextExt;

std::unique_ptr<CFTTextExt> createImportTextComponent(const sw::AttributedString& text, const QSizeF& size,
                                                      const QString& format, const QString& delimiter);
