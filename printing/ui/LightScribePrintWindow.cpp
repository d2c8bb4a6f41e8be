#include "printing/ui/LightScribePrintWindow.h"

#include "platform/ui/SharedObject.h"
#include "printing/CCDLightScribePrinting.h"
#include "printing/SharedController.h"

#include "ui_LightScribePrinting.h"

LightScribePrintWindow::LightScribePrintWindow(CCDLightScribePrinting* controller, QWidget* parent)
    : DiscPrintWindow(QStringLiteral("LightScribePrinting"), parent),
      mUi(std::make_unique<Ui::LightScribePrinting>()), mController(controller)
{
    mUi->setupUi(this);
    attach(mUi->progress, mUi->statusText, mUi->abortButton);
    (mController ? *mController : CCDLightScribePrinting::sharedLightScribeController()).setObserver(this);
}

LightScribePrintWindow::~LightScribePrintWindow()
{
    CCDLightScribePrinting* job = controller();
    if (job && job->observer() == this)
        job->setObserver(nullptr);
}

void LightScribePrintWindow::install()
{
    sw::SharedObject<LightScribePrintWindow>::get([] { return new LightScribePrintWindow(); });
}

CCDLightScribePrinting* LightScribePrintWindow::controller() const
{
    return mController ? mController : SharedController<CCDLightScribePrinting>::existing();
}

void LightScribePrintWindow::buttonClicked()
{
    if (CCDLightScribePrinting* job = controller())
        job->abortPrinting();
}
