#pragma once
// The printer calibration dialog, one for the process: for a printer and a
// paper format it shows the sheet with the label being calibrated displaced
// by the printer's stored shift, which the user drags or types; OK stores it
// (PrinterCalibration), Restore Defaults stores (0, 0) at once. Its second
// page embeds the paper chooser to pick another format. Opened as a sheet on
// the print sheet (ends 1 OK, 0 Cancel) or as a window of its own. Without a
// printer the system knows nothing can be stored. Main thread only.

#include "platform/PrintInfo.h"
#include "printing/ui/CCDCalibrationView.h"
#include "printing/ui/PrintViewDelegate.h"
#include "views/CalibrationRequest.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class CCDDocument;
class CCDPaperFormat;
class CCDPaperSelectionController;
class CCDPrintingView;
class CFTCDDocument;
class QDialog;
struct PaperPrintResult;

namespace Ui {
class CalibrationDialog;
}

class CCDCalibrationController : public QObject, public CCDCalibrationView::Host, public PrintViewDelegate
{
    Q_OBJECT
public:
    // What the print sheet calibrates: the placed position of largest label
    // area with its element, else the largest position without one; label 0
    // and no element without positions or a format.
    static CalibrationRequest requestForPrintedSheet(const CCDPrintingView* view,
                                                     const CCDPaperFormat* format, const QString& printer,
                                                     CCDDocument* document);
    // The shared dialog, set to the request (label, element, format, printer).
    // It goes when the application quits or its object is destroyed.
    static CCDCalibrationController& sharedCalibrationDialog(const CalibrationRequest& request);
    static bool sharedExists();
    static void resetShared();

    CCDCalibrationController();
    ~CCDCalibrationController() override;

    QDialog* window() const;
    CCDCalibrationView* imageView() const { return m_imageView; }
    CCDPaperSelectionController* paperSelectionController() const { return m_paperSelection.get(); }

    // Ends a sheet still open with 0, then runs as a sheet on the window.
    void showAsSheetForWindow(QWidget* window, std::function<void(int code)> didEnd);
    // Ends a sheet still open with 0, then shows the dialog as a window.
    void show();

    void setPrinter(const QString& name);
    void setDocument(CCDDocument* document, CFTCDDocument* element);
    void setLabelIndex(int index) { m_labelIndex = index; }
    // The format being calibrated; null when none.
    const CCDPaperFormat* getSelectedFormat() const { return m_paperFormat.get(); }
    // A printer the system knows is chosen: only then can shifts be stored.
    bool hasKnownPrinter() const;

    // ---- the shift (units of 2.85 points)
    QPointF topImagePosition() const override { return m_topImagePosition; }
    void setTopImagePosition(const QPointF& pair) override;
    void setZoom(double z);

    // ---- the embedded chooser's delegate
    void setPaperFormat(const CCDPaperFormat* format, int sizeType) override;
    void hidePaperFormats() override;

    // ---- actions
    void popUpPaper();
    void popUpPrinter();
    void changeHPosition();
    void changeVPosition();
    void restoreDefaults();
    void zoomIn();
    void zoomOut();
    void performZoom();
    // The calibration sheet (empty pdfPath: the chosen printer).
    PaperPrintResult printCalibrationSheet(const QString& pdfPath = QString());
    void btnOkPage1();
    void btnCancelPage1();
    void showPaperTab();
    void btnOkPage2();
    void btnCancelPage2();
    void windowDidUpdate();

    // ---- state (tests)
    bool isPaperPageShown() const;

private:
    void awake();
    void loadImageView();
    void updatePopUpPaper();
    void loadCalibrationVector();
    void saveCalibrationVector();
    bool directPrinting() const;
    int documentType() const;
    void endSheet(int code);
    // The shift without writing it into the fields.
    void moveTopImage(const QPointF& pair);

    QPointer<QDialog> m_window;
    std::unique_ptr<Ui::CalibrationDialog> m_ui;
    sw::PrintInfo* m_printInfo;
    std::unique_ptr<CCDPaperFormat> m_paperFormat;
    QPointer<CCDDocument> m_document;
    CFTCDDocument* m_designElement = nullptr;
    std::unique_ptr<CCDPaperSelectionController> m_paperSelection;
    CCDCalibrationView* m_imageView = nullptr;
    QPointF m_topImagePosition;
    int m_labelIndex = 0;
    bool m_sheetOpen = false;
    std::function<void(int)> m_didEnd;
};
