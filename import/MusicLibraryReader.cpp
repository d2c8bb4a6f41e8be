#include "import/MusicLibraryReader.h"

#include "import/MusicScriptBridge.h"
#include "import/RhythmboxLibrary.h"
#include "platform/MappedFile.h"
#include "platform/PlistExpansion.h"
#include "platform/PlistTreeBuilder.h"
#include "platform/PlistXmlReader.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace sw {

namespace {

// Keeps the library's "Tracks" as one dictionary each and its "Playlists"
// without their item dictionaries (only the ids are kept), so the loaded
// library stays smaller than the file.
class MusicLibraryXmlHandler : public PlistXmlHandler
{
public:
    MusicLibraryXmlHandler(MusicLibrary& library, const MusicLibraryReader::Stop& stop)
        : m_library(library), m_stop(stop)
    {
    }

    bool rootWasDictionary() const { return m_rootDictionary; }
    bool stopped() const { return m_stopped; }

    bool beginDict() override
    {
        if (capturing())
            return forwardBegin(true);
        if (m_stack.empty()) {
            m_rootDictionary = true;
            return enter(Context::Root);
        }
        switch (m_stack.back()) {
        case Context::Root:
            return m_key == "Tracks" && enter(Context::Tracks);
        case Context::Tracks:
            m_trackId = trackIdOf(QStringView(QString::fromUtf8(m_key.data(), qsizetype(m_key.size()))));
            startCapture(Capture::Track);
            return true;
        case Context::Playlists:
            startCapture(Capture::Playlist);
            return true;
        case Context::Items:
            return enter(Context::Item);
        default:
            return false;
        }
    }
    void endDict() override
    {
        if (capturing()) {
            forwardEnd(true);
            return;
        }
        m_stack.pop_back();
    }
    bool beginArray() override
    {
        if (capturing()) {
            if (m_depth == 1 && m_capture == Capture::Playlist && m_key == "Playlist Items") {
                m_pendingKey = false;
                m_capture = Capture::PausedPlaylist;
                return enter(Context::Items);
            }
            return forwardBegin(false);
        }
        if (m_stack.empty())
            return false;
        if (m_stack.back() == Context::Root && m_key == "Playlists")
            return enter(Context::Playlists);
        return false;
    }
    void endArray() override
    {
        if (capturing()) {
            forwardEnd(false);
            return;
        }
        const Context ended = m_stack.back();
        m_stack.pop_back();
        if (ended == Context::Items && m_capture == Capture::PausedPlaylist)
            m_capture = Capture::Playlist;
    }

    void key(QByteArrayView utf8) override
    {
        m_key.assign(utf8.data(), std::size_t(utf8.size()));
        if (capturing()) {
            if (m_depth == 1)
                m_pendingKey = true;
            else
                m_builder.key(utf8);
        }
    }

    void string(QByteArrayView utf8) override
    {
        if (scalarForwarded())
            return m_builder.string(utf8);
        if (atRoot("Application Version"))
            m_library.applicationVersion = QString::fromUtf8(utf8);
        else if (inItem())
            itemTrackId(trackIdOf(QStringView(QString::fromUtf8(utf8))));
    }
    void integer(qint64 value) override
    {
        if (scalarForwarded())
            return m_builder.integer(value);
        if (inItem())
            itemTrackId(value);
    }
    void data(QByteArrayView bytes) override
    {
        if (scalarForwarded())
            m_builder.data(bytes);
    }
    void date(const QDateTime& utc) override
    {
        if (scalarForwarded())
            m_builder.date(utc);
    }
    void unsignedInteger(quint64 value) override
    {
        if (scalarForwarded())
            m_builder.unsignedInteger(value);
    }
    void real(double value) override
    {
        if (scalarForwarded())
            m_builder.real(value);
    }
    void boolean(bool value) override
    {
        if (scalarForwarded())
            m_builder.boolean(value);
    }

private:
    enum class Context { Root, Tracks, Playlists, Items, Item };
    enum class Capture { None, Track, Playlist, PausedPlaylist };

    bool enter(Context context)
    {
        m_stack.push_back(context);
        return true;
    }
    bool atRoot(const char* key) const
    {
        return m_capture == Capture::None && m_stack.size() == 1 && m_stack.back() == Context::Root &&
               m_key == key;
    }
    bool inItem() const { return !m_stack.empty() && m_stack.back() == Context::Item && m_key == "Track ID"; }
    void itemTrackId(qint64 id) { m_library.playlists.back().trackIds.push_back(id); }

    void startCapture(Capture capture)
    {
        m_capture = capture;
        m_depth = 1;
        m_pendingKey = false;
        m_builder.beginDict();
        if (capture == Capture::Playlist)
            m_library.playlists.emplace_back();
    }
    void flushKey()
    {
        if (m_pendingKey) {
            m_builder.key(QByteArrayView(m_key.data(), qsizetype(m_key.size())));
            m_pendingKey = false;
        }
    }
    bool capturing() const { return m_capture == Capture::Track || m_capture == Capture::Playlist; }
    bool scalarForwarded()
    {
        if (!capturing())
            return false;
        flushKey();
        return true;
    }
    bool forwardBegin(bool dictionary)
    {
        flushKey();
        ++m_depth;
        return dictionary ? m_builder.beginDict() : m_builder.beginArray();
    }
    void forwardEnd(bool dictionary)
    {
        dictionary ? m_builder.endDict() : m_builder.endArray();
        if (--m_depth > 0)
            return;
        QVariantMap value = m_builder.takeResult().toMap();
        if (m_capture == Capture::Track) {
            rewriteTrackTexts(value);
            m_library.tracks.insert(m_trackId, value);
        } else {
            m_library.playlists.back().dictionary = value;
        }
        m_capture = Capture::None;
        if (m_stop && m_stop()) {
            m_stopped = true;
            abort(QStringLiteral("stopped"));
        }
    }

    MusicLibrary& m_library;
    const MusicLibraryReader::Stop& m_stop;
    PlistTreeBuilder m_builder;
    std::vector<Context> m_stack;
    std::string m_key;
    qint64 m_trackId = 0;
    Capture m_capture = Capture::None;
    int m_depth = 0;
    bool m_pendingKey = false;
    bool m_rootDictionary = false;
    bool m_stopped = false;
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
    if (file.bytes().startsWith("bplist")) {
        PropertyList::Error failure;
        const std::optional<QVariant> root = PropertyList::read(file.bytes(), &failure);
        if (!root || file.truncated() || root->typeId() != QMetaType::QVariantMap) {
            if (error)
                *error = root ? QStringLiteral("the library is not a dictionary") : failure.message;
            return std::nullopt;
        }
        // Shared playlists and items would be copied per place they are named.
        if (!PlistExpansion::withinBudget(*root, file.bytes().size())) {
            if (error)
                *error = QStringLiteral("its %1 bytes would expand into more than %2 objects")
                             .arg(file.bytes().size())
                             .arg(PlistExpansion::budgetFor(file.bytes().size()));
            return std::nullopt;
        }
        return MusicLibrary::fromDictionary(root->toMap());
    }
    MusicLibrary library;
    MusicLibraryXmlHandler handler(library, stop);
    PropertyList::Error failure;
    const bool read = PlistXmlReader::read(file, handler, &failure);
    if (!handler.stopped() && (!read || !handler.rootWasDictionary())) {
        if (error)
            *error = !read ? QStringLiteral("%1 at byte %2").arg(failure.message).arg(failure.offset)
                           : QStringLiteral("the library is not a dictionary");
        return std::nullopt;
    }
    return library;
}

std::optional<MusicLibrary> MusicLibraryReader::load(const Request& request, QString* error)
{
    const bool exists = QFileInfo(request.path).isFile();
    const auto fromFile = [&]() -> std::optional<MusicLibrary> {
        std::optional<MusicLibrary> library = readFile(request.path, request.stop, error);
        if (!library) {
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
    bool oldVersion = true;
    if (exists) {
        if (const std::optional<MusicLibrary> file = readFile(request.path, request.stop))
            oldVersion = file->majorVersion() < 5;
    } else {
        const std::optional<QVariant> version =
            request.bridge->runScript(QStringLiteral("tell application \"iTunes\" to get version"));
        oldVersion = version.value_or(QVariant()).toString().left(1).toInt() < 5;
    }
    const Stop stop = [&request] { return stopNow(request.stop); };
    const std::optional<QVariantMap> dictionary =
        xmlDictionaryFromAppleScript(*request.bridge, oldVersion, stop);
    if (!dictionary)
        return exists && !stopNow(request.stop) ? fromFile() : std::nullopt;
    MusicLibrary library = MusicLibrary::fromDictionary(*dictionary);
    library.orderPlaylists();
    library.buildTree();
    return library;
}

} // namespace sw
