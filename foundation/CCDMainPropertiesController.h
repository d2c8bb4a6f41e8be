#pragma once
// The application preferences: the shared object every subsystem asks for the
// current values (not the user defaults), and the actions of the Preferences
// window, each of which stores its value at once (there is no OK or Cancel).
// At creation every preference that is not stored yet is stored with its
// default. The window itself lives in the interface layer and installs itself.

#include <QString>

#include <functional>
#include <optional>

class CCDMainPropertiesController
{
public:
    // ---- lifecycle -------------------------------------------------------------
    static CCDMainPropertiesController& properties();
    // Drops the shared object (tests); the next properties() reads the store again.
    static void resetShared();

    // ---- values ----------------------------------------------------------------------
    bool autofill() const { return bAutoFill; }                           // "FTAutoFill"
    bool snap() const { return bSnap; }                                   // "FTSnap"
    bool vectorPrinting() const { return bVectorPrinting; }               // "FTVectorPrinting"
    bool autoPageSize() const { return bAutoPageSize; }                   // "FTIgnorePrinterPageSize"
    bool assistantStart() const { return bStartWithAssistant; }           // "FTAssistantStart"
    bool showForegroundObjects() const { return bShowForegroundObjects; } // "FTShowForegroundObjects"
    int orderFirstName() const { return bOrderFirstName; }        // "FTOrderFirstName", the window's row
    int measurementUnits() const { return m_measurementUnits; }   // "FTMeasurementUnits", cardUnits
    double printResolution() const { return _dPrintResolution; }  // "FTPrintResolution", dots per inch
    bool appleScriptImport() const { return _appleScriptImport; } // "FTAppleScriptImport"

    // The unit stored when none is: the system's measurement setting ("Inches"
    // or "Centimeters", any case; none when unset) gives 1, 0, and 1 otherwise.
    static int measurementUnitsForSystemSetting(const std::optional<QString>& setting);
    // The system's setting, from the locale's measurement system: "Inches" for
    // the US system, else "Centimeters".
    static std::optional<QString> systemMeasurementSetting();

    // The resolution slider's positions: 0 is 150, 2 is 600, any other 300 dpi;
    // a resolution shows at trunc(resolution / 150) - 1 (the slider limits it).
    static double resolutionForSliderPosition(int position);
    static int sliderPositionForResolution(double resolution);

    // ---- actions of the window (and of the print and import sheets) ---------------------
    void autofillCheck(bool on);
    void snapCheck(bool on);
    // The box means bitmap printing: ticked stores false.
    void vectorPrintingCheck(bool ticked);
    void autoPageSizeCheck(bool on);
    void assistantCheck(bool on);
    void showForegroundCheck(bool on);
    // Then asks the documents to refresh their views.
    void orderFirstNameCheck(int row);
    void appleScriptCheck(bool on);
    // 0, 1 or 2; any other tag keeps the unit (and stores it again).
    void setMeasurementUnits(int tag);
    // Answers the resolution to show.
    double printResolutionSlider(int position);
    // Answers the slider position to show.
    int printResolutionTextField(double resolution);
    void printResolutionChange() {}

    // ---- the window --------------------------------------------------------------------
    // Shows the Preferences window through the presenter the interface layer
    // installed; nothing without one.
    void showWindow();
    // Closes the window and asks the documents to refresh their views (rulers
    // take the unit, canvases redraw).
    void close();
    struct WindowHooks
    {
        std::function<void(CCDMainPropertiesController&)> show;
        std::function<void()> close;
    };
    static void setWindowHooks(WindowHooks hooks);
    // The application shell's "validateDocumentsView:".
    static void setValidateDocumentsView(std::function<void()> validate);

private:
    CCDMainPropertiesController();
    void storeBool(bool& field, bool value, const QString& key);
    static void validateDocumentsView();

    bool bAutoFill = true;
    bool bSnap = true;
    bool bVectorPrinting = true;
    bool bAutoPageSize = false;
    bool bStartWithAssistant = true;
    bool bShowForegroundObjects = false;
    int bOrderFirstName = 0;
    int m_measurementUnits = 1;
    double _dPrintResolution = 300.0;
    bool _appleScriptImport = false;
};
