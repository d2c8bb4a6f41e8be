#pragma once
// In a document window's strip, beside its pages: pictures from outside that
// have been decided beside the window for more than a moment (a document of
// large or slow pictures opening), how many are left, and Stop, which stops
// them (those not decided are refused as stopped; drawings stand as they are).
// Hidden otherwise.

#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace sw {

class PictureProgress : public QWidget
{
    Q_OBJECT
public:
    explicit PictureProgress(QWidget* parent = nullptr);

private:
    void refresh();

    QLabel* m_label;
    QProgressBar* m_bar;
    QToolButton* m_stop;
    QTimer m_look;
};

} // namespace sw
