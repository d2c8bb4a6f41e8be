/*
 * Edits a circle text in a sheet whose text view is a plain widget: an event filter paints it and
 * passes its mouse, key and input method events to a TextEditor. The editor works on the sheet's
 * own storage, a copy of the circle text. When it reports a change, textDidChange sends the whole
 * copy back through writeBack, except while runSheet is loading. runSheet must come before any
 * editing, since it sets the component, the host and the opening text that the other methods use;
 * finish clears them again.
 */
#include "foundation/ui/CDDCircleTextEditor.h"

#include "foundation/CDDText.h"
#include "kernel/components/CFTACircleText.h"
#include "platform/NotificationCenter.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextStorage.h"
#include "platform/ui/DialogRunner.h"
#include "text/CCLayoutManager.h"

#include "ui_CircleTextEditor.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr double kUnlimitedHeight = 1000000.0;
// The margin around the text in the view. A view 300 wide leaves 292 for the text, and a click at
// (10, 10) reaches the editor as (6, 6).
constexpr double kTextInset = 4.0;

CDDCircleTextEditor::ChangeHook& changeHook()
{
    static CDDCircleTextEditor::ChangeHook hook;
    return hook;
}

CDDCircleTextEditor::RunHook& runHook()
{
    static CDDCircleTextEditor::RunHook hook;
    return hook;
}

} // namespace

CDDCircleTextEditor::CDDCircleTextEditor(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CircleTextEditor>()),
      m_storage(std::make_shared<sw::TextStorage>()), m_layout(std::make_unique<CCLayoutManager>()),
      m_container(std::make_unique<sw::TextContainer>()), m_editor(std::make_unique<sw::TextEditor>())
{
    m_ui->setupUi(this);
    // Storage, layout, container and editor are chained here, partly by raw pointers. The members
    // are declared in that order, so they are destroyed from the editor backwards and none
    // outlives what it points to.
    m_layout->setTextStorage(m_storage);
    m_layout->addTextContainer(m_container.get());
    m_editor->setTextContainer(m_container.get());
    m_editor->setHost(this);
    m_editor->setDelegate(this);
    // The sheet offers no undo manager; a change becomes undoable in the change hook instead.
    m_editor->setAllowsUndo(false);
    QWidget* view = m_ui->textView;
    // Qt sends input method events only to widgets with this attribute.
    view->setAttribute(Qt::WA_InputMethodEnabled);
    view->installEventFilter(this);
    connect(m_ui->buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { btnOk(); });
    connect(m_ui->buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            [this] { btnCancel(); });
}

CDDCircleTextEditor::~CDDCircleTextEditor()
{
    // The registered handlers capture this, so they must not outlive the sheet.
    sw::NotificationCenter::defaultCenter().removeObserver(static_cast<const QObject*>(this));
    m_editor->setTextContainer(nullptr);
}

void CDDCircleTextEditor::setChangeHook(ChangeHook hook)
{
    changeHook() = std::move(hook);
}

void CDDCircleTextEditor::setRunHook(RunHook hook)
{
    runHook() = std::move(hook);
}

void CDDCircleTextEditor::install()
{
    CFTACircleText::setEditorSheet([](CFTACircleText& text, sw::TextEditingHost* host) {
        // One sheet serves every call: runSheet replaces its component, host and contents. The
        // QPointer notices if the sheet was deleted, and a new one is made.
        static QPointer<CDDCircleTextEditor> sheet;
        if (!sheet)
            sheet = new CDDCircleTextEditor;
        sheet->runSheet(text, host);
    });
}

// Running --------------------------------------------------------------------------------------

void CDDCircleTextEditor::runSheet(CFTACircleText& text, sw::TextEditingHost* host)
{
    m_component = &text;
    m_host = host;
    const sw::AttributedString opening =
        text.GetTextData() ? sw::AttributedString(text.GetTextData()->contents()) : sw::AttributedString();
    // Kept for Cancel, and taken before the alignment below touches the storage.
    m_opening = std::make_unique<sw::AttributedString>(opening);
    // Loading is no change of the circle text.
    m_loading = true;
    setContents(opening);
    observe(host);
    // The bits are tested in turn, so right wins over center and center over justified; with none
    // of them set the text is aligned left. alignAll leaves everything selected, which is why the
    // selection is set only after this.
    const int alignment = int(text.GetAlignment());
    if (alignment & kTextAlignRight)
        alignAll(sw::ParagraphStyle::AlignRight);
    else if (alignment & kTextAlignCenter)
        alignAll(sw::ParagraphStyle::AlignCenter);
    else if (alignment & kTextAlignJustified)
        alignAll(sw::ParagraphStyle::AlignJustified);
    else
        alignAll(sw::ParagraphStyle::AlignLeft);
    // A new circle text's sample is there to be typed over; a text of the
    // user's own is added to.
    if (m_storage->string() == CFTACircleText::sampleText())
        m_editor->selectAll();
    else
        m_editor->setSelectedRange(sw::TextRange(m_storage->length(), 0));
    // Cleared before the run hook is called, since a modal run returns only when the editing is
    // over and its changes have to be written back.
    m_loading = false;
    m_ui->textView->setFocus();
    if (runHook())
        runHook()(*this, host);
    else
        show();
}

void CDDCircleTextEditor::observe(sw::TextEditingHost* host)
{
    const void* window = sw::objectIdentity(host);
    auto& center = sw::NotificationCenter::defaultCenter();
    // The sheet is reused, so handlers of an earlier run go first; otherwise they would still
    // answer to the former canvas, or act twice for the same one.
    center.removeObserver(static_cast<const QObject*>(this));
    const auto on = [&](const char* name, std::function<void()> act) {
        center.addObserver(static_cast<const QObject*>(this), QString::fromLatin1(name), window,
                           [act](const sw::Notification&) { act(); });
    };
    on("CircleTextLeftAlignment", [this] { alignAll(sw::ParagraphStyle::AlignLeft); });
    on("CircleTextRightAlignment", [this] { alignAll(sw::ParagraphStyle::AlignRight); });
    on("CircleTextCenterAlignment", [this] { alignAll(sw::ParagraphStyle::AlignCenter); });
    on("CircleTextJustifiedAlignment", [this] { alignAll(sw::ParagraphStyle::AlignJustified); });
    // Spacing is read back from the circle text, while the alignments above are applied to the
    // sheet's own copy.
    on("CircleTextCharacterSpacing", [this] { reloadFromComponent(); });
    on("CircleTextLineSpacing", [this] { reloadFromComponent(); });
}

// Replaces the text in the storage directly, not through the editor, and so asks for the repaint
// itself.
void CDDCircleTextEditor::setContents(const sw::AttributedString& contents)
{
    m_storage->beginEditing();
    m_storage->setAttributedString(contents);
    m_storage->endEditing();
    m_ui->textView->update();
}

// Alignment belongs to the whole circle text, so all paragraphs get it whatever was selected. The
// former selection is not restored.
void CDDCircleTextEditor::alignAll(int alignment)
{
    m_editor->selectAll();
    m_editor->setParagraphAlignment(alignment);
}

// writeBack sends the complete copy, so without this reload the next typed character would put the
// old spacing back.
void CDDCircleTextEditor::reloadFromComponent()
{
    // The inspector has changed the circle text already.
    if (m_component && m_component->GetTextData())
        setContents(sw::AttributedString(m_component->GetTextData()->contents()));
}

void CDDCircleTextEditor::textDidChange(sw::TextEditor&)
{
    // The same width as after a resize; the height is practically unlimited, so lines are broken
    // by width alone.
    m_container->setSize(QSizeF(m_ui->textView->width() - 2 * kTextInset, kUnlimitedHeight));
    m_ui->textView->update();
    if (!m_loading)
        writeBack(*m_storage);
}

void CDDCircleTextEditor::writeBack(const sw::AttributedString& contents)
{
    // No component means no run is open, and the change stays in the sheet.
    if (!m_component)
        return;
    // With a hook set, the hook alone makes the change; the direct way serves only when there is
    // none.
    if (changeHook())
        changeHook()(m_host, *m_component, contents);
    else if (m_component->GetTextData())
        m_component->GetTextData()->setAttributedString(CDDString(contents));
}

void CDDCircleTextEditor::btnOk()
{
    // Written directly, not through the hook, so OK adds no further undoable change to those made
    // while typing.
    if (m_component && m_component->GetTextData())
        m_component->GetTextData()->setAttributedString(CDDString(sw::AttributedString(*m_storage)));
    finish(kReturnOk);
}

void CDDCircleTextEditor::btnCancel()
{
    // What was typed reached the circle text already: the opening text comes
    // back as one change.
    if (m_component && m_opening && sw::AttributedString(*m_storage) != *m_opening) {
        setContents(*m_opening);
        // Needs m_opening alive, so finish, which destroys it, comes last.
        writeBack(*m_opening);
    }
    finish(kReturnCancel);
}

void CDDCircleTextEditor::finish(int code)
{
    // The order matters: the component ends its edit while its pointer is still held, the
    // observers go before the pointers they rely on are cleared, and done comes last because it
    // hides the sheet and ends a modal run.
    if (m_component)
        m_component->endEditText(nullptr);
    sw::NotificationCenter::defaultCenter().removeObserver(static_cast<const QObject*>(this));
    m_component = nullptr;
    m_host = nullptr;
    m_opening.reset();
    done(code);
}

// The painted text view ---------------------------------------------------------------------------

void CDDCircleTextEditor::textEditorNeedsDisplay(sw::TextEditor*)
{
    m_ui->textView->update();
}

void CDDCircleTextEditor::textEditorRefused(const sw::TextEditor*, const QString& message)
{
    sw::AlertRequest alert;
    alert.name = QStringLiteral("textRefused");
    alert.messageText = message;
    alert.window = this;
    sw::DialogRunner::runAlert(alert);
}

// Returning true keeps an event from the view, false lets the view handle it as well. The editor's
// coordinates start at the inset, so the offset is subtracted from mouse positions and added to
// what is drawn or reported.
bool CDDCircleTextEditor::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* view = m_ui->textView;
    if (watched != view)
        return QDialog::eventFilter(watched, event);
    const QPointF offset(kTextInset, kTextInset);
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(view);
        painter.fillRect(view->rect(), Qt::white);
        painter.translate(offset);
        m_editor->draw(&painter);
        return true;
    }
    case QEvent::Resize:
        m_container->setSize(QSizeF(view->width() - 2 * kTextInset, kUnlimitedHeight));
        m_editor->setFrame(QRectF(offset, m_container->size()));
        // The view still gets its own resize handling.
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        view->setFocus();
        m_editor->mousePress(mouse->position() - offset, mouse->modifiers(),
                             event->type() == QEvent::MouseButtonDblClick ? 2 : 1);
        return true;
    }
    case QEvent::MouseMove:
        m_editor->mouseDrag(static_cast<QMouseEvent*>(event)->position() - offset);
        return true;
    case QEvent::MouseButtonRelease:
        m_editor->mouseRelease(static_cast<QMouseEvent*>(event)->position() - offset);
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape is left to the dialog, and Tab and Backtab move the focus, so none of them ends
        // up in the text.
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        // A key the editor does not take goes on to the view and from there to the dialog.
        return m_editor->keyPress(key);
    }
    case QEvent::InputMethod:
        m_editor->inputMethodEvent(static_cast<QInputMethodEvent*>(event));
        return true;
    case QEvent::InputMethodQuery: {
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        for (Qt::InputMethodQuery which : {Qt::ImEnabled, Qt::ImCursorRectangle, Qt::ImCursorPosition,
                                           Qt::ImSurroundingText, Qt::ImCurrentSelection}) {
            if (query->queries() & which) {
                QVariant value = m_editor->inputMethodQuery(which);
                // The input method places its window by this rectangle and expects view
                // coordinates: a caret at x 20 in the editor is at 24 in the view.
                if (which == Qt::ImCursorRectangle)
                    value = value.toRectF().translated(offset);
                query->setValue(which, value);
            }
        }
        query->accept();
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}
