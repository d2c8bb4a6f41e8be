// Which files the picture importers take, and the walk below a folder that
// follows links but enters each folder once.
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
    void isPictureFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("picture");
        QTest::newRow("png") << "/a/b.png" << true;
        QTest::newRow("upper-case JPG") << "/a/b.JPG" << true;
        QTest::newRow("jpeg") << "b.jpeg" << true;
        QTest::newRow("pdf") << "b.pdf" << true;
        QTest::newRow("svg") << "b.svg" << true;
        QTest::newRow("hpi") << "b.HPI" << true;
        QTest::newRow("eps left out") << "b.eps" << false;
        QTest::newRow("ps left out") << "b.ps" << false;
        QTest::newRow("text") << "b.txt" << false;
        QTest::newRow("no extension") << "/a/png" << false;
        QTest::newRow("dot in a folder only") << "/a.png/b" << false;
    }
    void isPictureFile()
    {
        QFETCH(QString, path);
        QFETCH(bool, picture);
        QCOMPARE(PictureFiles::isPictureFile(path), picture);
    }

    void walkEntersEachFolderOnce()
    {
        QTemporaryDir dir;
        touch(dir.filePath("top.png"));
        touch(dir.filePath("notes.txt"));
        touch(dir.filePath("a/b/deep.jpg"));
        touch(dir.filePath(".hidden/h.gif"));
        QTemporaryDir elsewhere;
        touch(elsewhere.filePath("linked.png"));
        QVERIFY(QFile::link(dir.path(), dir.filePath("a/b/up")));        // a loop
        QVERIFY(QFile::link(dir.filePath("a"), dir.filePath("again")));  // a folder twice
        QVERIFY(QFile::link(elsewhere.path(), dir.filePath("outside"))); // links are followed

        QStringList pictures = PictureFiles::picturesBelow(dir.path());
        pictures.sort();
        QStringList expected{".hidden/h.gif", "outside/linked.png", "top.png"};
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
