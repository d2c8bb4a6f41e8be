/*
 * Accessors to process-wide state that static initialisers fill and the runner uses, each
 * returning a reference callers may change.
 */
#pragma once
// Internal to the test runner.
#include "TestSupport.h"

#include <map>
#include <vector>

namespace sw::test::detail {
struct Entry
{
    QString className;
    TestRunner run;
};
std::map<QString, Entry>& registry();
std::vector<std::function<void()>>& resetHooks();
using StartUpFunction = void (*)();
StartUpFunction& startUp();
QString& currentHome();
} // namespace sw::test::detail
