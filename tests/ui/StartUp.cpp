// The UI executable runs the application's start-up before every class.
#include "DialogScript.h"
#include "TestSupport.h"
#include "app/Services.h"

namespace {

void startUp()
{
    sw::installServices();
    // Beneath every test's own script: a dialog nobody answers fails the test instead of waiting.
    static DialogScript unscripted;
}

const sw::test::StartUp startUpHook(&startUp);
} // namespace
