// CDDTextBlock: lists. An item is a paragraph whose first run is its marker (a
// run carrying the list as "FTTextList", holding the marker text between tabs);
// the marker's paragraph style sets the two list tab stops and the head indent,
// so the number stands after the first tab and the text wraps at the second.
#include "foundation/CDDTextBlock.h"

#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextTab.h"
#include "text/CCTextList.h"
#include "text/CCTextView.h"
#include "text/SystemAttributeName.h"

namespace {

// The first run of a paragraph: the longest run of equal attributes at its start.
sw::TextAttributes firstRun(const sw::AttributedString& text, const sw::TextRange& paragraph,
                            sw::TextRange* run = nullptr)
{
    // The search is limited to the paragraph, since a following paragraph with equal attributes
    // would otherwise lengthen the run. An empty paragraph still asks for one character.
    sw::TextRange found;
    const sw::TextAttributes attributes = text.attributesAt(
        paragraph.location, &found, sw::TextRange(paragraph.location, std::max(1, paragraph.length)));
    if (run)
        *run = found;
    return attributes;
}

// Lists are told apart by identity: two lists of the same type are different lists, and items
// belong together when they share one CCTextList object.
std::shared_ptr<CCTextList> listOf(const sw::TextAttributes& attributes)
{
    return attributes.identityValue<CCTextList>(sw::AttributeName::TextList);
}

// A paragraph range at a time from the start, so that edits in front move the rest.
sw::TextRange paragraphAt(const sw::AttributedString& text, int location)
{
    return text.paragraphRange(sw::TextRange(location, 0));
}

// The attributes are a copy, so the marker looks like the text it precedes without changing that
// text. Callers count number from 0.
sw::AttributedString marker(const std::shared_ptr<CCTextList>& list, int number,
                            sw::TextAttributes attributes)
{
    attributes.setIdentityValue(sw::AttributeName::TextList, list);
    attributes.remove(sw::AttributeName::TextTag);
    return sw::AttributedString(list->bulletMarkerForLineNumber(number), attributes);
}

bool isListTab(const sw::TextTab& tab)
{
    return tab.option(sw::AttributeName::TextListTab).toBool();
}

} // namespace

// The first list found in text order wins when the selection touches several. A last paragraph
// that starts at the very end of the text has no character to carry a list and is skipped.
std::shared_ptr<CCTextList> CDDTextBlock::selectedTextList() const
{
    const sw::TextStorage* text = getContents();
    if (!text || text->isEmpty())
        return nullptr;
    // While editing, the paragraphs the selection touches.
    for (const sw::TextRange& paragraph : text->paragraphRanges(selectionOrWhole()))
        if (paragraph.location < text->length())
            if (auto list = listOf(firstRun(*text, paragraph)))
                return list;
    return nullptr;
}

// Type 0 stands for no list, both here and in SetListType.
listType CDDTextBlock::GetListType() const
{
    const auto list = selectedTextList();
    return listType(list ? list->listType() : 0);
}

// Three cases: a list already in the scope gets the new type and takes in the scope's other
// paragraphs; without one, an edit makes a list of the selected paragraphs that have text; outside
// an edit the whole text becomes a list. Type 0 where there is no list changes nothing.
void CDDTextBlock::SetListType(listType type)
{
    sw::TextStorage* text = getContents();
    if (!text || text->isEmpty())
        return;
    // The canvas hears nothing of the markers' edits.
    auto* delegate = text->delegate();
    // From here each way out has to call endEditing and put the delegate back; the branch that
    // returns early does both itself.
    text->setDelegate(nullptr);
    text->beginEditing();

    const auto listStyle = [this](const sw::TextAttributes& attributes) {
        sw::ParagraphStyle style = attributes.paragraphStyle().value_or(sw::ParagraphStyle::defaultStyle());
        QList<sw::TextTab> tabs = style.tabStops();
        // One tagged tab among the first two is enough to take the pair as present, so applying
        // the style again does not add a second pair.
        const bool hasListTabs = tabs.size() >= 2 && (isListTab(tabs[0]) || isListTab(tabs[1]));
        if (!hasListTabs) {
            // The text tab is put in front first and the marker tab after it, so the marker tab
            // ends at index 0 and the text tab at index 1, whose position becomes the head indent.
            const QVariantMap option{{sw::AttributeName::TextListTab, true}};
            tabs.prepend(sw::TextTab(sw::TextTab::Left, mdListTextTab, option));
            tabs.prepend(sw::TextTab(sw::TextTab::Left, mdListMarkerTab, option));
        }
        for (int i = 2; i < tabs.size(); ++i)
            tabs[i] = sw::TextTab(tabs[i].type(), tabs[i].location() + mdListMarkerTab + mdListTextTab,
                                  tabs[i].options());
        style.setTabStops(tabs);
        style.setHeadIndent(tabs[1].location());
        return style;
    };

    // While editing, the paragraphs of the selection; the whole text otherwise.
    const sw::TextRange scope = text->paragraphRange(selectionOrWhole());
    // Inserted markers push the end of the scope back, so scopeEnd grows with them; otherwise the
    // last paragraphs would be missed.
    int scopeEnd = scope.end();
    if (const auto list = selectedTextList()) {
        const sw::TextRange first = paragraphAt(*text, scope.location);
        sw::TextRange markerRun;
        const auto firstList = CCTextList::fromAttribute(
            text->attributeAt(sw::AttributeName::TextList, first.location, &markerRun));
        // Turning the list off where the first paragraph is a marker and nothing else removes that
        // paragraph's characters and leaves the other items as they are.
        if (type == 0 && firstList == list && markerRun.location == first.location &&
            markerRun.length == first.length) {
            text->deleteCharacters(first);
        } else {
            // The items share this object, so the new type also holds for items outside the
            // selection; updateTextList then rewrites their markers.
            list->setListType(type);
            // The lower bound of one character past the start lets the loop run once even when the
            // scope is empty.
            for (int at = scope.location;
                 at < text->length() && at < std::max(scopeEnd, scope.location + 1);) {
                const sw::TextRange paragraph = paragraphAt(*text, at);
                sw::TextRange run;
                sw::TextAttributes attributes = firstRun(*text, paragraph, &run);
                const bool member = listOf(attributes) == list;
                attributes.setIdentityValue(sw::AttributeName::TextList, list);
                if (member) {
                    text->addAttributes(attributes, run);
                    at = paragraph.end();
                } else {
                    // A placeholder that renumbering turns into a marker.
                    text->insert(paragraph.location, sw::AttributedString(QStringLiteral(" "), attributes));
                    // For a paragraph from 5 to 10 the placeholder makes it end at 11, so the walk
                    // goes on at 11 and a scope that ended at 10 now ends at 11.
                    at = paragraph.end() + 1;
                    ++scopeEnd;
                }
                // An empty paragraph has no end beyond its start, so the walk could not get any
                // further.
                if (paragraph.length == 0)
                    break;
            }
            updateTextList(list);
        }
    } else if (type != 0 && m_bIsEditing) {
        const auto made = std::make_shared<CCTextList>(int(type));
        int number = 0;
        int caret = -1;
        for (int at = scope.location; at < scopeEnd && at < text->length();) {
            const sw::TextRange paragraph = paragraphAt(*text, at);
            at = paragraph.end();
            // contentsEnd leaves out the line end, so it equals the start for a paragraph that
            // holds nothing else.
            const int contentsEnd = text->paragraphBounds(paragraph.location).contentsEnd;
            if (contentsEnd == paragraph.location) {
                caret = paragraph.end();
                if (paragraph.length == 0)
                    break;
                continue; // an empty paragraph stays out of the list
            }
            const sw::TextAttributes attributes = text->attributesAt(paragraph.location);
            // The number goes up here and not for skipped paragraphs, so an empty line between two
            // items leaves no gap in the numbering.
            const sw::AttributedString mark = marker(made, number++, attributes);
            if (!mark.isEmpty())
                text->insert(paragraph.location, mark);
            // With a paragraph from 0 to 6 and a marker of 3 characters the item runs from 0 to 9,
            // the next paragraph starts at 9, and scopeEnd moves by 3.
            const sw::TextRange item(paragraph.location, paragraph.length + mark.length());
            text->addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(listStyle(attributes)),
                               item);
            at = item.end();
            scopeEnd += mark.length();
            caret = item.end();
        }
        text->endEditing();
        text->setDelegate(delegate);
        // The caret goes behind the last paragraph visited, and is set after endEditing, when the
        // insertions are complete.
        if (caret >= 0)
            mEditor->setSelectedRange(sw::TextRange(caret, 0));
        return;
    } else if (type != 0) {
        const auto made = std::make_shared<CCTextList>(int(type));
        int number = 0;
        // Unlike the branch above, this one gives empty paragraphs a marker and a number too. The
        // walk stops on reaching the end of the text, so nothing is added after a final line end.
        for (int at = 0; at <= text->length();) {
            const sw::TextRange paragraph = paragraphAt(*text, at);
            const sw::TextAttributes attributes =
                text->attributesAt(std::min(paragraph.location, std::max(0, text->length() - 1)));
            const sw::AttributedString mark = marker(made, number++, attributes);
            text->insert(paragraph.location, mark);
            const sw::TextRange item(paragraph.location, paragraph.length + mark.length());
            text->addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(listStyle(attributes)),
                               item);
            at = item.end();
            if (at >= text->length())
                break;
        }
    }
    text->endEditing();
    text->setDelegate(delegate);
}

// Renumbers in one pass from the start of the text: it replaces the first run of each item, gives
// a marker to paragraphs lying between two items, and opens an item after a final line end. Its
// beginEditing and endEditing may nest inside those of SetListType.
void CDDTextBlock::updateTextList(const std::shared_ptr<CCTextList>& list)
{
    sw::TextStorage* text = getContents();
    if (!text || text->isEmpty() || !list)
        return;
    text->beginEditing();
    // Whether some paragraph from at on is an item of the list.
    const auto itemFollows = [&](int at) {
        // The scan covers the remaining text, as an item may lie several paragraphs further on.
        for (const sw::TextRange& p : text->paragraphRanges(sw::TextRange(at, text->length() - at)))
            if (p.location < text->length() && listOf(firstRun(*text, p)) == list)
                return true;
        return false;
    };
    int number = 0;
    bool seen = false;
    for (int at = 0; at < text->length();) {
        const sw::TextRange paragraph = paragraphAt(*text, at);
        sw::TextRange run;
        const sw::TextAttributes attributes = firstRun(*text, paragraph, &run);
        int end = paragraph.end();
        if (listOf(attributes) == list) {
            seen = true;
            const sw::AttributedString mark = marker(list, number++, attributes);
            text->replaceCharacters(run, mark);
            // The end moves by the difference in length: when a marker grows from 3 to 4
            // characters, going from one digit to two, the next paragraph starts one character
            // later.
            end += mark.length() - run.length;
            // The item's own characters keep word wrapping, so its lines stay
            // visible should the marker (and with it the list style) go.
            const sw::TextRange rest = sw::TextRange::fromTo(run.location + mark.length(), end);
            if (!rest.isEmpty()) {
                sw::ParagraphStyle style = sw::ParagraphStyle::defaultStyle();
                const auto tabs = sw::ParagraphStyle::defaultTabStops();
                style.setHeadIndent(tabs.size() > 1 ? tabs[1].location() : 0.0);
                text->addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(style), rest);
            }
        } else if (seen && itemFollows(paragraph.location)) {
            // A paragraph split off by Return between two items gets its marker here. Paragraphs
            // before the first item or after the last one stay out of the list.
            const sw::AttributedString mark = marker(list, number++, attributes);
            text->insert(paragraph.location, mark);
            end += mark.length();
        }
        at = end;
        if (paragraph.length == 0)
            break;
    }
    // A final line end in an item opens a new item after it.
    const int length = text->length();
    // The empty line after a final line end has no characters, so the loop never visits it. It
    // takes the next number and the look of the item before it.
    if (length > 0 && sw::AttributedString::isParagraphSeparator(text->string().at(length - 1))) {
        const sw::TextRange last = paragraphAt(*text, length - 1);
        const sw::TextAttributes attributes = firstRun(*text, last);
        if (listOf(attributes) == list)
            text->append(marker(list, number, attributes));
    }
    text->endEditing();
}
