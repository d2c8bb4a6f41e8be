// Colour and font commands: the colour wells, the colour panel and the font
// manager change the selected components (undoably) and the current design
// element's default components (not undoably), so that new components follow.
// The colour panel shows the colour at an edited text's caret.
#include "canvas/CCDDocView.h"

#include "foundation/CDDColor.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/document/CFTACoreDoc.h"
#include "kernel/view/CFTCDView.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextEditor.h"
#include "platform/ui/ColorPanel.h"

#include <QApplication>

namespace {

std::function<bool()>& colorActiveQuery()
{
    static std::function<bool()> query;
    return query;
}

// The colour a sender offers: the colour panel's, or a well's "color" property.
QColor senderColor(QObject* sender)
{
    if (auto* panel = qobject_cast<sw::ColorPanel*>(sender))
        return panel->color();
    if (!sender && sw::ColorPanel::exists())
        return sw::ColorPanel::shared().color();
    return sender ? sender->property("color").value<QColor>() : QColor();
}

} // namespace

void CCDDocView::setColorActiveQuery(std::function<bool()> query)
{
    colorActiveQuery() = std::move(query);
}

// ---- colour wells

void CCDDocView::textColor(QObject* sender)
{
    // A text edited in place: the characters its editor has selected, not the whole text.
    if (m_firstResponder && editedComponent() && window()->focusWidget() == this) {
        if (const QColor color = senderColor(sender); color.isValid())
            m_firstResponder->changeColor(color);
        return;
    }
    applyWellColour(sender, ElementEditor::Well::kText);
}

void CCDDocView::foreColor(QObject* sender)
{
    applyWellColour(sender, ElementEditor::Well::kFore);
}

void CCDDocView::backColor(QObject* sender)
{
    applyWellColour(sender, ElementEditor::Well::kBack);
}

void CCDDocView::shadowColor(QObject* sender)
{
    applyWellColour(sender, ElementEditor::Well::kShadow);
}

// A well's colour goes to the defaults and the selection, only while the
// canvas is its window's first responder (else the colour is another view's).
void CCDDocView::applyWellColour(QObject* sender, ElementEditor::Well well)
{
    if (window()->focusWidget() != this)
        return;
    m_editor->colourSelection(well, senderColor(sender));
}

// ---- colour panel

void CCDDocView::changeColor(QObject* sender)
{
    if (!m_ftView || (colorActiveQuery() && colorActiveQuery()()))
        return;
    const QColor color = senderColor(sender);
    if (!color.isValid())
        return;
    ElementEditor::ColourTargets targets{.text = m_bText, .field = m_bField, .separator = m_bSep};
    m_editor->colourSelectionByKind(color, targets);
    m_bText = targets.text;
    m_bField = targets.field;
    m_bSep = targets.separator;
}

// What the colour panel changes in an edited text: the selected letters, or those typed next
// (black where they name no colour). An inspector's active well keeps the panel to itself.
void CCDDocView::showColourAtCaret(const sw::TextEditor& editor)
{
    if (colorActiveQuery() && colorActiveQuery()())
        return;
    sw::ColorPanel::showSelectionColor(
        editor.typingAttributes().foregroundColor().value_or(QColor(Qt::black)));
}

void CCDDocView::changeEditedTextColor(QObject* sender)
{
    if (!m_firstResponder || (colorActiveQuery() && colorActiveQuery()()))
        return;
    const QColor color = senderColor(sender);
    if (color.isValid())
        m_firstResponder->changeColor(color);
}

// ---- font

void CCDDocView::changeFont(QObject*)
{
    // The font panel, or the inspector's font menus: the shared manager converts each font.
    m_editor->setFontOfSelection(sw::FontManager::sharedFontManager());
}

void CCDDocView::changeAttributes(QObject*)
{
    // Only the attributes the panel changes: the others stay as each text has them.
    m_editor->setFontAttrOfSelection(sw::FontManager::sharedFontManager().convertAttributes({}));
}

void CCDDocView::capitalizeSelection(QObject*)
{
    m_editor->capitalizeSelection();
}
