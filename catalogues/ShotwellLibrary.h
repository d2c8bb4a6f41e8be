#pragma once
// Shotwell's photo library as the photo library: its SQLite database
// "photo.db" in $XDG_DATA_HOME/shotwell/data, listed as Shotwell shows it. The
// first album holds every photo ("Photos", the library) newest first, those
// without a date after those since 1970; then one album per event (as rolls),
// newest first, its photos oldest first; an event without a name is named by
// its days as Shotwell names it. A photo's caption is its title, else its file name without
// extension; its thumbnail is Shotwell's own when cached, else the photo
// itself. Photos in the trash, rejected ones and those whose file Shotwell
// found gone (offline) are left out, as Shotwell's Photos view leaves them out.
//
// The database belongs to a program that may be running, and may have been
// made to harm its reader: it is opened read-only, read in one transaction,
// with a defensive connection that trusts nothing in the schema (no view, no
// trigger, no schema function), bounded values, rows and time, and tables
// that are views are refused.

#include "catalogues/CiPhotoLibrary.h"

#include <QString>

#include <memory>

namespace sw {

struct ShotwellLimits
{
    int busyTimeoutMs = 1000;
    // The whole read, waiting for locks included.
    int deadlineMs = 10000;
    // Any one value the reading makes or reads, in bytes.
    int maxValueBytes = 16 * 1024 * 1024;
    // Photos and events together; a larger library is not read at all.
    qsizetype maxRows = 2'000'000;
    // One file name, title or event name, in UTF-8 bytes; a longer one is left out.
    qsizetype maxTextBytes = 64 * 1024;
};

class ShotwellLibrary
{
public:
    // The database under the XDG data folder (~/.local/share when unset).
    static QString databasePath();
    // Shotwell's cached thumbnails ($XDG_CACHE_HOME/shotwell/thumbs/thumbs360).
    static QString thumbnailFolder();

    // The library of the database at `path`; null when there is none or it
    // cannot be read (*error then says why, empty when there is no file).
    static std::shared_ptr<const CiPhotoLibrary> load(const QString& path, const QString& thumbnails,
                                                      const ShotwellLimits& limits = {},
                                                      QString* error = nullptr);
};

} // namespace sw
