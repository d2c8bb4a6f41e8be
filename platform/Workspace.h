#pragma once
// Hands URLs and files to the desktop: the default browser or mail program for
// links, the associated viewer for files. Tests install a handler instead, so
// nothing is launched.

#include <QString>
#include <QUrl>

#include <functional>

namespace sw::Workspace {

// Answers whether the URL was handed over.
using Handler = std::function<bool(const QUrl& url)>;

bool openUrl(const QUrl& url);
// A local file, by path.
bool openFile(const QString& path);

// Replaces the desktop for the rest of the process; an empty handler restores it.
void setHandler(Handler handler);

} // namespace sw::Workspace
