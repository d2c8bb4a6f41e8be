#pragma once
// What the two job windows share: their form (progress, statusText,
// abortButton), the controller they watch (one given, or the shared one),
// the button's abortPrinting, and the shared window's stand-in.
// Include only where Form is complete (the window's own source).

#include "platform/ui/SharedObject.h"
#include "printing/SharedController.h"
#include "printing/ui/DiscPrintWindow.h"

#include <memory>

template <class Window, class Controller, class Form> class DiscPrintWindowOf : public DiscPrintWindow
{
public:
    ~DiscPrintWindowOf() override
    {
        Controller* job = controller();
        if (job && job->observer() == this)
            job->setObserver(mController ? nullptr : &standIn());
    }

    // The shared controller reports to the shared window, made when a job first shows it.
    static void installShared()
    {
        Controller& job = SharedController<Controller>::instance();
        if (sw::SharedObject<Window>::exists())
            job.setObserver(&sharedWindow());
        else
            job.setObserver(&standIn());
    }

protected:
    DiscPrintWindowOf(Controller* controller, const QString& alertName, QWidget* parent)
        : DiscPrintWindow(alertName, parent), mForm(std::make_unique<Form>()), mController(controller)
    {
        mForm->setupUi(this);
        attach(mForm->progress, mForm->statusText, mForm->abortButton);
        (mController ? *mController : SharedController<Controller>::instance()).setObserver(this);
    }

    void buttonClicked() override
    {
        if (Controller* job = controller())
            job->abortPrinting();
    }

private:
    Controller* controller() const
    {
        return mController ? mController : SharedController<Controller>::existing();
    }
    static Window& sharedWindow()
    {
        return sw::SharedObject<Window>::get([] { return new Window(); });
    }
    static DiscPrintWindowStandIn& standIn()
    {
        static DiscPrintWindowStandIn shared([]() -> DiscPrintObserver* { return &sharedWindow(); });
        return shared;
    }

    std::unique_ptr<Form> mForm;
    Controller* mController;
};
