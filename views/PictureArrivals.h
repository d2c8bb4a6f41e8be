#pragma once
// A view that shows pictures from outside draws them without waiting
// (sw::Image::ScreenDrawing in its paint event) and again whenever a picture's
// answer has come beside the window.

class QWidget;

namespace sw {

// The widget is updated on each arrival for as long as it lives.
void updateWhenPicturesArrive(QWidget* widget);

} // namespace sw
