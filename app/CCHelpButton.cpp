#include "app/CCHelpButton.h"

#include "platform/AppInfo.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QStyle>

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
    return !path.isEmpty() && sw::Workspace::openFile(path);
}

CCHelpButton::CCHelpButton(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    setAutoRaise(true);
    setAccessibleName(swTr("Help"));
    connect(this, &QToolButton::clicked, this, [this] { GoToMyHelpAnchor(m_pageName); });
}
