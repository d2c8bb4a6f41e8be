// Makes the clip-art library from a manifest of SVG pictures: a PDF and a JPEG
// thumbnail per picture (rsvg-convert, several at once), the catalogue
// Clipart.xml, one keyed-archive index per category and the swish-e keyword
// index. Conversions are kept in a cache folder keyed by the source's SHA-256,
// so that a fresh build tree on the same machine converts nothing again.
//
//   sw_clipartgen --manifest FILE --sources DIR --out DIR [--cache DIR] [--jobs N] [--stamp FILE]
//
// A source that is missing or whose SHA-256 differs from the manifest stops the
// run, naming it. The output is the same bytes for the same manifest, except the
// date swish-e writes into its index.
#include "ClipartManifest.h"

#include "platform/archive/KeyedArchiveWriter.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <cstdio>

namespace {

// Fixed so that the PDFs' creation date, and so their bytes, never change.
constexpr const char* kSourceDateEpoch = "946684800";
// Both the box rsvg-convert renders into and the side of the square sheet. The size and the
// quality below are spelled out in kRecipe too, so a change to either needs a new recipe, or old
// thumbnails keep coming from the cache.
constexpr int kThumbnailSize = 128;
constexpr int kJpegQuality = 85;
// Part of every cache key: a change in how pictures are converted misses the cache.
constexpr const char* kRecipe = "pdf1-jpg128q85";

void fail(const QString& message)
{
    std::fprintf(stderr, "sw_clipartgen: %s\n", qPrintable(message));
}

// Goes through QSaveFile, which fills a temporary file and puts it in place on commit, so another
// job reading the same cache file never meets half of it. The result of write needs no check of
// its own: after a failed write commit returns false.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

// Empty for a file that cannot be opened as well as for an empty one; convert takes both as a
// cache miss.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// rsvg-convert with the fixed date; its standard output, or none on failure.
std::optional<QByteArray> rsvgConvert(const QStringList& arguments, QString& error)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::fromLatin1(kSourceDateEpoch));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("rsvg-convert"), arguments);
    // Two minutes per picture. waitForFinished is also false when the program could not be
    // started, and it needs no event loop, which the pool's threads do not run. After a timeout
    // the QProcess destructor kills the program.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (error.isEmpty())
            error = process.errorString();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// The thumbnail: the picture fitted into 128 × 128 pixels, centred on white.
std::optional<QByteArray> thumbnail(const QString& source, QString& error)
{
    const QString side = QString::number(kThumbnailSize);
    const auto png =
        rsvgConvert({QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-a"), QStringLiteral("-w"),
                     side, QStringLiteral("-h"), side, QStringLiteral("-b"), QStringLiteral("white"), source},
                    error);
    if (!png)
        return std::nullopt;
    const QImage picture = QImage::fromData(*png, "PNG");
    if (picture.isNull()) {
        error = QStringLiteral("rsvg-convert gave no picture");
        return std::nullopt;
    }
    // JPEG has no transparency, so the sheet has none either. A new QImage holds undefined pixels,
    // and the fill also supplies the margins beside a picture that is not square.
    QImage sheet(kThumbnailSize, kThumbnailSize, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        // Brings the longer side to 128 whatever size came back; the offsets halve what is left. A
        // picture of 200 × 100 becomes 128 × 64 and is drawn at x = (128 - 128) / 2 = 0, y = (128
        // - 64) / 2 = 32.
        const QImage fitted =
            picture.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage((kThumbnailSize - fitted.width()) / 2, (kThumbnailSize - fitted.height()) / 2,
                          fitted);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(kJpegQuality);
    if (!writer.write(sheet)) {
        error = writer.errorString();
        return std::nullopt;
    }
    return jpeg;
}

// One run of the generator: the caller fills the public fields, then calls run, which takes the
// private steps in order. The fields must not change while run works, because convert reads them
// from several threads without a lock.
class Generator
{
public:
    QString sources;
    QString out;
    // Empty for no cache: each picture is then converted afresh and nothing is kept.
    QString cache;
    int jobs = 2;

    bool run(const QList<ClipartEntry>& entries);

private:
    bool checkSources(const QList<ClipartEntry>& entries);
    bool convertAll(const QList<ClipartEntry>& entries, const QString& library);
    bool convert(const ClipartEntry& entry, const QString& library, QString& error);
    bool writeCategoryIndexes(const QList<ClipartEntry>& entries, const QString& library);
    bool writeKeywordIndex(const QList<ClipartEntry>& entries, const QString& library);
    bool writeCatalogue(const QList<ClipartEntry>& entries);
};

// Goes on after a bad source, so that one run names them all. A missing folder ends it at once,
// since otherwise each entry would be reported for the same cause.
bool Generator::checkSources(const QList<ClipartEntry>& entries)
{
    if (!QFileInfo(sources).isDir()) {
        fail(QStringLiteral("the SVG folder %1 is missing (the package openclipart-svg installs it)")
                 .arg(sources));
        return false;
    }
    bool ok = true;
    for (const ClipartEntry& entry : entries) {
        const QString path = QDir(sources).filePath(entry.source);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("missing source %1").arg(path));
            ok = false;
            continue;
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        // toHex gives lower-case digits and the comparison is exact, which is why the manifest
        // reader refuses upper-case ones.
        const QString found = QString::fromLatin1(hash.result().toHex());
        if (found != entry.sha256) {
            fail(QStringLiteral("changed source %1: SHA-256 %2, the manifest says %3")
                     .arg(path, found, entry.sha256));
            ok = false;
        }
    }
    return ok;
}

// Takes the PDF and the thumbnail each from the cache or from rsvg-convert, then writes both into
// the new library. They are looked up separately, so a cache holding only the PDF costs only the
// thumbnail. It runs on pool threads and leaves the printing of error to convertAll.
bool Generator::convert(const ClipartEntry& entry, const QString& library, QString& error)
{
    const QString source = QDir(sources).filePath(entry.source);
    // The key comes from the content, not the name: a picture with a new caption or category still
    // hits, and entries with the same source bytes share the cached files.
    const QString key = entry.sha256 + QLatin1Char('-') + QLatin1String(kRecipe);
    const QString cachedPdf =
        cache.isEmpty() ? QString() : QDir(cache).filePath(key + QStringLiteral(".pdf"));
    const QString cachedJpg =
        cache.isEmpty() ? QString() : QDir(cache).filePath(key + QStringLiteral(".jpg"));

    QByteArray pdf = cache.isEmpty() ? QByteArray() : readFile(cachedPdf);
    if (pdf.isEmpty()) {
        const auto made = rsvgConvert({QStringLiteral("-f"), QStringLiteral("pdf"), source}, error);
        if (!made || made->isEmpty())
            return false;
        // The result of the cache write below is not looked at: the bytes are already in hand, and
        // a lost cache file costs only another conversion later.
        pdf = *made;
        if (!cache.isEmpty())
            writeFile(cachedPdf, pdf);
    }
    QByteArray jpg = cache.isEmpty() ? QByteArray() : readFile(cachedJpg);
    if (jpg.isEmpty()) {
        const auto made = thumbnail(source, error);
        if (!made)
            return false;
        jpg = *made;
        if (!cache.isEmpty())
            writeFile(cachedJpg, jpg);
    }
    // Category Animals and name Cat give Images/Animals/Cat.pdf and Thumbnails/Animals/Cat.jpg;
    // writeFile makes the category folders as needed.
    const QString stem = entry.category + QLatin1Char('/') + entry.name;
    if (!writeFile(library + QStringLiteral("/Images/") + stem + QStringLiteral(".pdf"), pdf) ||
        !writeFile(library + QStringLiteral("/Thumbnails/") + stem + QStringLiteral(".jpg"), jpg)) {
        error = QStringLiteral("cannot write into %1").arg(library);
        return false;
    }
    return true;
}

// Queues one task per picture. A failure does not cancel the others, so they can all be reported;
// ok only goes from true to false, whatever order the tasks end in.
bool Generator::convertAll(const QList<ClipartEntry>& entries, const QString& library)
{
    QThreadPool pool;
    pool.setMaxThreadCount(qMax(1, jobs));
    std::atomic<bool> ok = true;
    QMutex reportLock;
    for (const ClipartEntry& entry : entries) {
        // The entry is copied, the rest captured by reference. Those locals outlive the tasks only
        // because waitForDone comes before the return.
        pool.start([&, entry] {
            QString error;
            if (!convert(entry, library, error)) {
                const QMutexLocker locker(&reportLock);
                fail(QStringLiteral("cannot convert %1: %2").arg(entry.source, error));
                ok = false;
            }
        });
    }
    pool.waitForDone();
    return ok;
}

// Writes one archive per category, the extra empty one included. QMap walks its keys in sorted
// order and the pictures are sorted too, so the manifest's line order does not show in the
// indexes.
bool Generator::writeCategoryIndexes(const QList<ClipartEntry>& entries, const QString& library)
{
    QMap<QString, QList<ClipartEntry>> byCategory;
    for (const ClipartEntry& entry : entries)
        byCategory[entry.category].append(entry);
    // The pop-up's entry that lets the user show a folder of their own.
    byCategory.insert(QStringLiteral("Choose custom folder"), {});

    const QString folder = library + QStringLiteral("/English.lproj/CategoriesIndex/");
    for (auto it = byCategory.cbegin(); it != byCategory.cend(); ++it) {
        QList<ClipartEntry> pictures = it.value();
        // std::sort promises no order among equals, so captions equal but for case fall back to
        // the exact comparison: Cat and cat tie at first, then Cat wins because C is 0x43 and c is
        // 0x63.
        std::sort(pictures.begin(), pictures.end(), [](const ClipartEntry& a, const ClipartEntry& b) {
            const int byCaption = a.name.compare(b.name, Qt::CaseInsensitive);
            return byCaption != 0 ? byCaption < 0 : a.name < b.name;
        });
        // Each file gets its own writer, and the archive is built from the inside out: strings, a
        // dictionary per picture, the array, then the root dictionary handed to finish.
        sw::KeyedArchiveWriter writer;
        QList<sw::PlistUid> values;
        for (const ClipartEntry& entry : pictures)
            values.append(
                writer.dictionary({{writer.string(QStringLiteral("name")), writer.string(entry.fileName())},
                                   {writer.string(QStringLiteral("hint")), writer.string(entry.name)}}));
        const sw::PlistUid list = writer.array(values);
        const QByteArray archive =
            writer.finish(writer.dictionary({{writer.string(QStringLiteral("values")), list}}));
        if (archive.isEmpty() || !writeFile(folder + it.key() + QStringLiteral(".idx"), archive)) {
            fail(QStringLiteral("cannot write the index of category %1").arg(it.key()));
            return false;
        }
    }
    return true;
}

// Puts the documents into one file in a temporary folder and has swish-e index it. The folder is
// deleted with work when the function returns, so swish-e has to be waited for here.
bool Generator::writeKeywordIndex(const QList<ClipartEntry>& entries, const QString& library)
{
    QTemporaryDir work;
    if (!work.isValid()) {
        fail(QStringLiteral("no temporary folder for the keyword index"));
        return false;
    }
    // swish-e's "prog" source reads documents from a program: cat of one file
    // that holds them all, each a Latin-1 header and its words.
    QByteArray documents;
    for (const ClipartEntry& entry : entries) {
        // Encoded before it is measured, because Content-Length counts bytes and tells swish-e
        // where the next header starts. Name Cat, category Animals and keyword pet make "Cat
        // Animals pet" and a newline: 3 + 1 + 7 + 1 + 3 + 1 = 16. An é is one byte here but would
        // be two in UTF-8.
        const QByteArray words = (entry.name + QLatin1Char(' ') + entry.category + QLatin1Char(' ') +
                                  entry.keywords.join(QLatin1Char(' ')))
                                     .toLatin1() +
                                 '\n';
        // The manifest reader keeps commas out of captions and categories, so this one parts the
        // path from the caption.
        documents += "Path-Name: " + (entry.fileName() + QLatin1Char(',') + entry.name).toLatin1() + '\n';
        documents += "Content-Length: " + QByteArray::number(words.size()) + '\n';
        documents += QByteArray("Last-Mtime: ") + kSourceDateEpoch + '\n';
        documents += "Document-Type: TXT*\n\n";
        documents += words;
    }
    const QString documentsPath = work.filePath(QStringLiteral("documents"));
    const QString configPath = work.filePath(QStringLiteral("swish.conf"));
    if (!writeFile(documentsPath, documents) ||
        !writeFile(configPath,
                   "IndexReport 0\nSwishProgParameters \"" + documentsPath.toLocal8Bit() + "\"\n")) {
        fail(QStringLiteral("cannot write the keyword index's documents"));
        return false;
    }
    const QString index = library + QStringLiteral("/English.lproj/clipart.idx");
    // swish-e writes the index itself, without writeFile, so its folder has to be there first.
    QDir().mkpath(QFileInfo(index).path());
    QProcess swish;
    swish.setProcessChannelMode(QProcess::MergedChannels);
    swish.start(QStringLiteral("swish-e"),
                {QStringLiteral("-S"), QStringLiteral("prog"), QStringLiteral("-i"),
                 QStringLiteral("/bin/cat"), QStringLiteral("-c"), configPath, QStringLiteral("-f"), index});
    if (!swish.waitForFinished(300000) || swish.exitStatus() != QProcess::NormalExit ||
        swish.exitCode() != 0) {
        fail(QStringLiteral("swish-e failed: %1 %2")
                 .arg(swish.errorString(), QString::fromLocal8Bit(swish.readAll()).trimmed()));
        return false;
    }
    return true;
}

bool Generator::writeCatalogue(const QList<ClipartEntry>& entries)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Clipart>\n";
    for (const ClipartEntry& entry : entries) {
        // Names may hold & or <, which would break the XML if they were not escaped.
        xml += "<Picture><File>" + entry.fileName().toHtmlEscaped().toUtf8() + "</File><Category>" +
               entry.category.toHtmlEscaped().toUtf8() + "</Category>";
        // No keyword holds a comma, as the manifest reader splits on it, so the joined list can be
        // taken apart again.
        if (!entry.keywords.isEmpty())
            xml +=
                "<Words>" + entry.keywords.join(QStringLiteral(", ")).toHtmlEscaped().toUtf8() + "</Words>";
        xml += "</Picture>\n";
    }
    xml += "</Clipart>\n";
    if (!writeFile(out + QStringLiteral("/Clipart.xml"), xml)) {
        fail(QStringLiteral("cannot write %1/Clipart.xml").arg(out));
        return false;
    }
    return true;
}

bool Generator::run(const QList<ClipartEntry>& entries)
{
    if (!checkSources(entries))
        return false;
    // Made beside the old library and swapped in whole, so that no picture of an
    // earlier manifest stays behind and a failed run leaves the old one.
    const QString final = out + QStringLiteral("/BundleLibrary/ClipArt");
    const QString library = final + QStringLiteral(".new");
    // An interrupted run may have left this folder, and its files would otherwise be swapped in
    // with the new ones.
    QDir(library).removeRecursively();
    // The chain stops at the first failure. The catalogue comes last because it is written outside
    // the .new folder: a failure in an earlier step leaves the old Clipart.xml as it was.
    if (!convertAll(entries, library) || !writeCategoryIndexes(entries, library) ||
        !writeKeywordIndex(entries, library) || !writeCatalogue(entries)) {
        QDir(library).removeRecursively();
        return false;
    }
    // A rename does not replace a folder that holds files, so the old library has to go first.
    // Both names share a parent folder, so the new one is not copied.
    QDir(final).removeRecursively();
    if (!QDir().rename(library, final)) {
        fail(QStringLiteral("cannot move %1 to %2").arg(library, final));
        return false;
    }
    return true;
}

} // namespace

// Returns 2 when a needed option is missing or --jobs is no number above 0, 1 when reading the
// manifest, the run or the stamp fails, and 0 on success.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption manifestOption(QStringLiteral("manifest"), QStringLiteral("manifest"),
                                            QStringLiteral("file"));
    const QCommandLineOption sourcesOption(QStringLiteral("sources"), QStringLiteral("SVG folder"),
                                           QStringLiteral("dir"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("resources folder"),
                                       QStringLiteral("dir"));
    const QCommandLineOption cacheOption(QStringLiteral("cache"), QStringLiteral("conversion cache"),
                                         QStringLiteral("dir"));
    const QCommandLineOption jobsOption(QStringLiteral("jobs"), QStringLiteral("conversions at once"),
                                        QStringLiteral("n"));
    const QCommandLineOption stampOption(QStringLiteral("stamp"), QStringLiteral("touched on success"),
                                         QStringLiteral("file"));
    parser.addOptions({manifestOption, sourcesOption, outOption, cacheOption, jobsOption, stampOption});
    parser.process(app);
    if (!parser.isSet(manifestOption) || !parser.isSet(sourcesOption) || !parser.isSet(outOption)) {
        fail(QStringLiteral("--manifest, --sources and --out are needed"));
        return 2;
    }

    QString error;
    const auto entries = readClipartManifest(parser.value(manifestOption), error);
    if (!entries) {
        fail(error);
        return 1;
    }
    Generator generator;
    generator.sources = parser.value(sourcesOption);
    generator.out = parser.value(outOption);
    generator.cache = parser.value(cacheOption);
    generator.jobs = QThread::idealThreadCount();
    if (parser.isSet(jobsOption)) {
        bool ok = false;
        // Text such as "four" sets ok to false, while "0" and "-1" parse and are refused by the
        // range test.
        generator.jobs = parser.value(jobsOption).toInt(&ok);
        if (!ok || generator.jobs < 1) {
            fail(QStringLiteral("--jobs needs a number above 0"));
            return 2;
        }
    }
    if (!generator.run(*entries))
        return 1;
    // Written last, so that it stands for a complete library. writeFile replaces the file, which
    // renews its time although it stays empty.
    if (parser.isSet(stampOption) && !writeFile(parser.value(stampOption), QByteArray()))
        return 1;
    return 0;
}
