#pragma once
// A real document window whose element holds two shapes, a text and a shape filled
// with a picture, shown, active and with the canvas focused: the window the menu
// command tests choose their commands in. Each test's init opens it, cleanup closes it.
#include "DocumentAppTesting.h"
#include "app/Services.h"
#include "canvas/CCDDocView.h"
#include "foundation/CDDString.h"
#include "inspector/CCDPropertiesController.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace apptest {

struct CommandWindow
{
    WindowTestEnvironment env;
    CCDMainWindowController* window = nullptr;
    CCDDocView* canvas = nullptr;
    CFTComponent* first = nullptr;
    CFTComponent* second = nullptr;
    CFTComponent* text = nullptr;
    CFTComponent* picture = nullptr;

    // False when the window did not show or become active.
    bool open()
    {
        env.start({"NSWindow Frame Document", "NSWindow Frame PropertiesPanel", "FTRulersVisible"});
        sw::installPanels(*env.controller);
        window = env.openWindow();
        if (!window)
            return false;
        canvas = window->canvas();
        first = addShape(30, 30);
        second = addShape(120, 80);
        CFTCDDocument* element = canvas->ftDocument();
        text = new CFTAText(30, 150, 120, 40, element->getDefaultText());
        text->SetString(CDDString(QStringLiteral("Side A")));
        element->AddObject(text, 0, false);
        picture = addShape(160, 160);
        picture->SetFillingType(kPictureFill);
        QImage pixels(16, 16, QImage::Format_ARGB32);
        pixels.fill(Qt::darkCyan);
        canvas->editor().setFillImage(*picture, sw::Image::fromBitmap(pixels));
        canvas->document()->undoManager()->removeAllActions();
        canvas->update();
        window->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(window->window()))
            return false;
        canvas->setFocus();
        return true;
    }

    void close()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        sw::CCDPropertiesController::reset();
        env.stop();
    }

    // A 40 x 30 shape in the default style at the point, on top of the foreground.
    CFTComponent* addShape(double x, double y) const
    {
        CFTCDDocument* element = canvas->ftDocument();
        auto* made = new CFTFilledBasicShape(x, y, 40, 30, element->getDefaultBox());
        element->AddObject(made, 0, false);
        return made;
    }
};

} // namespace apptest
