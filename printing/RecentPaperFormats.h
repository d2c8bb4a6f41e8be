#pragma once
// The one process-wide list of recently chosen paper-format ids, newest first,
// kept in the user default "PapperSelectionRecentList" and shared by every
// paper chooser. Ids whose format no longer exists (built-in or the user's)
// are dropped on load and on every change. Main thread only.

#include <QStringList>

class RecentPaperFormats
{
public:
    static constexpr int kMaxRecentSize = 20;
    static const QString kDefaultsKey; // "PapperSelectionRecentList"

    static RecentPaperFormats& shared();
    // Forgets the list (tests); the next shared() loads it again.
    static void resetShared();

    // Reads the stored list again.
    void load();
    const QStringList& ids() const { return m_ids; }
    // Moves the id to the front and keeps the 20 newest; stored at once.
    void add(const QString& id);
    void remove(const QString& id);
    void clear();

    // The ids, in order, of the media type's formats: 0 neither disc tray nor
    // LightScribe (Labelflash included), 1 disc trays, 2 LightScribe; none for
    // any other type.
    QStringList recentArrayWithMediaType(int mediaType) const;

    // Makes the shared list the environment's source of recent formats (start-up).
    static void installInEnvironment();

private:
    void dropMissing();
    void store();

    QStringList m_ids;
};
