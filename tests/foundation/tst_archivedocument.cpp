// Whole documents through the archive: a hand-written "doc.thread" with nested
// records and lists is read by serialise operations shaped like the model's,
// written back, and must give the same dictionary, also through XML; malformed
// documents read as missing values.
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "TestSupport.h"
#include "base/ComponentTypes.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "platform/PlistTree.h"
#include "platform/PropertyList.h"

#include <memory>
#include <vector>

namespace {

// ---- One operation per value, both directions, as Serialize operations do.

template <typename T> void io(const CDDArchive& a, const char* key, T& value)
{
    // The archive decides the direction, so one call serves both reading and writing. The getter's
    // answer is dropped: a value that is missing or of the wrong kind leaves in `value` what the
    // caller put there, which is how defaults survive.
    if (a.m_bStoring)
        a.SetData(key, value);
    else
        a.GetData(key, &value);
}
// CDDString needs its own overload because its GetData takes a reference, while the template
// passes a pointer; as a non-template, this one wins for strings.
void io(const CDDArchive& a, const char* key, CDDString& value)
{
    if (a.m_bStoring)
        a.SetData(key, value);
    else
        a.GetData(key, value);
}
// The four numbers travel together under one key, in the order of the array, so the order must
// stay the same in both branches.
void ioRect(const CDDArchive& a, const char* key, std::array<double, 4>& r)
{
    if (a.m_bStoring)
        a.SetRectData(key, r[0], r[1], r[2], r[3]);
    else
        a.GetRectData(key, &r[0], &r[1], &r[2], &r[3]);
}
// Width and style are stored as a single pen under the width's key. Both arguments change only
// after a successful read, so a missing pen keeps the two defaults.
void ioPen(const CDDArchive& a, double& width, int& style)
{
    CDDPen pen;
    pen.mWidth = width;
    pen.mStyle = style;
    if (a.m_bStoring) {
        a.SetData(ArchiveKey::PenWidth, pen);
    } else if (a.GetData(ArchiveKey::PenWidth, pen)) {
        width = pen.mWidth;
        style = pen.mStyle;
    }
}

// A nested record; written only when `write` says so.
template <typename Body> void ioRecord(const CDDArchive& a, const char* key, bool write, Body body)
{
    if (a.m_bStoring) {
        if (!write)
            return;
        // The child takes the parent's package type, so values inside the nested record are
        // written for the same kind of package. It is handed to the parent only after the body has
        // filled it.
        CDDArchive child(true, a.GetPackageType());
        body(child);
        a.SetData(key, child);
    } else {
        CDDArchive child(false, a.GetPackageType());
        // The body runs only when the key was read and the child really holds a dictionary.
        // Something else stored under the key, such as a string, leaves the caller's fields
        // untouched.
        if (a.GetData(key, child) && child.hasDictionary()) {
            body(child);
            child.Dettach();
        }
    }
}

// A list of records. Reading skips elements that are no records or that the
// body refuses (answers false), as the component factory skips unknown ids.
template <typename T, typename Body>
void ioList(const CDDArchive& a, const char* key, std::vector<T>& items, bool writeEmpty, Body body)
{
    if (a.m_bStoring) {
        // With `writeEmpty` an empty list is stored as an empty array, otherwise its key is left
        // out. The two differ in the dictionary, which the round trip compares. The return comes
        // before BeginArrayData, so a list that was begun is also ended.
        if (items.empty() && !writeEmpty)
            return;
        a.BeginArrayData();
        for (T& item : items) {
            CDDArchive child(true, a.GetPackageType());
            // The body's answer counts only when reading; here one item gives one record.
            body(child, item);
            a.SetData(ArchiveKey::TextBlock, child); // the key is not stored in list mode
        }
        a.EndArrayData(key);
        return;
    }
    CDDArchive list(false, a.GetPackageType());
    if (!a.GetData(key, list))
        return;
    for (int i = 0; i < list.arrayCount(); ++i) {
        CDDArchive element = list.objectAtIndexInArray(i);
        // A fresh item per element, so a key missing in this record gives the default and not the
        // value of the element before it.
        T item;
        // The body is not called for an element that is no record. Refused elements leave no gap:
        // if the second of three is refused, the third becomes items[1].
        if (element.hasDictionary() && body(element, item))
            items.push_back(std::move(item));
        element.Dettach();
    }
    list.DettachArray();
}

// ---- A small model shaped like the kernel's records.

struct Block
{
    std::array<double, 4> bounds{};
    double inset = 0;
    // Memberwise equality takes in a field added later without further work. Doubles must match
    // exactly, since values are meant to survive storage unchanged.
    bool operator==(const Block&) const = default;
};

// One flat record holds the fields of all handled classes. Reading fills only those belonging to
// the class id; the rest keep their defaults and so do not disturb a comparison.
struct Component
{
    // Not a handled class, so a component without a readable id is refused.
    int classID = -1;
    std::array<double, 4> bounds{};
    double angle = 0;
    double penWidth = 1;
    int penStyle = 0;
    bool stroke = false;
    bool fill = false;
    int componentType = 0;
    // The default is what a record without this key reads as, so changing it changes the expected
    // result for incomplete documents.
    bool imageRotate = true;
    int fillingMode = 0;
    // A vector rather than an optional, because a struct may hold a vector of its own, still
    // incomplete type.
    std::vector<Component> picture; // "FT Picture", at most one
    float opacity = 1;
    int placeMode = 0;
    CDDString dataRef;
    int textID = 0;
    CDDString format;
    bool autoTabs = false;
    std::vector<Block> blocks;
    bool operator==(const Component&) const = default;
};

struct FoldLine
{
    double size = 0;
    int type = 0;
    int sizeType = 0;
    double position = 0;
    bool operator==(const FoldLine&) const = default;
};

struct Element
{
    documentType type = kDocumentLabel;
    CDDString description;
    double width = 0;
    double height = 0;
    double outer = 0;
    int units = 1;
    bool small = false;
    std::vector<FoldLine> folds;
    std::vector<Component> front;
    std::vector<Component> back;
    bool operator==(const Element&) const = default;
};

struct Document
{
    CDDString paperID;
    bool borders = false;
    bool margins = true;
    int page = 0;
    std::vector<Element> pages;
    bool operator==(const Document&) const = default;
};

// Answers false for a class it does not handle; when reading, ioList then drops the component.
bool serialize(const CDDArchive& a, Component& c)
{
    // The class id goes first because it selects the fields that follow. On failure nothing else
    // of the component is touched.
    if (a.m_bStoring ? !a.SetClassID(c.classID) : !a.GetClassID(&c.classID))
        return false;
    switch (c.classID) {
    case 1:
    case 20:
        ioRect(a, ArchiveKey::Bounds, c.bounds);
        io(a, ArchiveKey::Angle, c.angle);
        ioPen(a, c.penWidth, c.penStyle);
        io(a, ArchiveKey::Stroke, c.stroke);
        io(a, ArchiveKey::FillBackground, c.fill);
        io(a, ArchiveKey::ComponentType, c.componentType);
        if (c.classID == ComponentClass::kFilledBasicShape) {
            io(a, ArchiveKey::ImageRotate, c.imageRotate);
            io(a, ArchiveKey::FillingMode, c.fillingMode);
            // The nested picture is a whole component, so this recurses, and its own class id
            // decides which fields it has.
            ioRecord(a, ArchiveKey::FTPicture, !c.picture.empty(), [&](const CDDArchive& child) {
                Component picture;
                if (!c.picture.empty())
                    picture = c.picture.front();
                // The call does the work in both directions. Only reading stores the result, and
                // only if the nested component was accepted; otherwise the vector stays empty.
                if (serialize(child, picture) && !a.m_bStoring)
                    c.picture = {picture};
            });
        }
        return true;
    case 6:
        ioRect(a, ArchiveKey::Bounds, c.bounds);
        io(a, ArchiveKey::Opacity, c.opacity);
        io(a, ArchiveKey::PlaceMode, c.placeMode);
        io(a, ArchiveKey::DataRef, c.dataRef);
        return true;
    case 16:
        io(a, ArchiveKey::ExtendedTextID, c.textID);
        io(a, ArchiveKey::FormatString, c.format);
        io(a, ArchiveKey::NeedAutoadjustTabtops, c.autoTabs);
        // `writeEmpty` is true here: a text without blocks still stores an empty array. The body
        // accepts any record as a block.
        ioList(a, ArchiveKey::Blocks, c.blocks, true, [](const CDDArchive& child, Block& b) {
            ioRect(child, ArchiveKey::Bounds, b.bounds);
            io(child, ArchiveKey::InsetOffset, b.inset);
            return true;
        });
        return true;
    default:
        return false;
    }
}

// Accepts any record, so a page with nothing readable in it still counts as a page with default
// values.
bool serialize(const CDDArchive& a, Element& e)
{
    if (a.m_bStoring)
        a.SetDocumentType(e.type);
    else
        a.GetDocumentType(&e.type);
    io(a, ArchiveKey::Description, e.description);
    io(a, ArchiveKey::CardWidth, e.width);
    io(a, ArchiveKey::CardHeight, e.height);
    io(a, ArchiveKey::OuterDiameter, e.outer);
    io(a, ArchiveKey::Units, e.units);
    io(a, ArchiveKey::SmallDiameter, e.small);
    // Fold lines lie one level down, as a list inside a record. The record is written even without
    // folds, the list is not, so a page without folds stores an empty record.
    ioRecord(a, ArchiveKey::KeyFoldLinesArray, true, [&](const CDDArchive& folds) {
        ioList(folds, ArchiveKey::FoldLineLeft, e.folds, false, [](const CDDArchive& child, FoldLine& f) {
            io(child, ArchiveKey::KeyPredefFoldSize, f.size);
            io(child, ArchiveKey::KeyPredefFoldType, f.type);
            io(child, ArchiveKey::KeyPredefFoldSizeType, f.sizeType);
            io(child, ArchiveKey::KeyPredefFoldPosition, f.position);
            return true;
        });
    });
    // Both component lists live in this one record, under two different keys.
    ioRecord(a, ArchiveKey::FrontSide, true, [&](const CDDArchive& side) {
        // `serialize` is overloaded, so its bare name cannot be deduced as a template argument;
        // the lambda picks the component version.
        const auto component = [](const CDDArchive& child, Component& c) { return serialize(child, c); };
        ioList(side, ArchiveKey::Components, e.front, false, component);
        ioList(side, ArchiveKey::BackComponents, e.back, false, component);
    });
    return true;
}

void serialize(const CDDArchive& a, Document& d)
{
    io(a, ArchiveKey::PrefferedPaperID, d.paperID);
    io(a, ArchiveKey::ShowObjectBorders, d.borders);
    io(a, ArchiveKey::ShowMargins, d.margins);
    io(a, ArchiveKey::CurrentPageNumber, d.page);
    ioList(a, ArchiveKey::QuiverboxPages, d.pages, true,
           [](const CDDArchive& child, Element& e) { return serialize(child, e); });
}

Document readDocument(const QVariantMap& dictionary)
{
    Document document;
    CDDArchive reader(false, kPackageType);
    reader.Attach(dictionary);
    serialize(reader, document);
    reader.Dettach();
    return document;
}

// The same, the archive reading the tree in place.
Document readDocumentInPlace(const QByteArray& xml)
{
    // Text that does not parse gives a default document instead of an error, so callers must check
    // by other means that the fixture is readable.
    std::optional<sw::PlistTree> tree = sw::PlistTree::read(xml);
    if (!tree)
        return {};
    Document document;
    CDDArchive reader(false, kPackageType);
    reader.AttachTree(std::make_shared<const sw::PlistTree>(std::move(*tree)));
    serialize(reader, document);
    return document;
}

// The reference is not const because the shared serialize works in both directions; storing
// changes nothing in the document.
QVariantMap writeDocument(Document& document)
{
    CDDArchive writer(true, kPackageType);
    serialize(writer, document);
    return writer.Dettach();
}

QVariantMap readPlistFixture(const QString& name)
{
    sw::PropertyList::Error error;
    const auto tree = sw::PropertyList::read(sw::test::readFixture(name), &error);
    // A broken fixture is logged with its position and becomes an empty map, which the callers'
    // checks then report.
    if (!tree)
        qWarning() << "fixture" << name << "does not parse:" << error.message << "at" << error.offset;
    return tree ? tree->toMap() : QVariantMap();
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// of the same name.
class TestArchiveDocument : public QObject
{
    Q_OBJECT
private slots:
    void documentRoundTrips()
    {
        const QVariantMap original = readPlistFixture(QStringLiteral("foundation/doc-thread.xml"));
        QVERIFY(!original.isEmpty());
        Document document = readDocument(original);
        QCOMPARE(document.pages.size(), size_t(2));
        const Element& disc = document.pages[0];
        QCOMPARE(disc.type, kDocumentDiscLabel);
        // The expected number is the single-precision value widened to double, about 340.157013,
        // which does not equal the double 340.157.
        QCOMPARE(disc.width, double(340.157f));
        QCOMPARE(disc.front.size(), size_t(2));
        QCOMPARE(disc.front[0].picture.size(), size_t(1));
        QCOMPARE(disc.front[0].picture[0].opacity, 0.1f);
        QCOMPARE(disc.front[1].blocks.size(), size_t(2));
        QCOMPARE(disc.front[1].blocks[0].inset, 2.5);
        QVERIFY(disc.back[0].blocks.empty());
        QCOMPARE(document.pages[1].folds.size(), size_t(1));

        const QVariantMap written = writeDocument(document);
        // Comparing dictionaries, not documents, also catches keys that were dropped, added or
        // stored with another type.
        QCOMPARE(written, original);
        const QByteArray xml = sw::PropertyList::writeXml(written);
        QVERIFY(!xml.isEmpty());
        const auto again = sw::PropertyList::read(xml);
        QVERIFY(again);
        QCOMPARE(again->toMap(), original);
        QCOMPARE(readDocument(again->toMap()), document);
    }

    void malformedDocumentReadsAsMissingValues()
    {
        const QVariantMap malformed = readPlistFixture(QStringLiteral("foundation/doc-thread-malformed.xml"));
        QVERIFY(!malformed.isEmpty());
        const Document document = readDocument(malformed);

        Document expected; // everything of the wrong kind keeps its default
        expected.pages.resize(2);
        // Of these two components only the class id is expected to be read; all their other fields
        // must equal the defaults.
        Component square;
        square.classID = ComponentClass::kBasicShape;
        Component text;
        text.classID = ComponentClass::kLinkedText;
        expected.pages[1].back = {square, text};
        QCOMPARE(document, expected);
    }

    // Read in place, a tree gives what its dictionary gives, wrong kinds and missing values alike.
    void inPlaceReadsAsTheDictionary_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("document") << QStringLiteral("foundation/doc-thread.xml");
        QTest::newRow("malformed") << QStringLiteral("foundation/doc-thread-malformed.xml");
    }

    void inPlaceReadsAsTheDictionary()
    {
        QFETCH(QString, fixture);
        const Document document = readDocument(readPlistFixture(fixture));
        // Needed because both routes turn an unreadable fixture into a default document, and two
        // of those would compare equal.
        QVERIFY(!document.pages.empty());
        QCOMPARE(readDocumentInPlace(sw::test::readFixture(fixture)), document);
    }

    void deepNestingFromAFileStopsAtTheBound_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("dictionary") << false;
        QTest::newRow("in place") << true;
    }

    void deepNestingFromAFileStopsAtTheBound()
    {
        QFETCH(bool, inPlace);
        // Address panels nested far deeper than any document, well inside what
        // the property-list reader accepts.
        QByteArray xml = "<plist version=\"1.0\">";
        const int depth = 200;
        for (int i = 0; i < depth; ++i)
            xml += "<dict><key>Class ID</key><string>Address Panel</string><key>Components</key><array>";
        xml += "<dict/>";
        for (int i = 0; i < depth; ++i)
            xml += "</array></dict>";
        xml += "</plist>";
        const auto tree = sw::PropertyList::read(xml);
        // The property-list reader must accept the input, otherwise the test would say nothing
        // about the archive's own bound.
        QVERIFY(tree);
        int levels = 0;
        // A std::function, since the lambda calls itself and an `auto` variable cannot be used in
        // its own initialiser.
        std::function<void(const CDDArchive&)> readPanel = [&](const CDDArchive& archive) {
            ++levels;
            // ioList wants a list to fill. The body answers false, so it stays empty and only the
            // recursion counts.
            std::vector<int> unused;
            ioList(archive, ArchiveKey::Components, unused, false, [&](const CDDArchive& element, int&) {
                readPanel(element);
                return false;
            });
        };
        CDDArchive top(false);
        if (inPlace)
            top.AttachTree(std::make_shared<const sw::PlistTree>(std::move(*sw::PlistTree::read(xml))));
        else
            top.Attach(tree->toMap());
        readPanel(top);
        // The lower limit shows that reading went down at all: an archive that found no components
        // would stop at 1 and pass the second check. The input nests 200 panels around an empty
        // record, so it is deep enough to reach the bound.
        QVERIFY(levels > 10);
        QVERIFY(levels <= CDDArchive::kMaxReadDepth);
    }
};

SW_TEST(TestArchiveDocument)
#include "tst_archivedocument.moc"
