// Which files the folder browser and the photo pane list as pictures: PostScript
// and clip art by name, and the kinds the picture readers read, in any case.
#include "TestSupport.h"
#include "platform/picture/PictureFile.h"

#include <QTest>

// Checks sw::isPictureFile against a table of paths and expected answers. Qt Test pairs the slots
// by name: the _data slot fills the table, then isPictureFile runs once for each row. No row
// creates its file, so the answers have to come from the path's text.
class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    // Only what follows the last dot of the last path component counts: "b.png.txt" is judged as
    // txt, and "/a.png/b" has no extension.
    void isPictureFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("picture");
        QTest::newRow("png") << "/a/b.png" << true;
        QTest::newRow("upper-case JPG") << "/a/b.JPG" << true;
        QTest::newRow("jpeg") << "b.jpeg" << true;
        QTest::newRow("gif") << "b.gif" << true;
        QTest::newRow("tif") << "b.tif" << true;
        QTest::newRow("mixed TiFf") << "b.TiFf" << true;
        QTest::newRow("pdf") << "b.pdf" << true;
        QTest::newRow("svg") << "b.svg" << true;
        QTest::newRow("clip art, upper case") << "b.HPI" << true;
        QTest::newRow("eps, upper case") << "b.EPS" << true;
        QTest::newRow("ps") << "b.ps" << true;
        QTest::newRow("PS") << "b.PS" << true;
        QTest::newRow("a kind Qt reads but the picture readers do not") << "b.bmp" << false;
        QTest::newRow("text") << "b.txt" << false;
        QTest::newRow("document") << "b.slvdoc" << false;
        QTest::newRow("double extension") << "b.png.txt" << false;
        QTest::newRow("no extension") << "/a/png" << false;
        QTest::newRow("dot in a folder only") << "/a.png/b" << false;
        QTest::newRow("a folder named like a picture") << "/a/pictures.png" << true;
    }
    void isPictureFile()
    {
        // Fetched by column name at run time, so name and type must match the addColumn calls.
        QFETCH(QString, path);
        QFETCH(bool, picture);
        QCOMPARE(sw::isPictureFile(path), picture);
    }
};

// The moc include is needed because the Q_OBJECT class is defined in a .cpp.
SW_TEST(TestPictureFile)
#include "tst_picturefile.moc"
