/*
 * Edits format text in which a field token is a run of characters with two properties: TagProperty
 * names the field and TokenProperty numbers the token, so that neighbours stay apart.
 * attributedText turns the document into an attributed string and insertAttributed writes one
 * back; the rules in ImportFormatTokens work on that string to settle selections and deletions.
 * Typing, pastes and drops each choose between plain text and tokens before they insert.
 * m_adjusting keeps adjustSelection quiet while the field changes its own text or selection.
 */
#include "import/ui/CCDDropAcceptTextField.h"

#include "foundation/CAEnvironment.h"
#include "import/ImportFormatTokens.h"
#include "import/ImportPasteboard.h"
#include "platform/PasteboardTypes.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

namespace {

const QColor kTokenColor(Qt::blue);
// A selection of the field as a data-format string, so that tokens moved or
// pasted within the field stay tokens.
const QString kFormatMime = QStringLiteral("application/x-sleevewright.import-format");

bool carriesTagList(const QMimeData* data)
{
    return data && data->hasFormat(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::TextTagAttributesList));
}

// Limits a drag of field rows to copying or linking.
bool acceptTagDrag(QDropEvent* event)
{
    if (!carriesTagList(event->mimeData()))
        return false;
    const Qt::DropActions allowed = event->possibleActions() & (Qt::CopyAction | Qt::LinkAction);
    // True means the drag was dealt with, even though it is refused here; false would hand it to
    // QTextEdit.
    if (!allowed) {
        event->ignore();
        return true;
    }
    event->setDropAction(allowed & Qt::CopyAction ? Qt::CopyAction : Qt::LinkAction);
    event->accept();
    return true;
}

sw::TextRange selectionOf(const QTextCursor& cursor)
{
    return sw::TextRange::fromTo(cursor.selectionStart(), cursor.selectionEnd());
}

} // namespace

CCDDropAcceptTextField::CCDDropAcceptTextField(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setAcceptDrops(true);
    connect(this, &QTextEdit::cursorPositionChanged, this, &CCDDropAcceptTextField::adjustSelection);
    connect(this, &QTextEdit::selectionChanged, this, &CCDDropAcceptTextField::adjustSelection);
}

sw::AttributedString CCDDropAcceptTextField::attributedText() const
{
    sw::AttributedString text;
    int lastToken = 0;
    std::shared_ptr<CCTextTagAttribute> tag;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // A block boundary takes one position in the document and becomes one newline here, so
        // offsets in the result equal cursor positions. With "ab" and "cd" on two lines, "c" is at
        // 3 in both. deleteRange and adjustSelection depend on this.
        if (block != document()->begin()) {
            text.append(sw::AttributedString(QStringLiteral("\n")));
            lastToken = 0;
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const int token = format.intProperty(TokenProperty);
            // intProperty gives 0 when the property is absent, so 0 stands for plain text and must
            // not be handed out as a token number.
            if (token == 0 || !format.hasProperty(TagProperty)) {
                text.append(sw::AttributedString(fragment.text()));
                lastToken = 0;
                continue;
            }
            // Fragments in a row with the same number share one tag object and form one token. Two
            // tokens of the same field side by side, numbered 4 and 5, get an object each and stay
            // two.
            if (token != lastToken || !tag)
                tag = CCTextTagAttribute::textTagAttribute(format.intProperty(TagProperty));
            lastToken = token;
            sw::TextAttributes attributes;
            attributes.setForegroundColor(format.foreground().color());
            attributes.setIdentityValue(sw::AttributeName::TextTag, tag);
            text.append(sw::AttributedString(fragment.text(), attributes));
        }
    }
    return text;
}

void CCDDropAcceptTextField::setAttributedText(const sw::AttributedString& text)
{
    // Clearing and inserting move the cursor, and adjustSelection must not act on half-built text.
    m_adjusting = true;
    clear();
    insertAttributed(text);
    // Undo would otherwise bring back the text that was there before this format was loaded.
    document()->clearUndoRedoStacks();
    m_adjusting = false;
}

void CCDDropAcceptTextField::insertAttributed(const sw::AttributedString& text)
{
    QTextCursor cursor = textCursor();
    // Maps each tag object to a number new to this field, so the runs of one token stay together
    // and a pasted copy does not merge with its original.
    QHash<const CCTextTagAttribute*, int> tokens;
    cursor.beginEditBlock();
    for (const sw::AttributeRun& run : text.runs()) {
        const QString characters = text.string().mid(run.range.location, run.range.length);
        QTextCharFormat format;
        if (const auto tag = run.attributes.identityValue<CCTextTagAttribute>(sw::AttributeName::TextTag)) {
            auto found = tokens.find(tag.get());
            if (found == tokens.end())
                found = tokens.insert(tag.get(), m_nextToken++);
            format.setForeground(run.attributes.foregroundColor().value_or(kTokenColor));
            format.setProperty(TagProperty, tag->tag());
            format.setProperty(TokenProperty, found.value());
        }
        // A plain run goes in with an empty format, so it does not pick up the properties of a
        // token before it.
        cursor.insertText(characters, format);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void CCDDropAcceptTextField::appendTextTag(int tag)
{
    const QString label = CAEnvironment::labelForTextTagAttribute(tag);
    // A fresh cursor is moved to the end, so the token is appended wherever the caret stood. A tag
    // without a label inserts nothing, yet the caret still moves and the signal is still sent.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!label.isEmpty()) {
        QTextCharFormat format;
        format.setForeground(kTokenColor);
        format.setProperty(TagProperty, tag);
        format.setProperty(TokenProperty, m_nextToken++);
        cursor.insertText(label, format);
    }
    setTextCursor(cursor);
    emit dropFieldChanged(this);
}

// ---- editing

void CCDDropAcceptTextField::deleteRange(int from, int to)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void CCDDropAcceptTextField::deleteBackward()
{
    const sw::AttributedString text = attributedText();
    const sw::TextRange selection = selectionOf(textCursor());
    const sw::TextRange range = ImportFormatTokens::deleteBackwardRange(text, selection);
    if (range.length == 0)
        return;
    // Deleting one plain character sends no dropFieldChanged. A selection or a range of several
    // characters does, and tokenRangeAt catches a token whose label is a single character.
    const bool whole = selection.length > 0 || range.length > 1 ||
                       ImportFormatTokens::tokenRangeAt(text, range.location).length > 0;
    deleteRange(range.location, range.end());
    if (whole)
        emit dropFieldChanged(this);
}

void CCDDropAcceptTextField::deleteForward()
{
    const sw::TextRange range =
        ImportFormatTokens::deleteForwardRange(attributedText(), selectionOf(textCursor()));
    if (range.length > 0)
        deleteRange(range.location, range.end());
}

void CCDDropAcceptTextField::insertPlainText(const QString& typed)
{
    // Typing after a token never continues it.
    QString text = typed;
    text.replace(u'\r', u'\n');
    QTextCursor cursor = textCursor();
    // The empty format replaces the one at the caret, and each newline starts a new block, which
    // attributedText reads back as a newline.
    cursor.insertText(text, QTextCharFormat());
    setTextCursor(cursor);
}

void CCDDropAcceptTextField::keyPressEvent(QKeyEvent* event)
{
    // With a command modifier the key goes to QTextEdit, which keeps its shortcuts working.
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!(event->modifiers() & commands)) {
        // Backspace and Delete are taken here because QTextEdit would remove a single character
        // out of a token.
        if (event->key() == Qt::Key_Backspace) {
            deleteBackward();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            deleteForward();
            event->accept();
            return;
        }
        const QString typed = event->text();
        // The Return key arrives as "\r", which is not printable and so is named here with Tab.
        // Keys without text, such as the arrows, fall through to QTextEdit.
        if (!typed.isEmpty() &&
            (typed.at(0).isPrint() || typed == QLatin1String("\t") || typed == QLatin1String("\r"))) {
            insertPlainText(typed);
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void CCDDropAcceptTextField::adjustSelection()
{
    if (m_adjusting)
        return;
    const QTextCursor cursor = textCursor();
    const sw::TextRange selection = selectionOf(cursor);
    const sw::TextRange adjusted = ImportFormatTokens::adjustedSelection(attributedText(), selection);
    if (adjusted == selection)
        return;
    // setTextCursor sends the same signals that called this method, so the flag stops it from
    // calling itself.
    m_adjusting = true;
    QTextCursor changed = cursor;
    // The direction is kept so that extending the selection goes on from the same end. With the
    // anchor at 10, the caret at 4 and an adjusted range of 2 to 10, the anchor is set to 10 and
    // the caret to 2.
    const bool backwards = cursor.position() < cursor.anchor();
    changed.setPosition(backwards ? adjusted.end() : adjusted.location);
    changed.setPosition(backwards ? adjusted.location : adjusted.end(), QTextCursor::KeepAnchor);
    setTextCursor(changed);
    m_adjusting = false;
}

// ---- drops and pastes

QMimeData* CCDDropAcceptTextField::createMimeDataFromSelection() const
{
    const sw::TextRange selection = selectionOf(textCursor());
    const sw::AttributedString selected = attributedText().substring(selection);
    auto* data = new QMimeData;
    data->setText(selected.string());
    // Other programs get the labels as plain text, this field gets the tokens. The false leaves
    // out the grouping mark, as a selection is only a piece of a format.
    data->setData(kFormatMime, ImportFormatTokens::formatStringFromTokens(selected, false).toUtf8());
    return data;
}

bool CCDDropAcceptTextField::canInsertFromMimeData(const QMimeData* source) const
{
    return carriesTagList(source) || QTextEdit::canInsertFromMimeData(source);
}

void CCDDropAcceptTextField::insertFromMimeData(const QMimeData* source)
{
    // A tag list that can't be read inserts nothing; it does not fall back to the text the data
    // may also carry.
    if (carriesTagList(source)) {
        // Tokens go to the end of the text, in the order given.
        if (const auto tags = ImportPasteboard::textTagList(*source))
            for (int tag : *tags)
                appendTextTag(tag);
        return;
    }
    // This must be tried before the plain text, because a selection copied from the field carries
    // both and the text alone would lose the tokens.
    if (source && source->hasFormat(kFormatMime))
        insertAttributed(
            ImportFormatTokens::tokensFromFormatString(QString::fromUtf8(source->data(kFormatMime))));
    else if (source && source->hasText())
        insertPlainText(source->text());
}

void CCDDropAcceptTextField::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptTagDrag(event))
        QTextEdit::dragEnterEvent(event);
}

void CCDDropAcceptTextField::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptTagDrag(event))
        QTextEdit::dragMoveEvent(event);
}

void CCDDropAcceptTextField::dropEvent(QDropEvent* event)
{
    if (!carriesTagList(event->mimeData())) {
        QTextEdit::dropEvent(event);
        return;
    }
    // acceptTagDrag also returns true for a drag it refused, so the accepted state has to be
    // checked as well before anything is inserted.
    if (!acceptTagDrag(event) || !event->isAccepted())
        return;
    insertFromMimeData(event->mimeData());
}
