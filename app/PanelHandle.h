#pragma once
// A floating panel the application controller shows, closes and remembers
// (the font panel, the properties inspector), reached through these calls so
// that tests can stand in for it.
#include <QObject>
#include <QWidget>
#include <functional>

struct PanelHandle
{
    std::function<bool()> isVisible;
    std::function<void(QObject* sender)> show;
    std::function<void(QObject* sender)> close;
    // The panel's window once it has been made (kept above the document window in use).
    std::function<QWidget*()> window;

    bool visible() const { return isVisible && isVisible(); }
    QWidget* panelWindow() const { return window ? window() : nullptr; }
};
