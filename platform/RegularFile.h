#pragma once
// Files named from outside (documents, libraries): only a regular file is read,
// opened without blocking and checked on the open descriptor (no race with a
// swapped path), so a FIFO or a device such as /dev/zero is refused at once
// instead of hanging or flooding the reader.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace sw {

class MappedFile;

class RegularFile
{
public:
    enum class Failure { CannotOpen, NotRegular, TooLarge, ReadError };
    // Refuse: the path's last component is opened as an entry of its folder and
    // never through a symbolic link, so an item of a received package that links
    // elsewhere ("photo.png" -> the user's key) is refused, not read.
    enum class Links { Follow, Refuse };

    // The whole file when it is a regular file of at most maxBytes (one that
    // grows past it while being read too). Otherwise null, *failure saying why
    // and *reason in words ("not a regular file", "cannot open (...)", ...).
    static std::optional<QByteArray> read(const QString& path, qint64 maxBytes, Failure* failure = nullptr,
                                          QString* reason = nullptr, Links links = Links::Follow);

    // The first `count` bytes of the file (all of a shorter one), under the same
    // rules as read(): enough to tell what a file is before reading it whole.
    static std::optional<QByteArray> readStart(const QString& path, qint64 count, Failure* failure = nullptr,
                                               QString* reason = nullptr);

    // Copies the file, under the same rules as read(), into a new file `target`
    // (an existing one is never replaced), in chunks. On failure nothing is left
    // at `target` and *reason says why.
    static bool copy(const QString& source, const QString& target, qint64 maxBytes, Links links,
                     Failure* failure = nullptr, QString* reason = nullptr);

    // The same as read() for a file of a folder (a document package): the name
    // must be a single name, and a symbolic link in its place is refused, so
    // that the reader never leaves the folder.
    static std::optional<QByteArray> readInFolder(const QString& folder, const QString& name, qint64 maxBytes,
                                                  Failure* failure = nullptr, QString* reason = nullptr);
    // The same as readInFolder() for a file further down (a package's
    // "Preview/<name>"): each of names a single name, and no symbolic link in
    // place of any of them, folders included.
    static std::optional<QByteArray> readBelow(const QString& folder, const QStringList& names,
                                               qint64 maxBytes, Failure* failure = nullptr,
                                               QString* reason = nullptr);
    // The same as read() and readInFolder(), the bytes mapped rather than copied
    // (a large input read once); null on the same refusals.
    static std::unique_ptr<MappedFile> map(const QString& path, qint64 maxBytes, Failure* failure = nullptr,
                                           QString* reason = nullptr, Links links = Links::Follow);
    static std::unique_ptr<MappedFile> mapInFolder(const QString& folder, const QString& name,
                                                   qint64 maxBytes, Failure* failure = nullptr,
                                                   QString* reason = nullptr);
};

} // namespace sw
