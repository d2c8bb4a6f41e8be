/*
 * Builds a text component with a single block at the origin, sets its text, then its format and
 * delimiter, and hands ownership to the caller.
 */
#include "import/ImportTextComponent.h"

#include "kernel/components/CFTTextExt.h"

std::unique_ptr<CFTTextExt> createImportTextComponent(const sw::AttributedString& text, const QSizeF& size,
                                                      const QString& format, const QString& delimiter)
{
    auto component = std::make_unique<CFTTextExt>();
    component->InitWithOneTextBlockHavingOrigin(
        {.x = 0, .y = 0, .width = size.width(), .height = size.height()});
    component->SetString(CDDString(text));
    component->SetFormatString(format);
    component->SetDelimeterString(delimiter);
    return component;
}
