#pragma once
// A whole regular file mapped read-only into memory, for readers of large inputs; anything
// else (a FIFO, a device, a folder) is refused without blocking. The files read this way
// are often other programs' files: when one is cut short while mapped, the pages past its
// end read as zeros instead of killing the process (SIGBUS), and truncated() says so, so
// that the reader fails with a message.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace sw {

class MappedFile
{
public:
    // Refuses files larger than maxSize.
    MappedFile(const QString& path, qint64 maxSize);
    // Maps the regular file open on fd, of that size, checked by the caller (the
    // descriptor stays the caller's).
    MappedFile(int fd, qint64 size, const QString& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool isOpen() const { return m_open; }
    QString errorString() const { return m_error; }
    QByteArrayView bytes() const { return m_view; }
    // Whether the file was found shorter than mapped while its bytes were read: whatever
    // was read since is not the file's.
    bool truncated() const;
    // "<path>: the file was cut short while it was read".
    QString truncatedMessage() const;

    // Tells the system that the bytes before `offset` will not be read again, so a reader
    // passing once over a large file does not hold all of it in memory. Reading them again
    // still works (they are read from the file anew).
    void releaseBefore(qsizetype offset);
    // The same for every byte: for a reader that jumps about the file but goes back to few of
    // the bytes it has read. Those it does read again come back from the file.
    void releaseAll();

private:
    void mapOrRead(int fd, qint64 size, qint64 maxSize);

    bool m_open = false;
    QString m_path;
    QString m_error;
    int m_guard = -1; // the slot watching the map for SIGBUS
    void* m_map = nullptr;
    qsizetype m_mapSize = 0;
    qsizetype m_released = 0;
    QByteArray m_buffer;
    QByteArrayView m_view;
};

} // namespace sw
