/*
 * Ready-made button lists, and the search that finds a list's cancelling button by role, not
 * place.
 */
#include "platform/AlertButton.h"

#include "platform/Strings.h"

namespace sw {

QList<AlertButton> AlertButton::ok()
{
    return {{swTr("OK"), Accept}};
}

QList<AlertButton> AlertButton::yesNo()
{
    return {{swTr("Yes"), Yes}, {swTr("No"), No}};
}

int cancellingButton(const AlertButtons& buttons)
{
    // The role loop is the outer one: in {No, Reject} the answer is 1.
    for (const AlertButton::Role role : {AlertButton::Reject, AlertButton::No}) {
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i].role == role)
                return i;
    }
    return buttons.size() == 1 ? 0 : -1;
}

} // namespace sw
