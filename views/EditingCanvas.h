#pragma once
// What the panels ask of the canvas whose selection they show and change (the
// properties window's pages, the import preview's text drag). The canvas
// implements it; a panel is handed the canvas as a QObject and finds this
// behind it, so panels and canvas need not include one another.
#include <QSizeF>

class CFTCDView;
class CFTComponent;
class ElementEditor;
class QObject;
class QWidget;
namespace sw {
class TextEditor;
class UndoManager;
} // namespace sw

class EditingCanvas
{
public:
    virtual ~EditingCanvas() = default;

    // The canvas behind the object; null for anything else (and for none).
    static EditingCanvas* of(QObject* object);

    virtual QWidget* canvasWidget() = 0;
    // The kernel's editing view; null while no document is bound.
    virtual CFTCDView* ftView() const = 0;
    // The default-style component of the current design element; null without a kernel view.
    virtual CFTComponent* getDefComponent() const = 0;
    virtual void selectionChanged() = 0;
    virtual sw::UndoManager* undoManager() const = 0;
    // The editor the panels' edits go to, each naming its step.
    virtual ElementEditor* elementEditor() const = 0;
    // A length in widget pixels.
    virtual double getPointAfterConvertation(double length) const = 0;
    // The size a new component of that type takes.
    virtual QSizeF getComponentSizeByComponentType(int type) const = 0;
    // The font panel's change, applied to the selection.
    virtual void changeFont(QObject* sender) = 0;
    // A font size for the selection's texts and the default text (one step), or for
    // the characters a text edited in place has selected (with only a caret, for what
    // is typed next).
    virtual void setFontSizeOfSelection(float size) = 0;
    // The in-place editor of the text edited on the canvas, which has the keys; null while none.
    virtual sw::TextEditor* firstResponder() const = 0;
};
