/*
 * Tells a picture file's kind from its first bytes or its extension, out of one table asked in row
 * order. The sniffers look only at the head they are given; the prepare functions take a picture's
 * whole bytes and give what its reader gets, or a refusal. Lookups give pointers into the table
 * itself, and TestKind adds and erases rows there without a lock, so it belongs where no other
 * thread looks kinds up and no row's pointer is still held.
 */
#include "platform/picture/PictureKinds.h"

#include "platform/picture/PdfImageScan.h"
#include "platform/picture/SelfContainedSvg.h"

#include <QLocale>

#include <algorithm>

namespace sw::PictureKinds {

namespace {

bool png(const QByteArray& head)
{
    return head.startsWith("\x89PNG\r\n\x1a\n");
}

bool jpeg(const QByteArray& head)
{
    return head.startsWith("\xff\xd8\xff");
}

bool gif(const QByteArray& head)
{
    return head.startsWith("GIF87a") || head.startsWith("GIF89a");
}

bool tiff(const QByteArray& head)
{
    // The length of 4 keeps the zero byte in the comparison: made from the bare literal, the
    // second mark would end at its zero and accept whatever starts with MM.
    return head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4));
}

bool postScript(const QByteArray& head)
{
    return head.startsWith("%!PS") || head.startsWith("\xc5\xd0\xd3\xc6");
}

// PDF readers accept the header anywhere in the first kilobyte.
bool pdf(const QByteArray& head)
{
    return head.left(1024).contains("%PDF-");
}

bool svg(const QByteArray& head)
{
    const QByteArray start = head.left(kSniffBytes);
    // The tag alone is not enough, as prose may mention it: text that opens with a letter is
    // refused. Leading white space is trimmed, but a UTF-8 byte order mark is not white space and
    // needs its own test.
    return start.contains("<svg") && (start.trimmed().startsWith('<') || start.startsWith("\xef\xbb\xbf"));
}

// Renderers see only what the drawing holds: nothing it names elsewhere is opened.
Prepared selfContained(const QByteArray& bytes)
{
    Prepared prepared;
    if (std::optional<QByteArray> markup = SelfContainedSvg::markup(bytes, &prepared.refusal))
        prepared.bytes = std::move(*markup);
    return prepared;
}

// A page's images are told before poppler draws any: it cannot be stopped inside one.
Prepared scanned(const QByteArray& bytes)
{
    Prepared prepared;
    const PdfImageScan::Result images = PdfImageScan::scan(bytes);
    // Asked first, since the largest size found says nothing of an image whose size could not be
    // checked. An image of exactly kMaxImagePixels still passes.
    if (images.unchecked)
        prepared.refusal =
            QStringLiteral("the PDF picture gives the size of an image where it cannot be checked");
    else if (images.largestPixels > PdfImageScan::kMaxImagePixels)
        prepared.refusal = QStringLiteral("the PDF picture holds an image of %1 × %2 pixels, more than %3")
                               .arg(images.largest.width())
                               .arg(images.largest.height())
                               .arg(QLocale(QLocale::English).toString(PdfImageScan::kMaxImagePixels));
    else
        prepared.bytes = bytes;
    // This bound is on all images together, the one above on the largest alone: many images may
    // each pass and still leave the PDF unrecordable.
    prepared.recordable = images.totalPixels <= PdfImageScan::kMaxRecordedImagePixels;
    return prepared;
}

// Changeable for TestKind's sake; the lookups only read it. A field that a row leaves out keeps
// Kind's default, which gives EPS its Reader::None.
std::vector<Kind>& rows()
{
    using enum Reader;
    // Never destroyed: picture threads may still look kinds up while the process exits.
    static std::vector<Kind>& table = *new std::vector<Kind>{
        {.kind = ImageKind::Png,
         .name = "PNG",
         .extensions = {"png"},
         .sniff = &png,
         .reader = Here,
         .imageFormat = "png"},
        {.kind = ImageKind::Jpeg,
         .name = "JPEG",
         .extensions = {"jpg", "jpeg"},
         .sniff = &jpeg,
         .reader = Here,
         .imageFormat = "jpeg"},
        {.kind = ImageKind::Gif,
         .name = "GIF",
         .extensions = {"gif"},
         .sniff = &gif,
         .reader = Here,
         .imageFormat = "gif"},
        {.kind = ImageKind::Tiff,
         .name = "TIFF",
         .extensions = {"tif", "tiff"},
         .sniff = &tiff,
         .reader = Here,
         .imageFormat = "tiff"},
        // Before PDF: a PostScript file may carry a PDF header in its first kilobyte.
        {.kind = ImageKind::Eps,
         .name = "EPS",
         .extensions = {"eps", "ps"},
         .sniff = &postScript,
         .notRead =
             "EPS and PostScript files are not run, as no PostScript interpreter runs on untrusted input",
         .kept = Kept::Not},
        {.kind = ImageKind::Pdf,
         .name = "PDF",
         .extensions = {"pdf"},
         .sniff = &pdf,
         .reader = Helper,
         .module = "libsw_pdfreader.so",
         .vectors = {Vectors::Recorded},
         .prepare = &scanned},
        // Its pixels are librsvg's, as on the rest of the desktop.
        {.kind = ImageKind::Svg,
         .name = "SVG",
         .extensions = {"svg"},
         .sniff = &svg,
         .reader = Helper,
         .module = "libsw_svgreader.so",
         .vectors = {Vectors::QtSvg, Vectors::ThroughPdf},
         .prepare = &selfContained,
         .screenAsPixels = true,
         .kept = Kept::AsPdf},
    };
    return table;
}

} // namespace

const std::vector<Kind>& all()
{
    return rows();
}

const Kind* find(ImageKind kind)
{
    const std::vector<Kind>& table = rows();
    const auto found =
        std::find_if(table.begin(), table.end(), [kind](const Kind& row) { return row.kind == kind; });
    return found == table.end() ? nullptr : &*found;
}

// The first row that accepts wins, so a broad sniffer belongs after a narrower one. A row without
// a sniffer is passed over.
ImageKind sniff(const QByteArray& head)
{
    for (const Kind& row : rows())
        if (row.sniff && row.sniff(head))
            return row.kind;
    return ImageKind::Unknown;
}

QString extensionOf(ImageKind kind)
{
    const Kind* row = find(kind);
    return row && !row->extensions.isEmpty() ? row->extensions.first() : QString();
}

// The extension comes without its dot: JPG finds the JPEG row, .jpg finds none.
const Kind* byExtension(QStringView extension)
{
    for (const Kind& row : rows())
        for (const QString& name : row.extensions)
            if (extension.compare(name, Qt::CaseInsensitive) == 0)
                return &row;
    return nullptr;
}

// EPS has no reader, so eps and ps are left out, though byExtension() still finds them.
QStringList readableExtensions()
{
    QStringList extensions;
    for (const Kind& row : rows())
        if (row.reader != Reader::None)
            extensions += row.extensions;
    return extensions;
}

TestKind::TestKind(Kind kind) : m_kind(kind.kind)
{
    // The row goes last, so the built-in sniffers are asked before its own.
    rows().push_back(std::move(kind));
}

TestKind::~TestKind()
{
    // Erases by kind, not by position: a test row with a built-in kind would take the built-in row
    // with it.
    std::erase_if(rows(), [this](const Kind& row) { return row.kind == m_kind; });
}

} // namespace sw::PictureKinds
