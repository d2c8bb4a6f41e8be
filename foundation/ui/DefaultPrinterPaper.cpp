/*
 * Asks Qt for the default printer on every call, so a changed default counts at once; sizes are in
 * points, 595 by 842 for A4.
 */
#include "foundation/ui/DefaultPrinterPaper.h"

#include "foundation/CAEnvironment.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace sw::DefaultPrinterPaper {

std::optional<QSizeF> size()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return std::nullopt;
    const QPageSize page = printer.defaultPageSize();
    if (!page.isValid())
        return std::nullopt;
    return page.size(QPageSize::Point);
}

void install()
{
    CAEnvironment::setDefaultPaperSizeSource(&size);
}

} // namespace sw::DefaultPrinterPaper
