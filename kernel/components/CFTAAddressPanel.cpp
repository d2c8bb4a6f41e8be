/*
 * Reads an address panel by unpacking its stored components into the caller's list, while the
 * panel itself holds only plain settings.
 */
#include "kernel/components/CFTAAddressPanel.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDText.h"

#include <memory>

CFTAAddressPanel::CFTAAddressPanel(bool toFrom) : m_bToFrom(toFrom) {}

CFTAAddressPanel::~CFTAAddressPanel() = default;

void CFTAAddressPanel::SetFillColor(const CDDColor* color)
{
    if (color)
        mBackColor.copy(color);
    m_bFillBack = true;
}

bool CFTAAddressPanel::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    CFTComponent::Serialize(archive, list);
    if (archive.m_bStoring || !list)
        return true;
    CDDArchive components(false);
    if (!archive.GetData(ArchiveKey::Components, components))
        return true;
    const int count = components.arrayCount();
    for (int i = 0; i < count; ++i) {
        // The null list makes a nested panel return before it reads any children.
        std::unique_ptr<CFTComponent> made(
            CFTComponent::SerializeFromArchive(components.objectAtIndexInArray(i), nullptr, this));
        if (!made)
            continue;
        const CDDText* text = made->GetText();
        if (!text || text->isEmpty())
            continue;
        // Ownership passes to the list here; components skipped above are deleted by their
        // unique_ptr.
        list->push_back(made.release());
    }
    return true;
}
