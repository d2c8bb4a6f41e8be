#pragma once
// The crop editor (ImageEditor.ui): a modal window in which the user draws,
// moves and resizes a rectangle on a zoomable view of the whole picture. When
// the image-filter plug-in is installed its own dialog runs instead, and may
// also return a filtered picture. One shared instance; its frame is kept under
// "ImageEditor".
//
// Rectangles are in picture units with y up, as the kernel stores crops.
#include <QObject>
#include <QRectF>
#include <QSizeF>

#include <memory>

class CCImageEditorView;
class ITintwell;
class QDialog;
class QImage;
namespace Ui {
class ImageEditor;
}
namespace sw {
class Image;
}

class CCImageEditorController : public QObject
{
    Q_OBJECT
public:
    static CCImageEditorController& sharedImageEditor();
    // Deletes the shared editor and its window (tests).
    static void resetShared();

    CCImageEditorController();
    ~CCImageEditorController() override;

    // Runs the editor over the picture, starting with the rectangle selected
    // when useSelection is set; true when the user accepted (Set).
    bool startEditor(const std::shared_ptr<sw::Image>& picture, bool useSelection, const QRectF& rect,
                     const QSizeF& sourceSize);
    // The plug-in's rectangle when it ran, else the view's normalised selection.
    QRectF getSelectedRect() const;
    bool isSelected() const;
    // The plug-in's filtered picture; null from the built-in editor.
    QImage outputImage() const;
    void setSelectedRect(const QRectF& rect);

    // ---- the window (made on first use of the built-in editor)
    QDialog* window() const;
    CCImageEditorView* pictureView() const { return m_pictureView; }

    // ---- the view's callbacks
    void selectionDidChange(CCImageEditorView* view);
    void scrollWheelDidChange(CCImageEditorView* view);

    // ---- actions
    void onScaleSlider();
    void zoomIn();
    void zoomOut();
    // Set (non-zero tag) ends the run with 1, Cancel (tag 0) with 0.
    void onCloseEditor(QObject* sender);

    // Slider value and scale: f = 1 + v / 8 above 0, 1 / (1 + |v| / 8) below.
    static double scaleForSliderValue(double value);
    static double sliderValueForScale(double scale);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    // The plug-in when one is installed (the environment keeps it).
    static ITintwell* plugIn();
    void setSliderValue(double value);

    std::unique_ptr<QDialog> m_window;
    std::unique_ptr<Ui::ImageEditor> m_ui;
    CCImageEditorView* m_pictureView = nullptr;
    std::shared_ptr<sw::Image> m_picture;
    bool m_settingSlider = false;
};
