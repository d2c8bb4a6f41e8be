// The UI executable runs the application's start-up before every class.
#include "DialogScript.h"
#include "TestSupport.h"
#include "app/Services.h"
#include "platform/ui/ActionRouter.h"

namespace {

void startUp()
{
    sw::installServices();
    // No main window or application controller left over from the class before.
    sw::ActionRouter::reset();
    // Beneath every test's own script: a dialog nobody answers fails the test instead of waiting.
    static DialogScript unscripted;
}

const sw::test::StartUp startUpHook(&startUp);
} // namespace
