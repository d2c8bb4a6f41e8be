// Colour and font commands: the colour wells, the colour panel and the font
// manager change the selected components (undoably) and the current design
// element's default components (not undoably), so that new components follow.
#include "canvas/CCDDocView.h"

#include "foundation/CDDColor.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/document/CFTACoreDoc.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextEditor.h"
#include "platform/ui/ColorPanel.h"
#include "text/CCDFontManager.h"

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

enum class ColourKind { Text, Line, Fill };

ColourKind colourKind(const CFTComponent* component)
{
    switch (component->getType()) {
    case kCompText:
    case kCompAddressText:
    case kCompLinkedText:
    case kCompSmartField:
        return ColourKind::Text;
    case kCompLine:
    case kCompHorizontalLine:
    case kCompVerticalLine:
    case kCompLeftDiagonalLine:
    case kCompRightDiagonalLine:
        return ColourKind::Line;
    default:
        return ColourKind::Fill;
    }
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
    applyWellColour(
        sender, [](CFTACoreDoc& element, const CDDColor& c) { element.getDefaultText()->SetTextColor(&c); },
        &CCDDocView::setTextColor, "CHANGE_TEXTCOLOR");
}

void CCDDocView::foreColor(QObject* sender)
{
    applyWellColour(
        sender,
        [](CFTACoreDoc& element, const CDDColor& c) {
            element.getDefaultText()->SetStrokeColor(&c);
            element.getDefaultBox()->SetStrokeColor(&c);
        },
        &CCDDocView::setForeColor, "CHANGE_FORECOLOR");
}

void CCDDocView::backColor(QObject* sender)
{
    applyWellColour(
        sender,
        [](CFTACoreDoc& element, const CDDColor& c) {
            element.getDefaultText()->SetFillColor(&c);
            element.getDefaultBox()->SetFillColor(&c);
        },
        &CCDDocView::setBackColor, "CHANGE_BACKCOLOR");
}

void CCDDocView::shadowColor(QObject* sender)
{
    applyWellColour(
        sender, [](CFTACoreDoc&, const CDDColor&) {}, &CCDDocView::setShadowColorForObject,
        "CHANGE_SHADOWCOLOR");
}

// A well's colour goes to the defaults and the selection, only while the
// canvas is its window's first responder (else the colour is another view's).
void CCDDocView::applyWellColour(QObject* sender,
                                 const std::function<void(CFTACoreDoc&, const CDDColor&)>& setDefaults,
                                 void (CCDDocView::*primitive)(const QColor&, CFTComponent*),
                                 const char* stepName)
{
    if (window()->focusWidget() != this || !m_ftView)
        return;
    const QColor color = senderColor(sender);
    if (!color.isValid())
        return;
    if (CFTACoreDoc* element = m_ftView->currentElement())
        setDefaults(*element, CDDColor(color));
    const std::vector<CFTComponent*> selection = m_ftView->mSelection;
    for (CFTComponent* component : selection)
        (this->*primitive)(color, component);
    if (!selection.empty() && undoManager())
        undoManager()->setActionName(swTr(stepName));
}

// ---- colour panel

void CCDDocView::changeColor(QObject* sender)
{
    if (!m_ftView || (colorActiveQuery() && colorActiveQuery()()))
        return;
    const QColor color = senderColor(sender);
    if (!color.isValid())
        return;
    const std::vector<CFTComponent*> selection = m_ftView->mSelection;
    for (CFTComponent* component : selection) {
        switch (colourKind(component)) {
        case ColourKind::Text:
            setTextColor(color, component);
            m_bText = true;
            m_bField = m_bSep = false;
            break;
        case ColourKind::Line:
            setForeColor(color, component);
            m_bSep = true;
            m_bText = m_bField = false;
            break;
        case ColourKind::Fill:
            setBackColor(color, component);
            m_bField = true;
            m_bText = m_bSep = false;
            break;
        }
    }
    if (!selection.empty() && undoManager())
        undoManager()->setActionName(swTr("CHANGE_FORECOLOR"));
    CFTACoreDoc* element = m_ftView->currentElement();
    if (!element)
        return;
    const CDDColor colour(color);
    if (m_bField)
        element->getDefaultBox()->SetFillColor(&colour);
    if (m_bSep)
        element->getDefaultBox()->SetStrokeColor(&colour);
    if (m_bText)
        element->getDefaultText()->SetTextColor(&colour);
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
    if (!m_ftView)
        return;
    sw::FontManager& fonts = sw::FontManager::sharedFontManager();
    const CCDFontManager* sizes = CCDFontManager::shared();
    const bool sizeOnly = sizes && sizes->getConvertSize();
    const bool absolute = sizeOnly && sizes->getIsAbsoluteSize();
    const double size = sizeOnly ? sizes->getFontSize() : 0;
    const std::vector<CFTComponent*> selection = m_ftView->mSelection;
    m_editor->restyleDefaultText(
        [&](CFTComponent& defaults) {
            if (!sizeOnly)
                defaults.SetFont(&fonts);
            else if (absolute)
                defaults.SetFontSize(&fonts, size);
            else
                defaults.ChangeFontSize(&fonts, size);
        },
        !selection.empty());
    for (CFTComponent* component : selection) {
        if (!sizeOnly)
            setFont(&fonts, component);
        else if (absolute)
            setFontSize(float(size), component);
        else
            changeFontSize(float(size), component);
    }
    if (!selection.empty() && undoManager())
        undoManager()->setActionName(swTr("CHANGE_FONT"));
}

void CCDDocView::changeAttributes(QObject*)
{
    if (!m_ftView)
        return;
    // Only the attributes the panel changes: the others stay as each text has them.
    const sw::TextAttributes attributes = sw::FontManager::sharedFontManager().convertAttributes({});
    if (CFTACoreDoc* element = m_ftView->currentElement())
        element->getDefaultText()->SetFontAttr(&attributes);
    const std::vector<CFTComponent*> selection = m_ftView->mSelection;
    for (CFTComponent* component : selection)
        setFontAttr(attributes, component);
    if (!selection.empty() && undoManager())
        undoManager()->setActionName(swTr("CHANGE_FONT"));
}

void CCDDocView::capitalizeSelection(QObject*)
{
    m_editor->capitalizeSelection();
}
