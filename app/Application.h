#pragma once
// The application object: a widget's painting is told to the pictures' waiter,
// which then waits without a sheet or events (PictureWait::Painting).

#include <QApplication>

namespace sw {

class Application : public QApplication
{
    Q_OBJECT
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace sw
