/*
 * Moves design elements between two owning lists, the pages in use and the released ones. Adding
 * or inserting takes an element off the released list, deleting puts it there instead of freeing
 * it, and the destructor frees both lists. An element must therefore never be in both at
 * destruction, or it would be deleted twice.
 */
#include "kernel/document/CFTDocumentController.h"

#include "kernel/document/CFTACoreDoc.h"

#include <algorithm>

CFTDocumentController::~CFTDocumentController()
{
    for (CFTACoreDoc*& element : m_elements) {
        delete element;
        element = nullptr;
    }
    // Nothing else owns a released element.
    for (const CFTACoreDoc* element : m_released)
        delete element;
}

int CFTDocumentController::AddDocument(CFTACoreDoc* element)
{
    if (!element || std::find(m_elements.begin(), m_elements.end(), element) != m_elements.end())
        return -1;
    m_elements.push_back(element);
    autoretain(element);
    return count() - 1;
}

int CFTDocumentController::InsertDocument(CFTACoreDoc* element, int index)
{
    if (!element || std::find(m_elements.begin(), m_elements.end(), element) != m_elements.end())
        return -1;
    // An index equal to the count is allowed and appends: with three elements, 9 becomes 3 and -2
    // becomes 0.
    const int at = std::clamp(index, 0, count());
    m_elements.insert(m_elements.begin() + at, element);
    autoretain(element);
    return at;
}

int CFTDocumentController::DeleteDocument(CFTACoreDoc* element)
{
    const auto at = std::find(m_elements.begin(), m_elements.end(), element);
    if (!element || at == m_elements.end())
        return -1;
    const int index = int(at - m_elements.begin());
    m_elements.erase(at);
    autorelease(element);
    // Emptying the list also answers 0, and m_currentIndex is left for the caller to update.
    return std::max(index - 1, 0);
}

void CFTDocumentController::autorelease(const CFTACoreDoc* element)
{
    // A second entry for the same element would make the destructor delete it twice.
    if (element && !isReleased(element))
        m_released.push_back(element);
}

void CFTDocumentController::autoretain(const CFTACoreDoc* element)
{
    const auto at = std::find(m_released.begin(), m_released.end(), element);
    if (at != m_released.end())
        m_released.erase(at);
}

CFTACoreDoc* CFTDocumentController::elementAt(int index) const
{
    return index >= 0 && index < count() ? m_elements[size_t(index)] : nullptr;
}

bool CFTDocumentController::isReleased(const CFTACoreDoc* element) const
{
    return std::find(m_released.begin(), m_released.end(), element) != m_released.end();
}
