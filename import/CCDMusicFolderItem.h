#pragma once
// One folder of the audio-folder sheet's tree, made by scanning: its subfolders
// become child items, and its "mp3" and "m4p" files (any case) become track
// records appended to the scanning sheet's own list. Links are followed, but a
// folder reached again through links is not entered again.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace sw {

class CCDMusicFolderItem
{
public:
    using Stop = std::function<bool()>;

    // Scans `path` and all its subfolders. Each track record is the tag record
    // of its file with "Name" (the file name without extension when the tags
    // give none), "File Name" and "Track ID" (its position in `files` from 1,
    // as decimal text). `stop` is polled after each entry, and while a file's
    // frames are counted (that file then without its length); what was read stays.
    // The extensions (upper case, sorted) of the audio files in other formats
    // that it passed over go to `passedOver` when given.
    static std::unique_ptr<CCDMusicFolderItem> scan(const QString& path, QList<QVariantMap>& files,
                                                    const Stop& stop = {}, QStringList* passedOver = nullptr);

    QString name() const { return m_name; }
    QString path() const { return m_path; }
    int childCount() const { return int(m_subFolders.size()); }
    // None past the children.
    const CCDMusicFolderItem* childAtIndex(int index) const;

private:
    struct Scan;
    CCDMusicFolderItem(QString name, QString path) : m_name(std::move(name)), m_path(std::move(path)) {}
    void scanEntries(Scan& scan);

    QString m_name;
    QString m_path;
    std::vector<std::unique_ptr<CCDMusicFolderItem>> m_subFolders;
};

} // namespace sw
