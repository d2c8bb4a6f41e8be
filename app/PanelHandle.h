#pragma once
// A floating panel the application controller shows, closes and remembers
// (the font panel, the properties inspector), reached through these calls so
// that tests can stand in for it.
#include <QObject>
#include <functional>

struct PanelHandle
{
    std::function<bool()> isVisible;
    std::function<void(QObject* sender)> show;
    std::function<void(QObject* sender)> close;

    bool visible() const { return isVisible && isVisible(); }
    // Closes the shown panel, shows the hidden one.
    void toggle(QObject* sender) const
    {
        if (visible()) {
            if (close)
                close(sender);
        } else if (show) {
            show(sender);
        }
    }
};
