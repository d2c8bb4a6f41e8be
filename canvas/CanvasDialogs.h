#pragma once
// The dialogs of the panel folders that the canvas opens: the properties
// window's image editor and smart-field sheet, the print sheet's paper chooser
// and printer calibration. The canvas reaches them only through these slots,
// which app/Services.cpp fills at start-up; while one is empty, the command
// that would open it does nothing.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class CCDLabelFormat;
class CCDPaperFormat;
class CFTComponent;
class CSmartFieldEditorDelegate;
class QWidget;
struct CalibrationRequest;
namespace sw {
class Image;
}

struct CanvasDialogs
{
    using Paper = std::shared_ptr<const CCDPaperFormat>;

    // What the image editor ended with: the edited picture (null: none) and
    // whether a crop was chosen, and which.
    struct ImageEdit
    {
        QImage output;
        bool selected = false;
        QRectF selectedRect;
    };
    // Runs the image editor on the picture (its crop shown when useCrop, the
    // component's size given); none when the editor did not start.
    std::function<std::optional<ImageEdit>(const std::shared_ptr<sw::Image>& picture, bool useCrop,
                                           const QRectF& crop, const QSizeF& size)>
        editImage;

    // Begins the smart-field sheet for the component over the window; its end goes to the delegate.
    std::function<void(CFTComponent* component, QWidget* window, CSmartFieldEditorDelegate* delegate,
                       const QVariantMap& description)>
        editSmartField;
    // The data format the sheet ended with.
    std::function<QString()> smartFieldDataFormat;

    // Begins the paper chooser as a sheet over the window, on its custom tab and
    // offering Add; when the user adds, added gets the chosen label and paper (either may be null).
    std::function<void(QWidget* window, std::function<void(const CCDLabelFormat* label, Paper paper)> added)>
        chooseCustomPaper;
    // The paper chosen in the chooser; null: none.
    std::function<Paper()> chosenPaper;

    // Shows the printer calibration window.
    std::function<void(const CalibrationRequest& request)> calibratePrinter;

    static void install(CanvasDialogs dialogs);
    static const CanvasDialogs& installed();
};
