/*
 * Passes each PaperChooserHook call straight to the shared CCDPaperSelectionController. The
 * adapter has no fields of its own, so settings and selection are the controller's, whichever
 * adapter instance is used.
 */
#include "app/PaperSelectionChooser.h"

#include "printing/ui/CCDPaperSelectionController.h"

namespace {

CCDPaperSelectionController& chooser()
{
    return CCDPaperSelectionController::sharedPaperSelectionController();
}

} // namespace

void PaperSelectionChooser::setCurrentFormat(const QString& paperFormatID, int documentType)
{
    chooser().setCurrentFormat(paperFormatID, documentType);
}

void PaperSelectionChooser::setSelectable(bool selectable)
{
    chooser().setSelectable(selectable);
}

void PaperSelectionChooser::setAddElements(bool add)
{
    chooser().setAddElements(add);
}

int PaperSelectionChooser::runSheet(QWidget* window)
{
    return chooser().runModal(window);
}

const CCDLabelFormat* PaperSelectionChooser::getSelectedLabel() const
{
    return chooser().getSelectedLabel();
}

std::shared_ptr<const CCDPaperFormat> PaperSelectionChooser::getSelectedFormat() const
{
    return chooser().getSelectedFormat();
}

PaperSelectionChooser& PaperSelectionChooser::shared()
{
    // Built on the first call and kept until the program exits, so an unowned pointer to it stays
    // valid.
    static PaperSelectionChooser instance;
    return instance;
}
