#pragma once
// The foreground/background layer switch at the left end of the canvas's
// horizontal scroller (view tag 87). A click on its left part chooses the
// foreground, on its right part the background; a change sends
// "editBackButton:" along the responder chain with the switch as sender.

#include <QWidget>

class CCDTabButton : public QWidget
{
    Q_OBJECT
    // What the canvas reads when the switch is the sender of "editBack:".
    Q_PROPERTY(bool editBackground READ editBackground)
public:
    static constexpr int kViewTag = 87;

    explicit CCDTabButton(QWidget* parent = nullptr);

    Q_INVOKABLE int tag() const { return kViewTag; }
    Q_INVOKABLE bool editBackground() const { return !m_foreground; }
    void setEditBackground(bool background);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_foreground = true;
};
