#pragma once
// The calibration dialog's sheet: the whole paper with every label outline at
// its nominal place, and over it the label being calibrated (dashed outline,
// the design element at half opacity, two scales) displaced by the dialog's
// shift; the user drags that label to change the shift. Printed, it gives the
// calibration sheet: only that label, unshifted, nothing else. Points, y
// from the paper's top; the widget shows them at the view's zoom.

#include "kernel/catalogues/CCDPaperFormat.h"
#include "platform/PrintInfo.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class CCDDocument;
class CFTCDDocument;
struct PaperPrintResult;
namespace sw {
class Image;
}

class CCDCalibrationView : public QWidget
{
    Q_OBJECT
public:
    // The dialog that holds the shift being edited.
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual QPointF topImagePosition() const = 0;
        virtual void setTopImagePosition(const QPointF& pair) = 0;
    };

    // The design element is drawn only while its document still holds it.
    struct Subject
    {
        const CCDPaperFormat* format = nullptr; // copied; null: plain paper
        int labelIndex = 0;
        CCDDocument* document = nullptr;
        CFTCDDocument* element = nullptr;
    };

    CCDCalibrationView(Host* host, const Subject& subject, sw::PrintInfo* printInfo,
                       QWidget* parent = nullptr);
    ~CCDCalibrationView() override;

    // The label being calibrated; null without a format or with an index
    // outside its labels.
    const CCDLabelFormat* calibratedLabel() const;
    // The design element while its document still holds it.
    CFTCDDocument* designElement() const;

    // Shows the sheet at z widget units a point; a z above the design
    // picture's factor rebuilds the picture at z + 1 (at most 4).
    void setZoom(double z);
    double zoom() const { return m_viewZoom; }
    double pictureFactor() const { return m_zoom; }
    bool hasComponentsImage() const { return !m_componentsImage.isNull(); }

    // The page in points: on screen framed, every outline, the label shifted;
    // printed only the label, unshifted.
    void drawSheet(QPainter& painter, bool toScreen);
    // The calibration sheet on paper (empty pdfPath: the print settings'
    // printer); the design picture is built at factor 2 at least.
    PaperPrintResult print(const QString& pdfPath = QString(), bool showPrintPanel = false);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSizeF paperSize() const;
    void createComponentsImage();
    void createShkalaImages();
    void drawTopImageAtPoint(QPainter& painter, const QPointF& shift);

    Host* m_host;
    std::unique_ptr<CCDPaperFormat> m_paperFormat;
    QPointer<CCDDocument> m_document;
    CFTCDDocument* m_designElement;
    sw::PrintInfo* m_printInfo;
    int m_labelIndex;
    double m_zoom = 1.0;
    double m_viewZoom = 1.0;
    QImage m_componentsImage;
    std::shared_ptr<sw::Image> m_imageShkalaHor;
    std::shared_ptr<sw::Image> m_imageShkalaVert;
    bool m_dragging = false;
    QPointF m_lastPoint;
};
