#pragma once
// The one shared object of a class (a panel, a dialog's controller), made on
// first use. Widgets cannot outlive the application object, so it is deleted
// when the application quits, or, where no event loop ran, when the
// application object goes (before its widgets are torn down); reset() deletes
// it earlier (tests). Main thread only.
#include <QCoreApplication>
#include <QPointer>

namespace sw {

template <class T> class SharedObject
{
public:
    // The object, made by make() (returning a new T) when there is none.
    template <class Make> static T& get(Make make)
    {
        QPointer<T>& shared = slot();
        if (!shared) {
            shared = make();
            if (QCoreApplication* application = QCoreApplication::instance()) {
                QObject::connect(application, &QCoreApplication::aboutToQuit, shared.data(), [] { reset(); });
                static const bool routineAdded = (qAddPostRoutine(&SharedObject::reset), true);
                Q_UNUSED(routineAdded);
            }
        }
        return *shared;
    }
    static bool exists() { return !slot().isNull(); }
    static void reset() { delete slot().data(); }

private:
    static QPointer<T>& slot()
    {
        static QPointer<T> shared;
        return shared;
    }
};

} // namespace sw
