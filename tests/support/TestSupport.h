#pragma once
// Shared ground for every test executable: each test class runs with its own
// temporary HOME, settings store and data folders, the source tree's resources,
// and the DejaVu fonts pinned so that text metrics do not depend on the machine.
//
// A test file holds one class and ends with SW_TEST(ClassName). A file that also
// contains the word SW_TEST_ALSO_UNDER_GERMAN_LOCALE (e.g. in a comment) runs a
// second time under LC_ALL=de_DE.UTF-8.

#include <QString>
#include <QTest>
#include <functional>

namespace sw::test {

using TestRunner = std::function<int(int argc, char** argv)>;

// Registers a test class under its file's base name ("tst_propertylist").
struct Registrar
{
    Registrar(const char* className, const char* file, TestRunner run);
};

// Code run before every test class, after its fresh environment is set up
// (reset shared objects here). Register from a static initialiser.
struct ResetHook
{
    explicit ResetHook(std::function<void()> hook);
};

// The application's start-up function, for the executables that link it:
// run before every test class, after the reset hooks, as the application runs
// it once at launch. Register from a static initialiser.
struct StartUp
{
    explicit StartUp(void (*startUp)());
};

// The current class's temporary HOME.
QString homePath();
// tests/fixtures/<relative>
QString fixturePath(const QString& relative);
// <source tree>/<relative>
QString sourcePath(const QString& relative);
// Reads a fixture file whole; fails the current test when it is missing.
QByteArray readFixture(const QString& relative);

// The test's thread as the window's while it lives (the application's start-up
// names it so in the executables that link it): there a picture from outside
// is taken as it is at hand, and waited for by name only.
class AsTheWindow
{
public:
    AsTheWindow();
    ~AsTheWindow();
    AsTheWindow(const AsTheWindow&) = delete;
    AsTheWindow& operator=(const AsTheWindow&) = delete;

private:
    bool m_was;
};

} // namespace sw::test

#define SW_TEST(Class)                                                                                       \
    static ::sw::test::Registrar swTestRegistrar_##Class(#Class, __FILE__, [](int argc, char** argv) {       \
        Class testObject;                                                                                    \
        return QTest::qExec(&testObject, argc, argv);                                                        \
    });
