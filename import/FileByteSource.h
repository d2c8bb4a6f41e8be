#pragma once
// A regular file read with pread. Opening never blocks: a FIFO or a device that
// carries an audio file's name is refused at once, before anything is read.

#include "import/ByteSource.h"

#include <memory>

namespace sw {

class FileByteSource : public ByteSource
{
public:
    // Null with the reason in *error when the path names no readable regular file.
    static std::unique_ptr<FileByteSource> open(const QString& path, QString* error = nullptr);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    qint64 size() const override { return m_size; }
    qint64 readAt(qint64 offset, char* out, qint64 length) override;
    QString filePath() const override { return m_path; }

private:
    FileByteSource(int fd, qint64 size, QString path) : m_fd(fd), m_size(size), m_path(std::move(path)) {}

    int m_fd = -1;
    qint64 m_size = 0;
    QString m_path;
};

} // namespace sw
