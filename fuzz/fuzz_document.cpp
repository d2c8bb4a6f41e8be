// Documents opened from arbitrary bytes: the input is read as a flat file and
// as the "doc.thread" of a package that also holds one picture and one
// preview, through the document's open path, then through the preview reader.
#include "LibraryCaches.h"
#include "document/CCDDocument.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> folder;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    sw::fuzz::startOffscreenApplication(argc, argv);
    folder = std::make_unique<QTemporaryDir>();
    const QString package = folder->filePath(QStringLiteral("fuzz.slvdoc"));
    QDir().mkpath(package + QStringLiteral("/Preview"));
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    picture.save(package + QStringLiteral("/picture.png"));
    picture.save(package + QStringLiteral("/Preview/PreviewDElement1.png"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString flat = folder->filePath(QStringLiteral("flat.slvdoc"));
    const QString package = folder->filePath(QStringLiteral("fuzz.slvdoc"));
    if (!writeFile(flat, bytes) || !writeFile(package + QStringLiteral("/doc.thread"), bytes))
        return 0;
    for (const QString& path : {flat, package}) {
        CCDDocument document;
        if (document.readFromPath(path))
            (void)document.documentDataForComponents(nullptr);
        (void)CCDDocument::documentPreviewWithPath(path, false);
    }
    CCDDocument::resetPreviewCache();
    return 0;
}
