#pragma once
// Reads Platterly's catalogue straight from its SQLite store, whose layout is
// that of the Mac object-store framework: entity "Disc" in ZDISC, "File" in
// ZFILE (sub-entities share their parent's table), key Z_PK, attributes as
// Z<NAME> columns, the to-one "disc" as ZFILE.ZDISC, dates as seconds since
// 2001-01-01 UTC. Rows come in store order, ascending Z_PK.
//
// The store belongs to a program that may be running: it is opened read-only,
// read inside one transaction, and a lock it holds longer than the busy time-out
// is a failure rather than a wait. It may also have been made to harm its
// reader: the connection is defensive and trusts nothing in the schema, a value
// the reading would build is bounded, the whole read has a deadline, and a
// store whose ZDISC or ZFILE is no table (a view that loops or builds
// gigabytes) is refused.

#include <QString>
#include <QVariantMap>

#include <optional>

namespace cipx {

struct PlatterlyStoreLimits
{
    int busyTimeoutMs = 1000;
    // The whole read, waiting for locks included.
    int deadlineMs = 10000;
    // Any one value the reading makes or reads, in bytes.
    int maxValueBytes = 16 * 1024 * 1024;
    // Discs and files together; a larger catalogue is not read at all.
    qsizetype maxRows = 1'000'000;
    // One name or path, in UTF-8 bytes; a longer one is left out of its record.
    qsizetype maxTextBytes = 64 * 1024;
    // All names and paths kept, in UTF-8 bytes; past it the catalogue is not read.
    qsizetype maxTotalTextBytes = 256 * 1024 * 1024;
};

class PlatterlyStore
{
public:
    // $HOME/Library/Application Support/Platterly/Spinfolio.sqlite
    static QString userStorePath();

    // "Discs List" and "Files List" of the store at `path`; nothing when there
    // is no store, it cannot be opened or read, it stays locked, or it is over
    // the limits (*error then says why when it is a refusal). A missing or
    // unreadable file table leaves every disc with an empty file list.
    static std::optional<QVariantMap> read(const QString& path, const PlatterlyStoreLimits& limits = {},
                                           QString* error = nullptr);
};

} // namespace cipx
