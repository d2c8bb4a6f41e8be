/*
 * Loads a music library from the library file, a Rhythmbox folder or the script bridge. load
 * chooses the source and falls back to the file where it can; readFile parses the file in one of
 * two ways. A binary property list is made into a dictionary for MusicLibrary::fromDictionary,
 * while other input is walked node by node by LibraryWalk, which builds each track record
 * directly. A stop during that second way yields the part read so far and not a failure.
 */
#include "import/MusicLibraryReader.h"

#include "import/MusicScriptBridge.h"
#include "import/RhythmboxLibrary.h"
#include "import/TrackRecord.h"
#include "platform/MappedFile.h"
#include "platform/PlistTree.h"
#include "platform/StringArena.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <array>
#include <string_view>
#include <unordered_map>

namespace sw {

namespace {

// The library from its tree: "Tracks" as one dictionary each, "Playlists" without their
// items' dictionaries (only the ids are kept). Polls stop after each playlist and track.
class LibraryWalk
{
public:
    // Both arguments are kept by reference and have to outlive the walk.
    LibraryWalk(MusicLibrary& library, const MusicLibraryReader::Stop& stop)
        : m_library(library), m_stop(stop)
    {
    }

    // False when stopped.
    bool walk(PlistNode root)
    {
        // A version of another type is ignored and the text stays empty, for which majorVersion
        // gives 0.
        const PlistNode version = root.value("Application Version");
        if (version.type() == PlistNode::Type::String)
            m_library.applicationVersion = QString::fromUtf8(version.bytes());
        // In key order, as the writer puts them: "Playlists" before "Tracks".
        return playlists(root.value("Playlists")) && tracks(root.value("Tracks"));
    }

private:
    // Calling an empty std::function throws, so a request without a stop is tested for first.
    bool stopped() const { return m_stop && m_stop(); }

    bool playlists(PlistNode list)
    {
        // A missing or odd "Playlists" is no reason to end the walk: false would mean stopped, and
        // the tracks would not be read.
        if (!list.isArray())
            return true;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const PlistNode node = list.at(i);
            // {"CF$UID": n} reads as a UID, which stands for no dictionary.
            if (!node.isDictionary() && node.type() != PlistNode::Type::Uid)
                continue;
            MusicPlaylist& playlist = m_library.playlists.emplace_back();
            for (qsizetype entry = 0; entry < node.size(); ++entry) {
                const QByteArrayView key = node.keyAt(entry);
                const PlistNode value = node.at(entry);
                // Items that are not an array stay in the dictionary like the other keys. The end
                // is passed as the insertion hint, which is quick when keys arrive in ascending
                // order and still correct when they do not.
                if (key == QByteArrayView("Playlist Items") && value.isArray())
                    items(value, playlist.trackIds);
                else
                    playlist.dictionary.insert(playlist.dictionary.cend(), m_maker.text(key),
                                               m_maker.make(value));
            }
            // Polled once the playlist is complete, so a stop never leaves one half read.
            if (stopped())
                return false;
        }
        return true;
    }
    static void items(PlistNode list, std::vector<qint64>& ids)
    {
        // Reserves for the longest case; items whose id is neither an integer nor a string are
        // skipped, so fewer ids may be stored.
        ids.reserve(std::size_t(list.size()));
        for (qsizetype i = 0; i < list.size(); ++i) {
            const PlistNode id = list.at(i).value("Track ID");
            if (id.type() == PlistNode::Type::Integer)
                ids.push_back(id.toInteger());
            else if (id.type() == PlistNode::Type::String)
                ids.push_back(trackIdOf(QStringView(QString::fromUtf8(id.bytes()))));
        }
    }
    bool tracks(PlistNode dictionary)
    {
        if (!dictionary.isDictionary())
            return true;
        m_library.tracks.reserve(dictionary.size());
        for (qsizetype i = 0; i < dictionary.size(); ++i) {
            const PlistNode node = dictionary.at(i);
            if (!node.isDictionary() && node.type() != PlistNode::Type::Uid)
                continue;
            // A later key with the same number replaces the earlier record.
            m_library.tracks.insert(trackIdOf(QStringView(m_texts.fromUtf8(dictionary.keyAt(i)))),
                                    record(node));
            if (stopped())
                return false;
        }
        return true;
    }

    // What the track's map would hold after rewriteTrackTexts, with no map made: a library's
    // maps would stand beside its tree until the last track was read.
    TrackRecord record(PlistNode track)
    {
        // A UID node passes the check in tracks but has no entries to read; the loop condition
        // skips it and its record comes out empty.
        for (qsizetype i = 0; track.isDictionary() && i < track.size(); ++i) {
            const TrackKey& key = keyOf(track.keyAt(i));
            const PlistNode value = track.at(i);
            // The order of these tests matters. Text comes first, so a year that is already text
            // is kept, as in rewriteTrackTexts. The two rewritten keys come before the integer
            // case, which would otherwise store 1999 as a number and not as "1999".
            if (value.type() == PlistNode::Type::String)
                m_builder.add(key.key, QStringView(m_texts.fromUtf8(value.bytes())));
            else if (key.rewrite == Rewrite::Year)
                m_builder.add(key.key, QStringView(trackYearText(m_maker.make(value))));
            else if (key.rewrite == Rewrite::Time)
                m_builder.add(key.key, QStringView(trackTimeText(m_maker.make(value))));
            else if (value.type() == PlistNode::Type::Integer)
                m_builder.add(key.key, value.toInteger());
            else
                m_builder.add(key.key, m_maker.make(value));
        }
        // One builder serves all tracks, so each record has to be taken before the next one is
        // begun.
        return m_builder.take();
    }

    // Decided once per distinct key, which spares comparing key names for each entry of each
    // track.
    enum class Rewrite : quint8 { None, Year, Time };
    struct TrackKey
    {
        TrackRecord::Key key;
        Rewrite rewrite;
    };
    // One per distinct key, made from its text as the map would hold it (a leading byte-order
    // mark dropped).
    // Equal keys mostly share their bytes in the tree, so a slot by address answers first.
    const TrackKey& keyOf(QByteArrayView utf8)
    {
        // The address without its two lowest bits picks one of 256 slots: 0x1404 becomes 0x501, or
        // 1281, and lands in slot 1. Keys that share a slot simply overwrite each other there.
        KeySlot& slot = m_keySlots[(quintptr(utf8.data()) >> 2) % m_keySlots.size()];
        // The length is compared too, because two views can start at the same address and differ
        // in size. The bytes themselves need no comparison while the tree stays unchanged.
        if (slot.bytes == utf8.data() && slot.length == utf8.size())
            return *slot.key;
        // The slower lookup goes by content, so equal keys stored at different addresses still
        // share one TrackKey.
        auto found = m_keys.find(std::string_view(utf8.data(), std::size_t(utf8.size())));
        if (found == m_keys.end()) {
            const QString name = m_texts.fromUtf8(utf8);
            const Rewrite rewrite = name == QStringView(kTrackYearKey)   ? Rewrite::Year
                                    : name == QStringView(kTrackTimeKey) ? Rewrite::Time
                                                                         : Rewrite::None;
            found = m_keys
                        .emplace(std::string_view(utf8.data(), std::size_t(utf8.size())),
                                 TrackKey{TrackRecord::Key(name), rewrite})
                        .first;
        }
        // Keeping a pointer into m_keys is sound because an unordered_map does not move its
        // elements when it grows.
        slot = {utf8.data(), utf8.size(), &found->second};
        return found->second;
    }
    struct KeySlot
    {
        const char* bytes = nullptr;
        qsizetype length = 0;
        const TrackKey* key = nullptr;
    };

    MusicLibrary& m_library;
    const MusicLibraryReader::Stop& m_stop;
    PlistVariantMaker m_maker;
    StringArena m_texts;
    TrackRecord::Builder m_builder;
    // Views of the tree's bytes, which outlive the walk.
    std::unordered_map<std::string_view, TrackKey> m_keys;
    // A shortcut in front of m_keys; losing a slot costs a lookup but never changes the answer.
    std::array<KeySlot, 256> m_keySlots{};
};

bool stopNow(const MusicLibraryReader::Stop& stop)
{
    return stop && stop();
}

} // namespace

QString MusicLibraryReader::libraryPath(const QString& home)
{
    return QDir(home.isEmpty() ? QDir::homePath() : home)
        .filePath(QStringLiteral("Music/iTunes/iTunes Music Library.xml"));
}

std::optional<MusicLibrary> MusicLibraryReader::readFile(const QString& path, const Stop& stop,
                                                         QString* error)
{
    MappedFile file(path, PropertyList::kMaxInputSize);
    if (!file.isOpen()) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // Binary property lists begin with these bytes. This branch does not poll stop.
    if (file.bytes().startsWith("bplist")) {
        // The arena tree decodes the file and refuses one whose shared playlists and items
        // would be copied per place they are named; the dictionary is then made from it.
        PropertyList::Error failure;
        const std::optional<PlistTree> tree = PlistTree::read(file, &failure);
        if (!tree || !tree->root().isDictionary()) {
            if (error)
                *error = tree ? QStringLiteral("the library is not a dictionary") : failure.message;
            return std::nullopt;
        }
        return MusicLibrary::fromDictionary(PlistVariantMaker().map(tree->root()));
    }
    PropertyList::Error failure;
    // Set by the callback so that a parse ended by stop can be told from one that failed.
    bool parseStopped = false;
    const std::optional<PlistTree> tree =
        PlistTree::read(file, &failure, [&] { return parseStopped = stopNow(stop); });
    // Returned empty when the parse was stopped, so that the caller sees a library and no error.
    MusicLibrary library;
    if (parseStopped)
        return library;
    // Without a tree this is a default node, which lets the dictionary test below catch a failed
    // parse and a wrong root alike.
    const PlistNode root = tree ? tree->root() : PlistNode();
    if (root.type() == PlistNode::Type::Uid) // {"CF$UID": n}: a dictionary with nothing in it
        return library;
    if (!root.isDictionary()) {
        if (error)
            *error = !tree ? QStringLiteral("%1 at byte %2").arg(failure.message).arg(failure.offset)
                           : QStringLiteral("the library is not a dictionary");
        return std::nullopt;
    }
    // The result is not needed, as a stopped walk has stored only whole playlists and tracks.
    // Playlists may then name ids without a record, for which trackLists supplies empty ones.
    LibraryWalk(library, stop).walk(root);
    return library;
}

std::optional<MusicLibrary> MusicLibraryReader::load(const Request& request, QString* error)
{
    const bool exists = QFileInfo(request.path).isFile();
    const auto fromFile = [&]() -> std::optional<MusicLibrary> {
        std::optional<MusicLibrary> library = readFile(request.path, request.stop, error);
        if (!library) {
            // readFile has just set the reason; the path is put in front of it, as in "path:
            // reason".
            if (error)
                *error = QStringLiteral("%1: %2").arg(request.path, *error);
            return std::nullopt;
        }
        library->orderPlaylists();
        library->buildTree();
        return library;
    };
    if (exists && !request.useScripting)
        return fromFile();
    // Asked before the bridge, and its answer is final: when this read gives nothing, neither the
    // bridge nor the library file is tried.
    if (!request.rhythmboxFolder.isEmpty() && RhythmboxLibrary::exists(request.rhythmboxFolder)) {
        RhythmboxLibrary::Request read;
        read.folder = request.rhythmboxFolder;
        read.stop = [&request] { return stopNow(request.stop); };
        return RhythmboxLibrary::read(read, error);
    }
    // A music application that answers nothing leaves the library file the
    // user's library.
    if (!request.bridge)
        return exists ? fromFile() : std::nullopt;
    // Stays true when the file exists but cannot be read.
    bool oldVersion = true;
    if (exists) {
        // Read here for its version alone. No error pointer is passed, since the script may still
        // deliver the library.
        if (const std::optional<MusicLibrary> file = readFile(request.path, request.stop))
            oldVersion = file->majorVersion() < 5;
    } else {
        // Without a file the application is asked for its version; no answer converts to 0 and so
        // counts as old.
        const std::optional<QVariant> version =
            request.bridge->runScript(QStringLiteral("tell application \"iTunes\" to get version"));
        oldVersion = version.value_or(QVariant()).toString().left(1).toInt() < 5;
    }
    const Stop stop = [&request] { return stopNow(request.stop); };
    const std::optional<QVariantMap> dictionary =
        xmlDictionaryFromAppleScript(*request.bridge, oldVersion, stop);
    // A script that gives nothing falls back to the file, but after a stop no new read is started.
    // With no file the result is none and *error is left alone.
    if (!dictionary)
        return exists && !stopNow(request.stop) ? fromFile() : std::nullopt;
    MusicLibrary library = MusicLibrary::fromDictionary(*dictionary);
    library.orderPlaylists();
    library.buildTree();
    return library;
}

} // namespace sw
