#pragma once
// The kinds of picture file the program knows, a row each: how a file of the
// kind is told (its first bytes, its names), who reads it (Qt's image reader in
// this process, a reader module in the picture helper, or nobody), where the
// helper looks for vectors that draw as its pixels do, and how a document
// keeps it. Image, the picture protocol and the helper, the thumbnail loader,
// the embedded form, the drops and every door that offers picture files read
// this table: a kind is added by a row here (and, for one the helper reads, its
// reader module, ReaderModule.h).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace sw {

// Bitmap: pixels made in memory, no file's kind.
enum class ImageKind : quint8 { Unknown = 0, Png, Jpeg, Gif, Tiff, Pdf, Svg, Eps, Bitmap };

} // namespace sw

namespace sw::PictureKinds {

enum class Reader : quint8 {
    None,   // not read: such a file gets a message
    Here,   // Qt's image reader, in this process
    Helper, // a reader module, in the picture helper
};

// Vectors that may draw a picture as its reader's pixels do, tried in turn.
enum class Vectors : quint8 {
    Recorded,   // the reader module's own drawing commands
    QtSvg,      // QtSvg's drawing of the markup
    ThroughPdf, // the module's PDF of the drawing, recorded through the PDF kind's reader
};

// How a document file keeps a picture of the kind.
enum class Kept : quint8 {
    AsItCame, // its bytes, under its kind's extension
    AsPdf,    // as the one-page PDF its reader makes of it
    Not,      // not at all
};

// What a kind's bytes become, in the helper, before its reader sees them: the
// bytes the reader is given, or the refusal; and whether the picture may be
// recorded as vectors at all.
struct Prepared
{
    QByteArray bytes;
    QString refusal;
    bool recordable = true;
};

struct Kind
{
    ImageKind kind = ImageKind::Unknown;
    const char* name = "";  // in messages ("SVG")
    QStringList extensions; // lower case; the first is the one written
    // Whether a file's first bytes (at most kSniffBytes) are of this kind.
    bool (*sniff)(const QByteArray& head) = nullptr;
    Reader reader = Reader::None;
    // None: why a file of the kind is not read, as a refusal's reason (null:
    // the kind is only an unsupported format).
    const char* notRead = nullptr;
    const char* imageFormat = nullptr; // Here: the image reader's format
    const char* module = nullptr;      // Helper: the reader module's library
    std::vector<Vectors> vectors;      // Helper
    // Helper: run on its bytes before its reader opens them (none: as they came).
    Prepared (*prepare)(const QByteArray& bytes) = nullptr;
    // Helper: on any raster device, off the window's thread too (a preview, a
    // thumbnail), its reader's pixels, never its vectors; on the window's
    // thread every kind's screen takes its pixels.
    bool screenAsPixels = false;
    Kept kept = Kept::AsItCame;
};

// The first bytes of a file that tell its kind.
constexpr qint64 kSniffBytes = 4096;

// Every row, in the order the kinds are told apart.
const std::vector<Kind>& all();
// The row of a kind; null for Unknown, Bitmap and any other without one.
const Kind* find(ImageKind kind);
// The kind whose bytes these are; Unknown when none is.
ImageKind sniff(const QByteArray& head);
// The extension a file of the kind is written with; empty for a kind without a row.
QString extensionOf(ImageKind kind);
// The row that goes by this file extension (any case); null when none does.
const Kind* byExtension(QStringView extension);
// The file extensions (lower case) of the kinds that are read: what a panel, a
// folder or a menu that offers picture files to read offers.
QStringList readableExtensions();

// Tests: a row of their own (its kind a value no row has), until the object goes.
class TestKind
{
public:
    explicit TestKind(Kind kind);
    ~TestKind();
    TestKind(const TestKind&) = delete;
    TestKind& operator=(const TestKind&) = delete;

private:
    ImageKind m_kind;
};

} // namespace sw::PictureKinds
