/*
 * Turns an album database file into the flat album list, the image hash and the tree linking the
 * albums. A binary file is walked as a node tree by readTree(); any other file is scanned as XML,
 * with CiPhotoXmlHandler filling the library as events arrive. Both ways then run shareImageKeys()
 * and buildTree(). The tree holds pointers into the album vector, so that vector must be complete
 * before buildTree() and must not grow afterwards.
 */
#include "catalogues/CiPhotoLibrary.h"

#include "platform/MappedFile.h"
#include "platform/PlistTree.h"
#include "platform/PlistXmlHandler.h"
#include "platform/PlistXmlReader.h"
#include "platform/PropertyList.h"

#include <QFileInfo>

#include <functional>
#include <string>
#include <string_view>

namespace sw {

namespace {

constexpr std::string_view kAlbumList = "List of Albums";
constexpr std::string_view kImageList = "Master Image List";

// A real's whole part; none beyond the integers.
std::optional<qint64> wholeNumber(double value)
{
    // 2^63 is exact as a double; NaN fails both comparisons.
    constexpr double kLimit = 9223372036854775808.0;
    // The range is half open: -2^63 fits a qint64, 2^63 does not, and converting a double outside
    // the range is undefined behaviour.
    if (!(value >= -kLimit && value < kLimit))
        return std::nullopt;
    // The conversion cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    return qint64(value);
}

// The text under `key`; null when the value is absent or no string.
QString stringFor(PlistNode dictionary, const char* key, PlistVariantMaker& texts)
{
    const PlistNode item = dictionary.value(key);
    return item.type() == PlistNode::Type::String ? texts.text(item.bytes()) : QString();
}

std::optional<qint64> numberFor(PlistNode dictionary, const char* key)
{
    const PlistNode item = dictionary.value(key);
    switch (item.type()) {
    case PlistNode::Type::Integer:
    case PlistNode::Type::UnsignedInteger: // as its bit pattern
        return item.toInteger();
    case PlistNode::Type::Real:
        return wholeNumber(item.toReal());
    default:
        return std::nullopt;
    }
}

CiPhotoAlbum albumFrom(PlistNode node, PlistVariantMaker& texts)
{
    CiPhotoAlbum album;
    // An entry that is no dictionary still becomes a blank album, because an album's number is its
    // position and the later entries must keep theirs.
    if (!node.isDictionary())
        return album;
    album.name = stringFor(node, "AlbumName", texts);
    album.albumType = stringFor(node, "Album Type", texts);
    album.albumId = numberFor(node, "AlbumId");
    album.parent = numberFor(node, "Parent");
    const PlistNode keys = node.value("KeyList");
    if (keys.isArray()) {
        QStringList keyList;
        keyList.reserve(keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const PlistNode key = keys.at(i);
            // Keys are texts; any other value as its text.
            keyList.append(key.type() == PlistNode::Type::String ? texts.text(key.bytes())
                                                                 : key.toVariant().toString());
        }
        // Set only when the database has an array here, so an album with an empty list differs
        // from one without a list.
        album.keyList = keyList;
    }
    return album;
}

QString failureText(const MappedFile& file, const PropertyList::Error& failure)
{
    // Truncation is tested first because load() also comes here when the tree was read without a
    // failure but the file is truncated; the failure then has nothing to report.
    if (file.truncated())
        return file.truncatedMessage();
    // A negative offset means the failure has no position to show.
    if (failure.offset < 0)
        return failure.message;
    return QStringLiteral("%1 at byte %2").arg(failure.message).arg(failure.offset);
}

} // namespace

// Keeps only the keys the reader answers for; every other container is skipped
// unread by the scanner.
class CiPhotoXmlHandler : public PlistXmlHandler
{
public:
    explicit CiPhotoXmlHandler(CiPhotoLibrary& library) : m_library(library) {}

    bool rootWasDictionary() const { return m_rootDictionary; }

    // True makes the scanner descend into the dictionary, false makes it skip it. Each true answer
    // has pushed one context, which the matching end call pops.
    bool beginDict() override
    {
        if (m_stack.empty()) {
            m_rootDictionary = true;
            return enter(Context::Root);
        }
        switch (m_stack.back()) {
        case Context::Root:
            // The context is pushed only when the key matches; a push before a false answer would
            // leave the stack one level too deep.
            return m_key == kImageList && enter(Context::Images);
        case Context::Albums:
            // The new album is the last in the vector, which is how the later events of this
            // dictionary find it.
            m_library.albums.emplace_back();
            return enter(Context::Album);
        case Context::Images:
            // The pointer stays good only until the hash takes another entry. None is added while
            // the stack is in Image, since containers inside an image are refused. A repeated key
            // returns to the same record, where later fields overwrite earlier ones.
            m_image = &m_library.images[QString::fromUtf8(m_key.data(), qsizetype(m_key.size()))];
            return enter(Context::Image);
        default:
            return false;
        }
    }
    void endDict() override { m_stack.pop_back(); }

    bool beginArray() override
    {
        // A root array is refused, so rootWasDictionary() stays false and load() reports the
        // database as no dictionary.
        if (m_stack.empty())
            return false;
        switch (m_stack.back()) {
        case Context::Root:
            return m_key == kAlbumList && enter(Context::Albums);
        case Context::Albums:
            m_library.albums.emplace_back(); // not an album dictionary, but it has its number
            return false;
        case Context::Album:
            if (m_key != "KeyList")
                return false;
            // Creates the list before its first key arrives: an empty array still counts as
            // present, and string() and integer() can append without testing.
            m_library.albums.back().keyList.emplace();
            return enter(Context::KeyList);
        default:
            return false;
        }
    }
    void endArray() override { m_stack.pop_back(); }

    // Copied because the value belonging to the key arrives in a later call.
    void key(QByteArrayView utf8) override { m_key.assign(utf8.data(), std::size_t(utf8.size())); }

    void string(QByteArrayView utf8) override
    {
        // Must come before the switch: it rules out an empty stack, on which back() would be
        // undefined.
        if (!scalar())
            return;
        switch (m_stack.back()) {
        case Context::Album:
            if (m_key == "AlbumName")
                m_library.albums.back().name = QString::fromUtf8(utf8);
            else if (m_key == "Album Type")
                m_library.albums.back().albumType = QString::fromUtf8(utf8);
            break;
        case Context::KeyList:
            m_library.albums.back().keyList->append(QString::fromUtf8(utf8));
            break;
        case Context::Image:
            if (m_key == "ImagePath")
                m_image->imagePath = QString::fromUtf8(utf8);
            else if (m_key == "ThumbPath")
                m_image->thumbPath = QString::fromUtf8(utf8);
            else if (m_key == "Caption")
                m_image->caption = QString::fromUtf8(utf8);
            break;
        default:
            break;
        }
    }
    void integer(qint64 value) override
    {
        if (!scalar())
            return;
        // In an album the number may be an id; in a key list it is kept as decimal text, so 42
        // becomes "42" and can match an image key.
        if (m_stack.back() == Context::Album)
            number(value);
        else if (m_stack.back() == Context::KeyList)
            m_library.albums.back().keyList->append(QString::number(value));
    }
    void real(double value) override
    {
        if (scalar() && m_stack.back() == Context::Album)
            number(wholeNumber(value));
    }
    // These kinds carry nothing to store, but scalar() still has to run so that such an entry in
    // the album list takes up its number.
    void data(QByteArrayView) override { scalar(); }
    void date(const QDateTime&) override { scalar(); }
    void unsignedInteger(quint64) override { scalar(); }
    void boolean(bool) override { scalar(); }

private:
    // The nesting is Root, Albums, Album, KeyList on one side and Root, Images, Image on the
    // other, so the stack is never deeper than four.
    enum class Context { Root, Albums, Album, KeyList, Images, Image };

    bool enter(Context context)
    {
        m_stack.push_back(context);
        return true;
    }
    // Every value counts as an entry of the album list; false outside the root dictionary.
    bool scalar()
    {
        if (m_stack.empty())
            return false;
        if (m_stack.back() == Context::Albums)
            m_library.albums.emplace_back();
        return true;
    }
    // An empty value, from a real outside the integer range, leaves the field absent.
    void number(std::optional<qint64> value)
    {
        if (m_key == "AlbumId")
            m_library.albums.back().albumId = value;
        else if (m_key == "Parent")
            m_library.albums.back().parent = value;
    }

    CiPhotoLibrary& m_library;
    std::vector<Context> m_stack;
    std::string m_key;
    CiPhotoImage* m_image = nullptr;
    bool m_rootDictionary = false;
};

std::shared_ptr<const CiPhotoLibrary> CiPhotoLibrary::load(const QString& path, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    MappedFile file(path, PropertyList::kMaxInputSize);
    if (!file.isOpen()) {
        if (error)
            *error = file.errorString();
        return nullptr;
    }
    auto library = std::make_shared<CiPhotoLibrary>();
    library->folder = folder;
    // Binary property lists begin with this signature.
    if (file.bytes().startsWith("bplist")) {
        // Read in place: no QVariant of the whole database.
        PropertyList::Error failure;
        const std::optional<PlistTree> tree = PlistTree::read(file, &failure);
        if (!tree || file.truncated()) {
            if (error)
                *error = failureText(file, failure);
            return nullptr;
        }
        if (!tree->root().isDictionary()) {
            if (error)
                *error = QStringLiteral("the database is not a dictionary");
            return nullptr;
        }
        library->readTree(tree->root());
        return library;
    }
    CiPhotoXmlHandler handler(*library);
    PropertyList::Error failure;
    // The handler writes straight into the library, so a failure midway leaves it half filled;
    // returning null discards it.
    if (!PlistXmlReader::read(file, handler, &failure)) {
        if (error)
            *error = failureText(file, failure);
        return nullptr;
    }
    if (!handler.rootWasDictionary()) {
        if (error)
            *error = QStringLiteral("the database is not a dictionary");
        return nullptr;
    }
    library->shareImageKeys();
    library->buildTree();
    return library;
}

void CiPhotoLibrary::readTree(PlistNode database)
{
    PlistVariantMaker texts;
    const PlistNode albumList = database.value(kAlbumList);
    if (albumList.isArray()) {
        albums.reserve(std::size_t(albumList.size()));
        for (qsizetype i = 0; i < albumList.size(); ++i)
            albums.push_back(albumFrom(albumList.at(i), texts));
    }
    const PlistNode imageList = database.value(kImageList);
    if (imageList.isDictionary()) {
        images.reserve(imageList.size());
        for (qsizetype i = 0; i < imageList.size(); ++i) {
            const PlistNode image = imageList.at(i);
            // Entries that are no dictionary can be dropped here, unlike in the album list, since
            // images are found by key and not by position. For a repeated key the last entry
            // stays.
            if (image.isDictionary())
                images.insert(texts.text(imageList.keyAt(i)),
                              {stringFor(image, "ImagePath", texts), stringFor(image, "ThumbPath", texts),
                               stringFor(image, "Caption", texts)});
        }
    }
    shareImageKeys();
    buildTree();
}

qsizetype CiPhotoLibrary::indexOf(const CiPhotoAlbum* album) const
{
    if (albums.empty())
        return -1;
    // std::less orders even pointers into unrelated objects, which a plain < does not promise; the
    // subtraction below is valid only once the pointer is known to lie inside the vector.
    const std::less<const CiPhotoAlbum*> before;
    const CiPhotoAlbum* first = albums.data();
    const CiPhotoAlbum* end = first + albums.size();
    if (before(album, first) || !before(album, end))
        return -1;
    return album - first;
}

void CiPhotoLibrary::shareImageKeys()
{
    // The keys of album lists repeat the image list's keys: hold each text once.
    for (CiPhotoAlbum& album : albums) {
        if (!album.keyList)
            continue;
        for (QString& key : *album.keyList) {
            // Assigning the hash's own key makes both strings share one buffer. A key without an
            // image keeps its own text.
            const auto image = images.constFind(key);
            if (image != images.cend())
                key = image.key();
        }
    }
}

void CiPhotoLibrary::buildTree()
{
    // parentOf holds an album index or one of the first two values, depth a nesting level or one
    // of the last three. The numbers overlap, but the two arrays are never compared with each
    // other.
    constexpr int kTopLevel = -1;
    constexpr int kOrphan = -2;
    constexpr int kUnknown = -1;
    constexpr int kOnPath = -2;
    constexpr int kOut = -3;

    const int count = int(albums.size());
    QHash<qint64, int> firstWithId;
    // When several albums carry one id, the first in file order becomes the parent of all that
    // name it.
    for (int i = 0; i < count; ++i)
        if (albums[i].albumId && !firstWithId.contains(*albums[i].albumId))
            firstWithId.insert(*albums[i].albumId, i);
    std::vector<int> parentOf(std::size_t(count), kTopLevel);
    for (int i = 0; i < count; ++i)
        if (albums[i].parent)
            parentOf[i] = firstWithId.value(*albums[i].parent, kOrphan);

    // Nesting depth of each album (0 at the top), or kOut; found by walking up
    // without recursion, each album settled once.
    std::vector<int> depth(std::size_t(count), kUnknown);
    std::vector<int> path;
    for (int i = 0; i < count; ++i) {
        if (depth[i] != kUnknown)
            continue;
        path.clear();
        int above; // depth of the album above the path's last one
        for (int j = i;;) {
            if (depth[j] == kOnPath) {
                above = kOut; // a parent cycle
                break;
            }
            // An album settled by an earlier walk ends this one, whether it has a level or is out.
            if (depth[j] != kUnknown) {
                above = depth[j];
                break;
            }
            depth[j] = kOnPath;
            path.push_back(j);
            if (parentOf[j] == kTopLevel) {
                // One less than the top level, so that the topmost album of the path gets 0.
                above = -1;
                break;
            }
            if (parentOf[j] == kOrphan) {
                above = kOut;
                break;
            }
            j = parentOf[j];
        }
        // The path runs from the starting album upwards, so it is settled backwards. For C in B in
        // top-level A, the path is C, B, A and the levels become A 0, B 1, C 2. Once an album is
        // out, all below it on the path are out too; level 64 is still kept, 65 is not.
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            above = above == kOut || above + 1 > kMaxNesting ? kOut : above + 1;
            depth[*it] = above;
        }
    }

    // Going by index keeps siblings in file order. The lists are appended to and not cleared, so
    // this may run only once per library.
    for (int i = 0; i < count; ++i) {
        if (depth[i] == kOut)
            continue;
        if (parentOf[i] == kTopLevel)
            topLevel.push_back(&albums[i]);
        else
            albums[parentOf[i]].folders.push_back(&albums[i]);
    }
}

} // namespace sw
