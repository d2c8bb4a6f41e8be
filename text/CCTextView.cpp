/*
 * Routes editing commands, mouse input and drops either to one highlighted data field or to the
 * plain TextEditor behaviour. The highlight is a tag number kept by the layout manager, and each
 * field command reads it first; at 0 the command goes to the base class. Deletion edits a copy and
 * hands it to setContents, while attribute commands pass a small change function to changeField,
 * which applies it in place. Both paths register undo before the storage changes and report the
 * change afterwards. A press sets the selection first and the highlight second, because the
 * selection override clears the highlight.
 */
#include "text/CCTextView.h"

#include "text/CCCustomSelection.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributeName.h"
#include "platform/text/FontManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"

#include <QMimeData>
#include <QRegularExpression>

namespace {

// Added to a field's kern by loosenKerning and subtracted by tightenKerning.
constexpr double kFieldKernStep = 0.1;

// Searched in this order by both acceptsDrop and droppedText, so a vCard type that is accepted can
// also be turned into text.
const QStringList kVCardFormats = {QStringLiteral("text/vcard"), QStringLiteral("text/x-vcard"),
                                   QStringLiteral("text/directory")};

// The formatted name ("FN") of a vCard, unfolded and unescaped; empty without one.
QString vCardName(const QByteArray& card)
{
    // Folded lines go on after a line break and one blank or tab.
    const QString text =
        QString::fromUtf8(card).replace(QRegularExpression(QStringLiteral("\r?\n[ \t]")), {});
    // Unfolding has to come before this split, otherwise a folded name would be cut at its first
    // line break.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        // Parameters and a group prefix are stripped: "item1.FN;CHARSET=UTF-8" becomes "item1.FN"
        // and then "FN".
        const QString name = line.left(colon).section(u';', 0, 0).section(u'.', -1).trimmed();
        if (name.compare(QLatin1String("FN"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(colon + 1);
        value.replace(QLatin1String("\\n"), QLatin1String("\n"), Qt::CaseInsensitive)
            .replace(QLatin1String("\\,"), QLatin1String(","))
            .replace(QLatin1String("\\;"), QLatin1String(";"))
            .replace(QLatin1String("\\\\"), QLatin1String("\\"));
        // The first FN line wins, even when its value is empty.
        return value.trimmed();
    }
    return {};
}

// The runs of the data field tag in text, in order.
QList<sw::TextRange> fieldRuns(const sw::AttributedString& text, int tag)
{
    QList<sw::TextRange> runs;
    // The ranges are copied into a list, so callers can edit the text without disturbing this
    // walk.
    for (const sw::AttributeValueRun& run :
         text.attributeRuns(sw::AttributeName::TextTag, sw::TextRange(0, text.length()))) {
        const auto field = CCTextTagAttribute::fromAttribute(run.value);
        if (field && field->tag() == tag)
            runs.append(run.range);
    }
    return runs;
}

} // namespace

// Null when there is no layout manager or it is of another kind; callers test for that and then
// behave as if no field were highlighted.
CCCustomSelection* CCTextView::customSelection() const
{
    return dynamic_cast<CCCustomSelection*>(layoutManager());
}

// 0 means that no field is highlighted, and also stands for a layout manager that cannot hold a
// highlight.
int CCTextView::highlightedDataField() const
{
    const CCCustomSelection* selection = customSelection();
    return selection ? selection->getHighlightedDataField() : 0;
}

// With a data field highlighted, a ruler marker's move keeps the tab stops alike in every
// paragraph: the whole text, when the field starts the selection; else nothing.
sw::TextRange CCTextView::rangeForMarkerMove() const
{
    if (highlightedDataField() == 0)
        return TextEditor::rangeForMarkerMove();
    const sw::TextStorage* storage = textStorage();
    const int at = selectedRange().location;
    // A caret at the end of the text has no character after it, so the bound is tested before
    // attributesAt reads there.
    if (!storage || at >= storage->length() ||
        !storage->attributesAt(at).contains(sw::AttributeName::TextTag))
        return sw::TextRange();
    return sw::TextRange(0, storage->length());
}

// Text ------------------------------------------------------------------------------------

void CCTextView::insertTextualObject(const QString& text)
{
    insertText(text);
}

// Unlike setContents, this registers no undo step and does not call didChangeText; a caller that
// needs either has to see to it.
void CCTextView::deleteTextTags()
{
    sw::TextStorage* storage = textStorage();
    if (!storage || storage->isEmpty())
        return;
    storage->beginEditing();
    storage->removeAttribute(sw::AttributeName::TextTag, sw::TextRange(0, storage->length()));
    storage->removeAttribute(sw::AttributeName::TextList, sw::TextRange(0, storage->length()));
    storage->endEditing();
}

void CCTextView::setContents(const sw::AttributedString& contents)
{
    sw::TextStorage* storage = textStorage();
    if (!storage)
        return;
    // Has to run while the storage still holds the old text, which is what an undo brings back.
    registerContentsForUndo();
    storage->beginEditing();
    storage->setAttributedString(contents);
    storage->endEditing();
    // The selection shrinks to a caret at its old start: a selection from 5 to 9 becomes a caret
    // at 5.
    setSelectedRange(sw::TextRange(selectedRange().location, 0));
    setNeedsDisplay();
    didChangeText();
}

void CCTextView::willPaste(sw::AttributedString& text)
{
    // Only what is pasted loses its fields and markers; the text pasted into keeps its own.
    text.removeAttribute(sw::AttributeName::TextTag, sw::TextRange(0, text.length()));
    text.removeAttribute(sw::AttributeName::TextList, sw::TextRange(0, text.length()));
}

// Data-field unit commands ---------------------------------------------------------------------

bool CCTextView::deleteField()
{
    const int tag = highlightedDataField();
    sw::TextStorage* storage = textStorage();
    if (tag == 0 || !storage)
        return false;
    // Working on a copy lets setContents swap in the result at once, so deleting many runs takes a
    // single undo step.
    sw::AttributedString copy(*storage);
    const QList<sw::TextRange> runs = fieldRuns(copy, tag);
    // Deletes from back to front so the ranges still to come stay valid. With runs of length 3 at
    // 2 and 10, deleting the first one first would move the other to 7.
    for (auto it = runs.crbegin(); it != runs.crend(); ++it)
        copy.deleteCharacters(*it);
    setContents(copy);
    // setContents registers its step without a name, so the name is given afterwards.
    if (sw::UndoManager* manager = undoManager())
        manager->setActionName(swTr("DELETE_FIELD"));
    return true;
}

// A true result means the command was handled for the field, and the callers then skip the base
// class version.
bool CCTextView::changeField(const char* key, const FieldChange& change)
{
    const int tag = highlightedDataField();
    sw::TextStorage* storage = textStorage();
    if (tag == 0 || !storage)
        return false;
    registerContentsForUndo(swTr(key));
    storage->beginEditing();
    // The ranges are gathered once, before the first change, so a change may alter attributes but
    // must not alter the length of the text.
    for (const sw::TextRange& run : fieldRuns(*storage, tag))
        change(*storage, run);
    storage->endEditing();
    setNeedsDisplay();
    didChangeText();
    return true;
}

// Every attribute run of a field run changed alike.
static CCTextView::FieldChange eachRun(const std::function<void(sw::TextAttributes&)>& change)
{
    // Captured by value so that the returned function can outlive the parameter.
    return [change](sw::TextStorage& storage, const sw::TextRange& run) {
        storage.modifyAttributes(run, change);
    };
}

// With a field highlighted, both delete commands do the same thing; the direction matters only in
// the base class.
void CCTextView::deleteBackward()
{
    if (!deleteField())
        TextEditor::deleteBackward();
}

void CCTextView::deleteForward()
{
    if (!deleteField())
        TextEditor::deleteForward();
}

// The three ligature commands differ in the number they store: 1 for standard, 2 for all, 0 for
// none.
void CCTextView::useStandardLigatures()
{
    if (!changeField("USE_STANDARD_FIELD_LIGATURES",
                     eachRun([](sw::TextAttributes& a) { a.set(sw::AttributeName::Ligature, 1); })))
        TextEditor::useStandardLigatures();
}

void CCTextView::useAllLigatures()
{
    if (!changeField("USE_ALL_FIELD_LIGATURES",
                     eachRun([](sw::TextAttributes& a) { a.set(sw::AttributeName::Ligature, 2); })))
        TextEditor::useAllLigatures();
}

void CCTextView::turnOffLigatures()
{
    if (!changeField("TURN_OFF_FIELD_LIGATURES",
                     eachRun([](sw::TextAttributes& a) { a.set(sw::AttributeName::Ligature, 0); })))
        TextEditor::turnOffLigatures();
}

// Stores an explicit 0 instead of removing the attribute, so a later loosening starts from 0 and
// gives 0.1.
void CCTextView::turnOffKerning()
{
    if (!changeField("TURN_OFF_FIELD_KERNING",
                     eachRun([](sw::TextAttributes& a) { a.set(sw::AttributeName::Kern, 0.0); })))
        TextEditor::turnOffKerning();
}

// The kern of each run's start, one step further, over the whole run.
static CCTextView::FieldChange stepKern(double step)
{
    // A run with mixed kerns becomes uniform: 0.2 at its start and 0.5 further on, loosened once,
    // gives about 0.3 throughout. Separate occurrences of the field each step from their own
    // start.
    return [step](sw::TextStorage& storage, const sw::TextRange& run) {
        const double kern = storage.attributesAt(run.location).number(sw::AttributeName::Kern);
        storage.addAttribute(sw::AttributeName::Kern, kern + step, run);
    };
}

void CCTextView::loosenKerning()
{
    if (!changeField("LOOSEN_FIELD_KERNING", stepKern(kFieldKernStep)))
        TextEditor::loosenKerning();
}

// No limit is applied here: tightening from 0 gives -0.1, then about -0.2.
void CCTextView::tightenKerning()
{
    if (!changeField("TIGHTEN_FIELD_KERNING", stepKern(-kFieldKernStep)))
        TextEditor::tightenKerning();
}

void CCTextView::changeAttributes(const sw::FontManager& converter)
{
    // Each attribute run is converted from its own attributes, where changeFont uses the font at
    // the start for the whole run. Capturing the converter by reference works because changeField
    // calls the function before it returns.
    if (!changeField("CHANGE_FIELD_ATTRS",
                     eachRun([&converter](sw::TextAttributes& a) { a = converter.convertAttributes(a); })))
        TextEditor::changeAttributes(converter);
}

void CCTextView::changeFont(const sw::FontManager& converter)
{
    // The font of each run's start, converted, over the whole run.
    auto convert = [&converter](sw::TextStorage& storage, const sw::TextRange& run) {
        // An occurrence without a font at its start is left as it is.
        if (const auto font = storage.attributesAt(run.location).font())
            storage.addAttribute(sw::AttributeName::Font, QVariant::fromValue(converter.convertFont(*font)),
                                 run);
    };
    if (!changeField("CHANGE_FIELD_FONT", convert))
        TextEditor::changeFont(converter);
}

void CCTextView::changeColor(const QColor& color)
{
    if (!changeField("CHANGE_FIELD_COLOR",
                     eachRun([&color](sw::TextAttributes& a) { a.setForegroundColor(color); })))
        TextEditor::changeColor(color);
}

// Selection ----------------------------------------------------------------------------------------

void CCTextView::setSelectedRange(const sw::TextRange& range, bool stillSelecting)
{
    // Moving the selection ends the highlight, so that later commands act on the selection again
    // and not on the field.
    if (CCCustomSelection* selection = customSelection();
        selection && selection->getHighlightedDataField() != 0)
        selection->setHighlightedDataField(0);
    sw::TextRange adjusted = range;
    const sw::TextStorage* storage = textStorage();
    // These bounds also make the location a valid index for the attribute lookups below.
    if (storage && adjusted.end() < storage->length() && adjusted.location >= 0) {
        // A list marker or anchored text that the range starts inside is
        // selected whole, together with what was asked for. A range starting at
        // its first character splits nothing: the caret can still pass it.
        sw::TextRange run;
        // With a marker at 10 of length 4, a request for 12 of length 5 becomes 10 of length 7.
        if (storage->attributeAt(sw::AttributeName::TextList, adjusted.location, &run).isValid() &&
            run.location < adjusted.location)
            adjusted = adjusted.united(run);
        // Looks at the location as already adjusted, so a marker that itself starts inside
        // anchored text widens the range once more. The lookup overwrites run.
        if (storage->attributeAt(sw::AttributeName::AnchorText, adjusted.location, &run).toBool() &&
            run.location < adjusted.location)
            adjusted = adjusted.united(run);
    }
    TextEditor::setSelectedRange(adjusted, stillSelecting);
}

std::optional<sw::TextRange> CCTextView::fieldUnder(const QPointF& point) const
{
    sw::LayoutManager* manager = layoutManager();
    const sw::TextStorage* storage = textStorage();
    if (!manager || !storage || storage->isEmpty())
        return std::nullopt;
    const int index = manager->characterIndexForPoint(point, textContainer());
    // The index alone does not prove a hit; the point must also lie within that character's
    // rectangle.
    if (!manager->boundingRectForCharacterRange(sw::TextRange(index, 1), textContainer()).contains(point))
        return std::nullopt;
    sw::TextRange run;
    const auto field =
        CCTextTagAttribute::fromAttribute(storage->attributeAt(sw::AttributeName::TextTag, index, &run));
    // Tag 0 cannot be highlighted, since 0 is the value for no highlight.
    if (!field || field->tag() == 0)
        return std::nullopt;
    return run;
}

void CCTextView::mousePress(const QPointF& point, Qt::KeyboardModifiers modifiers, int clickCount)
{
    m_pressedField.reset();
    // The base class goes first, so that the selection it makes is replaced below when the press
    // hits a field.
    TextEditor::mousePress(point, modifiers, clickCount);
    CCCustomSelection* selection = customSelection();
    // Shift presses and multiple clicks keep the selection the base class made.
    if (!selection || (modifiers & Qt::ShiftModifier) || clickCount != 1)
        return;
    const std::optional<sw::TextRange> run = fieldUnder(point);
    if (!run)
        return;
    // fieldUnder returns only the range, so the tag is read again at its start, where that call
    // has already found a valid field.
    const auto field = CCTextTagAttribute::fromAttribute(
        textStorage()->attributeAt(sw::AttributeName::TextTag, run->location));
    // The field is one unit: no caret inside it, the selection empty at its start.
    setSelectedRange(sw::TextRange(run->location, 0));
    // Must follow the selection change, which would clear the highlight again.
    selection->setHighlightedDataField(field->tag());
    m_pressedField = run;
}

void CCTextView::mouseDrag(const QPointF& point)
{
    if (m_pressedField) {
        const std::optional<sw::TextRange> run = fieldUnder(point);
        // Locations are compared, not tags, so another occurrence of the same field counts as
        // outside.
        if (run && run->location == m_pressedField->location)
            return;
        // Once the pointer has left the field, the rest of the drag belongs to the base class,
        // even if it comes back.
        m_pressedField.reset();
    }
    TextEditor::mouseDrag(point);
}

void CCTextView::mouseRelease(const QPointF& point)
{
    if (m_pressedField) {
        const std::optional<sw::TextRange> run = fieldUnder(point);
        if (run && run->location == m_pressedField->location) {
            // A click: the highlight stays until the selection moves.
            m_pressedField.reset();
            // The base class release is skipped on this path, so the tracking has to be ended
            // here.
            endMouseTracking();
            return;
        }
        m_pressedField.reset();
    }
    TextEditor::mouseRelease(point);
}

bool CCTextView::shouldDrawInsertionPoint() const
{
    // The selection is empty while a field is highlighted, so a caret would otherwise be due at
    // the field's start.
    return highlightedDataField() == 0;
}

bool CCTextView::acceptsDrop(const QMimeData* data) const
{
    if (!data)
        return false;
    for (const QString& format : kVCardFormats) {
        if (data->hasFormat(format))
            return true;
    }
    return data->hasFormat(QStringLiteral("text/richtext")) || TextEditor::acceptsDrop(data);
}

std::optional<sw::AttributedString> CCTextView::droppedText(const QMimeData* data) const
{
    // Text from the base class takes precedence, so a vCard that also offers text is not reduced
    // to its name.
    if (auto text = TextEditor::droppedText(data))
        return text;
    for (const QString& format : kVCardFormats) {
        // The first offered type decides: a card without an FN line gives an empty text, and the
        // remaining types are not tried.
        if (data->hasFormat(format))
            return sw::AttributedString(vCardName(data->data(format)), pasteAttributes());
    }
    return std::nullopt;
}
