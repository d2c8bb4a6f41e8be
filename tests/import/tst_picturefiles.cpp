// The walk below a folder that follows links but enters each folder once, and
// the picture files it finds.
#include "TestSupport.h"
#include "import/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace PictureFiles = sw::PictureFiles;

namespace {

void touch(const QString& path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestPictureFiles : public QObject
{
    Q_OBJECT

private slots:
    void walkEntersEachFolderOnce()
    {
        QTemporaryDir dir;
        touch(dir.filePath("top.png"));
        touch(dir.filePath("notes.txt"));
        touch(dir.filePath("drawing.EPS"));
        touch(dir.filePath("a/b/deep.jpg"));
        touch(dir.filePath(".hidden/h.gif"));
        QTemporaryDir elsewhere;
        touch(elsewhere.filePath("linked.png"));
        QVERIFY(QFile::link(dir.path(), dir.filePath("a/b/up")));        // a loop
        QVERIFY(QFile::link(dir.filePath("a"), dir.filePath("again")));  // a folder twice
        QVERIFY(QFile::link(elsewhere.path(), dir.filePath("outside"))); // links are followed

        QStringList pictures = PictureFiles::picturesBelow(dir.path());
        pictures.sort();
        QStringList expected{".hidden/h.gif", "drawing.EPS", "outside/linked.png", "top.png"};
        // The folder behind "a" and "again" is listed once, under whichever name came first.
        QCOMPARE(pictures.filter("deep.jpg").size(), 1);
        QVERIFY(pictures.contains("a/b/deep.jpg") || pictures.contains("again/b/deep.jpg"));
        pictures.removeIf([](const QString& path) { return path.endsWith("deep.jpg"); });
        QCOMPARE(pictures, expected);
        QVERIFY(PictureFiles::filesBelow(dir.path()).contains("notes.txt"));
        QVERIFY(PictureFiles::filesBelow(dir.filePath("missing")).isEmpty());
    }
};

SW_TEST(TestPictureFiles)
#include "tst_picturefiles.moc"
