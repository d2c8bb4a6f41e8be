#pragma once
// Property lists: XML ("<?xml ...?>", "<!DOCTYPE plist ...>", "<plist version="1.0">") and
// binary ("bplist00") forms, read to and written from QVariant trees.
//
//   dictionary  QVariantMap (writer also takes QVariantHash; keys are written sorted)
//   array       QVariantList (writer also takes QStringList)
//   string      QString
//   data        QByteArray
//   date        QDateTime in UTC; XML "2001-01-01T00:00:00Z" (whole seconds), binary seconds
//               since 2001-01-01 (millisecond precision kept)
//   integer     qlonglong; values above INT64_MAX as qulonglong (writer: int, uint, qlonglong,
//               qulonglong)
//   real        double (writer: float, double)
//   boolean     bool
//   UID         sw::PlistUid (XML: the dictionary {"CF$UID": integer}, which the reader turns
//               back into a UID)
//
// Readers never expand entities beyond the five predefined ones and numeric character
// references, never fetch a DTD, refuse entity declarations, and bound nesting (512 levels),
// input size and object counts. Malformed input is an Error with the byte offset of the fault.
//
// A value the format cannot hold (an invalid QVariant, a QColor, an invalid QDateTime, nesting
// deeper than 512): writeBinary returns nullopt with a message naming where the value sits;
// writeXml writes nothing at all — it returns an empty QByteArray and logs the message — so
// that a partial document is never mistaken for a whole one.
//
// Strings holding control characters are written to XML as numeric character references
// (&#x01;), which this reader accepts; a raw CR is written as &#x0D; so it survives readers
// that normalise line ends.
//
// The event (streaming) reader for large XML files is PlistXmlReader; this API builds trees.

#include <QByteArray>
#include <QByteArrayView>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

namespace sw {

// A reference into a keyed archive's object table (binary marker 0x80).
struct PlistUid
{
    quint64 value = 0;
    friend bool operator==(PlistUid a, PlistUid b) { return a.value == b.value; }
};

} // namespace sw
Q_DECLARE_METATYPE(sw::PlistUid)

namespace sw::PropertyList {

struct Error
{
    qint64 offset = -1; // byte offset of the fault
    QString message;
    // A binary list refused by PlistTree::read for what it would expand into (PlistExpansion).
    bool beyondBudget = false;
};

// Nesting deeper than this is refused by the readers and the writers.
constexpr int kMaxDepth = 512;
// Inputs larger than this are refused.
constexpr qint64 kMaxInputSize = qint64(2) * 1024 * 1024 * 1024;

// Detects XML or binary.
std::optional<QVariant> read(QByteArrayView data, Error* error = nullptr);
// Memory-maps the file.
std::optional<QVariant> readFile(const QString& path, Error* error = nullptr);

QByteArray writeXml(const QVariant& root);
std::optional<QByteArray> writeBinary(const QVariant& root, QString* error = nullptr);
// Through QSaveFile: the old file stays whole until the new one is complete.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace sw::PropertyList
