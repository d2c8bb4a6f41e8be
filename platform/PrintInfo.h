#pragma once
// The print settings a document carries: paper size, orientation and margins
// in points, the chosen printer, centring and a dictionary of further values
// ("CutLines", "DottedMark"). Documents start from a copy of the shared
// settings. Main thread only.

#include <QSizeF>
#include <QString>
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
    // Empty: the system's default printer.
    QString printerName;
    bool horizontallyCentered = true;
    bool verticallyCentered = true;
    // Print options by key ("DottedMark", "CutLines") for the views that print.
    QVariantMap dictionary;

    // A boolean value of the dictionary; false when absent.
    bool boolValue(const QString& key) const { return dictionary.value(key).toBool(); }
    // No margins, no centring: the page is printed as drawn.
    void setFullPage()
    {
        topMargin = bottomMargin = leftMargin = rightMargin = 0;
        horizontallyCentered = verticallyCentered = false;
    }

    // The application's settings, copied into every new document.
    static PrintInfo& shared();

    friend bool operator==(const PrintInfo&, const PrintInfo&) = default;
};

} // namespace sw
