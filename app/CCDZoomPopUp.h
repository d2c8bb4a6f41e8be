#pragma once
// The canvas's zoom pop-up (view tag 32): "Fit Width" (tag 1), "Fit Height"
// (2), "Fit Page" (3), then the percentages. Its face shows a title of its own
// (the zoom the canvas reports); choosing an item sends "setZoom:" along the
// responder chain with the pop-up as sender.

#include <QComboBox>

class CCDZoomPopUp : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int kViewTag = 32;
    // The item applied when the window opens ("100%").
    static constexpr int kInitialIndex = 6;

    explicit CCDZoomPopUp(QWidget* parent = nullptr);

    Q_INVOKABLE int tag() const { return kViewTag; }
    // The chosen item's tag (0 for the percentages) and title.
    Q_INVOKABLE int selectedTag() const;
    Q_INVOKABLE QString titleOfSelectedItem() const { return currentText(); }
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // Wide enough for the widest percentage its face shows ("888%").
    int faceWidth() const;
    // "%d%%" of the factor (1.5 → "150%", 0.333 → "33%").
    static QString titleForZoomFactor(double factor);
    // The list is as wide as its longest title, however narrow the face.
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};
