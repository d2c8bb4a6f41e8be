/*
 * Streams the XML in one pass through a buffering writer: albums first, then rolls, then images,
 * so albums name image keys that are only written later. Many values are computed from the loop
 * index; the rest are drawn from one generator with a fixed seed, so adding or moving a draw
 * shifts the ones after it. A failed write does not end the loops but shows in the result.
 */
#include "PhotoLibraryGenerator.h"

#include <QByteArray>
#include <QFile>

#include <random>

namespace sw::test {

namespace {

const char* const kPlaces[] = {"Beach", "Mountains", "Birthday", "Garden",
                               "Café",  "Straße",    "Harbour",  "Snow"};

// Gathers text and writes it out once more than 1 MiB is held. No destructor writes the rest, so
// flush() must come last, and ok() tells the whole outcome only after it.
class Writer
{
public:
    explicit Writer(QFile& file) : m_file(file) {}
    bool ok() const { return m_ok; }
    Writer& operator<<(const QByteArray& text)
    {
        m_buffer += text;
        if (m_buffer.size() > (1 << 20))
            flush();
        return *this;
    }
    void flush()
    {
        // After one failed or short write m_ok stays false and later text is dropped unwritten;
        // clearing the buffer even then keeps it from growing.
        m_ok = m_ok && m_file.write(m_buffer) == m_buffer.size();
        m_buffer.clear();
    }

private:
    QFile& m_file;
    QByteArray m_buffer;
    bool m_ok = true;
};

// The value goes in unescaped, so it must hold no & or <.
QByteArray keyValue(const char* key, const char* type, const QByteArray& value)
{
    return QByteArray("\t\t\t<key>") + key + "</key>\n\t\t\t<" + type + ">" + value + "</" + type + ">\n";
}

} // namespace

bool writePhotoLibrary(const QString& path, const PhotoLibraryShape& shape)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::mt19937 random(20261214);
    // Gives 0 to n - 1. n must not be 0, so a shape whose albums have keys needs at least one
    // image.
    const auto below = [&random](int n) { return int(random() % unsigned(n)); };
    const QByteArray root = "/Users/someone/Pictures/iPhoto Library";
    Writer out(file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>Application Version</key>\n\t<string>6.0.6 (6.0.6)</string>\n"
           "\t<key>Archive Path</key>\n\t<string>" +
               root + "</string>\n";

    out << "\t<key>List of Albums</key>\n\t<array>\n";
    for (int a = 0; a < shape.albums; ++a) {
        out << "\t\t<dict>\n"
            << keyValue("AlbumId", "integer", QByteArray::number(1000 + a))
            << keyValue("AlbumName", "string", QByteArray(kPlaces[a % 8]) + ' ' + QByteArray::number(a));
        // Each ten albums nest under their first: album 37 gets parent 1030, while album 30 has
        // none.
        if (a % 10 != 0)
            out << keyValue("Parent", "integer", QByteArray::number(1000 + a - a % 10));
        // The album number fills the low 20 bits of the GUID, which keeps GUIDs distinct below
        // 1,048,576 albums even when draws repeat.
        out << keyValue("Album Type", "string", a % 25 == 0 ? "Folder" : "Regular")
            << keyValue("GUID", "string", QByteArray::number(quint64(random()) << 20 | a, 16))
            << keyValue("PhotoCount", "integer", QByteArray::number(shape.keysPerAlbum))
            << "\t\t\t<key>KeyList</key>\n\t\t\t<array>\n";
        for (int k = 0; k < shape.keysPerAlbum; ++k)
            out << "\t\t\t\t<string>" + QByteArray::number(below(shape.images)) + "</string>\n";
        out << "\t\t\t</array>\n\t\t</dict>\n";
    }
    out << "\t</array>\n\t<key>List of Rolls</key>\n\t<array>\n";
    for (int r = 0; r < shape.albums / 5; ++r)
        out << "\t\t<dict>\n"
            << keyValue("RollID", "integer", QByteArray::number(r))
            << keyValue("RollName", "string", "Roll " + QByteArray::number(r))
            << "\t\t\t<key>KeyList</key>\n\t\t\t<array>\n\t\t\t\t<string>1</string>\n\t\t\t</array>\n\t\t</"
               "dict>\n";

    out << "\t</array>\n\t<key>Master Image List</key>\n\t<dict>\n";
    for (int i = 0; i < shape.images; ++i) {
        const QByteArray year = QByteArray::number(2003 + i % 8);
        const QByteArray name = "IMG_" + QByteArray::number(1000 + i) + ".JPG";
        // Days stop at 28 so that the date exists in every month: image 100 goes to 2007/5/17.
        const QByteArray folder =
            year + '/' + QByteArray::number(1 + i % 12) + '/' + QByteArray::number(1 + i % 28);
        // Images 0, 3, 6 and so on get a comment, the others an empty string element. The format
        // 'f' keeps the intervals out of exponent notation.
        out << "\t\t<key>" + QByteArray::number(i) + "</key>\n\t\t<dict>\n"
            << keyValue("MediaType", "string", "Image")
            << keyValue("Caption", "string", QByteArray(kPlaces[i % 8]) + " " + QByteArray::number(i))
            << keyValue("Comment", "string", i % 3 ? QByteArray() : "A comment about picture " + name)
            << keyValue("GUID", "string", QByteArray::number(quint64(random()) << 32 | random(), 16))
            << keyValue("Roll", "integer", QByteArray::number(i / 250))
            << keyValue("Rating", "integer", QByteArray::number(below(6)))
            << keyValue("ImagePath", "string", root + "/Originals/" + folder + '/' + name)
            << keyValue("ThumbPath", "string",
                        root + "/Data/" + folder + "/" + name.left(name.size() - 4) + ".jpg")
            << keyValue("ModDateAsTimerInterval", "real", QByteArray::number(2.0e8 + i * 37.5, 'f', 6))
            << keyValue("DateAsTimerInterval", "real", QByteArray::number(1.0e8 + i * 61.25, 'f', 6))
            << keyValue("MetaModDateAsTimerInterval", "real", QByteArray::number(2.1e8 + i * 12.5, 'f', 6))
            << "\t\t</dict>\n";
    }
    out << "\t</dict>\n</dict>\n</plist>\n";
    out.flush();
    return out.ok();
}

} // namespace sw::test
