/*
 * Turns tracks added one by one into ranks. The constructor fixes from the key how ties are broken
 * and whether the key's text is read as a number; add() then keeps that number or a text's index,
 * and places() swaps the indexes for collated places before sorting. Locations are asked for by
 * index during the sort, so the caller's function must answer for every track added.
 */
#include "import/TrackOrder.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>

namespace sw {

namespace {

// A duration ("4:05", "1:2:05", or milliseconds as the library keeps them) or a year as the
// number it stands for, so that "10:00" follows "4:05"; -1 for a text that holds none, which
// sorts first as an empty text does.
qint64 numberIn(QStringView text)
{
    if (text.isEmpty())
        return -1;
    qint64 value = 0;
    for (const QStringView part : text.split(u':')) {
        bool ok = false;
        const qint64 n = part.toLongLong(&ok);
        // Tested before the multiplication, so value * 60 + n can't overflow. "1:2:05" runs
        // through 1, 62 and 3725; "4:05" gives 245 and "10:00" 600.
        if (!ok || n < 0 || value > (std::numeric_limits<qint64>::max() - n) / 60)
            return -1;
        value = value * 60 + n;
    }
    return value;
}

} // namespace

TrackOrder::Ties TrackOrder::tiesAfter(const QString& key)
{
    if (key == u"Name")
        return Ties::Title;
    if (key == u"Artist" || key == u"Album" || key == u"Composer" || key == u"Year")
        return Ties::Album;
    return Ties::Location;
}

TrackOrder::TrackOrder(const QString& key)
    : m_ties(tiesAfter(key)), m_byNumber(key == u"Total Time" || key == u"Year")
{
}

void TrackOrder::add(const Track& track)
{
    Entry entry{m_byNumber ? numberIn(track.sorted) : m_primaries.add(track.sorted)};
    if (m_ties == Ties::Album) {
        entry.album = m_albums.add(track.album);
        entry.disc = track.disc == 0 ? 1 : track.disc;
        entry.number = track.number;
    }
    m_entries.push_back(entry);
}

std::vector<int> TrackOrder::places(const std::function<QStringView(std::size_t)>& locationOf) const
{
    std::vector<Entry> entries = m_entries;
    const std::vector<int> primary = m_primaries.places();
    const std::vector<int> albumPlace = m_albums.places();
    for (Entry& entry : entries) {
        if (!m_byNumber)
            entry.primary = primary[std::size_t(entry.primary)];
        if (m_ties == Ties::Album)
            entry.album = albumPlace[std::size_t(entry.album)];
    }
    const auto before = [&](std::size_t a, std::size_t b) {
        const Entry& x = entries[a];
        const Entry& y = entries[b];
        // Without album ties, album, disc and number hold the same defaults in every entry, so
        // equal primaries fall through to the location.
        const auto tx = std::tie(x.primary, x.album, x.disc, x.number);
        const auto ty = std::tie(y.primary, y.album, y.disc, y.number);
        if (tx != ty)
            return tx < ty;
        return locationOf(a).compare(locationOf(b)) < 0;
    };
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), before);
    std::vector<int> places(entries.size());
    int place = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        // A track not less than its successor ties with it, and the place stands still. The next
        // different one takes its own position: 0, 1, 1, 3.
        if (k > 0 && before(order[k - 1], order[k]))
            place = int(k);
        places[order[k]] = place;
    }
    return places;
}

} // namespace sw
