/*
 * Keeps what test files and the runner share in function-local statics, created at first use, so
 * static initialisers in other files can register whatever order they run in. The registering
 * constructors only record; the runner looks up and calls later.
 */
#include "TestRegistry.h"

#include "platform/picture/PictureWork.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace sw::test {

namespace detail {
std::map<QString, Entry>& registry()
{
    static std::map<QString, Entry> entries;
    return entries;
}
std::vector<std::function<void()>>& resetHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
StartUpFunction& startUp()
{
    static StartUpFunction function = nullptr;
    return function;
}
QString& currentHome()
{
    static QString home;
    return home;
}
} // namespace detail

Registrar::Registrar(const char* className, const char* file, TestRunner run)
{
    // The key is the file name without its last suffix; a second registration under the same key
    // replaces the first.
    detail::registry()[QFileInfo(QString::fromUtf8(file)).completeBaseName()] = {
        QString::fromLatin1(className), std::move(run)};
}

ResetHook::ResetHook(std::function<void()> hook)
{
    detail::resetHooks().push_back(std::move(hook));
}

StartUp::StartUp(void (*startUp)())
{
    detail::startUp() = startUp;
}

QString homePath()
{
    return detail::currentHome();
}

QString fixturePath(const QString& relative)
{
    return QStringLiteral(SW_FIXTURES_DIR "/") + relative;
}

QString sourcePath(const QString& relative)
{
    return QStringLiteral(SW_SOURCE_DIR "/") + relative;
}

QByteArray readFixture(const QString& relative)
{
    QFile file(fixturePath(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(QStringLiteral("missing fixture ") + relative), __FILE__, __LINE__);
        return {};
    }
    return file.readAll();
}

AsTheWindow::AsTheWindow() : m_was(PictureWork::onWindowThread())
{
    PictureWork::setWindowThread(QThread::currentThread());
}

AsTheWindow::~AsTheWindow()
{
    // Undone only if the constructor found the thread was not the window's, so an inner guard
    // leaves an outer one in force.
    if (!m_was)
        PictureWork::setWindowThread(nullptr);
}

} // namespace sw::test
