#pragma once
// The music page of the side panel: the music pane's view and controller.

class QObject;
class QWidget;

// The view; the controller through `controller` (the panel takes it).
QWidget* makeMusicPane(QObject*& controller);
