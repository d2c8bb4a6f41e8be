// Picture reference strings, package item names and library file names.
#include "TestSupport.h"
#include "foundation/PictureReference.h"

namespace Ref = sw::PictureReference;
using Form = Ref::Form;

// Checks the string rules that tell where a picture comes from: a prefix picks the form, web forms
// carry two addresses after it, and file and mask forms carry a path. The functions under test
// take strings and give back strings, forms or optional addresses, and the paths named here need
// not exist. Two further groups check which names may be joined to a package or a library folder,
// a refusal showing as an empty path. The declaration below lets a Form travel through the test
// table's columns.
Q_DECLARE_METATYPE(Form)

class TestPictureReference : public QObject
{
    Q_OBJECT
private slots:
    void forms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("path");
        QTest::newRow("library") << "Animals/cat.hpi" << Form::Library << ""
                                 << ""
                                 << "";
        QTest::newRow("full size") << "FULLSIZE_cat.hpi" << Form::FullSize << ""
                                   << ""
                                   << "";
        // The path follows the prefix directly and runs to the end of the string, so the space in
        // "a b.png" belongs to it, unlike in the web forms, where spaces part the words.
        QTest::newRow("file") << "PREFIX_FILE/home/u/a b.png" << Form::File << ""
                              << ""
                              << "/home/u/a b.png";
        QTest::newRow("mask") << "PREFIX_MASK/m/oval.tif" << Form::Mask << ""
                              << ""
                              << "/m/oval.tif";
        QTest::newRow("need load") << "PREFIX_URL_NEED_LOAD http://h/a.png http://h/p" << Form::WebNeedLoad
                                   << "http://h/a.png"
                                   << "http://h/p"
                                   << "";
        QTest::newRow("loaded") << "PREFIX_URL_LOADED http://h/a.png http://h/p" << Form::WebLoaded
                                << "http://h/a.png"
                                << "http://h/p"
                                << "";
        // Words after the third are ignored: of a b c d, only a and b are taken as the image and
        // page addresses.
        QTest::newRow("extra words") << "PREFIX_URL_LOADED a b c d" << Form::WebLoaded << "a"
                                     << "b"
                                     << "";
        // Fewer than three words name no addresses: a plain library name.
        QTest::newRow("two words") << "PREFIX_URL_NEED_LOAD http://h/a.png" << Form::Library << ""
                                   << ""
                                   << "";
        // The two spaces enclose an empty word, so the image address is missing although a page
        // address follows, and the name falls back to the library form.
        QTest::newRow("empty image word") << "PREFIX_URL_NEED_LOAD  http://h/p" << Form::Library << ""
                                          << ""
                                          << "";
    }
    void forms()
    {
        QFETCH(QString, name);
        QFETCH(Form, form);
        QFETCH(QString, image);
        QFETCH(QString, page);
        QFETCH(QString, path);
        QCOMPARE(Ref::formOf(name), form);
        const auto addresses = Ref::webAddresses(name);
        // An empty image column stands for "no addresses", so the same column decides whether the
        // optional is filled and whether the name counts as a web one.
        QCOMPARE(addresses.has_value(), !image.isEmpty());
        QCOMPARE(Ref::isWeb(name), !image.isEmpty());
        QCOMPARE(Ref::isNeedLoad(name), form == Form::WebNeedLoad);
        if (addresses) {
            QCOMPARE(addresses->image, image);
            QCOMPARE(addresses->page, page);
        }
        // Forms other than file and mask must give an empty path, which is why their rows leave
        // that column empty.
        QCOMPARE(Ref::filePath(name), path);
    }

    void namesAreMadeTheWayTheyAreRead()
    {
        QCOMPARE(Ref::loadedName("http://h/a.png", "http://h/p"),
                 QStringLiteral("PREFIX_URL_LOADED http://h/a.png http://h/p"));
        QCOMPARE(Ref::needLoadName("i", "p"), QStringLiteral("PREFIX_URL_NEED_LOAD i p"));
        // A round trip: the name made from a path must give the same path when read back.
        QCOMPARE(Ref::filePath(Ref::fileName("/x/y.png")), QStringLiteral("/x/y.png"));
        QCOMPARE(Ref::filePath(Ref::maskName("/x/m.png")), QStringLiteral("/x/m.png"));
        QCOMPARE(Ref::withoutFullSize("FULLSIZE_cat.hpi"), QStringLiteral("cat.hpi"));
        // A name without the prefix comes back unchanged, so the call is harmless on a name
        // already stripped.
        QCOMPARE(Ref::withoutFullSize("cat.hpi"), QStringLiteral("cat.hpi"));
    }

    void packageItemNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("file name") << "photo-1.png" << true;
        // Only the exact names "." and ".." are refused for their dots; a hidden file's name is an
        // ordinary one.
        QTest::newRow("leading dot") << ".hidden.png" << true;
        QTest::newRow("absolute") << "/home/u/.ssh/id_rsa" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("self") << "." << false;
        QTest::newRow("climbing") << "../../secret.png" << false;
        // An item name is a single path component, so even a folder below the package is refused,
        // while library names further down may have sub folders.
        QTest::newRow("sub folder") << "Preview/a.png" << false;
        QTest::newRow("backslash") << "..\\a.png" << false;
        // The zero character is appended as a QChar because a C string literal would end at it and
        // leave just "a.png", an accepted name.
        QTest::newRow("nul") << QString("a.png") + QChar(0) + ".txt" << false;
        QTest::newRow("empty") << "" << false;
    }
    void packageItemNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(Ref::isPackageItemName(name), accepted);
        QCOMPARE(Ref::packageItemPath("/docs/a.slvdoc", name),
                 accepted ? QStringLiteral("/docs/a.slvdoc/") + name : QString());
    }

    void libraryNamesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        const QString library = "/lib/ClipArt/Images";
        QTest::newRow("plain") << library << "cat.hpi"
                               << "/lib/ClipArt/Images/cat.hpi";
        QTest::newRow("sub folder") << library << "Animals/cat.hpi"
                                    << "/lib/ClipArt/Images/Animals/cat.hpi";
        // Dots are resolved before the name is judged: this one steps into Animals and out again,
        // ending inside the library. The next row climbs three levels from /lib/ClipArt/Images,
        // reaches the root and is refused.
        QTest::newRow("inner dots") << library << "Animals/../cat.hpi"
                                    << "/lib/ClipArt/Images/cat.hpi";
        QTest::newRow("climbing") << library << "../../../etc/passwd"
                                  << "";
        QTest::newRow("absolute") << library << "/etc/passwd"
                                  << "";
        QTest::newRow("the folder itself") << library << "."
                                           << "";
        QTest::newRow("nul") << library << QString("cat") + QChar(0) << "";
        // The root already ends in a slash, so joining or comparing with one more slash would give
        // "//" and miss files that do lie inside.
        QTest::newRow("in the root") << "/"
                                     << "home/u/cat.png"
                                     << "/home/u/cat.png";
        // Refused for being absolute, not for where it points: /etc/passwd does lie under the root
        // folder.
        QTest::newRow("absolute in the root") << "/"
                                              << "/etc/passwd"
                                              << "";
    }
    void libraryNamesStayInTheirFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(Ref::libraryFile(folder, name), file);
        // With no folder there is nothing to stay inside, so every row, even the plain name, must
        // give an empty result.
        QCOMPARE(Ref::libraryFile(QString(), name), QString());
    }
};

SW_TEST(TestPictureReference)
#include "tst_picturereference.moc"
