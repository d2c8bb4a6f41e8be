// What a save may replace: nothing but one of our documents (and, for a flat
// write, a file the user chose in the save panel), links only when they lead to
// a document, and the hidden copies interrupted saves left behind.
#include "TestSupport.h"
#include "document/DocumentPackage.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Package = sw::DocumentPackage;

namespace {

// The smallest content these tests treat as a document: a dictionary whose "Quiverbox Pages" list
// holds one empty dictionary. It serves both as what is already on disk and as what gets saved, so
// a change here affects every test in the class.
const QByteArray kThread =
    sw::PropertyList::writeXml(QVariantMap{{QStringLiteral("Quiverbox Pages"), QVariantList{QVariantMap()}}});

// Gives false when the file can't be opened or takes fewer bytes than asked. It creates no
// folders, so the parent has to exist first; an existing file is emptied before the write.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing or unreadable file gives an empty array, just like an empty file. Callers that need to
// tell them apart must check existence first, as snapshot does.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the test puts at a path before the save.
void makeExisting(const QString& kind, const QString& path)
{
    // A kind without a branch, such as "none", leaves the path missing. A failed QVERIFY in here
    // records the failure but returns from this helper alone, so the calling test carries on.
    if (kind == QLatin1String("package")) {
        QDir().mkpath(path + QStringLiteral("/Preview"));
        QVERIFY(writeBytes(path + QStringLiteral("/doc.thread"), kThread));
    } else if (kind == QLatin1String("flat document")) {
        QVERIFY(writeBytes(path, kThread));
    } else if (kind == QLatin1String("binary flat document")) {
        // The same content as the flat document, parsed and written again in binary form, so a
        // save has to recognise documents by more than their XML text.
        QVERIFY(writeBytes(path, *sw::PropertyList::writeBinary(*sw::PropertyList::read(kThread))));
    } else if (kind == QLatin1String("property list of another kind")) {
        QVERIFY(writeBytes(path, sw::PropertyList::writeXml(QVariantMap{{QStringLiteral("Pages"), 1}})));
    } else if (kind == QLatin1String("folder of photos")) {
        QDir().mkpath(path + QStringLiteral("/holiday"));
        QVERIFY(writeBytes(path + QStringLiteral("/beach.jpg"), "photo"));
        QVERIFY(writeBytes(path + QStringLiteral("/holiday/sea.jpg"), "photo"));
    } else if (kind == QLatin1String("folder with a doc.thread folder")) {
        // The name doc.thread is present but belongs to a folder, so a check that merely looks for
        // the name would take this for a package.
        QDir().mkpath(path + QStringLiteral("/doc.thread"));
        QVERIFY(writeBytes(path + QStringLiteral("/notes.txt"), "notes"));
    } else if (kind == QLatin1String("file")) {
        QVERIFY(writeBytes(path, "export PATH=$HOME/bin:$PATH\n"));
    } else if (kind == QLatin1String("fifo")) {
        // Opening a fifo for reading blocks until a writer turns up, so a save that opened it to
        // look inside would hang the test instead of refusing.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
}

// Everything under path, with file contents: what must survive a refused save.
QStringList snapshot(const QString& path)
{
    const QFileInfo info(path);
    // Links come first because exists() and isDir() follow them: a dangling link would otherwise
    // be reported as missing, and a link to a folder as the folder itself.
    if (info.isSymLink())
        return {QStringLiteral("-> ") + info.symLinkTarget()};
    if (!info.exists())
        return {QStringLiteral("<none>")};
    // A fifo exists but is no regular file, so it gets a marker and is not opened.
    if (!info.isDir())
        return {info.isFile() ? QString::fromUtf8(bytesOf(path)) : QStringLiteral("<special>")};
    // Each level puts its own name in front of what the level below returned, so the folder of
    // photos becomes "beach.jpg:photo" and "holiday:sea.jpg:photo". Sorting by name lets two
    // snapshots be compared as plain lists.
    QStringList entries;
    const QDir folder(path);
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        for (const QString& entry : snapshot(folder.filePath(name)))
            entries << name + u':' + entry;
    return entries;
}

// Tests for a lock by trying to take it. A flock lock belongs to the open file description, so
// this fresh open competes with any other holder. If the attempt succeeds, closing the descriptor
// gives the lock up again; a folder that can't be opened counts as not locked.
bool lockedElsewhere(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0)
        ::close(fd);
    return locked;
}

// Sends one save to the package or the flat writer. The user's choice reaches writeFlat alone, as
// writePackage is given no such argument, so for a package the chosen flag changes nothing.
bool write(const QString& form, const QString& path, bool chosen, QString* error)
{
    if (form == QLatin1String("package"))
        return Package::writePackage(path, kThread, {}, error);
    return Package::writeFlat(path, kThread, error,
                              chosen ? Package::Replacing::ChosenFile : Package::Replacing::DocumentsOnly);
}

} // namespace

// Each test pairs a _data function, which fills a table, with a function that Qt Test runs once
// per row. Every run works in its own temporary folder, so no row sees what another left.
class TestDocumentPackage : public QObject
{
    Q_OBJECT
private slots:
    void replacesOnlyDocuments_data()
    {
        // Values are streamed into a row in the order the columns are added here, and QFETCH finds
        // them by these names, so both have to change together.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("replaced");
        for (const char* form : {"package", "flat"}) {
            // A QByteArray, because two plain C strings can't be joined with + to build the row
            // name.
            const QByteArray f(form);
            QTest::newRow(f + " over nothing") << "none" << form << false << true;
            QTest::newRow(f + " over a package") << "package" << form << false << true;
            QTest::newRow(f + " over a flat document") << "flat document" << form << false << true;
            QTest::newRow(f + " over a binary flat document")
                << "binary flat document" << form << false << true;
            QTest::newRow(f + " over a property list of another kind")
                << "property list of another kind" << form << false << false;
            // Chosen is true here and for the doc.thread folder and the fifo, yet the save is
            // refused: consent to replace a file covers neither a folder nor a special file.
            QTest::newRow(f + " over a folder of photos") << "folder of photos" << form << true << false;
            QTest::newRow(f + " over a folder with a doc.thread folder")
                << "folder with a doc.thread folder" << form << true << false;
            QTest::newRow(f + " over a file") << "file" << form << false << false;
            QTest::newRow(f + " over a fifo") << "fifo" << form << true << false;
        }
        // The user chose the file in the save panel, which asked before replacing it.
        QTest::newRow("flat over a chosen file") << "file"
                                                 << "flat" << true << true;
        QTest::newRow("package over a chosen file") << "file"
                                                    << "package" << true << false;
    }
    void replacesOnlyDocuments()
    {
        QFETCH(QString, existing);
        QFETCH(QString, form);
        QFETCH(bool, chosen);
        QFETCH(bool, replaced);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Target.slvdoc"));
        makeExisting(existing, path);
        // Taken after the setup and before the save, so a refused save can be shown to have
        // changed nothing.
        const QStringList before = snapshot(path);
        QString error;
        QCOMPARE(write(form, path, chosen, &error), replaced);
        if (replaced) {
            QVERIFY(Package::isDocument(path));
            // The form of the save decides what ends up at the path, not what was there: a flat
            // save over a package leaves a file, and a package save over a flat document leaves a
            // folder.
            QCOMPARE(QFileInfo(path).isDir(), form == QLatin1String("package"));
        } else {
            QCOMPARE(snapshot(path), before);
            QVERIFY2(error.contains(path), qPrintable(error));
        }
        // Nothing hidden is left beside it either way.
        QCOMPARE(QDir(folder.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Target.slvdoc")});
    }

    // One rule for both forms: a link to one of our documents is followed and
    // stays a link; any other link is refused and what it leads to stays.
    void symbolicLinks_data()
    {
        QTest::addColumn<QString>("linked");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("followed");
        for (const char* form : {"package", "flat"}) {
            const QByteArray f(form);
            QTest::newRow(f + " through a link to a package") << "package" << form << true;
            QTest::newRow(f + " through a link to a flat document") << "flat document" << form << true;
            QTest::newRow(f + " through a link to a folder of photos") << "folder of photos" << form << false;
            QTest::newRow(f + " through a link to a file") << "file" << form << false;
            QTest::newRow(f + " through a dangling link") << "none" << form << false;
        }
    }
    void symbolicLinks()
    {
        QFETCH(QString, linked);
        QFETCH(QString, form);
        QFETCH(bool, followed);
        QTemporaryDir folder;
        // writeBytes makes no folders, so this one has to exist before a flat target is put into
        // it.
        QDir().mkpath(folder.filePath(QStringLiteral("elsewhere")));
        const QString target = folder.filePath(QStringLiteral("elsewhere/Real.slvdoc"));
        makeExisting(linked, target);
        const QString link = folder.filePath(QStringLiteral("Link.slvdoc"));
        QVERIFY(QFile::link(target, link));
        const QStringList before = snapshot(target);
        QString error;
        // The panel's consent does not reach through a link.
        QCOMPARE(write(form, link, true, &error), followed);
        // Checked whether the save was followed or refused: a save that renamed its new copy over
        // the link itself would leave a document here and the old content at the target.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        if (followed) {
            QVERIFY(Package::isDocument(target));
            QCOMPARE(QFileInfo(target).isDir(), form == QLatin1String("package"));
        } else {
            QCOMPARE(snapshot(target), before);
            // The message has to name the link, the path the caller passed, not the target behind
            // it.
            QVERIFY2(error.contains(link), qPrintable(error));
        }
    }

    // Hidden copies of interrupted saves of this document go with its next
    // save; those of other documents, other names and a save under way stay.
    void staleCopiesGoOnTheNextSave_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("package") << "package";
        QTest::newRow("flat") << "flat";
    }
    void staleCopiesGoOnTheNextSave()
    {
        QFETCH(QString, form);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("A.slvdoc"));
        // The first save puts a document in place, so the later one is a replacement. It also
        // passes no error string, which both writers have to accept.
        QVERIFY(write(form, path, false, nullptr));
        // Leftovers carry a leading dot, the document's name, ".saving-" and six characters, with
        // or without ".old" at the end.
        const QStringList stale = {QStringLiteral(".A.slvdoc.saving-Ab12Cd"),
                                   QStringLiteral(".A.slvdoc.saving-zz99ZZ"),
                                   QStringLiteral(".A.slvdoc.saving-Qw3Er5.old")};
        // Near misses, in order: another document's name, four characters instead of six, no
        // leading dot, and a copy in use together with its ".old" partner. The partner is not
        // locked itself, so it has to be spared on account of the lock on the other folder.
        const QStringList kept = {
            QStringLiteral(".B.slvdoc.saving-Ab12Cd"), QStringLiteral(".A.slvdoc.saving-Ab12"),
            QStringLiteral("A.slvdoc.saving-Ab12Cd"), QStringLiteral(".A.slvdoc.saving-Lock3d"),
            QStringLiteral(".A.slvdoc.saving-Lock3d.old")};
        // All of them are complete packages with the same content, so just the name and the lock
        // can tell stale from kept.
        for (const QString& name : stale + kept) {
            QVERIFY(QDir().mkpath(folder.filePath(name + QStringLiteral("/Preview"))));
            QVERIFY(writeBytes(folder.filePath(name + QStringLiteral("/doc.thread")), kThread));
        }
        // A save of the same document under way in another process holds its folder.
        const int held =
            ::open(QFile::encodeName(folder.filePath(QStringLiteral(".A.slvdoc.saving-Lock3d"))).constData(),
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(held >= 0);
        // The child inherits the descriptor and with it the same open file description. The lock
        // it takes therefore survives the parent's close and lasts until the child is killed.
        const pid_t child = ::fork();
        if (child == 0) {
            ::flock(held, LOCK_EX);
            ::pause();
            ::_exit(0);
        }
        ::close(held);
        // The child takes its lock at some unknown moment after the fork. Saving before that would
        // find the folder unlocked and might remove it.
        QTRY_VERIFY(lockedElsewhere(folder.filePath(QStringLiteral(".A.slvdoc.saving-Lock3d"))));

        QString error;
        // The result is kept and checked after the child has been killed and reaped, since a
        // failing check returns from the test at once and would leave the child paused.
        const bool saved = write(form, path, false, &error);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        QVERIFY2(saved, qPrintable(error));
        QStringList expected = kept;
        expected << QStringLiteral("A.slvdoc");
        expected.sort();
        // Six names remain, the five kept ones and the document. Comparing the whole listing
        // catches a stale copy left behind, a kept one removed and a new leftover alike.
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            expected);
    }
};

// The moc include that follows has to stay, because a Q_OBJECT class defined in a .cpp file gets
// its meta-object code from there.
SW_TEST(TestDocumentPackage)
#include "tst_documentpackage.moc"
