#pragma once
// The paper chooser as the page commands use it. The chooser installs itself
// here; until one is installed, the commands leave it out (nothing is chosen
// from paper, no current format is passed on).

#include <QString>

#include <memory>

class CCDLabelFormat;
class CCDPaperFormat;
class QWidget;

class PaperChooserHook
{
public:
    // The chooser's modal results.
    enum : int { ReplaceElement = 2, AddElement = 3 };

    virtual ~PaperChooserHook() = default;

    virtual void setCurrentFormat(const QString& paperFormatID, int documentType) = 0;
    virtual void setSelectable(bool selectable) = 0;
    // Offers the add button (true) or the replace button (false).
    virtual void setAddElements(bool add) = 0;
    // Runs the chooser as a sheet on the window; its modal result.
    virtual int runSheet(QWidget* window) = 0;
    // The chosen label position and paper format; null when none.
    virtual const CCDLabelFormat* getSelectedLabel() const = 0;
    virtual std::shared_ptr<const CCDPaperFormat> getSelectedFormat() const = 0;

    // Not owned; null: none.
    static void install(PaperChooserHook* chooser);
    static PaperChooserHook* shared();
};
