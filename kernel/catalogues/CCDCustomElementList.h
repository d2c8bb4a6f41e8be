#pragma once
// The user's custom design elements, kept in the user default
// "CustomDesignElementList" (an array of element dictionaries, in the user's
// order) and held in memory by one shared list. Changes stay in memory until
// store(); load() discards them. After a store the format catalogue rebuilds its
// custom formats (CCDDesignElementFormat::loadCustomDesignElementFormats).
//
// Names that are type keys of the built-in formats ("CDDisc" ...) are refused:
// such an element would be taken for a built-in type wherever a name and a type
// key meet (label names, format IDs).

#include "kernel/catalogues/CCDCustomElement.h"

#include <QList>

class CCDCustomElementList
{
public:
    // The shared list, loaded from the user defaults on first use.
    static CCDCustomElementList& getShared();
    // Forgets the shared list (tests); the next getShared() loads afresh.
    static void resetShared();

    CCDCustomElementList() = default;

    // The live array.
    QList<CCDCustomElement>& array() { return m_elementArray; }
    const QList<CCDCustomElement>& array() const { return m_elementArray; }
    int count() const { return int(m_elementArray.size()); }
    // Null for an index outside the list. Pointers last until the list changes.
    CCDCustomElement* elementAtIndex(int index);
    // The first element whose name equals name exactly; null when none.
    CCDCustomElement* elementWithName(const QString& name);
    const CCDCustomElement* elementWithName(const QString& name) const;

    // Whether an element may carry that name (not a built-in type key).
    static bool isAcceptableName(const QString& name);
    // Appends when index equals the count, otherwise inserts at index. False (and
    // the list unchanged) for an index above the count or a refused name.
    bool insertElement(const CCDCustomElement& element, int index);
    // False (list unchanged) for an index outside the list or a refused name.
    bool replaceElement(const CCDCustomElement& element, int index);
    // False (list unchanged) for an index outside the list.
    bool removeElementAtIndex(int index);

    // Replaces the list by the stored one (empty when absent or not an array).
    void load();
    // Writes the list to the user defaults and synchronises them.
    bool store() const;

    static const QString kDefaultsKey; // "CustomDesignElementList"

private:
    QList<CCDCustomElement> m_elementArray;
};
