#include "platform/text/TextStorage.h"

#include "platform/text/TextStorageDelegate.h"
#include "platform/text/TextStorageObserver.h"

#include <algorithm>

namespace sw {

TextStorage::TextStorage() = default;

TextStorage::TextStorage(const AttributedString& contents) : AttributedString(contents) {}

TextStorage::~TextStorage() = default;

void TextStorage::addObserver(TextStorageObserver* observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void TextStorage::removeObserver(TextStorageObserver* observer)
{
    std::erase(m_observers, observer);
}

void TextStorage::beginEditing()
{
    ++m_editingDepth;
}

void TextStorage::endEditing()
{
    if (m_editingDepth == 0)
        return;
    if (--m_editingDepth == 0 && m_editedMask != 0 && !m_processing)
        processEditing();
}

void TextStorage::edited(int mask, const TextRange& range, int changeInLength)
{
    if (m_fixing)
        return; // part of processing the batch; already inside its paragraphs
    // range is in the coordinates before this change, as is the batch's range
    // so far; their union, grown by the change, covers both in the new text.
    if (m_editedMask == 0) {
        m_editedRange = range;
        m_changeInLength = 0;
    } else {
        m_editedRange = m_editedRange.united(range);
    }
    m_editedRange.length += changeInLength;
    m_changeInLength += changeInLength;
    m_editedMask |= mask;
    m_editedRange = m_editedRange.clamped(length());
    if (m_editingDepth == 0 && !m_processing)
        processEditing();
}

void TextStorage::processEditing()
{
    m_processing = true;
    if (m_delegate)
        m_delegate->textStorageWillProcessEditing(*this);
    const TextRange invalidated = paragraphRange(m_editedRange);
    if (m_fixesParagraphStyles) {
        m_fixing = true;
        fixParagraphStyles(invalidated);
        m_fixing = false;
    }
    if (m_delegate)
        m_delegate->textStorageDidProcessEditing(*this);

    // Observers see the batch as the delegate left it; clear it first so an
    // observer that edits starts a batch of its own.
    const int mask = m_editedMask;
    const TextRange edited = m_editedRange;
    const int delta = m_changeInLength;
    const TextRange touched = paragraphRange(edited).united(invalidated.clamped(length()));
    m_editedMask = 0;
    m_editedRange = TextRange();
    m_changeInLength = 0;
    m_processing = false;
    const std::vector<TextStorageObserver*> observers = m_observers;
    for (TextStorageObserver* observer : observers)
        observer->textStorageEdited(*this, mask, edited, delta, touched);
}

} // namespace sw
