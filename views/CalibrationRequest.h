#pragma once
// What the printer calibration dialog is opened for: the print sheet and the
// canvas both ask for it.
#include <QString>

class CCDDocument;
class CCDPaperFormat;
class CFTCDDocument;

struct CalibrationRequest
{
    const CCDPaperFormat* format = nullptr; // copied; null: plain paper
    int labelIndex = 0;
    QString printer;
    // The element drawn on the label; dropped once its document lets it go.
    CCDDocument* document = nullptr;
    CFTCDDocument* element = nullptr;
};
