#pragma once
// The shared paper chooser as the design-element commands use it.
#include "app/PaperChooserHook.h"

class PaperSelectionChooser : public PaperChooserHook
{
public:
    void setCurrentFormat(const QString& paperFormatID, int documentType) override;
    void setSelectable(bool selectable) override;
    void setAddElements(bool add) override;
    int runSheet(QWidget* window) override;
    const CCDLabelFormat* getSelectedLabel() const override;
    std::shared_ptr<const CCDPaperFormat> getSelectedFormat() const override;

    // The one the application installs.
    static PaperSelectionChooser& shared();
};
