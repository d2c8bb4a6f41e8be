/*
 * Walks a folder tree depth first, building an item per folder while the track records of all
 * levels go into one flat list. scan() makes the root item and a single Scan, which each recursive
 * scanEntries() call shares, so folders already entered, passed-over extensions and the stop state
 * hold for the whole walk. Files and subfolders are taken together in name order, and that order
 * decides the track numbers.
 */
#include "import/CCDMusicFolderItem.h"

#include "import/AudioTagReader.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace sw {

namespace {

// Audio a user may keep beside MP3 files, which this scan does not read.
bool isOtherAudio(const QString& suffix)
{
    // Entries must be lower case, because the suffix is lowered before the lookup.
    static const QSet<QString> kinds{QStringLiteral("flac"), QStringLiteral("ogg"), QStringLiteral("oga"),
                                     QStringLiteral("opus"), QStringLiteral("m4a"), QStringLiteral("aac"),
                                     QStringLiteral("wav"),  QStringLiteral("wma"), QStringLiteral("aif"),
                                     QStringLiteral("aiff"), QStringLiteral("ape"), QStringLiteral("wv")};
    return kinds.contains(suffix.toLower());
}

} // namespace

// Holds references to the caller's list and callback, so it must not outlive the scan() call. It
// is filled by position there, so the order of the members matters.
struct CCDMusicFolderItem::Scan
{
    QList<QVariantMap>& files;
    const Stop& stop;
    QSet<QString> entered; // canonical paths of the folders scanned
    QSet<QString> passedOver;
    bool stopped = false;
};

std::unique_ptr<CCDMusicFolderItem> CCDMusicFolderItem::scan(const QString& path, QList<QVariantMap>& files,
                                                             const Stop& stop, QStringList* passedOver)
{
    // Without this a trailing slash would leave the root nameless: "/music/" becomes "/music",
    // whose file name is "music".
    const QString clean = QDir::cleanPath(path);
    std::unique_ptr<CCDMusicFolderItem> root(new CCDMusicFolderItem(QFileInfo(clean).fileName(), clean));
    Scan scan{files, stop, {}, {}, false};
    // The root is entered before the walk, so a link below that leads back to it is not followed.
    scan.entered.insert(QFileInfo(clean).canonicalFilePath());
    root->scanEntries(scan);
    // The set has no fixed order, so sorting makes the result repeatable.
    if (passedOver) {
        *passedOver = QStringList(scan.passedOver.begin(), scan.passedOver.end());
        passedOver->sort();
    }
    return root;
}

const CCDMusicFolderItem* CCDMusicFolderItem::childAtIndex(int index) const
{
    return index >= 0 && index < childCount() ? m_subFolders[std::size_t(index)].get() : nullptr;
}

void CCDMusicFolderItem::scanEntries(Scan& scan)
{
    const QFileInfoList entries = QDir(m_path).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        // A stop noticed in a subfolder reaches its parents here: each level returns before its
        // next entry.
        if (scan.stopped)
            return;
        if (entry.exists()) {
            if (entry.isDir()) {
                // A link back into the tree (or to a folder already scanned) would
                // otherwise be entered for ever.
                const QString canonical = entry.canonicalFilePath();
                if (!canonical.isEmpty() && !scan.entered.contains(canonical)) {
                    // Marked before descending, so that a link inside the folder pointing back to
                    // it is already known.
                    scan.entered.insert(canonical);
                    std::unique_ptr<CCDMusicFolderItem> child(
                        new CCDMusicFolderItem(entry.fileName(), entry.filePath()));
                    child->scanEntries(scan);
                    // Added even when the walk below was stopped or found no tracks, so the tree
                    // keeps partly scanned folders.
                    m_subFolders.push_back(std::move(child));
                }
            } else if (entry.isFile()) {
                const QString suffix = entry.suffix();
                if (suffix.compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0 ||
                    suffix.compare(QLatin1String("m4p"), Qt::CaseInsensitive) == 0) {
                    // Stop is asked while its frames are counted too: the file
                    // is then listed without its length, and the scan ends after it.
                    QVariantMap record =
                        getDataFromID3Tag(entry.filePath(), TagReading::WithLength, scan.stop);
                    if (record.value(QStringLiteral("Name")).toString().isEmpty())
                        record.insert(QStringLiteral("Name"), entry.completeBaseName());
                    record.insert(QStringLiteral("File Name"), entry.fileName());
                    // Taken before the append: with 4 records in the list this one becomes "5". A
                    // list that is not empty at the start has its numbering continued.
                    record.insert(QStringLiteral("Track ID"), QString::number(scan.files.size() + 1));
                    scan.files.append(record);
                } else if (isOtherAudio(suffix)) {
                    scan.passedOver.insert(suffix.toUpper());
                }
            }
        }
        // Calling an empty std::function throws, hence the first test. The flag is never cleared,
        // so one true answer ends the walk.
        if (scan.stop && scan.stop())
            scan.stopped = true;
    }
}

} // namespace sw
