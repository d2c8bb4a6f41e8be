#include "app/CCHelpButton.h"

#include "platform/AppInfo.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/Workspace.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"

#include <QDir>
#include <QIcon>

QString helpPagePath(const QString& pageName)
{
    const QString folder = sw::AppInfo::value(QStringLiteral("CFBundleHelpBookFolder")).toString();
    if (folder.isEmpty())
        return QString();
    const QString page = pageName.isEmpty() ? QStringLiteral("index.html") : pageName;
    // Page names come from interface files, yet never reach outside the book.
    const QString clean = QDir::cleanPath(page);
    if (QDir::isAbsolutePath(clean) || clean == QStringLiteral("..") ||
        clean.startsWith(QStringLiteral("../")))
        return QString();
    return sw::Resources::path(folder + u'/' + clean);
}

bool GoToMyHelpAnchor(const QString& pageName)
{
    const QString path = helpPagePath(pageName);
    if (path.isEmpty())
        return false;
    if (sw::Workspace::openFile(path))
        return true;
    // Without a program for web pages nothing would show: the user learns where the page is.
    sw::AlertRequest alert;
    alert.name = QStringLiteral("HelpNotShown");
    alert.messageText = swTr("The help could not be shown.");
    alert.informativeText =
        swTr("No program for web pages is set up on this computer. The help is in “%1”; open it with a web "
             "browser.")
            .arg(QDir::toNativeSeparators(path));
    alert.style = sw::AlertRequest::Informational;
    alert.window = sw::ActionRouter::mainWindow();
    sw::DialogRunner::runAlert(alert);
    return false;
}

CCHelpButton::CCHelpButton(QWidget* parent) : QToolButton(parent)
{
    // A button named for what it does, as dialogs on this platform have; the theme's help icon beside it.
    setText(swTr("Help"));
    const QIcon icon = QIcon::fromTheme(QStringLiteral("help-contents"));
    setIcon(icon);
    setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    setAccessibleName(swTr("Help"));
    connect(this, &QToolButton::clicked, this, [this] { GoToMyHelpAnchor(m_pageName); });
}
