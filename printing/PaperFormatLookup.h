#pragma once
// Paper formats by the titles the print sheet and the paper chooser show.
// A title names one format exactly: built-in first, then the user's own. Only
// the fixed disc-drive fragments ("LightScribe Full Label", "Labelflash") are
// looked up by containment.

#include "kernel/catalogues/CCDPaperFormat.h"

#include <QString>

#include <memory>

class PaperFormatLookup
{
public:
    // The built-in format of exactly that id, else the user's; null when neither.
    static std::shared_ptr<const CCDPaperFormat> formatWithId(const QString& id);
    // The first built-in format whose id contains the fragment; null when none.
    static std::shared_ptr<const CCDPaperFormat> formatContaining(const QString& fragment);
    // (0, 0, width, height) of the first label of the format found by the
    // fragment; the zero rectangle when it or its first label is missing.
    static QRectF firstLabelRect(const QString& fragment);
};
