#pragma once
// What the application controller asks of the new-document assistant: run it
// modally, then take what it prepared. The assistant registers itself with the
// controller; tests stand in for it.
#include <QString>
#include <QVariant>

#include <memory>

class CFTCDDocumentController;

class NewDocumentAssistant
{
public:
    // How the assistant was left.
    enum Result { Cancel = -1, Finish = 0, Open = 1, Blank = 2, Recent = 3 };

    virtual ~NewDocumentAssistant() = default;

    // Runs the assistant modally; one of Result.
    virtual int showDialog() = 0;
    // The design-element list of a finished design, handed over (null: none).
    virtual std::unique_ptr<CFTCDDocumentController> ftDocumentController() = 0;
    // The import the new document takes over; null when there is none.
    virtual QVariant mediaController() = 0;
    // The recent document chosen (Recent).
    virtual QString selectedDocumentPath() const = 0;
    // The template the design page has chosen (empty: none known).
    virtual QString templatePath() const { return {}; }
    // Why the last ftDocumentController made no list from that template (empty: not known).
    virtual QString templateError() const { return {}; }

    // A showing preset to a design element id ("12" the cover, any other the
    // disc label; a null string presets nothing) and a category title (empty: none).
    virtual int showDialogWithDesignElement(const QString& elementID, const QString& category)
    {
        Q_UNUSED(elementID)
        Q_UNUSED(category)
        return showDialog();
    }
    virtual bool isRunning() const { return false; }
    // Ends a running showing with the code.
    virtual void stopModal(int code) { Q_UNUSED(code) }
};
