#pragma once
// The print settings a document carries: paper size, orientation and margins
// in points. Documents start from a copy of the shared settings. Main thread only.

#include <QSizeF>
#include <QVariantMap>

namespace sw {

struct PrintInfo
{
    enum class Orientation { Portrait, Landscape };

    QSizeF paperSize{612, 792};
    Orientation orientation = Orientation::Portrait;
    double topMargin = 18;
    double bottomMargin = 18;
    double leftMargin = 18;
    double rightMargin = 18;
    bool horizontallyCentered = true;
    bool verticallyCentered = true;
    // Print options by key ("DottedMark", "CutLines") for the views that print.
    QVariantMap dictionary;

    // The application's settings, copied into every new document.
    static PrintInfo& shared();

    friend bool operator==(const PrintInfo&, const PrintInfo&) = default;
};

} // namespace sw
