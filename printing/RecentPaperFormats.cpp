/*
 * Keeps the recently used paper ids in memory and mirrors them in the user defaults. The first
 * call of shared creates the list and loads it; add, remove and clear change the list and then
 * store it. Readers get ids, which are resolved to formats again on each query.
 */
#include "printing/RecentPaperFormats.h"

#include "foundation/CAEnvironment.h"
#include "platform/Defaults.h"
#include "printing/PaperFormatLookup.h"

#include <memory>

const QString RecentPaperFormats::kDefaultsKey = QStringLiteral("PapperSelectionRecentList");

namespace {

std::unique_ptr<RecentPaperFormats>& sharedList()
{
    static std::unique_ptr<RecentPaperFormats> list;
    return list;
}

} // namespace

RecentPaperFormats& RecentPaperFormats::shared()
{
    auto& list = sharedList();
    if (!list) {
        list = std::make_unique<RecentPaperFormats>();
        list->load();
    }
    return *list;
}

// Destroys the list, so references taken from shared earlier must not be used afterwards.
void RecentPaperFormats::resetShared()
{
    sharedList().reset();
}

void RecentPaperFormats::load()
{
    m_ids = sw::Defaults::standard().stringArrayForKey(kDefaultsKey);
    // The shortened list is not written back here; the next change stores it.
    dropMissing();
}

void RecentPaperFormats::add(const QString& id)
{
    if (id.isEmpty())
        return;
    // Removing the id first makes a repeated choice move to the front instead of appearing twice.
    m_ids.removeAll(id);
    m_ids.prepend(id);
    // Runs before the cut to 20, so ids without a format do not push out usable ones.
    dropMissing();
    while (m_ids.size() > kMaxRecentSize)
        m_ids.removeLast();
    store();
}

void RecentPaperFormats::remove(const QString& id)
{
    m_ids.removeAll(id);
    store();
}

void RecentPaperFormats::clear()
{
    m_ids.clear();
    store();
}

QStringList RecentPaperFormats::recentArrayWithMediaType(int mediaType) const
{
    QStringList result;
    if (mediaType < 0 || mediaType > 2)
        return result;
    for (const QString& id : m_ids) {
        const auto format = PaperFormatLookup::formatWithId(id);
        if (!format)
            continue;
        // The disc tray is tested first, so a format that is both counts as 1.
        const int media = format->directToDisc() ? 1 : format->isLightScribe() ? 2 : 0;
        if (media == mediaType)
            result.append(id);
    }
    return result;
}

void RecentPaperFormats::installInEnvironment()
{
    // The callback asks for the shared list at each call instead of holding a reference, so it
    // keeps working after resetShared.
    CAEnvironment::setRecentPaperFormatsSource(
        [](int mediaType) { return RecentPaperFormats::shared().recentArrayWithMediaType(mediaType); });
}

void RecentPaperFormats::dropMissing()
{
    m_ids.removeIf([](const QString& id) { return !PaperFormatLookup::formatWithId(id); });
    m_ids.removeDuplicates();
}

void RecentPaperFormats::store()
{
    sw::Defaults& defaults = sw::Defaults::standard();
    defaults.setObject(m_ids, kDefaultsKey);
    // The settings hold every custom paper format, and a paper is chosen on the
    // main thread: written meanwhile.
    defaults.synchronizeInBackground();
}
