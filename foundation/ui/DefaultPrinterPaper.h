#pragma once
// The paper of the default printer, which the environment takes as its default
// page size. Installed by the application before the environment is first used;
// without a printer the environment falls back to the locale's paper.

#include <QSizeF>

#include <optional>

namespace sw::DefaultPrinterPaper {

// The default printer's paper size in points; none without a printer.
std::optional<QSizeF> size();
// Makes the environment ask the default printer.
void install();

} // namespace sw::DefaultPrinterPaper
