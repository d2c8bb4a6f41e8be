#pragma once
// A large input file that a benchmark generates once per process, in a
// temporary folder removed at exit. A file that cannot be written ends the run.

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace sw::bench {

struct GeneratedFile
{
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;
};

// write(path) fills the file; false when it cannot.
template <class Write> std::unique_ptr<GeneratedFile> generateFile(const QString& name, Write write)
{
    auto result = std::make_unique<GeneratedFile>();
    result->path = result->dir.filePath(name);
    if (!write(result->path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(result->path));
        std::exit(1);
    }
    result->size = QFileInfo(result->path).size();
    return result;
}

} // namespace sw::bench
