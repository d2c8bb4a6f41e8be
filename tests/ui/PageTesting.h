#pragma once
// Drives an inspector page over a canvas whose property commands a stub answers.
#include "../canvas/CanvasFixture.h"
#include "CanvasCommandStub.h"
#include "platform/Defaults.h"

#include <QLineEdit>
#include <QTest>

struct PageFixture
{
    CanvasFixture canvas{4, QSizeF(340, 340)};
    CanvasCommandStub stub{canvas.canvas};

    explicit PageFixture(int unit = 2)
    {
        sw::Defaults::standard().setInteger(unit, QStringLiteral("FTMeasurementUnits"));
    }
    CFTFilledBasicShape* addSelectedShape(const QRectF& rect)
    {
        CFTFilledBasicShape* shape = canvas.addShape(rect);
        canvas.view().select(shape);
        return shape;
    }
    sw::UndoManager& undo() const { return *canvas.canvas->undoManager(); }
};

// Types the text into the field as the user does, ending with Return.
inline void typeInto(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

template <class T> T* pageControl(QWidget* page, const char* name)
{
    T* found = page->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}
