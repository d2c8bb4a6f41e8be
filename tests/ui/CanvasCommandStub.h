/*
 * Turns inspector commands into a log and, for bounds, angle, line width and fill colour, into
 * real changes on the component. Each invokable slot hands its sender to record(), which unpacks
 * the PropertyCommand into a SentCommand; the slots that change something then work from the
 * command it returns, while the others stop at the log. The private setters register the old value
 * on the canvas's undo manager before writing the new one. Their undo blocks hold the stub's
 * address, so the stub has to live as long as those blocks can run.
 */
#pragma once
// Stands in for the canvas's property commands the inspector pages send: it
// answers them at the end of the responder chain, records each and applies the
// geometry and line ones with their inverse on the canvas's undo manager.
#include "canvas/CCDDocView.h"
#include "foundation/CDDColor.h"
#include "inspector/PropertyCommand.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "platform/UndoManager.h"
#include "platform/ui/ActionRouter.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariant>

// A snapshot taken when the command arrives. The component is a plain pointer that is not owned
// here, so it may be followed only while the component lives.
struct SentCommand
{
    QString selector;
    QVariant value;
    CFTComponent* component;
};

class CanvasCommandStub : public QObject
{
    Q_OBJECT
public:
    // Takes the router's single application controller place as soon as it is built. The canvas is
    // neither owned nor made the parent.
    explicit CanvasCommandStub(CCDDocView* canvas) : m_canvas(canvas)
    {
        sw::ActionRouter::setApplicationController(this);
    }
    // Leaves the router with no application controller, not with the one that was set before the
    // stub.
    ~CanvasCommandStub() override { sw::ActionRouter::setApplicationController(nullptr); }

    QList<SentCommand> sent;
    // Keeps sending order and repeats, so two angle changes give two equal names and a test can
    // compare the whole sequence.
    QStringList selectors() const
    {
        QStringList names;
        for (const SentCommand& command : sent)
            names << command.selector;
        return names;
    }

    // A slot's name is its selector with the inner colon turned into an underscore and the last
    // one dropped: setObject:Bound: becomes setObject_Bound. Q_INVOKABLE makes the slots callable
    // by name through Qt's meta-object system.
    Q_INVOKABLE void setObject_Bound(QObject* sender)
    {
        auto* command = record("setObject:Bound:", sender);
        setBounds(command->component(), command->value().toRectF());
    }
    Q_INVOKABLE void setAngle_forObjects(QObject* sender)
    {
        auto* command = record("setAngle:forObjects:", sender);
        // Turns the whole selection to the same angle, whatever component the command names. Each
        // component registers its own undo, so three selected shapes give one entry in sent but
        // three registrations.
        for (CFTComponent* c : m_canvas->ftView()->mSelection)
            setAngle(c, command->value().toDouble());
    }
    Q_INVOKABLE void setAngle_forObject(QObject* sender)
    {
        auto* command = record("setAngle:forObject:", sender);
        setAngle(command->component(), command->value().toDouble());
    }
    Q_INVOKABLE void setLineWidth_forObject(QObject* sender)
    {
        auto* command = record("setLineWidth:forObject:", sender);
        CFTComponent* c = command->component();
        const double old = c->GetStrokeWidth();
        // The undo block calls setLineWidthNow and not this slot, so undoing restores the width
        // without adding to sent.
        undo()->registerUndo(c, [this, c, old] { setLineWidthNow(c, old); });
        c->SetLineWidth(command->value().toDouble());
    }
    Q_INVOKABLE void setBackColor_forObject(QObject* sender)
    {
        auto* command = record("setBackColor:forObject:", sender);
        setFill(command->component(), command->value().value<QColor>());
    }
    // From here on the slots only log. The component stays as it was, so a test can check these
    // commands through sent alone.
    Q_INVOKABLE void setShadowOffset_forObject(QObject* sender)
    {
        record("setShadowOffset:forObject:", sender);
    }
    Q_INVOKABLE void setShadowBlurRadius_forObject(QObject* sender)
    {
        record("setShadowBlurRadius:forObject:", sender);
    }
    Q_INVOKABLE void setFilled_forObject(QObject* sender) { record("setFilled:forObject:", sender); }
    Q_INVOKABLE void setStroked_forObject(QObject* sender) { record("setStroked:forObject:", sender); }
    Q_INVOKABLE void setTile_forObject(QObject* sender) { record("setTile:forObject:", sender); }
    Q_INVOKABLE void setFillingStyle_forObject(QObject* sender)
    {
        record("setFillingStyle:forObject:", sender);
    }
    Q_INVOKABLE void setSpacingLine_forObject(QObject* sender)
    {
        record("setSpacingLine:forObject:", sender);
    }
    Q_INVOKABLE void setSpacingCharacter_forObject(QObject* sender)
    {
        record("setSpacingCharacter:forObject:", sender);
    }
    Q_INVOKABLE void setTileScale_forObject(QObject* sender) { record("setTileScale:forObject:", sender); }
    Q_INVOKABLE void setWrapType_forObject(QObject* sender) { record("setWrapType:forObject:", sender); }
    Q_INVOKABLE void setWrapInset_forObject(QObject* sender) { record("setWrapInset:forObject:", sender); }
    Q_INVOKABLE void changeOuterDiameterMargine(QObject* sender)
    {
        record("changeOuterDiameterMargine:", sender);
    }
    Q_INVOKABLE void changeInnerDiameterMargine(QObject* sender)
    {
        record("changeInnerDiameterMargine:", sender);
    }
    Q_INVOKABLE void setSmallHoleSize(QObject* sender) { record("setSmallHoleSize:", sender); }
    Q_INVOKABLE void openImageEditorDialog(QObject* sender) { record("openImageEditorDialog:", sender); }
    Q_INVOKABLE void setOpacity_forObject(QObject* sender) { record("setOpacity:forObject:", sender); }
    Q_INVOKABLE void setFillImage_forObject(QObject* sender) { record("setFillImage:forObject:", sender); }
    Q_INVOKABLE void rotateObject_byAngle(QObject* sender) { record("rotateObject:byAngle:", sender); }
    Q_INVOKABLE void changeObjectRadius_byDelta(QObject* sender)
    {
        record("changeObjectRadius:byDelta:", sender);
    }
    Q_INVOKABLE void setSideCount_forObject(QObject* sender) { record("setSideCount:forObject:", sender); }
    Q_INVOKABLE void setCurveRadius_forObject(QObject* sender)
    {
        record("setCurveRadius:forObject:", sender);
    }
    Q_INVOKABLE void moveRight(QObject* sender) { record("moveRight:", sender); }
    Q_INVOKABLE void moveLeft(QObject* sender) { record("moveLeft:", sender); }
    Q_INVOKABLE void moveUp(QObject* sender) { record("moveUp:", sender); }
    Q_INVOKABLE void moveDown(QObject* sender) { record("moveDown:", sender); }
    Q_INVOKABLE void alignComponentsLeft(QObject* sender) { record("alignComponentsLeft:", sender); }
    Q_INVOKABLE void alignComponentsToDocumentCenter(QObject* sender)
    {
        record("alignComponentsToDocumentCenter:", sender);
    }

private:
    sw::UndoManager* undo() const { return m_canvas->undoManager(); }
    // Logs the sender before any change is made. A sender that is not a PropertyCommand is still
    // logged, with an invalid value and a null component, and null is returned.
    sw::PropertyCommand* record(const char* selector, QObject* sender)
    {
        auto* command = qobject_cast<sw::PropertyCommand*>(sender);
        sent.append({QString::fromLatin1(selector), command ? command->value() : QVariant(),
                     command ? command->component() : nullptr});
        return command;
    }
    // The old frame is read first, because the undo block must hold what the setters below
    // overwrite. Moving a 40 x 30 shape from 30, 30 to 50, 60 captures (30, 30, 40, 30). Undoing
    // runs this same method, which registers the inverse of the undo in turn.
    void setBounds(CFTComponent* c, const QRectF& bounds)
    {
        const QRectF old(c->GetOriginX(), c->GetOriginY(), c->GetSizeX(), c->GetSizeY());
        undo()->registerUndo(c, [this, c, old] { setBounds(c, old); });
        c->SetOrigin(bounds.x(), bounds.y());
        c->SetSize(bounds.width(), bounds.height());
    }
    void setFill(CFTComponent* c, const QColor& colour)
    {
        // Held as a QColor value, so the undo block does not depend on the component's own colour
        // object, whose content may change by then.
        const QColor old = c->GetFillColor()->toQColor();
        undo()->registerUndo(c, [this, c, old] { setFill(c, old); });
        const CDDColor fill(colour);
        c->SetFillColor(&fill);
    }
    void setAngle(CFTComponent* c, double angle)
    {
        const double old = c->GetAngle();
        undo()->registerUndo(c, [this, c, old] { setAngle(c, old); });
        c->SetAngle(angle);
    }
    void setLineWidthNow(CFTComponent* c, double width)
    {
        const double old = c->GetStrokeWidth();
        undo()->registerUndo(c, [this, c, old] { setLineWidthNow(c, old); });
        c->SetLineWidth(width);
    }

    // Becomes null by itself when the canvas is destroyed; the undo manager is looked up through
    // it on every change.
    QPointer<CCDDocView> m_canvas;
};
