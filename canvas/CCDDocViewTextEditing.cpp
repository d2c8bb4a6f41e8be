// The canvas as the host of the in-place text editors: it starts and ends the
// kernel's edit, keeps the editor on the component while the text grows, passes
// each change to the component, tells the font panel the font at the caret,
// hands keys and the input method to the first-responder editor, and paints
// the editors over everything else under their frame's transform.
#include "canvas/CCDDocView.h"

#include "base/GeometryUtils.h"
#include "canvas/CanvasRulerHost.h"
#include "canvas/CanvasTextResponder.h"
#include "document/CCDDocument.h"
#include "foundation/CDDText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextStorage.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

void CCDDocView::startEditTextWithEvent(const QPointF& point)
{
    if (!m_ftView)
        return;
    m_madeText = nullptr;
    m_ftView->startEditText(nullptr, this, point.x(), point.y());
    refreshGeometry();
    update();
}

void CCDDocView::endEditText()
{
    if (m_ftView)
        m_ftView->endEditText(nullptr);
}

CFTComponent* CCDDocView::editedComponent() const
{
    return m_ftView && m_ftView->mOperation == ViewOper::kEditingText ? m_ftView->mCurrentComponent : nullptr;
}

// ---- the host

void CCDDocView::addTextEditor(sw::TextEditor* editor)
{
    if (editor && std::find(m_editors.begin(), m_editors.end(), editor) == m_editors.end())
        m_editors.push_back(editor);
    update();
}

void CCDDocView::removeTextEditor(sw::TextEditor* editor)
{
    std::erase(m_editors, editor);
    if (m_rulerEditor == editor)
        setupRulers(nullptr);
    if (m_press.editor == editor)
        m_press.editor = nullptr;
    if (m_firstResponder == editor)
        makeFirstResponder(nullptr);
    update();
}

void CCDDocView::makeFirstResponder(sw::TextEditor* editor)
{
    m_firstResponder = editor;
    setAttribute(Qt::WA_InputMethodEnabled, editor != nullptr);
    // The text actions reach the editor before the canvas.
    if (editor && !m_textResponder)
        m_textResponder = new CanvasTextResponder(this);
    sw::ActionRouter::setFieldEditor(this, editor ? m_textResponder : nullptr);
    if (editor)
        setFocus(Qt::OtherFocusReason);
}

sw::UndoManager* CCDDocView::undoManager() const
{
    return m_Document ? m_Document->undoManager() : nullptr;
}

bool CCDDocView::rulersVisible() const
{
    const CanvasRulerHost* host = rulerHost();
    return host && host->rulersVisible();
}

void CCDDocView::setupRulers(sw::TextEditor* editor)
{
    m_rulerEditor = editor;
    if (CanvasRulerHost* host = rulerHost())
        host->setRulerTextEditor(editor);
    showRulerParagraph();
    // The rulers describe the canvas again once an editor lets them go.
    if (!editor)
        setupRulerView();
}

void CCDDocView::textEditorNeedsDisplay(sw::TextEditor*)
{
    update();
}

void CCDDocView::textEditorRefused(const sw::TextEditor*, const QString& message)
{
    sw::AlertRequest alert;
    alert.name = QStringLiteral("textRefused");
    alert.messageText = message;
    alert.window = window();
    sw::DialogRunner::runAlert(alert);
}

// ---- the editors' delegate

void CCDDocView::textDidChange(sw::TextEditor& editor)
{
    CFTComponent* component = editedComponent();
    if (!component)
        return;
    component->ExpandByText();
    // A linked text's frames place their editors themselves.
    if (component->getType() != kCompLinkedText) {
        const QSizeF size(component->GetEditingSizeX(), component->GetEditingSizeY());
        double x = component->GetEditingOriginX();
        double y = component->GetEditingOriginY();
        const double angle = component->GetAngle();
        if (angle != 0)
            rotatePoint(&x, &y, angle, x + size.width() / 2, y + size.height() / 2);
        editor.setFrame(QRectF(QPointF(x, y), size));
        if (sw::TextContainer* container = editor.textContainer())
            container->setSize(size);
    }
    invalidateObject(component);
    component->textDidChange(&editor);
    // The step of the first characters typed into a text just made is named as the creation.
    if (component == m_madeText && editor.isTyping())
        m_editor->typedIntoNewText();
}

void CCDDocView::textDidEndEditing(sw::TextEditor&, int movement)
{
    if (!editedComponent())
        return;
    m_ftView->endEditText(nullptr);
    selectionChanged();
    if (m_Document)
        emit m_Document->updateDocView();
    // Tab goes on editing the same object.
    if (movement == sw::kTextMovementTab)
        m_ftView->startEditText(nullptr, this, static_cast<CFTComponent*>(nullptr));
}

void CCDDocView::textViewDidChangeSelection(sw::TextEditor& editor)
{
    if (&editor == m_rulerEditor)
        showRulerParagraph();
    textViewDidChangeTypingAttributes(editor);
}

void CCDDocView::textViewDidChangeTypingAttributes(sw::TextEditor& editor)
{
    // The inspector's Text page shows the look of what is typed next.
    selectionChanged();
    // That is the selection's first character or the one before the caret (at the text's end and in
    // an empty text too): the Fonts panel shows its font, the Colors panel its colour.
    if (const auto font = editor.typingAttributes().font())
        sw::FontManager::sharedFontManager().setSelectedFont(*font, false);
    showColourAtCaret(editor);
}

void CCDDocView::textStorageDidProcessEditing(sw::TextStorage& storage)
{
    if (!m_ftView)
        return;
    if (CFTComponent* component = editedComponent()) {
        component->SetMaxSizeForJapan(component->GetOriginX(), component->GetOriginY(), component->GetSizeX(),
                                      component->GetSizeY());
        component->textDidProcessEditing(&storage);
        return;
    }
    // Changed from outside an edit (a command setting new contents): the text grows to it.
    for (CFTComponent* component : m_ftView->GetCurrentComponents()) {
        const CDDText* text = component->GetTextData();
        if (text && &text->contents() == &storage) {
            component->NeedAutoExpand();
            invalidateObject(component);
            return;
        }
    }
}

// Escape: the edit ends as any other movement would, and the text it leaves is the selection.
void CCDDocView::leaveEditKeepingText(sw::TextEditor& editor)
{
    CFTComponent* component = editedComponent();
    textDidEndEditing(editor, sw::kTextMovementOther);
    const std::vector<CFTComponent*>& components = m_ftView->GetCurrentComponents();
    if (std::find(components.begin(), components.end(), component) == components.end())
        return;
    for (CFTComponent* selected : m_ftView->mSelection)
        invalidateObject(selected);
    m_ftView->mSelection.clear();
    m_ftView->select(component);
    invalidateObject(component);
    selectionChanged();
    update();
}

// ---- keys, input method and painting

void CCDDocView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_firstResponder && editedComponent()) {
        leaveEditKeepingText(*m_firstResponder);
        return;
    }
    if (m_firstResponder && m_firstResponder->keyPress(event))
        return;
    if (!m_firstResponder && handleCanvasKey(event))
        return;
    QWidget::keyPressEvent(event);
}

// Tab and Shift+Tab go to the text edited in place (a tab character, or an address field's
// movement), not along the window's focus chain.
bool CCDDocView::focusNextPrevChild(bool next)
{
    return !m_firstResponder && QWidget::focusNextPrevChild(next);
}

void CCDDocView::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_firstResponder)
        m_firstResponder->inputMethodEvent(event);
    else
        QWidget::inputMethodEvent(event);
}

QVariant CCDDocView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (!m_firstResponder)
        return QWidget::inputMethodQuery(query);
    const QVariant answer = m_firstResponder->inputMethodQuery(query);
    if (query == Qt::ImCursorRectangle)
        return (m_firstResponder->transform() * pointToWidget()).mapRect(answer.toRectF());
    return answer;
}

void CCDDocView::drawTextEditors(QPainter& painter)
{
    for (sw::TextEditor* editor : m_editors) {
        painter.save();
        painter.setTransform(editor->transform() * pointToWidget());
        editor->draw(&painter);
        painter.restore();
    }
}
