#pragma once
// The print sheet: media type, printer, paper format (with the paper chooser
// embedded on its second tab), bleed, resolution, cut lines and dotted
// outlines, the printed sheet in a zoomable area beside the design-element
// matrix. It ends with 0 (cancel), 1 (print on paper; the document then
// prints the view that printView() answers, through printOnPaper()), 3 (print
// on a LightScribe drive) or 4 (on a LabelFlash drive); the disc-drive
// controls live in CCDPrintViewControllerDisc.cpp. It is the document's
// PrintSheet. Main thread only.

#include "platform/PrintInfo.h"
#include "printing/ui/CCDPrintingView.h"
#include "printing/ui/PrintSheet.h"
#include "printing/ui/PrintViewDelegate.h"
#include "views/LengthField.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class CCDDesignElementMatrix;
class CCDDocument;
class CCDPaperFormat;
class CCDPaperSelectionController;
class QDialog;
struct PaperPrintResult;

namespace Ui {
class PrintingView;
}

class CCDPrintViewController : public QObject,
                               public PrintSheet,
                               public CCDPrintingView::Sheet,
                               public PrintViewDelegate
{
    Q_OBJECT
public:
    enum Media { PaperPrinter = 0, DirectToDisc = 1, LightScribe = 2, LabelFlash = 3 };
    enum Result { Cancelled = 0, PrintOnPaper = 1, PrintOnLightScribe = 3, PrintOnLabelFlash = 4 };

    // The document and print information must outlive the sheet; the paper
    // format is copied (null: plain paper or none).
    CCDPrintViewController(CCDDocument* document, sw::PrintInfo* printInfo, const CCDPaperFormat* defPaper,
                           bool plainPaper, QObject* parent = nullptr);
    // The document's request: the sheet keeps its own copy of the print information.
    explicit CCDPrintViewController(const PrintSheetRequest& request, QObject* parent = nullptr);
    ~CCDPrintViewController() override;

    // ---- for the print entry
    void selectPaperPopupItemWithTitle(const QString& title) override;
    QDialog* window() const override { return m_window.data(); }
    // The printed sheet in print mode (built when there is none).
    CCDPrintingView* printView();
    void preparePrintView() override { printView(); }
    sw::PrintInfo& printInfo() override { return *m_printInfo; }
    // The fixed id of the chosen paper, whatever the language of its title.
    QString paperFormatID() const override;
    int lightScribeImageIndex() const override;
    int labelFlashImageIndex() const override;
    QRectF lightScribeImageRect() const override;
    QRectF labelFlashImageRect() const override;
    LSPrintOptions lightScribeOptions() const override;
    void setContext(const QVariant& context) override { m_context = context; }
    QVariant context() const { return m_context; }
    // The sheet ended through "Print with Panel...": the print dialog comes first.
    bool showsPrintPanel() const { return m_showPrintPanel; }
    // Shows the sheet on the window; didEnd gets its result.
    void beginSheet(QWidget* window, std::function<void(int code)> didEnd);
    // Prints the view on paper: zero margins, no centring, renderings at the
    // print resolution; stops naming the first element that cannot be
    // rendered. Empty pdfPath: the chosen printer. The print dialog is modal
    // to the window (none: the sheet's).
    PaperPrintResult printOnPaper(const QString& pdfPath = QString(), bool showPrintPanel = false,
                                  QWidget* window = nullptr);
    bool printSheetOnPaper(QWidget* window) override;

    // ---- asked by the printed sheet
    bool isCustomBleeds() const override;
    double bleedsSize() const override;
    static double calculateBleedSizeWithPaperFormat(const CCDPaperFormat* format);
    static double calculateBleedSizeWithPlainPaper();
    bool isLightScribeMediaSelected() const override { return mediaType() == LightScribe; }
    bool isLabelFlashMediaSelected() const override { return mediaType() == LabelFlash; }

    // ---- the embedded chooser's delegate
    void setPaperFormat(const CCDPaperFormat* format, int sizeType) override;
    void hidePaperFormats() override;
    void setPlainePaper(bool plain);

    // ---- actions
    void windowDidBecomeKey();
    void mediaTypeChange();
    void setPrinter();
    void popUpPaper();
    void showPaperTab();
    // The calibration dialog as a sheet on this one; a format chosen there is taken back.
    void calibratePrinter();
    void btnOk();
    void btnCancel();
    void cutLines(bool on);
    void dotMarks(bool on);
    void vectorCheck(bool ticked);
    void setZoom();
    void zoomIn();
    void zoomOut();
    void bleedsStepper();
    void assignBleeds();
    void DPIEditAction();
    void Print();
    void PrintShowingPrintPanel();
    void Cancel();
    void windowDidUpdate();

    // ---- disc-drive controls
    void contrastLevelPopup();
    // The drive information window over the sheet, for the chosen LightScribe drive.
    void lightScribeDiagnostic();
    void labelFlashQualityPopup();
    void labelFlashSpeedPopup();
    bool isLightScribeSelected() const;
    bool isLabelFlashSelected() const;
    bool labelFlashDiscPresent() const { return m_labelFlashDiscPresent; }
    // Where the LightScribe alert sends the user for the host software.
    static QString lightScribeSupportAddress();

    // ---- state (tests)
    int mediaType() const;
    const CCDPaperFormat* paperFormat() const { return m_paperFormat.get(); }
    bool isPlainPaper() const { return m_plainPaper; }
    CCDPrintingView* imageView() const { return m_imageView; }
    CCDDesignElementMatrix* designElementMatrix() const { return m_matrix; }
    CCDPaperSelectionController* paperSelectionController() const { return m_paperSelection.get(); }
    QStringList paperPopupItems() const;
    // The unit factor from points of the user's measurement unit.
    static double unitFactor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CCDPrintViewController(CCDDocument* document, sw::PrintInfo* printInfo,
                           std::unique_ptr<sw::PrintInfo> ownPrintInfo, const CCDPaperFormat* defPaper,
                           bool plainPaper, QObject* parent);
    void awake();
    void loadImageView();
    void updateControls();
    void fillControls();
    void fillPrintersPopup();
    void updatePopUpPaper();
    // The paper pop-up's items for the media, the sheet's paper selected.
    void rebuildPaperPopUp();
    void updateMeasurementControls();
    void saveBleeds();
    void setPlainPaperSize();
    void endSheet(int code);
    QString documentTitle() const;
    // The disc-drive halves (CCDPrintViewControllerDisc.cpp).
    void awakeDiscControls();
    // A drive pop-up item: its index in the drive list and its title.
    struct DiscDriveItem
    {
        QVariant index;
        QString title;
    };
    // Keeps the drive chosen before while it is listed.
    void fillDiscDrivePopup(int media, const DiscDriveItem& chosen);
    void fillLightScribeDrives(const DiscDriveItem& chosen);
    void fillLabelFlashDrives(const DiscDriveItem& chosen);
    void selectLabelFlashDevice();
    void updateLabelFlashDeviceInfo();
    void updateDiscControls();
    // Whether Print can end the sheet for the chosen drive.
    bool discDriveReady(int media) const;
    // Lets other programs at the LabelFlash drives again, unless a job runs.
    void releaseLabelFlashDrives();
    // Keeps the chosen drive open for the job the sheet's end starts; the
    // alert and false when it is gone.
    bool holdLabelFlashDrive();
    void releaseHeldLabelFlashDrive();
    void showLightScribeAlert();
    void showLabelFlashAlert();
    int currentElementType() const;

    CCDDocument* m_document;
    std::unique_ptr<sw::PrintInfo> m_ownPrintInfo;
    sw::PrintInfo* m_printInfo;
    std::unique_ptr<CCDPaperFormat> m_paperFormat;
    bool m_plainPaper;
    QVariant m_context;
    // Owned; a sheet's window may take it over and destroy it first.
    QPointer<QDialog> m_window;
    std::unique_ptr<Ui::PrintingView> m_ui;
    std::unique_ptr<CCDPaperSelectionController> m_paperSelection;
    CCDPrintingView* m_imageView = nullptr;
    CCDDesignElementMatrix* m_matrix = nullptr;
    bool m_bleedsChanged = false;
    // An untouched bleed field gives back the bleed it was given, not its rounding to the unit.
    sw::LengthField m_bleed;
    bool m_windowLoaded = false;
    bool m_plainA4 = true;
    bool m_showPrintPanel = false;
    bool m_labelFlashDiscPresent = false;
    // The sheet asked the LabelFlash drives something since it last let them go.
    bool m_labelFlashDrivesUsed = false;
    // Print held the chosen drive for the job.
    bool m_labelFlashDriveHeld = false;
    std::function<void(int)> m_didEnd;
};
