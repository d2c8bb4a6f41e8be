#pragma once
// A colour well over the application's colour panel. Clicking it makes it the
// one active well: the panel shows its colour with opacity and each colour the
// user then chooses becomes the well's and is sent as its action (the canvas
// reads `color` from the sender). A hidden or disabled well lets go.
#include <QColor>
#include <QPointer>
#include <QString>
#include <QToolButton>

namespace sw {

class ColorWell : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit ColorWell(QWidget* parent = nullptr);
    ~ColorWell() override;

    QColor color() const { return m_color; }
    // Shows the colour; sends nothing.
    void setColor(const QColor& color);
    bool isActive() const;
    void activate();
    void deactivate();
    // The selector the well sends ("backColor:"); its target is the page's canvas.
    QString action() const { return m_action; }
    void setAction(const QString& selector) { m_action = selector; }

signals:
    // The user chose a colour for this well.
    void colorChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void takeColor(const QColor& color);

    QColor m_color = Qt::white;
    QString m_action;
    QMetaObject::Connection m_panel;
};

} // namespace sw
