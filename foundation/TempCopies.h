#pragma once
// Working copies of picture files in the process's private temporary folder
// (platform/TempFolder.h). Documents that refer to picture files keep such copies
// so that a package can still be written when the original has moved.
//
// A copy belongs to one source: the source's canonical path together with the
// size and modification time it had when it was copied. Two sources that share
// a file name ("photo.jpg" from two folders) get copies of different names, and
// a copy is only handed out for the source it was made from. Pictures and the
// archive find copies only through this class.

#include "platform/RegularFile.h"

#include <QByteArray>
#include <QString>

namespace sw {

class TempCopies
{
public:
    // The temporary folder; empty when it cannot be created.
    static QString folder();

    // A current copy of the source, made now when there is none (or the source
    // changed since the last one); empty when the source cannot be copied: no
    // regular file, larger than a picture may be (Image::kMaxFileBytes), or,
    // with links refused (package items), a symbolic link. Refusals are logged.
    static QString copyOf(const QString& source, RegularFile::Links links = RegularFile::Links::Follow);
    // The current copy of the source, or empty: none was made, it is gone, or
    // the source is missing or no longer has the size and time it was copied with.
    static QString currentCopyOf(const QString& source);
    // The copy a picture reference names: a single file name or a path inside the
    // folder that exists, else the latest copy made of that source path; empty
    // otherwise. A file that merely shares the reference's name is never answered.
    static QString find(const QString& reference);

    // Copies the source into the folder under the last component of `name`,
    // unless that name is taken; the copy then belongs to the source.
    static bool copyAs(const QString& source, const QString& name);
    // Writes bytes into the folder under a free name made from `nameHint`'s last
    // component; answers the new file's path, empty on failure.
    static QString store(const QByteArray& data, const QString& nameHint);

    // The last component of `fileName`, or, while that exists in `inFolder`, the
    // first free "base-1.ext", "base-2.ext", ... after the number this gave that
    // name in that folder before (from 1 the first time); empty for a name that
    // is no plain file name ("", ".", "..").
    static QString freeName(const QString& fileName, const QString& inFolder);

    // Deletes the copy a reference names (as find() resolves it). True when
    // there was none or it is deleted.
    static bool remove(const QString& reference);

    // Forgets every copy (tests, after TempFolder::remove()).
    static void reset();
};

} // namespace sw
