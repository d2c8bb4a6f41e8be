#pragma once
// Where the print sheet starts: the paper it shows first and the print info's
// paper size, from the current design element, the paper chosen last, the
// disc drives present and the environment's choice of paper format. No
// widgets: the print sheet itself belongs to the interface. Main thread only.

#include <QString>

#include <memory>

class CCDDocument;
class CCDPaperFormat;

namespace sw {
struct PrintInfo;
}

struct PrintStartChoice
{
    // The fixed id of the paper to select first ("US Plain", a catalogue id);
    // empty: none. The sheet shows its localised title.
    QString paperID;
    std::shared_ptr<const CCDPaperFormat> paperFormat; // none for plain paper
    bool plainPaper = false;
};

struct DiscDrives
{
    bool lightScribe = false;
    bool labelFlash = false;
    // The drives attached now.
    static DiscDrives present();
};

class PrintStart
{
public:
    // The fixed ids of plain paper.
    static const QString kUSPlain; // "US Plain"
    static const QString kA4Plain; // "A4 Plain"

    // Copies "DottedMark" and "CutLines" from the user defaults into the print
    // info's dictionary.
    static void copyPrintOptions(sw::PrintInfo& printInfo);
    // Chooses the starting paper and sets the document's print-info paper size
    // to it; may reset "FTMediaType" as the drives require.
    static PrintStartChoice choose(CCDDocument& document, const DiscDrives& drives);
};
