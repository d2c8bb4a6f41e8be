#pragma once
// The frame around the assistant's enlarged preview and its page strip: a
// one-point bevel, dark along the top, and a light rule above the strip.
#include <QPointer>
#include <QWidget>

class CCDAssDocPreview : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The strip below the preview; its height places the rule.
    void setPageControl(QWidget* pageControl);
    QWidget* pageControl() const { return m_pageControl; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_pageControl;
};
