// CDDText: in-place editing through the one editor shared by every simple text.
#include "foundation/CDDText.h"

#include "base/GeometryUtils.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextEditingHost.h"
#include "platform/text/TextStorage.h"
#include "text/CCFieldEditor.h"
#include "text/CCLayoutManager.h"

#include <QPointF>

#include <memory>
#include <numbers>

namespace {

// A side long enough that text does not wrap in practice while an input method is composing.
constexpr double kUnlimitedSide = 1000000.0;

// Returned by reference so that sharedEditor can fill the slot and resetSharedEditor can empty it.
std::unique_ptr<CCFieldEditor>& editorSlot()
{
    static std::unique_ptr<CCFieldEditor> editor;
    return editor;
}

// The text the shared editor is attached to.
CDDText*& editorHolder()
{
    // A borrowed pointer: startEditing sets it and endEditing clears it, so it is null while no
    // simple text is being edited.
    static CDDText* holder = nullptr;
    return holder;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// The frame corner (x, y) turned by angle about the frame's centre.
QPointF turnedOrigin(double angle, double x, double y, double w, double h)
{
    double ox = x;
    double oy = y;
    rotatePoint(&ox, &oy, angle, x + w / 2, y + h / 2);
    return QPointF(ox, oy);
}

} // namespace

CCFieldEditor& CDDText::sharedEditor()
{
    auto& editor = editorSlot();
    if (!editor) {
        editor = std::make_unique<CCFieldEditor>();
        editor->setFrame(QRectF(0, 0, 100, 100));
        editor->setDrawsBackground(false);
        editor->setAllowsUndo(true);
    }
    return *editor;
}

// The edit has to end first, because endEditing still works on the shared editor; after that the
// next use builds a new one.
void CDDText::resetSharedEditor()
{
    if (CDDText* holder = editorHolder())
        holder->endEditing();
    editorSlot().reset();
}

sw::TextRange CDDText::editingSelection() const
{
    return m_bIsEditing ? sharedEditor().selectedRange() : sw::TextRange();
}

// Calling this on a text already being edited ends that edit and starts again. The steps build on
// each other: the holder is released, the container and frame are set, the host takes the editor,
// and the click is handled last.
void CDDText::startEditing(double x, double y, double& w, double& h, textAlignment, const QPointF* click,
                           sw::TextEditingHost* host, bool addressField, int, bool, double angle)
{
    if (m_bIsEditing)
        endEditing();
    // The editor leaves the text it shows first: that edit ends properly and
    // its text draws its characters again.
    if (CDDText* holder = editorHolder(); holder && holder != this) {
        holder->endEditing();
        // The callback runs when another text takes the editor, not when an edit ends in the
        // ordinary way.
        if (holder->mEditingTakenAway)
            holder->mEditingTakenAway();
    }
    CCFieldEditor& editor = sharedEditor();
    mEditingHost = host;
    mContents->setDelegate(host ? host->textStorageDelegate() : nullptr);
    m_bIsEditing = true;
    editorHolder() = this;

    editor.setAddressFieldEditor(addressField);
    editor.setTextContainer(mContainer.get());
    mContainer->setSize(QSizeF(w, h));
    editor.setHost(host);
    editor.setDelegate(host ? host->textEditorDelegate() : nullptr);
    editor.setFrame(QRectF(x, y, w, h));
    // setEditorAngle ignores an angle of 0, so a rotation left in the editor has to be cleared
    // here.
    editor.setFrameRotation(0);
    setEditorAngle(angle, x, y, w, h);
    editor.setSelectedRange(sw::TextRange(0, 0));
    if (host) {
        host->addTextEditor(&editor);
        host->makeFirstResponder(&editor);
    }
    if (m_bIsNewText || mContents->isEmpty()) {
        // The typing attributes are taken before the characters go, so a new text starts in its
        // own font although nothing is left to carry it.
        editor.setTypingAttributes(GetFontAttr(nullptr));
        if (!mContents->isEmpty()) {
            mContents->beginEditing();
            mContents->deleteCharacters(sw::TextRange(0, mContents->length()));
            mContents->endEditing();
        }
    }
    // The conversion depends on the frame and rotation set above, and the caret can land only in
    // the text that remains after the deletion.
    if (click)
        editor.mousePress(editor.containerPointForHostPoint(*click));
}

// Marked text is settled before the flag falls and the delegate goes. The typing attributes are
// read while the editor still has its container. Clearing m_bIsNewText means the next edit keeps
// the characters.
void CDDText::endEditing(sw::TextEditingHost*)
{
    if (!m_bIsEditing)
        return;
    CCFieldEditor& editor = sharedEditor();
    editor.unmarkText();
    m_bIsEditing = false;
    m_bIsNewText = false;
    // An emptied frame keeps the look that was typed in it.
    if (mContents->isEmpty())
        mDefText->setAttributes(editor.typingAttributes(), sw::TextRange(0, mDefText->length()));
    editor.setDelegate(nullptr);
    if (sw::TextEditingHost* host = mEditingHost) {
        if (host->firstResponder() == &editor)
            host->makeFirstResponder(nullptr);
        host->removeTextEditor(&editor);
    }
    editor.setFrameRotation(0);
    editor.setHost(nullptr);
    editor.setTextContainer(nullptr);
    mContents->setDelegate(nullptr);
    mEditingHost = nullptr;
    // The check leaves the holder alone if the editor has passed to another text.
    if (editorHolder() == this)
        editorHolder() = nullptr;
}

// Turns a frame that has already been set upright. An angle of 0 is left out, so this cannot turn
// the editor back; alignEditorFrame does that.
void CDDText::setEditorAngle(double angle, double x, double y, double w, double h)
{
    if (!m_bIsEditing || angle == 0)
        return;
    CCFieldEditor& editor = sharedEditor();
    editor.setFrameOrigin(turnedOrigin(angle, x, y, w, h));
    editor.setFrameRotation(degrees(angle));
}

void CDDText::alignEditorFrame(double angle, double x, double y, double w, double h)
{
    if (!m_bIsEditing)
        return;
    CCFieldEditor& editor = sharedEditor();
    editor.setFrame(QRectF(x, y, w, h));
    mContainer->setSize(QSizeF(w, h));
    if (angle == 0 && editor.frameRotation() == 0)
        return;
    // Also back to upright when the text's angle became 0.
    editor.setFrameOrigin(turnedOrigin(angle, x, y, w, h));
    editor.setFrameRotation(degrees(angle));
}

void CDDText::setEditingOrigin(double x, double y)
{
    if (m_bIsEditing)
        sharedEditor().setFrameOrigin(QPointF(x, y));
}

// Gives the editor and container a nearly endless area while marked text is being composed, so the
// composition does not wrap or get cut off. Without marked text the frame stays as it is.
void CDDText::SetMaxSizeForJapan(double x, double y, double w, double h, double angle)
{
    if (!m_bIsEditing)
        return;
    CCFieldEditor& editor = sharedEditor();
    if (!editor.hasMarkedText())
        return;
    double left = x;
    // The aligned edge must not move. For x = 100 and w = 200, right alignment gives left =
    // -999700, which keeps the right edge at 300; centring gives -499800, which keeps the middle
    // at 200.
    if (!mContents->isEmpty()) {
        if (const auto style = mContents->attributesAt(0).paragraphStyle()) {
            if (style->alignment() == sw::ParagraphStyle::AlignRight)
                left = x + w - kUnlimitedSide;
            else if (style->alignment() == sw::ParagraphStyle::AlignCenter)
                left = x + (w - kUnlimitedSide) / 2;
        }
    }
    editor.setFrame(QRectF(left, y, kUnlimitedSide, kUnlimitedSide));
    if (angle != 0)
        editor.setFrameOrigin(turnedOrigin(angle, x, y, w, h));
    mContainer->setSize(QSizeF(kUnlimitedSide, kUnlimitedSide));
}

void CDDText::selectAll()
{
    if (m_bIsEditing)
        sharedEditor().selectAll();
}
