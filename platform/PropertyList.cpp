#include "platform/PropertyList.h"

#include "platform/Log.h"
#include "platform/MappedFile.h"
#include "platform/PlistBinaryReader.h"
#include "platform/PlistBinaryWriter.h"
#include "platform/PlistTree.h"
#include "platform/PlistXmlWriter.h"
#include "platform/ProcessHeap.h"

#include <QSaveFile>

namespace sw::PropertyList {

namespace {
void setError(Error* error, qint64 offset, const QString& message)
{
    if (error)
        *error = {offset, message};
}

// Heap bytes a QVariant tree takes per byte of its list, about: most of it is a block per
// map entry, whose fresh pages cost more than making them, unless they come in huge pages.
constexpr qint64 kTreePerXmlByte = 3;
constexpr qint64 kTreePerBinaryByte = 8;
constexpr qint64 kStretchFrom = qint64(1) << 20;

size_t stretchFor(QByteArrayView data, qint64 perByte)
{
    return data.size() >= kStretchFrom ? size_t(data.size() * perByte) : 0;
}

// A mapped file lets the readers release what they have read.
std::optional<QVariant> readBytes(QByteArrayView data, Error* error, MappedFile* file)
{
    if (data.isEmpty()) {
        setError(error, 0, QStringLiteral("empty property list"));
        return std::nullopt;
    }
    if (data.startsWith("bplist")) {
        if (!data.startsWith("bplist00")) {
            setError(error, 6, QStringLiteral("unsupported binary property list version"));
            return std::nullopt;
        }
        const ProcessHeap::Stretch stretch(stretchFor(data, kTreePerBinaryByte));
        return file ? PlistBinaryReader::read(*file, error) : PlistBinaryReader::read(data, error);
    }
    // Through the arena tree: its compact nodes and shared texts, then each map, list and
    // string made once at its final size, cost less than growing the QVariant tree from the
    // reader's events.
    const std::optional<PlistTree> tree = file ? PlistTree::read(*file, error) : PlistTree::read(data, error);
    if (!tree)
        return std::nullopt;
    const ProcessHeap::Stretch stretch(stretchFor(data, kTreePerXmlByte));
    return tree->root().toVariant();
}

} // namespace

std::optional<QVariant> read(QByteArrayView data, Error* error)
{
    return readBytes(data, error, nullptr);
}

std::optional<QVariant> readFile(const QString& path, Error* error)
{
    MappedFile file(path, kMaxInputSize);
    if (!file.isOpen()) {
        setError(error, -1, file.errorString());
        return std::nullopt;
    }
    std::optional<QVariant> value = readBytes(file.bytes(), error, &file);
    if (!file.truncated())
        return value;
    setError(error, -1, file.truncatedMessage());
    return std::nullopt;
}

QByteArray writeXml(const QVariant& root)
{
    QString message;
    QByteArray xml = PlistXmlWriter::write(root, &message);
    if (xml.isEmpty())
        SW_LOG() << "Property list not written:" << message;
    return xml;
}

std::optional<QByteArray> writeBinary(const QVariant& root, QString* error)
{
    return PlistBinaryWriter::write(root, error);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace sw::PropertyList
