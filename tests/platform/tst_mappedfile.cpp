// Other programs' files read through a map: one cut short while it is read fails
// that read with a message instead of ending the process, and a FIFO put where
// a file was expected is refused at once instead of blocking the open.
#include "NotAFile.h"
#include "TestSupport.h"
#include "platform/MappedFile.h"
#include "platform/PlistBinaryReader.h"
#include "platform/PlistTreeBuilder.h"
#include "platform/PlistXmlReader.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <QTemporaryDir>

using sw::MappedFile;
namespace PropertyList = sw::PropertyList;

namespace {

// Far more than a page of entries, so that the reader goes on past the cut.
QVariant manyEntries()
{
    QVariantList list;
    for (int i = 0; i < 20000; ++i)
        list << QStringLiteral("album entry %1").arg(i);
    return QVariantMap{{QStringLiteral("Master Image List"), list}};
}

} // namespace

class TestMappedFile : public QObject
{
    Q_OBJECT
private slots:
    void truncatedWhileReadFailsTheRead_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("xml, event pass") << "xml";
        QTest::newRow("binary") << "binary";
    }
    void truncatedWhileReadFailsTheRead()
    {
        QFETCH(QString, form);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("AlbumData.xml"));
        const QByteArray bytes =
            form == "xml" ? PropertyList::writeXml(manyEntries()) : *PropertyList::writeBinary(manyEntries());
        QVERIFY(bytes.size() > 64 * 1024);
        QVERIFY(PropertyList::writeFileAtomically(path, bytes));

        MappedFile file(path, PropertyList::kMaxInputSize);
        QVERIFY(file.isOpen());
        QVERIFY(QFile::resize(path, 100)); // the other program rewrites its file
        PropertyList::Error error;
        bool read = false;
        if (form == "xml") {
            sw::PlistTreeBuilder builder;
            read = sw::PlistXmlReader::read(file, builder, &error);
        } else {
            read = sw::PlistBinaryReader::read(file, &error).has_value();
        }
        QVERIFY(!read);
        QVERIFY(file.truncated());
        QCOMPARE(error.message, path + ": the file was cut short while it was read");
    }

    void wholeFilesStillRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("whole.plist"));
        QVERIFY(PropertyList::writeFileAtomically(path, *PropertyList::writeBinary(manyEntries())));
        const std::optional<QVariant> value = PropertyList::readFile(path);
        QVERIFY(value);
        QCOMPARE(*value, manyEntries());
    }

    void whatIsNoFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("fifo without writer") << "fifo"
                                             << ": not a regular file";
        QTest::newRow("endless device") << "/dev/zero"
                                        << ": not a regular file";
    }
    void whatIsNoFileIsRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = sw::test::notAFile(kind, dir);
        QVERIFY(!path.isEmpty());
        PropertyList::Error error;
        QVERIFY(!PropertyList::readFile(path, &error));
        QCOMPARE(error.message, path + message);
        sw::PlistTreeBuilder builder;
        QVERIFY(!sw::PlistXmlReader::readFile(path, builder, &error));
        QCOMPARE(error.message, path + message);
    }
};

SW_TEST(TestMappedFile)
#include "tst_mappedfile.moc"
