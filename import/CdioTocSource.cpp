/*
 * Reads the track tables of discs through libcdio and returns them as nested variant maps.
 * tablesOfContents() takes its names from drives(), opens each with the driver the mode calls for
 * and passes the handle to readTableOfContents(). A name that cannot be opened, or whose table is
 * incomplete, adds nothing, so the result can be shorter than drives() and does not match it by
 * index.
 */
#include "import/CdioTocSource.h"

#include "platform/Log.h"

#include <QFile>
#include <QVariantMap>

#include <cdio/cdio.h>

#include <memory>

namespace sw {

namespace {

struct CdioCloser
{
    // unique_ptr calls this only for a non-null handle, so a failed cdio_open never reaches
    // cdio_destroy.
    void operator()(CdIo_t* cdio) const { cdio_destroy(cdio); }
};
using Cdio = std::unique_ptr<CdIo_t, CdioCloser>;

QStringList driveNames()
{
    QStringList names;
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    if (!devices)
        return names;
    // A null pointer ends the device list.
    for (char** device = devices; *device; ++device)
        names.append(QFile::decodeName(*device));
    cdio_free_device_list(devices);
    return names;
}

std::optional<QVariant> readTableOfContents(CdIo_t* cdio)
{
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return std::nullopt;
    QVariantList tracks;
    // Counted in unsigned because track_t has only eight bits. The first track need not be 1:
    // first 3 and count 2 read tracks 3 and 4.
    for (unsigned number = first; number < unsigned(first) + count; ++number) {
        const lba_t start = cdio_get_track_lba(cdio, track_t(number));
        // One unknown start gives up the whole table, since a list with a gap would describe a
        // different disc.
        if (start == CDIO_INVALID_LBA)
            return std::nullopt;
        const bool audio = cdio_get_track_format(cdio, track_t(number)) == TRACK_FORMAT_AUDIO;
        tracks.append(QVariantMap{{QStringLiteral("Point"), qlonglong(number)},
                                  {QStringLiteral("Start Block"), qlonglong(start)},
                                  {QStringLiteral("Data"), !audio}});
    }
    const lba_t leadout = cdio_get_track_lba(cdio, CDIO_CDROM_LEADOUT_TRACK);
    if (leadout == CDIO_INVALID_LBA)
        return std::nullopt;
    const QVariantMap session{{QStringLiteral("Session Number"), qlonglong(1)},
                              {QStringLiteral("Leadout Block"), qlonglong(leadout)},
                              {QStringLiteral("Track Array"), tracks}};
    return QVariantMap{{QStringLiteral("Sessions"), QVariantList{session}}};
}

} // namespace

CdioTocSource::CdioTocSource() = default;

CdioTocSource CdioTocSource::cueSheets(const QStringList& paths)
{
    CdioTocSource source;
    source.m_cueSheets = true;
    source.m_paths = paths;
    return source;
}

QVariantList CdioTocSource::tablesOfContents()
{
    const driver_id_t driver = m_cueSheets ? DRIVER_BINCUE : DRIVER_DEVICE;
    QVariantList tables;
    for (const QString& name : drives()) {
        const Cdio cdio(cdio_open(QFile::encodeName(name).constData(), driver));
        if (!cdio) {
            SW_DEBUG_LOG() << "no disc readable in" << name;
            continue;
        }
        if (std::optional<QVariant> table = readTableOfContents(cdio.get()))
            tables.append(*table);
    }
    return tables;
}

QStringList CdioTocSource::drives()
{
    return m_cueSheets ? m_paths : driveNames();
}

} // namespace sw
