/*
 * Finds the category index files below a folder and decodes one of them into a list of name and
 * hint maps. A category's name is its file's relative path without the extension, so a name from
 * categoryNames can be given to readCategory with the same folder. Decoding walks the keyed
 * archive by uid: the root's "values" entry leads to an array, and each of its members is looked
 * up as a dictionary.
 */
#include "catalogues/CCCategoryIndex.h"

#include "catalogues/CCLibraryName.h"
#include "platform/Log.h"
#include "platform/archive/KeyedArchiveReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>

namespace sw::CCCategoryIndex {

namespace {

// 16 MiB; a larger index is treated like one that cannot be read.
constexpr qint64 kMaxIndexBytes = 16 * 1024 * 1024;

// Returns the uid of the value, not the value itself, so the caller chooses how to decode it. The
// pairs are searched in order and the first matching key wins.
std::optional<quint64> entry(const KeyedArchiveReader& archive, quint64 dictionary, const QString& key)
{
    const auto entries = archive.dictionary(dictionary);
    if (!entries)
        return std::nullopt;
    for (const auto& [keyUid, valueUid] : *entries) {
        if (archive.string(keyUid) == key)
            return valueUid;
    }
    return std::nullopt;
}

std::optional<QString> stringEntry(const KeyedArchiveReader& archive, quint64 dictionary, const QString& key)
{
    const auto value = entry(archive, dictionary, key);
    return value ? archive.string(*value) : std::nullopt;
}

// A missing root entry or array fails the whole index, whereas a bad item is only skipped. An
// empty array is a valid result, distinct from none.
std::optional<QVariantList> decode(const QByteArray& bytes)
{
    const auto archive = KeyedArchiveReader::open(bytes);
    if (!archive)
        return std::nullopt;
    const auto values = entry(*archive, archive->root(), QStringLiteral("values"));
    if (!values)
        return std::nullopt;
    const auto list = archive->array(*values);
    if (!list)
        return std::nullopt;
    QVariantList items;
    for (quint64 uid : *list) {
        const auto name = stringEntry(*archive, uid, QStringLiteral("name"));
        if (!name || !isLibraryName(*name))
            continue;
        // The hint is optional: an item without one is kept with an empty string.
        const QString hint = stringEntry(*archive, uid, QStringLiteral("hint")).value_or(QString());
        items.append(QVariantMap{{QStringLiteral("name"), *name}, {QStringLiteral("hint"), hint}});
    }
    return items;
}

} // namespace

QStringList categoryNames(const QString& folder)
{
    QStringList names;
    const QDir root(folder);
    QDirIterator it(folder, {QStringLiteral("*.idx")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        // Drops the four characters of ".idx", so "Animals/Cats.idx" becomes "Animals/Cats".
        names.append(relative.chopped(4));
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in case are ordered by exact comparison, so the result does not
        // depend on the order in which the directory is read.
        return order != 0 ? order < 0 : a < b;
    });
    if (names.isEmpty())
        SW_LOG() << QStringLiteral("No categories index found in '%1'").arg(folder);
    return names;
}

std::optional<QVariantList> readCategory(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".idx"));
    QFile file(path);
    std::optional<QVariantList> items;
    // A file that does not open, is too large or does not decode leaves items unset, and all three
    // cases end in the one log message below.
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxIndexBytes)
        items = decode(file.readAll());
    if (!items)
        SW_LOG() << QStringLiteral("Error while loading category index '%1'").arg(path);
    return items;
}

} // namespace sw::CCCategoryIndex
