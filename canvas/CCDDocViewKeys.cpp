// The canvas's keys: the arrows nudge the selection by screen points (Shift:
// five), both delete keys remove it; every other key goes on to shortcuts and
// the parents. An open editor takes all keys before this.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"

#include <QKeyEvent>

bool CCDDocView::handleCanvasKey(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Left:
        shift ? moveLeftAndModifySelection(this) : moveLeft(this);
        return true;
    case Qt::Key_Right:
        shift ? moveRightAndModifySelection(this) : moveRight(this);
        return true;
    case Qt::Key_Up:
        shift ? moveUpAndModifySelection(this) : moveUp(this);
        return true;
    case Qt::Key_Down:
        shift ? moveDownAndModifySelection(this) : moveDown(this);
        return true;
    case Qt::Key_Delete:
        deleteForward(this);
        return true;
    case Qt::Key_Backspace:
        deleteBackward(this);
        return true;
    default:
        return false;
    }
}

void CCDDocView::deleteForward(QObject* sender)
{
    delete_(sender);
}

void CCDDocView::deleteBackward(QObject* sender)
{
    delete_(sender);
}

void CCDDocView::moveLeft(QObject*)
{
    moveByDx(-1.0, 0);
}

void CCDDocView::moveRight(QObject*)
{
    moveByDx(1.0, 0);
}

void CCDDocView::moveUp(QObject*)
{
    moveByDx(0, -1.0);
}

void CCDDocView::moveDown(QObject*)
{
    moveByDx(0, 1.0);
}

void CCDDocView::moveLeftAndModifySelection(QObject*)
{
    moveByDx(-5.0, 0);
}

void CCDDocView::moveRightAndModifySelection(QObject*)
{
    moveByDx(5.0, 0);
}

void CCDDocView::moveUpAndModifySelection(QObject*)
{
    moveByDx(0, -5.0);
}

void CCDDocView::moveDownAndModifySelection(QObject*)
{
    moveByDx(0, 5.0);
}
