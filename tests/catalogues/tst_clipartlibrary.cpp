// The clip-art library the build makes from a manifest, read back through the
// catalogue's readers: every picture has its files, category entry and keyword
// document; two runs give the same bytes; bad sources stop the run by name; the
// keyword search widens and orders its hits.
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "CatalogueTesting.h"
#include "TestSupport.h"
#include "catalogues/CCArtElement.h"
#include "catalogues/CCCategoryIndex.h"
#include "catalogues/CCPictureOrder.h"
#include "catalogues/CCSwishIndexer.h"
#include "platform/archive/KeyedArchiveWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using sw::CCArtElement;
using sw::CCSwishIndexer;

namespace {

QString fixtureLibrary()
{
    return QStringLiteral(SW_CLIPART_FIXTURE);
}
// The path helpers take the library's root, so they serve both the library from the build and one
// that generate() writes to a temporary folder.
QString clipArtFolder(const QString& resources)
{
    return resources + "/BundleLibrary/ClipArt";
}
QString indexPath(const QString& resources)
{
    return clipArtFolder(resources) + "/English.lproj/clipart.idx";
}
QString categoriesFolder(const QString& resources)
{
    return clipArtFolder(resources) + "/English.lproj/CategoriesIndex";
}
QString fixtureManifest()
{
    return sw::test::fixturePath("clipart/manifest.tsv");
}
QString fixtureSources()
{
    return sw::test::fixturePath("clipart/svg");
}

// The exit code stays -1 when the program does not start, crashes or takes too long. The tests
// expect 0 or 1, so such a run cannot pass for a success or for a refusal.
struct Run
{
    int exitCode = -1;
    QString errors;
};

Run generate(const QString& manifest, const QString& sources, const QString& out)
{
    QProcess process;
    process.start(QStringLiteral(SW_CLIPARTGEN),
                  {"--manifest", manifest, "--sources", sources, "--out", out, "--jobs", "2"});
    Run run;
    // After two minutes the wait gives up and returns false. The QProcess destructor then kills a
    // program that is still running.
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// An unreadable file gives an empty array, the same as an empty file. A caller that compares two
// files has to check the size first, or two missing files would look equal.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Relative path → SHA-256 of every file below the folder.
QMap<QString, QByteArray> fileDigests(const QString& folder)
{
    // Paths are relative to the folder, so libraries in different temporary folders can be
    // compared. The map sorts them, which makes the order of the directory walk irrelevant. Empty
    // folders leave no trace in the result.
    QMap<QString, QByteArray> digests;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        digests.insert(QDir(folder).relativeFilePath(path),
                       QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }
    return digests;
}

QStringList names(const QVariantList& items)
{
    QStringList result;
    for (const QVariant& item : items)
        result.append(item.toMap().value("name").toString());
    return result;
}

// The readers return items with just these two keys, and comparing maps takes in every key, so an
// extra key in a reader's item would fail the tests.
QVariantMap item(const QString& name, const QString& hint)
{
    return {{"name", name}, {"hint", hint}};
}

// Builds the archive from the inside out. Each call to the writer returns the id of what it
// stored, so the strings come first, then one dictionary for each item, then the array. The root
// dictionary holds that array under "values" and is handed to finish().
QByteArray categoryArchive(const QList<std::pair<QString, QString>>& items)
{
    sw::KeyedArchiveWriter writer;
    QList<sw::PlistUid> values;
    for (const auto& [name, hint] : items)
        values.append(writer.dictionary(
            {{writer.string("name"), writer.string(name)}, {writer.string("hint"), writer.string(hint)}}));
    const sw::PlistUid list = writer.array(values);
    return writer.finish(writer.dictionary({{writer.string("values"), list}}));
}

} // namespace

// Most tests only read the library from the build. Those that need a fresh run or a bad manifest
// call generate() with a temporary folder, so the shared library stays as the build left it.
class TestClipartLibrary : public QObject
{
    Q_OBJECT

private slots:
    void everyPictureHasItsFiles_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("wide") << "Transportation"
                              << "Red car" << 120 << 60;
        QTest::newRow("second in category") << "Transportation"
                                            << "Blue car" << 120 << 60;
        QTest::newRow("tall") << "Transportation"
                              << "Red carriage" << 80 << 100;
        QTest::newRow("square") << "Food"
                                << "Red apple" << 60 << 60;
        QTest::newRow("category with spaces") << "Signs and Symbols"
                                              << "Go sign" << 50 << 100;
    }
    void everyPictureHasItsFiles()
    {
        QFETCH(QString, category);
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(int, height);
        const QString name = category + "/" + caption + ".pdf";
        const QString library = clipArtFolder(fixtureLibrary());

        QFile pdf(library + "/Images/" + name);
        QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(pdf.fileName()));
        // The first five bytes show that the file is a PDF; its drawing is not checked here.
        QVERIFY(pdf.read(5) == "%PDF-");

        // 128 pixels on the long side, centred on white.
        const QImage thumbnail(library + "/Thumbnails/" + category + "/" + caption + ".jpg");
        QCOMPARE(thumbnail.size(), QSize(128, 128));
        // The point is chosen to fall in the empty margin. A picture of 120 by 60 becomes 128 by
        // 64, which leaves 32 rows free above it, so (64, 2) is white. One of 80 by 100 becomes
        // about 102 wide, with about 13 columns free at the left, so (2, 64) is.
        const QPoint corner = width > height ? QPoint(64, 2) : QPoint(2, 64);
        // JPEG loses some precision, so white is tested as nearly white, not as exactly 255.
        QVERIFY(qGray(thumbnail.pixel(corner)) > 245);
        QVERIFY(qGray(thumbnail.pixel(64, 64)) < 200);

        const auto items = sw::CCCategoryIndex::readCategory(categoriesFolder(fixtureLibrary()), category);
        QVERIFY(items);
        QVERIFY(items->contains(item(name, caption)));

        const auto indexer = CCSwishIndexer::initWithIndex(indexPath(fixtureLibrary()));
        QVERIFY(indexer);
        // The quotes make the caption a phrase, so its words have to stand together in the
        // document. The lower case shows that the search does not depend on capitals.
        const auto hits = indexer->queryString("\"" + caption.toLower() + "\"");
        QVERIFY(hits);
        QVERIFY(hits->contains(item(name, caption)));

        // The catalogue lies at the root of the library, beside the BundleLibrary folder. The
        // category has to appear twice in an element: as its own field and among the search words.
        const auto elements = CCArtElement::readCatalogue(fixtureLibrary() + "/Clipart.xml");
        QVERIFY(std::any_of(elements.cbegin(), elements.cend(), [&](const CCArtElement& element) {
            return element.fileName == name && element.category == category &&
                   element.words.contains(category);
        }));
    }

    void categoriesIncludeTheCustomFolderEntry()
    {
        const QString folder = categoriesFolder(fixtureLibrary());
        QCOMPARE(sw::CCCategoryIndex::categoryNames(folder),
                 QStringList({"Choose custom folder", "Food", "Signs and Symbols", "Transportation"}));
        // The custom folder entry has an index that can be read but lists nothing. That is an
        // empty list, not the missing value a failed read gives.
        QCOMPARE(sw::CCCategoryIndex::readCategory(folder, "Choose custom folder"), QVariantList());
        const auto transport = sw::CCCategoryIndex::readCategory(folder, "Transportation");
        QVERIFY(transport);
        QCOMPARE(names(*transport), QStringList({"Transportation/Blue car.pdf", "Transportation/Red car.pdf",
                                                 "Transportation/Red carriage.pdf"}));
    }

    void twoRunsGiveTheSameLibrary()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        QCOMPARE(generate(fixtureManifest(), fixtureSources(), first.path()).exitCode, 0);
        QCOMPARE(generate(fixtureManifest(), fixtureSources(), second.path()).exitCode, 0);
        auto a = fileDigests(first.path());
        auto b = fileDigests(second.path());
        // The sum is 17 files. The four categories are the three with pictures and the custom
        // folder entry.
        QCOMPARE(a.size(),
                 5 * 2 + 4 + 3); // pictures and thumbnails, categories, catalogue, index and its properties
        // swish-e writes the time of indexing into the index, and at the head of its properties.
        const QString index = "BundleLibrary/ClipArt/English.lproj/clipart.idx";
        // QMap::remove() returns how many entries it removed, so these lines also prove that both
        // runs wrote the two files.
        QVERIFY(a.remove(index) && b.remove(index));
        QVERIFY(a.remove(index + ".prop") && b.remove(index + ".prop"));
        QCOMPARE(a, b);
        QByteArray propA = readAll(first.filePath(index + ".prop"));
        QByteArray propB = readAll(second.filePath(index + ".prop"));
        // The size is checked before the bytes are replaced, and this also rules out two
        // unreadable files that would compare as equal empty arrays.
        QVERIFY(propA.size() > 8);
        // Four bytes replace four bytes, so everything after them keeps its place and the rest of
        // the two files is compared byte for byte.
        propA.replace(4, 4, QByteArray(4, 0));
        propB.replace(4, 4, QByteArray(4, 0));
        QCOMPARE(propA, propB);

        // The bytes of the index itself differ between runs, so the two are compared by the
        // answers they give, including the order of the hits.
        const auto indexA = CCSwishIndexer::initWithIndex(indexPath(first.path()));
        const auto indexB = CCSwishIndexer::initWithIndex(indexPath(second.path()));
        QVERIFY(indexA && indexB);
        for (const QString& query : QStringList{"red car", "car", "go", "vehicle", "transportation"})
            QCOMPARE(indexA->searchText(query), indexB->searchText(query));
        // The built library is what the build gave too.
        QCOMPARE(fileDigests(fixtureLibrary() + "/BundleLibrary/ClipArt/Images"),
                 fileDigests(first.path() + "/BundleLibrary/ClipArt/Images"));
    }

    void badSourceStopsTheRunNamingIt_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("named");
        // A manifest line has five fields split by tabs: source file, a digest of 64 characters,
        // category, caption and words. This row is well formed and fails because the source does
        // not exist.
        QTest::newRow("missing") << "nothing.svg\t" + QString(64, 'a') + "\tFood\tNothing\t"
                                 << "nothing.svg";
        // The source exists, but the digest is made up and does not match it. The message has to
        // name the file.
        QTest::newRow("changed") << "apple.svg\t" + QString(64, 'b') + "\tFood\tApple\tred"
                                 << "apple.svg";
        QTest::newRow("too few fields") << "apple.svg\tFood\tApple"
                                        << ":1:";
        QTest::newRow("short digest") << "apple.svg\tabc\tFood\tApple\t"
                                      << ":1:";
        // From here the rows have a well-formed digest, but one other field breaks a rule. The
        // message has to give the place in the manifest, ":1:" for its first line.
        QTest::newRow("comma in caption") << "apple.svg\t" + QString(64, 'b') + "\tFood\tApple, red\t"
                                          << ":1:";
        QTest::newRow("slash in category") << "apple.svg\t" + QString(64, 'b') + "\tFood/x\tApple\t"
                                           << ":1:";
        QTest::newRow("source outside") << "../apple.svg\t" + QString(64, 'b') + "\tFood\tApple\t"
                                        << ":1:";
        QTest::newRow("not Latin-1") << "apple.svg\t" + QString(64, 'b') + "\tFood\tЯблоко\t"
                                     << ":1:";
    }
    void badSourceStopsTheRunNamingIt()
    {
        QFETCH(QString, line);
        QFETCH(QString, named);
        QTemporaryDir out;
        // A good library is made first, so that the test can see whether a refused run damages
        // what is already there.
        QCOMPARE(generate(fixtureManifest(), fixtureSources(), out.path()).exitCode, 0);
        // The digests are taken before the bad manifest is written into the same folder. The
        // manifest is removed again before the comparison, or it would count as an extra file.
        const auto before = fileDigests(out.path());
        const QString manifest = out.filePath("bad.tsv");
        QVERIFY(sw::test::writeTestFile(manifest, line.toUtf8() + "\n"));

        const Run run = generate(manifest, fixtureSources(), out.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(named), qPrintable(run.errors));
        QFile::remove(manifest);
        QCOMPARE(fileDigests(out.path()), before);
    }

    void missingSourceFolderIsNamedOnce()
    {
        QTemporaryDir out;
        const Run run = generate(fixtureManifest(), out.filePath("no svg here"), out.path());
        QCOMPARE(run.exitCode, 1);
        // All the pictures in the manifest lack their source in this run, yet the folder may be
        // reported only once, not once for each picture.
        QCOMPARE(run.errors.count("no svg here"), 1);
    }

    void twoPicturesOfOneNameAreRefused()
    {
        QTemporaryDir out;
        QFile fixture(fixtureManifest());
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        // readLine() keeps the line ending, so joining the line to itself gives two complete lines
        // that are the same.
        const QByteArray first = fixture.readLine();
        QVERIFY(sw::test::writeTestFile(out.filePath("twice.tsv"), first + first));
        const Run run = generate(out.filePath("twice.tsv"), fixtureSources(), out.filePath("lib"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains("named twice"), qPrintable(run.errors));
    }

    void tokenizeQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("widened");
        // Each word gets a star so that it also finds longer words, and "not (...)" takes away
        // what the plain query finds. The widened query thus gives only the additional hits.
        QTest::newRow("two words") << "red car"
                                   << "red* car* not (red car)";
        // Words of one or two letters are not widened: "go" stays as it is, while the three
        // letters of "cde" get a star. The query "go not (go)" can match nothing, so a short word
        // finds its exact hits only.
        QTest::newRow("short word") << "go"
                                    << "go not (go)";
        QTest::newRow("already a prefix") << "car*"
                                          << "car* not (car*)";
        QTest::newRow("mixed lengths") << "ab cde"
                                       << "ab cde* not (ab cde)";
        // The spaces are kept as typed, both in the widened words and inside the brackets.
        QTest::newRow("double space") << "red  car"
                                      << "red*  car* not (red  car)";
    }
    void tokenizeQuery()
    {
        QFETCH(QString, query);
        QFETCH(QString, widened);
        QCOMPARE(CCSwishIndexer::tokenizeQuery(query), widened);
    }

    void searchText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // The plain query finds "Red car". The widened one adds "Red carriage", because "car*"
        // matches it, and its hits go after the exact ones.
        QTest::newRow("exact, then prefix hits")
            << "red car" << QStringList{"Transportation/Red car.pdf", "Transportation/Red carriage.pdf"};
        // Sorting applies within each list: Blue car and Red car are exact hits in caption order,
        // and Red carriage follows from the widened query.
        QTest::newRow("each list by caption")
            << "car"
            << QStringList{"Transportation/Blue car.pdf", "Transportation/Red car.pdf",
                           "Transportation/Red carriage.pdf"};
        QTest::newRow("short word") << "go" << QStringList{"Signs and Symbols/Go sign.pdf"};
        QTest::newRow("upper case") << "RED"
                                    << QStringList{"Food/Red apple.pdf", "Transportation/Red car.pdf",
                                                   "Transportation/Red carriage.pdf"};
        // No caption contains "food", so this hit shows that the words of the category are in the
        // keyword document as well.
        QTest::newRow("category words") << "food" << QStringList{"Food/Red apple.pdf"};
        QTest::newRow("nothing") << "zebra" << QStringList{};
        // Text that Latin-1 cannot hold gives an empty list here. The same text makes
        // queryString() return no value at all.
        QTest::newRow("not Latin-1") << "машина" << QStringList{};
    }
    void searchText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        const auto indexer = CCSwishIndexer::initWithIndex(indexPath(fixtureLibrary()));
        QVERIFY(indexer);
        QCOMPARE(names(indexer->searchText(text)), found);
    }

    void queryStringHits()
    {
        const auto indexer = CCSwishIndexer::initWithIndex(indexPath(fixtureLibrary()));
        QVERIFY(indexer);
        // The word is not in the caption, so the hit comes from the picture's keywords.
        QCOMPARE(indexer->queryString("horse"),
                 QVariantList({item("Transportation/Red carriage.pdf", "Red carriage")}));
        // An empty list means that the query ran and found nothing. The two refused queries below,
        // one with letters outside Latin-1 and one with an open bracket, give no value instead.
        QCOMPARE(indexer->queryString("zebra"), QVariantList());
        QVERIFY(!indexer->queryString("машина"));
        QVERIFY(!indexer->queryString("(red"));
        // The index stays usable after a refused query.
        QCOMPARE(indexer->queryString("horse")->size(), 1);
    }

    void indexInAFolderWithSpaces()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("Clip Art");
        QDir().mkpath(folder);
        // The index consists of two files that belong together, so the one with the properties is
        // copied under the matching name.
        for (const QString& suffix : QStringList{"", ".prop"})
            QVERIFY(QFile::copy(indexPath(fixtureLibrary()) + suffix, folder + "/clipart.idx" + suffix));
        // swish-e takes a list of index files split by spaces, so a path with a space has to reach
        // it in quotes. Without them "Clip Art" would be read as two names.
        const auto indexer = CCSwishIndexer::initWithIndex(folder + "/clipart.idx");
        QVERIFY(indexer);
        QCOMPARE(indexer->searchText("go").size(), 1);
    }

    void missingIndexGivesNoIndexer()
    {
        // The pattern expects double quotes inside the single ones, because the message shows the
        // path in the quoted form.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error loading index at '\".*nowhere.idx\"'"));
        QVERIFY(!CCSwishIndexer::initWithIndex(QDir::temp().filePath("nowhere.idx")));
    }

    void pictureOrder_data()
    {
        QTest::addColumn<QVariantMap>("a");
        QTest::addColumn<QVariantMap>("b");
        QTest::addColumn<bool>("aFirst");
        // The order goes by extension first, then by hint, then by name. In the first three rows
        // the hints "z" and "a" would give the opposite result, so only the extension can put the
        // first item ahead.
        QTest::newRow("hpi before jpg") << item("z.hpi", "z") << item("a.jpg", "a") << true;
        QTest::newRow("jpg before pdf") << item("z.JPG", "z") << item("a.pdf", "a") << true;
        QTest::newRow("pdf before others") << item("z.pdf", "z") << item("a.png", "a") << true;
        QTest::newRow("others share a place: by hint") << item("a.tif", "b") << item("b.png", "a") << false;
        QTest::newRow("case of extension ignored") << item("a.PDF", "b") << item("b.pdf", "a") << false;
        // By character code "Banana" would come before "apple", since capitals have lower codes.
        // The row passes only if case is ignored.
        QTest::newRow("hint without case") << item("x.pdf", "apple") << item("y.pdf", "Banana") << true;
        QTest::newRow("same hint: by name") << item("b.pdf", "same") << item("a.pdf", "same") << false;
        // An item is not less than its equal. Sorting needs this strict order, and a comparison
        // that said true both ways would break std::sort.
        QTest::newRow("equal") << item("a.pdf", "same") << item("a.pdf", "same") << false;
    }
    void pictureOrder()
    {
        QFETCH(QVariantMap, a);
        QFETCH(QVariantMap, b);
        QFETCH(bool, aFirst);
        QCOMPARE(sw::CCPictureOrder::lessThan(a, b), aFirst);
        // For different items the answer has to turn round when they change places. Equal items
        // give false both ways, so they are left out.
        if (a != b)
            QCOMPARE(sw::CCPictureOrder::lessThan(b, a), !aFirst);
    }

    void catalogue_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("words");
        // The words are split at commas and trimmed, and the category goes last: " red , fruit"
        // with Food gives red, fruit, Food.
        QTest::newRow("words trimmed, category added")
            << QByteArray("<?xml version=\"1.0\"?>\n<Clipart>\n <Picture>\n  <File>a/b.pdf</File>\n  "
                          "<Category>Food</Category>\n  <Words> red , fruit</Words>\n </Picture>\n</Clipart>")
            << 1 << "a/b.pdf"
            << "Food" << QStringList{"red", "fruit", "Food"};
        // Only File, Category and Words are matched by name, and in any case; the root and the
        // picture element can be called anything. Without a Words element the list stays empty,
        // and the category is not added to it.
        QTest::newRow("names without case")
            << QByteArray("<x><p><FILE>b.pdf</FILE><category>Food</category></p></x>") << 1 << "b.pdf"
            << "Food" << QStringList{};
        // Text counts only when it is the first thing in the element: "later" follows a child
        // element and is ignored. The picture is still returned, with all its fields empty.
        QTest::newRow("child without text ignored")
            << QByteArray("<x><p><File/><Words><i>w</i>later</Words><Other>o</Other></p></x>") << 1 << ""
            << "" << QStringList{};
        QTest::newRow("element without children left out")
            << QByteArray("<x><p/><p>text</p><p><File>f.pdf</File></p></x>") << 1 << "f.pdf"
            << "" << QStringList{};
    }
    void catalogue()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, count);
        QTemporaryDir dir;
        QVERIFY(sw::test::writeTestFile(dir.filePath("Clipart.xml"), xml));
        const auto elements = CCArtElement::readCatalogue(dir.filePath("Clipart.xml"));
        // Each row expects one element, and a failed QCOMPARE leaves the test, so first() is not
        // reached with an empty list.
        QCOMPARE(elements.size(), count);
        QTEST(elements.first().fileName, "file");
        QTEST(elements.first().category, "category");
        QTEST(elements.first().words, "words");
    }

    void unreadableCatalogue()
    {
        QTemporaryDir dir;
        QTest::ignoreMessage(QtWarningMsg, "Search XML was not found");
        QVERIFY(CCArtElement::readCatalogue(dir.filePath("Clipart.xml")).isEmpty());
        // The root element is never closed. One complete picture comes before the error, but the
        // result has to be empty, not the part read so far.
        QVERIFY(sw::test::writeTestFile(dir.filePath("broken.xml"), "<x><p><File>a</File></p>"));
        // The warning is expected again because the first expectation was used up by the missing
        // file. A file that cannot be parsed gives the same message.
        QTest::ignoreMessage(QtWarningMsg, "Search XML was not found");
        QVERIFY(CCArtElement::readCatalogue(dir.filePath("broken.xml")).isEmpty());
    }

    void categoryIndexes()
    {
        QTemporaryDir dir;
        // An index in a subfolder is listed with its folder, so the category is called
        // "Nested/Deep".
        QVERIFY(sw::test::writeTestFile(dir.filePath("Nested/Deep.idx"), categoryArchive({{"a.pdf", "A"}})));
        QVERIFY(
            sw::test::writeTestFile(dir.filePath("animals.idx"), categoryArchive({{"Animals/cat.pdf", "Cat"},
                                                                                  {"../../etc/passwd", "x"},
                                                                                  {"/etc/passwd", "y"},
                                                                                  {"Animals/dog.pdf", ""}})));
        // Listing goes by file name and does not look inside, so this one still appears among the
        // categories and fails only when it is read.
        QVERIFY(sw::test::writeTestFile(dir.filePath("Broken.idx"), "not an archive"));
        QVERIFY(sw::test::writeTestFile(dir.filePath("readme.txt"), ""));
        // The order ignores case: by character code "animals" would come last. The text file is
        // not listed because it does not end in ".idx".
        QCOMPARE(sw::CCCategoryIndex::categoryNames(dir.path()),
                 QStringList({"animals", "Broken", "Nested/Deep"}));
        // Names that leave the library take no place.
        QCOMPARE(sw::CCCategoryIndex::readCategory(dir.path(), "animals"),
                 QVariantList({item("Animals/cat.pdf", "Cat"), item("Animals/dog.pdf", "")}));
        QCOMPARE(sw::CCCategoryIndex::readCategory(dir.path(), "Nested/Deep")->size(), 1);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Error while loading category index '.*Broken.idx'"));
        // A file with the wrong contents and a file that does not exist are treated alike: a
        // warning with the path, and no value instead of an empty list.
        QVERIFY(!sw::CCCategoryIndex::readCategory(dir.path(), "Broken"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Error while loading category index '.*Gone.idx'"));
        QVERIFY(!sw::CCCategoryIndex::readCategory(dir.path(), "Gone"));
    }

    void noCategories()
    {
        QTemporaryDir dir;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No categories index found in '.*'"));
        QVERIFY(sw::CCCategoryIndex::categoryNames(dir.path()).isEmpty());
    }
};

SW_TEST(TestClipartLibrary)
#include "tst_clipartlibrary.moc"
