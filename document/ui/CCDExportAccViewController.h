#pragma once
// The export's part of the save panel: a format pop-up and an "Options"
// button beside the file name (ExportAccessory.ui), and the modal options
// window (ExportOptions.ui) that edits the bleed, the cut marks, the
// resolution and the JPEG compression of the chosen format. The document owns
// it (a child object) from its first export on. Main thread only.

#include "document/DocumentHooks.h"
#include "views/LengthField.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class CCDDocument;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QFileDialog;
class QLineEdit;
class QSlider;
class QWidget;
namespace Ui {
class ExportAccessory;
class ExportOptions;
} // namespace Ui

class CCDExportAccViewController : public QObject
{
    Q_OBJECT
public:
    explicit CCDExportAccViewController(CCDDocument* document);
    ~CCDExportAccViewController() override;

    // Makes the documents' exports run through this panel.
    static void install();
    // The document's controller, made on its first export.
    static CCDExportAccViewController* forDocument(CCDDocument* document);

    // Runs the save panel named "Export" with the accessory; the file and format chosen.
    std::optional<sw::ExportChoice> runExportPanel(const sw::ExportPanelRequest& request);
    // Writes the absent option defaults, puts a new accessory into the panel
    // and selects the format chosen last; false when there is no format to offer.
    bool prepareSavePanel(QFileDialog* panel);

    QWidget* saveView() const;
    QComboBox* savePopup() const;
    // The type name of the selected format.
    QString selectedType() const;
    QDialog* optionsWindow();

    // Loads the options window from the selected format's options.
    void reset();

    // ---- actions
    void savePopUp();
    // Opens the options window modally ("ExportOptions").
    void saveOptions();
    // Stores the options and closes the window; false (the window stays)
    // when a value is refused.
    bool exportOK();
    void exportCancel();
    void exportBleeds();
    void exportSizeStepper();

private:
    void loadOptionsWindow();
    // Switches the panel's file name to the format's extension.
    void changeSaveType();
    // The format of a known extension typed into the name.
    void nameEdited(const QString& name);
    bool refuse(const QString& message, const QString& information);

    CCDDocument* _document;
    QPointer<QFileDialog> m_panel;
    QPointer<QWidget> _saveView;
    std::unique_ptr<Ui::ExportAccessory> m_accessory;
    std::unique_ptr<QDialog> _optionsWindow;
    std::unique_ptr<Ui::ExportOptions> m_options;
    QLineEdit* _currOptionsResolution = nullptr;
    QSlider* _currOptionsCompressionFactor = nullptr;
    int m_unit = 0;
    // An untouched size field gives back the stored bleed, not its rounding to the unit.
    sw::LengthField m_bleed;
};
