#pragma once
// A view that remembers the size last asked of it and never becomes smaller
// than 100 x 50: its minimum size, which setFrameSize keeps too (the base of
// the catalogue's design view).

#include <QWidget>

class CCDMinSizeView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinWidth = 100;
    static constexpr int kMinHeight = 50;

    explicit CCDMinSizeView(QWidget* parent = nullptr) : QWidget(parent)
    {
        setMinimumSize(kMinWidth, kMinHeight);
    }

    // Records the size and takes the frame unchanged.
    void setFrame(const QRectF& frame);
    // Records the size and takes at least 100 x 50.
    void setFrameSize(const QSizeF& size);

    int requestedWidth() const { return m_width; }
    int requestedHeight() const { return m_height; }

private:
    void record(const QSizeF& size);

    int m_width = 0;
    int m_height = 0;
};
