#pragma once
// Watches the folders a browser shows and reports their changes once they
// have settled: a burst of changes within 250 ms is one report.

#include <QObject>
#include <QStringList>
#include <QTimer>

class QFileSystemWatcher;

namespace sw {

class CCFolderWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxFolders = 1000;
    static constexpr int kSettleMs = 250;

    explicit CCFolderWatcher(QObject* parent = nullptr);
    ~CCFolderWatcher() override;

    // Replaces the watched folders (at most kMaxFolders; the rest unwatched).
    void watch(const QStringList& folders);
    QStringList folders() const;

signals:
    void changed();

private:
    QFileSystemWatcher* m_watcher;
    QTimer m_settle;
};

} // namespace sw
