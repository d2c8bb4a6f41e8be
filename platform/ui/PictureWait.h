#pragma once
// How a command on the window's thread waits for a picture from outside that
// it needs to end (an inserted picture's size, a print's drawings): a moment
// plainly, then with a sheet that says what it waits for, moving while the
// pictures are decided beside the window, and Stop, which stops them (they are
// refused as stopped) and lets the command end. Installed at start-up as the
// pictures' waiter (PictureWork::setWaiter).

namespace sw::PictureWait {

void install();

// While a widget paints (the application object says so), a wait shows no
// sheet and runs no events: a paint event cannot run another's.
class Painting
{
public:
    Painting();
    ~Painting();
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
};

} // namespace sw::PictureWait
