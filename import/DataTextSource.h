#pragma once
// What a text drag source (the preview of an import pane) answers the canvas
// when it replaces the text of the selected data holders or inserts a new one.

#include "platform/text/AttributedString.h"

#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class CFTTextExt;

class DataTextSource
{
public:
    virtual ~DataTextSource();

    // The formatted records as shown.
    virtual sw::AttributedString textStorage() const = 0;
    // The data-format string and record delimiter the text was made with (a
    // null format string for text that no data holder can refill).
    virtual QString formatString() const = 0;
    virtual QString delimiterString() const = 0;

    // The shown text set in the user's font of that size; none when the source
    // does not make one.
    virtual std::optional<sw::AttributedString> createTextWithFontSize(double size) const;
    // A new linked text with one frame of that size at the origin, holding the
    // text with this source's format and delimiter; null when the source does
    // not make one. The caller owns it.
    virtual std::unique_ptr<CFTTextExt> createComponentWithText(const sw::AttributedString& text,
                                                                const QSizeF& size) const;
};
