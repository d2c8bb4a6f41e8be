#pragma once
// Drives an inspector page over a canvas whose property commands a stub answers.
#include "../canvas/CanvasFixture.h"
#include "CanvasCommandStub.h"
#include "DialogScript.h"
#include "platform/Defaults.h"

#include <QLineEdit>
#include <QTemporaryFile>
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

// Runs the action with the open panel of that name answering a file that is no
// picture; the page must name it in a message.
template <class Action> void chooseAFileThatIsNoPicture(const QString& panel, Action action)
{
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("not a picture");
    file.flush();
    DialogScript script;
    script.answerPanel(panel, sw::DialogRunner::OKButton, {file.fileName()});
    script.answer(QStringLiteral("UnreadablePicture"), sw::DialogRunner::AlertFirstButtonReturn);
    action();
    QVERIFY(script.finished());
}
