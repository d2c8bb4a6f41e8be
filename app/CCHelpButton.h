#pragma once
// A help button: a click opens its page of the help book (the page name comes
// from the interface file; an empty one opens the contents).
#include <QToolButton>

// Opens a page of the installed help book ("CFBundleHelpBookFolder" in the
// resources) on the desktop; an empty name opens "index.html". False when the
// page is missing or the name leaves the help folder, and when the desktop
// cannot show it (the user is told where the page is).
bool GoToMyHelpAnchor(const QString& pageName);
// The file a page name stands for; empty when there is none.
QString helpPagePath(const QString& pageName);

class CCHelpButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString pageName READ pageName WRITE setPageName)
public:
    explicit CCHelpButton(QWidget* parent = nullptr);

    QString pageName() const { return m_pageName; }
    void setPageName(const QString& pageName) { m_pageName = pageName; }

private:
    QString m_pageName;
};
