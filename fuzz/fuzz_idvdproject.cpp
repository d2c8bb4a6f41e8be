// iDVD projects: any "ProjectData" gives the video pane texts within what its size allows
// and the pictures it names inside the home folder, or a refusal naming the project; any
// preferences file gives the last project or none.
#include "import/IDvdProject.h"
#include "platform/PlistExpansion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Made once in LLVMFuzzerInitialize and shared by all runs; the directory is deleted with this
// object.
std::unique_ptr<QTemporaryDir> home;

// True only when the file opened and took the full byte count. The QFile closes on return, which
// flushes its buffer, so a reader called afterwards finds the bytes on disk.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    home = std::make_unique<QTemporaryDir>();
    // QFile creates no parent directories, so the ones written to later must exist first.
    QDir().mkpath(home->filePath(QStringLiteral("Movies/P.dvdproj/Contents/Resources")));
    QDir().mkpath(home->filePath(QStringLiteral("Library/Preferences")));
    QDir().mkpath(home->filePath(QStringLiteral("Pictures")));
    writeFile(home->filePath(QStringLiteral("Pictures/photo.png")), "not read");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString project = home->filePath(QStringLiteral("Movies/P.dvdproj"));
    // One input serves as both files, and truncation leaves nothing of the previous input. A
    // failed write says nothing about the reader, so the run just ends.
    if (!writeFile(project + QStringLiteral("/Contents/Resources/ProjectData"), bytes) ||
        !writeFile(home->filePath(QStringLiteral("Library/Preferences/com.apple.iDVD.plist")), bytes))
        return 0;
    (void)sw::IDvdProject::lastProjectPath(home->path());
    const sw::IDvdProject::Contents contents = sw::IDvdProject::read(project, home->path());
    if (!contents.refusal.isEmpty()) {
        // A refusal must come without texts and open with one of these two phrases.
        if (!contents.texts.isEmpty() ||
            !(contents.refusal.startsWith(QLatin1String("The project data of P.dvdproj")) ||
              contents.refusal.startsWith(QLatin1String("The texts of P.dvdproj"))))
            std::abort();
        return 0;
    }
    qint64 characters = 0;
    for (const QString& text : contents.texts)
        characters += text.size();
    // Counted in UTF-16 units over all texts together; the budget depends on the input's size.
    if (characters > sw::PlistExpansion::budgetFor(qint64(size)))
        std::abort();
    for (const QString& picture : contents.pictures) {
        // The added slash matters: with home /tmp/a, the path /tmp/ab/x.png would otherwise pass.
        if (!picture.startsWith(home->path() + u'/'))
            std::abort();
    }
    return 0;
}
