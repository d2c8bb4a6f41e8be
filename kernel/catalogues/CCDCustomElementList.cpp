/*
 * Keeps an ordered list of custom elements in memory and moves it to and from the user defaults as
 * one array of dictionaries. The editing calls check the position first and the name second; a
 * refusal is logged and reported as false. An edit is not persisted by itself: store() writes the
 * whole list at once.
 */
#include "kernel/catalogues/CCDCustomElementList.h"

#include "kernel/catalogues/DesignElementTypeKeys.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QVariantList>
#include <memory>

const QString CCDCustomElementList::kDefaultsKey = QStringLiteral("CustomDesignElementList");

namespace {

// Holds a pointer rather than the list itself, so that resetShared() can destroy it; references
// obtained from getShared() before that are dead afterwards.
std::unique_ptr<CCDCustomElementList>& sharedSlot()
{
    static std::unique_ptr<CCDCustomElementList> shared;
    return shared;
}

// An insertion may also stand just past the last element (atEnd).
bool refuseIndex(int index, int count, const char* operation, bool atEnd = false)
{
    // With three elements, index 3 passes for an insertion only, while -1 and 4 are refused in
    // either case.
    if (index >= 0 && (index < count || (atEnd && index == count)))
        return false;
    SW_LOG() << QStringLiteral("CCDCustomElementList(%1): Invalid index=%2; (count=%3)")
                    .arg(QLatin1String(operation))
                    .arg(index)
                    .arg(count);
    return true;
}

bool refuseName(const QString& name, const char* operation)
{
    if (CCDCustomElementList::isAcceptableName(name))
        return false;
    SW_LOG() << QStringLiteral(
                    "CCDCustomElementList(%1): the name '%2' is reserved for a built-in design element")
                    .arg(QLatin1String(operation), name);
    return true;
}

} // namespace

CCDCustomElementList& CCDCustomElementList::getShared()
{
    auto& shared = sharedSlot();
    if (!shared) {
        shared = std::make_unique<CCDCustomElementList>();
        shared->load();
    }
    return *shared;
}

void CCDCustomElementList::resetShared()
{
    sharedSlot().reset();
}

CCDCustomElement* CCDCustomElementList::elementAtIndex(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    return &m_elementArray[index];
}

CCDCustomElement* CCDCustomElementList::elementWithName(const QString& name)
{
    // Insertion does not compare names, so two elements may share one; the earlier in the user's
    // order hides the later.
    for (CCDCustomElement& element : m_elementArray)
        if (element.name() == name)
            return &element;
    return nullptr;
}

const CCDCustomElement* CCDCustomElementList::elementWithName(const QString& name) const
{
    // Borrows the non-const search; the return type makes the element read-only again.
    return const_cast<CCDCustomElementList*>(this)->elementWithName(name);
}

bool CCDCustomElementList::isAcceptableName(const QString& name)
{
    return !sw::isDesignElementTypeKey(name);
}

bool CCDCustomElementList::insertElement(const CCDCustomElement& element, int index)
{
    if (refuseIndex(index, count(), "insertElement:atIndex:", true))
        return false;
    if (refuseName(element.name(), "insertElement:atIndex:"))
        return false;
    m_elementArray.insert(index, element);
    return true;
}

bool CCDCustomElementList::replaceElement(const CCDCustomElement& element, int index)
{
    if (refuseIndex(index, count(), "replaceElement:atIndex:"))
        return false;
    if (refuseName(element.name(), "replaceElement:atIndex:"))
        return false;
    m_elementArray[index] = element;
    return true;
}

bool CCDCustomElementList::removeElementAtIndex(int index)
{
    if (refuseIndex(index, count(), "removeElementAtIndex:"))
        return false;
    m_elementArray.removeAt(index);
    return true;
}

void CCDCustomElementList::load()
{
    // Emptied before reading, so unsaved edits are gone even when nothing is stored, and element
    // pointers handed out earlier become invalid.
    m_elementArray.clear();
    // Entries that are not dictionaries are skipped, so the list may be shorter than the stored
    // array, and the next store() drops them for good.
    for (const QVariant& entry : sw::Defaults::standard().arrayForKey(kDefaultsKey))
        if (entry.typeId() == QMetaType::QVariantMap)
            m_elementArray.append(CCDCustomElement(entry.toMap()));
}

bool CCDCustomElementList::store() const
{
    QVariantList list;
    list.reserve(m_elementArray.size());
    for (const CCDCustomElement& element : m_elementArray)
        list.append(element.dictionary());
    sw::Defaults& defaults = sw::Defaults::standard();
    defaults.setObject(list, kDefaultsKey);
    // The result tells only whether synchronising succeeded; the list in memory is the same either
    // way.
    return defaults.synchronize();
}
