// The UI executable runs the application's start-up before every class.
#include "TestSupport.h"
#include "app/Services.h"

namespace {
const sw::test::StartUp startUp(&sw::installServices);
} // namespace
