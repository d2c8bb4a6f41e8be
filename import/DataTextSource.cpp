/*
 * Gives sources that make neither resized text nor a component their defaults: both optional
 * methods ignore their arguments and return nothing.
 */
#include "import/DataTextSource.h"

#include "kernel/components/CFTTextExt.h"

DataTextSource::~DataTextSource() = default;

std::optional<sw::AttributedString> DataTextSource::createTextWithFontSize(double) const
{
    return std::nullopt;
}

std::unique_ptr<CFTTextExt> DataTextSource::createComponentWithText(const sw::AttributedString&,
                                                                    const QSizeF&) const
{
    return nullptr;
}
