#pragma once
// Makes the photo and video panes for the side panel's pages: each answers the
// pane's view and hands out its controller, which lives as long as the view.

class QObject;
class QWidget;

QWidget* makePhotoPane(QObject*& controller);
QWidget* makeVideoPane(QObject*& controller);
