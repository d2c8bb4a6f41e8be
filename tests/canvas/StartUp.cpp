// The canvas executable runs the application's start-up before every class.
#include "TestSupport.h"
#include "app/Services.h"
#include "platform/ui/ActionRouter.h"

namespace {

void startUp()
{
    sw::installServices();
    sw::ActionRouter::reset();
}

const sw::test::StartUp startUpHook(&startUp);
} // namespace
