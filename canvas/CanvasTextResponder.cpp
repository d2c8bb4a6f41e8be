/*
 * Passes text actions on to the editor that is the canvas's first responder. Nearly all of them go
 * through onEditor, which looks the editor up at the moment of the call and does nothing when
 * there is none; their sender is ignored. The font size steps and the colour change go to the
 * canvas instead, with the sender. Menu validation asks the same editor, so an item is refused
 * when no editor is there to receive its action.
 */
#include "canvas/CanvasTextResponder.h"

#include "canvas/CCDDocView.h"
#include "platform/text/FontManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextEditor.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>

namespace {

// Runs the step on the canvas's first-responder editor, if it still has one.
template <class Step> void onEditor(CCDDocView* canvas, Step step)
{
    // The editor is fetched for each action and not kept, because an edit can end between two
    // actions and leave no first responder.
    if (sw::TextEditor* editor = canvas->firstResponder())
        step(*editor);
}

} // namespace

// The canvas is also the QObject parent, so this object is deleted with it at the latest and the
// plain pointer needs no ownership of its own.
CanvasTextResponder::CanvasTextResponder(CCDDocView* canvas) : QObject(canvas), m_canvas(canvas) {}

// Clipboard items depend on the editor's state; the others are enabled as soon as there is an
// editor. If the editor can paste but has nothing to copy, Paste is enabled, Copy and Cut are not,
// and Underline is.
bool CanvasTextResponder::validateMenuItem(QAction* item)
{
    const sw::TextEditor* editor = m_canvas->firstResponder();
    if (!editor)
        return false;
    const QString selector = sw::ActionRouter::selector(item);
    // Cut is judged by the same test as copy.
    if (selector == QLatin1String("copy:") || selector == QLatin1String("cut:"))
        return editor->canCopy();
    if (selector == QLatin1String("paste:") || selector == QLatin1String("pasteAsPlainText:"))
        return editor->canPaste();
    return true;
}

void CanvasTextResponder::copy(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.copy(); });
}

void CanvasTextResponder::cut(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.cut(); });
}

void CanvasTextResponder::paste(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.paste(); });
}

void CanvasTextResponder::pasteAsPlainText(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.pasteAsPlainText(); });
}

void CanvasTextResponder::selectAll(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.selectAll(); });
}

// The trailing underscore is needed because delete is a C++ keyword and cannot name a method.
void CanvasTextResponder::delete_(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.deleteSelection(); });
}

void CanvasTextResponder::loosenKerning(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.loosenKerning(); });
}

void CanvasTextResponder::tightenKerning(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.tightenKerning(); });
}

void CanvasTextResponder::turnOffKerning(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.turnOffKerning(); });
}

void CanvasTextResponder::useStandardLigatures(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.useStandardLigatures(); });
}

void CanvasTextResponder::useAllLigatures(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.useAllLigatures(); });
}

void CanvasTextResponder::turnOffLigatures(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.turnOffLigatures(); });
}

void CanvasTextResponder::underline(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.underline(); });
}

void CanvasTextResponder::outline(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.outline(); });
}

void CanvasTextResponder::raiseBaseline(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.raiseBaseline(); });
}

void CanvasTextResponder::lowerBaseline(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) { editor.lowerBaseline(); });
}

void CanvasTextResponder::alignLeft(QObject*)
{
    onEditor(m_canvas,
             [](sw::TextEditor& editor) { editor.setParagraphAlignment(sw::ParagraphStyle::AlignLeft); });
}

void CanvasTextResponder::alignCenter(QObject*)
{
    onEditor(m_canvas,
             [](sw::TextEditor& editor) { editor.setParagraphAlignment(sw::ParagraphStyle::AlignCenter); });
}

void CanvasTextResponder::alignRight(QObject*)
{
    onEditor(m_canvas,
             [](sw::TextEditor& editor) { editor.setParagraphAlignment(sw::ParagraphStyle::AlignRight); });
}

void CanvasTextResponder::alignJustify(QObject*)
{
    onEditor(m_canvas, [](sw::TextEditor& editor) {
        editor.setParagraphAlignment(sw::ParagraphStyle::AlignJustified);
    });
}

// Goes to the canvas without looking for an editor here, so what happens without one is up to the
// canvas's own method.
void CanvasTextResponder::increaseFontSize(QObject* sender)
{
    m_canvas->increaseFontSize(sender);
}

void CanvasTextResponder::decreaseFontSize(QObject* sender)
{
    m_canvas->decreaseFontSize(sender);
}

// Calls changeEditedTextColor, the canvas's method for the text being edited, and hands on the
// sender, which onEditor's steps would drop.
void CanvasTextResponder::changeColor(QObject* sender)
{
    m_canvas->changeEditedTextColor(sender);
}

void CanvasTextResponder::changeFont(QObject*)
{
    // The editor is given the shared font manager, from which it takes the conversion, so the
    // sender is not needed.
    onEditor(m_canvas,
             [](sw::TextEditor& editor) { editor.changeFont(sw::FontManager::sharedFontManager()); });
}

void CanvasTextResponder::changeAttributes(QObject*)
{
    onEditor(m_canvas,
             [](sw::TextEditor& editor) { editor.changeAttributes(sw::FontManager::sharedFontManager()); });
}
