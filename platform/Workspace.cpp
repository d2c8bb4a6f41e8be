/*
 * Passes a URL to the installed handler if there is one, else to the desktop; a file path takes
 * the same route as a file URL.
 */
#include "platform/Workspace.h"

#include "platform/Log.h"

#include <QDesktopServices>

namespace sw::Workspace {

namespace {
Handler& installedHandler()
{
    static Handler handler;
    return handler;
}
} // namespace

bool openUrl(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty()) {
        SW_LOG() << "cannot open the invalid URL" << url.toString();
        return false;
    }
    // Runs after the validity check, so a handler is not given an empty or invalid URL.
    if (const Handler& handler = installedHandler())
        return handler(url);
    const bool opened = QDesktopServices::openUrl(url);
    if (!opened)
        SW_LOG() << "the desktop did not open" << url.toString();
    return opened;
}

bool openFile(const QString& path)
{
    // Returns before openUrl(), so no log line is written.
    if (path.isEmpty())
        return false;
    return openUrl(QUrl::fromLocalFile(path));
}

void setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

} // namespace sw::Workspace
