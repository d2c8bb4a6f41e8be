// The assistant's templates: where they are listed from, what their paths ask
// of the assistant, and reading both forms.
#include "ContentRoots.h"
#include "TestSupport.h"
#include "app/AssistantTemplateLibrary.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace Lib = AssistantTemplateLibrary;

namespace {

// Lays out a template folder with ordinary, nested, hidden, linked, empty and unreadable entries,
// then checks how the template library lists, classifies and reads them. A path goes from the
// listing through relativePath(), and the relative form alone decides whether the assistant asks
// for an import, of which category, and whether the template is blank. Reading turns a path into a
// document list or a message saying why not. The listing and reading tables depend on the files
// written once at the start; the classifying table uses made-up paths that need not exist.
bool writeBytesTo(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // write() returns the number of bytes taken or -1, so a short write counts as a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class TestAssistantTemplates : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Worked out at each call, because the template path is settled by useContentRoots() at the
    // start of initTestCase().
    QString root() const { return CAEnvironment::templatePath(); }

private slots:
    void initTestCase()
    {
        useContentRoots(m_dir);

        // A document made this way has one design element, which is the count the reading rows
        // expect from both the package and the flat file.
        CCDDocument document;
        QVERIFY(QDir().mkpath(root() + "/Music"));
        QVERIFY(document.writeToPath(root() + "/Music/Album.slvdoc"));
        // The same document as a single block of bytes, which lets the flat form be put under
        // several names and folders without saving it again.
        const QByteArray flat = document.documentDataForComponents(nullptr);
        QVERIFY(!flat.isEmpty());
        QVERIFY(writeBytesTo(root() + "/Photos/flat.slvdoc", flat));
        QVERIFY(writeBytesTo(root() + "/General/b.slvdoc", flat));
        QVERIFY(writeBytesTo(root() + "/General/sub/A.slvdoc", flat));
        QVERIFY(writeBytesTo(root() + "/General/.hidden.slvdoc", flat));
        QVERIFY(writeBytesTo(root() + "/General/notes.txt", "no template"));
        // The real file lies outside the template root and is reachable through a linked folder
        // and a linked file. The listing must show neither, so "linked.slvdoc" and "c.slvdoc" are
        // missing from the expected names.
        QVERIFY(writeBytesTo(m_dir.filePath("elsewhere/linked.slvdoc"), flat));
        QVERIFY(QFile::link(m_dir.filePath("elsewhere"), root() + "/General/link"));
        QVERIFY(QFile::link(m_dir.filePath("elsewhere/linked.slvdoc"), root() + "/General/c.slvdoc"));
        // A valid property list without content gets past parsing and fails for want of a design
        // element, whereas the next file already fails at parsing.
        QVERIFY(writeBytesTo(root() + "/Blank/empty.slvdoc", sw::PropertyList::writeXml(QVariantMap())));
        QVERIFY(writeBytesTo(root() + "/Blank/broken.slvdoc", "not a property list"));
    }

    void categoryFoldersInOrder()
    {
        QStringList names;
        for (const Lib::Folder& folder : Lib::categoryFolders())
            names << folder.name;
        // The order is not alphabetical, and DVD, for which no folder was made, doesn't appear.
        QCOMPARE(names, QStringList({"Music", "Photos", "General", "Blank"}));
    }

    void listing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("names");
        // The package is listed as one entry; nothing from inside it may turn up as a further
        // template.
        QTest::newRow("package counts once") << "Music" << QStringList({"Album.slvdoc"});
        // "sub/A.slvdoc" comes before "b.slvdoc", so the order is not that of the relative paths,
        // which would put b first.
        QTest::newRow("nested, sorted, no dot names, no links")
            << "General" << QStringList({"sub/A.slvdoc", "b.slvdoc"});
        QTest::newRow("missing folder") << "DVD" << QStringList();
    }

    void listing()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, names);
        const QString path = root() + u'/' + folder;
        QStringList found;
        for (const QString& entry : Lib::templatesIn(path))
            found << Lib::relativePath(entry, path);
        QCOMPARE(found, names);
    }

    // The test doesn't create the folder itself: asking for it has to be enough to make it exist.
    void userTemplatesAreMade()
    {
        const QString folder = Lib::userTemplatesFolder();
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QFileInfo(folder).fileName(), QStringLiteral("My Templates"));
    }

    // Category 0 is the answer both for Music and for paths that ask for no import, so the number
    // means something only when callsForImport() is true. The "photos" row shows that case doesn't
    // matter.
    void whatAPathAsks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("listedFrom");
        QTest::addColumn<bool>("import");
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("blank");
        QTest::newRow("music") << "/t/Music/a.slvdoc"
                               << "/t" << true << 0 << false;
        QTest::newRow("photos") << "/t/photos/a.slvdoc"
                                << "/t" << true << 1 << false;
        QTest::newRow("files") << "/t/Files&Data/a.slvdoc"
                               << "/t" << true << 2 << false;
        QTest::newRow("general") << "/t/General/a.slvdoc"
                                 << "/t" << false << 0 << false;
        QTest::newRow("blank") << "/t/Blank/a.slvdoc"
                               << "/t" << false << 0 << true;
        // The relative path is just "x.slvdoc". Matching on the full path would find Music, Photo,
        // Data and Blank in the folders above.
        QTest::newRow("home named like categories")
            << "/home/Music/Photo Data Blank/My Templates/x.slvdoc"
            << "/home/Music/Photo Data Blank/My Templates" << false << 0 << false;
        // Relative to My Templates this is "Photos/x.slvdoc": category 1, and not blank despite
        // the Blank folder higher up.
        QTest::newRow("category inside my templates") << "/home/Blank/My Templates/Photos/x.slvdoc"
                                                      << "/home/Blank/My Templates" << true << 1 << false;
    }

    void whatAPathAsks()
    {
        QFETCH(QString, path);
        QFETCH(QString, listedFrom);
        QFETCH(bool, import);
        QFETCH(int, category);
        QFETCH(bool, blank);
        const QString relative = Lib::relativePath(path, listedFrom);
        QCOMPARE(Lib::callsForImport(relative), import);
        QCOMPARE(Lib::importCategory(relative), category);
        QCOMPARE(Lib::isBlank(relative), blank);
    }

    void reading_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("error");
        QTest::newRow("package") << "Music/Album.slvdoc" << 1 << "";
        QTest::newRow("flat") << "Photos/flat.slvdoc" << 1 << "";
        QTest::newRow("no design element") << "Blank/empty.slvdoc" << 0 << "“empty” cannot be used";
        // The expected text stops at the bracket because what follows is the detail of the parse
        // failure. This message names the whole file, while the "cannot be used" ones leave out
        // the extension.
        QTest::newRow("no property list")
            << "Blank/broken.slvdoc" << 0
            << "“broken.slvdoc” is not a Sleevewright document: it is not a property list (";
        QTest::newRow("missing") << "DVD/none.slvdoc" << 0 << "“none” cannot be used";
    }

    void reading()
    {
        QFETCH(QString, path);
        QFETCH(int, count);
        QFETCH(QString, error);
        QString why;
        const std::unique_ptr<CFTCDDocumentController> list = Lib::readTemplate(root() + u'/' + path, &why);
        // A null list counts as 0, so failing rows need no separate case.
        QCOMPARE(list ? list->count() : 0, count);
        // Every string contains the empty string, so the contains() check below can't catch an
        // unexpected message in the rows that should succeed. This comparison does.
        QCOMPARE(why.isEmpty(), error.isEmpty());
        QVERIFY2(why.contains(error), qPrintable(why));
        if (list) {
            // Whichever form was read, the list starts at its first element with margins shown.
            QCOMPARE(list->m_currentIndex, 0u);
            QVERIFY(list->m_bShowMargins);
        }
    }
};

SW_TEST(TestAssistantTemplates)
#include "tst_assistanttemplates.moc"
