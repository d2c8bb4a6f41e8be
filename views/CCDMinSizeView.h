#pragma once
// A view that remembers the size last asked of it. setFrameSize never makes it
// smaller than 100 x 50, nor does its container's resizing (layouts and
// stacks); setFrame takes the frame as it is (the base of the catalogue's
// design view).

#include <QWidget>

class CCDMinSizeView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinWidth = 100;
    static constexpr int kMinHeight = 50;

    explicit CCDMinSizeView(QWidget* parent = nullptr) : QWidget(parent) {}

    // Records the size and takes the frame unchanged.
    void setFrame(const QRectF& frame);
    // Records the size and takes at least 100 x 50.
    void setFrameSize(const QSizeF& size);

    QSize minimumSizeHint() const override;

    int requestedWidth() const { return m_width; }
    int requestedHeight() const { return m_height; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void record(const QSizeF& size);

    int m_width = 0;
    int m_height = 0;
    bool m_takingFrame = false;
};
