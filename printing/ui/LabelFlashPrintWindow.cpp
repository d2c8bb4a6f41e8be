#include "printing/ui/LabelFlashPrintWindow.h"

#include "platform/ui/SharedObject.h"
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/SharedController.h"

#include "ui_LabelFlashPrinting.h"

LabelFlashPrintWindow::LabelFlashPrintWindow(CCDLabelFlashPrinting* controller, QWidget* parent)
    : DiscPrintWindow(QStringLiteral("LabelFlashPrinting"), parent),
      mUi(std::make_unique<Ui::LabelFlashPrinting>()), mController(controller)
{
    mUi->setupUi(this);
    attach(mUi->progress, mUi->statusText, mUi->abortButton);
    (mController ? *mController : CCDLabelFlashPrinting::sharedLableFlashController()).setObserver(this);
}

LabelFlashPrintWindow::~LabelFlashPrintWindow()
{
    CCDLabelFlashPrinting* job = controller();
    if (job && job->observer() == this)
        job->setObserver(nullptr);
}

void LabelFlashPrintWindow::install()
{
    sw::SharedObject<LabelFlashPrintWindow>::get([] { return new LabelFlashPrintWindow(); });
}

CCDLabelFlashPrinting* LabelFlashPrintWindow::controller() const
{
    return mController ? mController : SharedController<CCDLabelFlashPrinting>::existing();
}

void LabelFlashPrintWindow::buttonClicked()
{
    if (CCDLabelFlashPrinting* job = controller())
        job->abortPrinting();
}
