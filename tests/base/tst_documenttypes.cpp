// Archive names of document types, basic-shape file names and alignments.
#include "TestSupport.h"
#include "base/DocumentTypes.h"

// A slot with a _data partner runs once for each row the partner adds; Qt Test pairs them by name.
// Types are written as raw numbers, so renumbering an enumeration fails here even when the code
// still agrees with itself.
class TestDocumentTypes : public QObject
{
    Q_OBJECT
private slots:
    void typeToKey_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::newRow("0 label") << 0 << "Label";
        QTest::newRow("3 disc") << 3 << "QuiverboxDisc";
        QTest::newRow("19 DVD SJ booklet") << 19 << "QuiverboxDVDSJBoxBookletInsert";
        QTest::newRow("25 LabelFlash") << 25 << "LabelFlashFull";
        QTest::newRow("26 VHS wrap") << 26 << "QuiverboxVHSWrap";
        QTest::newRow("35 card sleeve") << 35 << "RuzidFullLong";
        QTest::newRow("36 custom") << 36 << "CustomElement";
        QTest::newRow("39 reserved") << 39 << "Reserved2";
        // Values on either side of the range, 40 and -1, must give a null string, not merely an
        // empty one.
        QTest::newRow("40 invalid") << 40 << QString();
        QTest::newRow("-1") << -1 << QString();
    }
    void typeToKey()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        const QString written = documentSerializationKeyBydocumentType(static_cast<documentType>(type));
        QCOMPARE(written, key);
        // QString's comparison treats null and empty as equal, so the null state needs a check of
        // its own.
        QCOMPARE(written.isNull(), key.isNull());
    }

    void keyToType_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        QTest::newRow("disc") << "QuiverboxDisc" << 3;
        // Keys match exactly: a change of case or a trailing space gives 40, as do empty and null
        // keys.
        QTest::newRow("lower case") << "quiverboxdisc" << 40;
        QTest::newRow("custom") << "CustomElement" << 36;
        QTest::newRow("VHS wrap") << "QuiverboxVHSWrap" << 26;
        QTest::newRow("postcard") << "Postcard" << 37;
        QTest::newRow("trailing space") << "Label " << 40;
        QTest::newRow("empty") << "" << 40;
        QTest::newRow("null") << QString() << 40;
    }
    void keyToType()
    {
        QFETCH(QString, key);
        QFETCH(int, type);
        QCOMPARE(int(documentTypeBydocumentSerializationKey(key)), type);
    }

    void everyTypeReadsBack()
    {
        // Reading every key back also proves the keys distinct: if two types shared one, the
        // lookup could return only one of them and the other would fail.
        for (int t = 0; t < kDocumentInvalid; ++t) {
            const auto type = static_cast<documentType>(t);
            QCOMPARE(documentTypeBydocumentSerializationKey(documentSerializationKeyBydocumentType(type)),
                     type);
        }
    }

    void shapeNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        // The dot in the folder b.c must not be taken for the start of the extension.
        QTest::newRow("folders and extension") << "/a/b.c/5-Point Star.pdf" << 30;
        QTest::newRow("tiff") << "Horizontal Line.tiff" << 36;
        QTest::newRow("no extension") << "Wave" << 35;
        QTest::newRow("unknown name") << "ellipse.png" << 1;
        // Removing .pdf leaves "Cloud.svg", which is not a known name, so the result is the
        // fallback 1.
        QTest::newRow("only the last extension goes") << "Cloud.svg.pdf" << 1;
        QTest::newRow("hyphen and case") << "BasicShapes/Two-way Arrow.pdf" << 26;
        QTest::newRow("wrong case") << "two-way arrow.pdf" << 1;
        QTest::newRow("last line") << "Right Diagonal Line.png" << 39;
        // The slash at the end is ignored, so the last folder name, Donut, is what gets looked up.
        QTest::newRow("trailing slash") << "/shapes/Donut/" << 27;
        QTest::newRow("empty") << "" << 1;
    }
    void shapeNames()
    {
        QFETCH(QString, path);
        QFETCH(int, type);
        QCOMPARE(int(componentTypeByFileName(path)), type);
    }

    void toPlatformAlignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("platform");
        QTest::newRow("left") << 0 << 0;
        // Centre and right swap numbers between the two enumerations, and so do 3 and 4 below; a
        // plain cast would pass only for left.
        QTest::newRow("centre") << 1 << 2;
        QTest::newRow("right") << 2 << 1;
        QTest::newRow("3 is natural") << 3 << 4;
        QTest::newRow("justified") << 4 << 3;
        // 33 is 32 + 1. The extra bit is not masked off, which would give centre (2); the whole
        // value falls to natural (4).
        QTest::newRow("direction bit set") << 33 << 4;
    }
    void toPlatformAlignment()
    {
        QFETCH(int, alignment);
        QFETCH(int, platform);
        QCOMPARE(int(getNSTextAlignment(static_cast<textAlignment>(alignment))), platform);
    }

    void fromPlatformAlignment_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << 0 << 0;
        QTest::newRow("right") << 1 << 2;
        QTest::newRow("centre") << 2 << 1;
        QTest::newRow("justified") << 3 << 4;
        // Natural comes back as left, so the two conversions are not inverses: 3 goes to 4 and
        // returns as 0.
        QTest::newRow("natural") << 4 << 0;
        QTest::newRow("unknown") << 9 << 0;
    }
    void fromPlatformAlignment()
    {
        QFETCH(int, platform);
        QFETCH(int, alignment);
        QCOMPARE(int(getTextAlignment(static_cast<PlatformTextAlignment>(platform))), alignment);
    }
};

// The class has Q_OBJECT inside a source file, so the .moc include below must stay, or its
// meta-object code would be missing.
SW_TEST(TestDocumentTypes)
#include "tst_documenttypes.moc"
