#pragma once
// One button of an alert: its title and what choosing it means. The meaning,
// not the place in the list, decides where the desktop puts the button and
// which one Escape answers: the one that cancels, else the one that declines,
// else the only one. The list's order is the caller's: its answers count from
// the first, which is the default.
#include <QList>
#include <QString>

namespace sw {

struct AlertButton
{
    enum Role {
        Accept,      // does what the alert asks about (Save, OK, Revert)
        Destructive, // goes on and loses something (Don't Save)
        Reject,      // leaves everything as it was (Cancel)
        Yes,
        No,
    };
    QString title;
    Role role = Accept;

    bool operator==(const AlertButton&) const = default;

    // "OK" alone, as notices have it.
    static QList<AlertButton> ok();
    // "Yes" and "No" of a question whose No leaves everything as it was.
    static QList<AlertButton> yesNo();
};

using AlertButtons = QList<AlertButton>;

// The index of the button Escape and closing the alert answer; -1 when none may.
int cancellingButton(const AlertButtons& buttons);

} // namespace sw
