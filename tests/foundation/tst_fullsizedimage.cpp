// Full-size pictures: registry first, then the clip-art folder, then the photo
// library; found pictures are registered under the "FULLSIZE_" name.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "foundation/FullSizedImage.h"

#include <QMap>
#include <memory>

using Image = std::shared_ptr<QString>; // what was read, for the test to see

// Replaces every outside step of loadFullSizedImage with a hook over in-memory tables, so no
// picture file has to exist. m_calls records reads, references and registrations in order, which
// lets the tests check both the result and the path taken to it. Lookups in the registry and the
// photo library are not recorded.
class TestFullSizedImage : public QObject
{
    Q_OBJECT
    QMap<QString, Image> m_registry;
    QStringList m_calls;
    QMap<QString, QString> m_photos; // key -> file
    QStringList m_clipArtFiles;      // files the readers find

    sw::FullSizedImageHooks<Image> hooks()
    {
        sw::FullSizedImageHooks<Image> hooks;
        // An unknown name gives a null pointer, which tells the loader to go on searching.
        hooks.registered = [this](const QString& name) { return m_registry.value(name); };
        hooks.registerImage = [this](const QString& name, const Image& image) {
            m_calls << "register " + name;
            m_registry.insert(name, image);
        };
        // Builds both file readers from one body; kind only marks in m_calls which one was chosen.
        // It points to a string literal, so the copy held by the inner lambda stays valid.
        auto reader = [this](const char* kind) {
            return [this, kind](const QString& path) {
                m_calls << QString(kind) + " " + path;
                return m_clipArtFiles.contains(path) ? std::make_shared<QString>(path) : Image();
            };
        };
        hooks.readClipArt = reader("hpi");
        hooks.readImageFile = reader("file");
        hooks.photoLibraryPath = [this](const QString& key) { return m_photos.value(key); };
        hooks.referToFile = [this](const QString& path) {
            m_calls << "refer " + path;
            return std::make_shared<QString>(path);
        };
        return hooks;
    }

private slots:
    void init()
    {
        m_registry.clear();
        m_calls.clear();
        m_photos.clear();
        m_clipArtFiles.clear();
        CAEnvironment::Roots roots = CAEnvironment::roots();
        // With this root, clip art is looked for under /lib/ClipArt/Images, the folder seen in the
        // expected calls.
        roots.bundleLibrary = "/lib";
        CAEnvironment::setRoots(roots);
    }
    void cleanup() { CAEnvironment::resetRoots(); }

    void registeredImageComesFirst()
    {
        auto cached = std::make_shared<QString>("cached");
        m_registry.insert("FULLSIZE_x.hpi", cached);
        // Shared pointers compare by address, so this proves that the registered object itself
        // came back, not an equal copy. The plain and the prefixed name lead to the same entry.
        QCOMPARE(sw::loadFullSizedImage("x.hpi", hooks()), cached);
        QCOMPARE(sw::loadFullSizedImage("FULLSIZE_x.hpi", hooks()), cached);
        QVERIFY(m_calls.isEmpty());
    }

    void clipArtFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("clip-art reader")
            << "Animals/cat.hpi"
            << QStringList{"hpi /lib/ClipArt/Images/Animals/cat.hpi", "register FULLSIZE_Animals/cat.hpi"};
        // The extension is matched without regard to case, but the name keeps its case in the path
        // and in the registry.
        QTest::newRow("extension in any case")
            << "DOG.HPI" << QStringList{"hpi /lib/ClipArt/Images/DOG.HPI", "register FULLSIZE_DOG.HPI"};
        QTest::newRow("image file") << "sun.png"
                                    << QStringList{"file /lib/ClipArt/Images/sun.png",
                                                   "register FULLSIZE_sun.png"};
        // The prefix is neither removed for the file lookup nor added a second time on
        // registration.
        QTest::newRow("prefixed name is looked for as it is")
            << "FULLSIZE_x.hpi"
            << QStringList{"hpi /lib/ClipArt/Images/FULLSIZE_x.hpi", "register FULLSIZE_x.hpi"};
    }
    void clipArtFiles()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, calls);
        // The first expected call reads "hpi <path>" or "file <path>"; all after the first space
        // is the one file the readers may find.
        m_clipArtFiles = {calls.first().section(' ', 1)};
        const Image image = sw::loadFullSizedImage(name, hooks());
        QVERIFY(image);
        QCOMPARE(m_calls, calls);
        QCOMPARE(m_registry.value(calls.last().section(' ', 1)), image);
    }

    void photoLibraryAfterClipArt()
    {
        // No clip-art file is listed, so the clip-art reader is tried and fails before the photo
        // library is asked. The name has no extension and so goes to the image file reader.
        m_photos.insert("1234", "/photos/1234.jpg");
        const Image image = sw::loadFullSizedImage("1234", hooks());
        QVERIFY(image);
        QCOMPARE(*image, QStringLiteral("/photos/1234.jpg"));
        QCOMPARE(m_calls, (QStringList{"file /lib/ClipArt/Images/1234", "refer /photos/1234.jpg",
                                       "register FULLSIZE_1234"}));
    }

    void nothingFound()
    {
        QVERIFY(!sw::loadFullSizedImage("", hooks()));
        QVERIFY(m_calls.isEmpty());
        QVERIFY(!sw::loadFullSizedImage("missing.png", hooks()));
        // The failed read is the only call: nothing is registered for a name that was not found.
        QCOMPARE(m_calls, QStringList{"file /lib/ClipArt/Images/missing.png"});
        QVERIFY(m_registry.isEmpty());
    }

    void namesStayInsideTheClipArtFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../../etc/passwd.png";
        // Starts inside the folder but climbs one level above it, so checking only the start of
        // the name would not be enough.
        QTest::newRow("inner parent") << "Animals/../../secret.hpi";
        QTest::newRow("absolute") << "/etc/secret.png";
    }
    void namesStayInsideTheClipArtFolder()
    {
        QFETCH(QString, name);
        QCOMPARE(sw::FullSizedImage::clipArtFile(name), QString());
        QVERIFY(!sw::loadFullSizedImage(name, hooks()));
        // A refused name must not reach a reader at all; a null result alone could also mean that
        // the file was missing.
        QVERIFY(m_calls.isEmpty());
        QCOMPARE(sw::FullSizedImage::clipArtFile("Animals/./cat.hpi"),
                 QStringLiteral("/lib/ClipArt/Images/Animals/cat.hpi"));
    }
};

SW_TEST(TestFullSizedImage)
#include "tst_fullsizedimage.moc"
