#pragma once
// The application's start-up wiring. Calls between layers point down and are
// direct; where a lower layer must reach an upper one it offers a hook, and
// every such hook is filled here, so this is the one place to read them all.
// app/main.cpp calls it once before any window opens; the test runner calls it
// before each test class of the executables that link the whole application.

class CCDMainController;

namespace sw {

void installServices();
// The floating panels the application controller shows and remembers: fonts, the inspector.
void installPanels(CCDMainController& controller);
// The document types the application opens and the windows they get; the first window opened starts a
// picture helper ahead of the first picture (PictureHelper::startAhead).
void installDocumentTypes(CCDMainController& controller);

} // namespace sw
