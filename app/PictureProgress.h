#pragma once
// In a document window's strip, beside its pages: the document's pictures
// from outside still being read after a moment (a document of large or slow
// pictures opening), how many, and Stop, which ends their reading, not
// another document's (PictureBudget::stopReading: those not read stay as they
// are shown until an output or a command needs them). Once no reading is
// under way, how many were not read (stopped, or left when the document's
// budget was spent), while any is. Hidden otherwise.

#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QToolButton;

namespace sw {

class PictureBudget;

class PictureProgress : public QWidget
{
    Q_OBJECT
public:
    PictureProgress(std::shared_ptr<PictureBudget> pictures, QWidget* parent = nullptr);

private:
    void refresh();

    std::shared_ptr<PictureBudget> m_pictures;
    QLabel* m_label;
    QProgressBar* m_bar;
    QToolButton* m_stop;
    QTimer m_look;
    qint64 m_readingSince = 0; // when its pictures began to be read; 0 while none is
};

} // namespace sw
