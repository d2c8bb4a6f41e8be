// What the canvas refuses before it spends time or memory on it: the
// product's own components that would expand into millions of objects, dropped
// or pasted, text of more characters than one paste may take in, and files
// named like pictures that are none, told by their first bytes instead of read
// whole.
#include "AlertRecorder.h"
#include "CanvasFixture.h"
#include "SharedPlist.h"
#include "TestSupport.h"

#include "kernel/document/ArchiveBudget.h"
#include "platform/PasteboardTypes.h"
#include "platform/PropertyList.h"
#include "platform/text/PastedText.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

namespace Types = sw::PasteboardTypes;

// Bytes this process has read so far, through any call.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The product's pasteboard data of `count` references to one box, the box
// carrying `padding` references to one string besides its own keys.
QByteArray sharedBoxes(int count, int padding)
{
    CanvasFixture source(kDocumentDVDCover, QSizeF(400, 300));
    CFTFilledBasicShape* shape = source.addShape(QRectF(40, 60, 50, 20));
    source.view().select(shape);
    std::unique_ptr<QMimeData> data(
        source.canvas->mimeDataForComponents(source.view().getSelComponentsWithDocZOrder(), QPointF()));
    QVariantMap root = sw::PropertyList::read(data->data(Types::mimeType(Types::ProductDocument)))->toMap();
    const QVariantMap box = root.value(QStringLiteral("Components")).toList().value(0).toMap();
    sw::test::SharedPlist plist;
    const int pad = plist.repeat(plist.string(QStringLiteral("pad")), padding);
    QVariantMap padded = box;
    padded.insert(QStringLiteral("Padding"), QVariant());
    const int components = plist.repeat(plist.add(padded, {{QStringLiteral("Padding"), pad}}), count);
    return plist.finish(plist.add(root, {{QStringLiteral("Components"), components}}));
}

// Pasted through the clipboard, which takes it, or dropped and then deleted.
void pasteOrDrop(CanvasFixture& f, QMimeData* data, bool paste)
{
    if (paste) {
        QGuiApplication::clipboard()->setMimeData(data);
        f.canvas->paste(nullptr);
    } else {
        f.canvas->concludeDragOperation(data, QPointF(100, 100), QPointF());
        delete data;
    }
}

} // namespace

class TestDocViewRefusals : public QObject
{
    Q_OBJECT
private slots:
    void componentsBeyondTheBudget_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("padding");
        QTest::addColumn<QString>("refusal");
        for (const bool paste : {false, true}) {
            const QByteArray how = paste ? "pasted: " : "dropped: ";
            QTest::newRow(how + "9,000 boxes of 200 values each")
                << paste << 9000 << 200 << "would expand into more than";
            QTest::newRow(how + "more boxes than one list may hold")
                << paste << ArchiveBudget::kMaxComponents + 1 << 1 << "more than 10000 components";
        }
    }
    void componentsBeyondTheBudget()
    {
        QFETCH(bool, paste);
        QFETCH(int, count);
        QFETCH(int, padding);
        QFETCH(QString, refusal);
        const QByteArray bytes = sharedBoxes(count, padding);
        QVERIFY(bytes.size() < 256 * 1024);
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        AlertRecorder alerts;
        auto* data = new QMimeData;
        data->setData(Types::mimeType(Types::ProductDocument), bytes);
        pasteOrDrop(f, data, paste);
        QVERIFY(f.view().GetCurrentComponents().empty());
        QCOMPARE(alerts.shown.size(), 1);
        QVERIFY2(alerts.shown.front().messageText.contains(refusal),
                 qPrintable(alerts.shown.front().messageText));
    }

    // Text onto the canvas is refused whole beyond what one paste or drop may take in,
    // plain or rich; within it, it becomes one text.
    void textBeyondTheBound_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("refusal");
        const int beyond = int(sw::PastedText::kMaxCharacters) + 1;
        const QString reason = QStringLiteral("The text was not placed: it has more than %1 characters.")
                                   .arg(sw::PastedText::kMaxCharacters);
        for (const bool paste : {false, true}) {
            const QByteArray how = paste ? "pasted: " : "dropped: ";
            QTest::newRow(how + "plain within") << paste << false << 100 << QString();
            QTest::newRow(how + "plain beyond") << paste << false << beyond << reason;
            QTest::newRow(how + "rich beyond") << paste << true << beyond << reason;
        }
    }
    void textBeyondTheBound()
    {
        QFETCH(bool, paste);
        QFETCH(bool, rich);
        QFETCH(int, characters);
        QFETCH(QString, refusal);
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        AlertRecorder alerts;
        auto* data = new QMimeData;
        if (rich)
            data->setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi " + QByteArray(characters, 'x') + '}');
        data->setText(QString(characters, u'y'));
        pasteOrDrop(f, data, paste);
        if (refusal.isEmpty()) {
            QCOMPARE(f.view().GetCurrentComponents().size(), size_t(1));
            QVERIFY(alerts.shown.empty());
        } else {
            QVERIFY(f.view().GetCurrentComponents().empty());
            QCOMPARE(alerts.shown.size(), 1);
            QCOMPARE(alerts.shown.front().messageText, refusal);
        }
    }

    // A PDF picture beyond its budget is refused when read, the message naming the file.
    void pdfPictureBeyondItsBudget()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        AlertRecorder alerts;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("poster.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n5 0 obj\n<< /Type /XObject /Subtype /Image /Width 20000 /Height 20000 "
                   "/Length 0 >>\nstream\n\nendstream\nendobj\n%%EOF\n");
        file.close();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        f.canvas->concludeDragOperation(&data, QPointF(100, 100), QPointF());
        QVERIFY(f.view().GetCurrentComponents().empty());
        QCOMPARE(alerts.shown.size(), 1);
        QVERIFY2(alerts.shown.front().messageText.startsWith(
                     QStringLiteral("The file “poster.pdf” was not placed: the PDF picture holds an image of "
                                    "20000 × 20000 pixels")),
                 qPrintable(alerts.shown.front().messageText));
    }

    // Large files named like pictures that hold none: each is refused after its
    // first bytes, in one sentence naming them all.
    void namedLikePicturesButNone()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        AlertRecorder alerts;
        QTemporaryDir folder;
        constexpr qint64 kSize = qint64(100) * 1024 * 1024;
        QList<QUrl> urls;
        for (int i = 0; i < 8; ++i) {
            const QString path = folder.filePath(QStringLiteral("holiday%1.png").arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture at all");
            QVERIFY(file.resize(kSize)); // sparse: no disk space taken
            urls << QUrl::fromLocalFile(path);
        }
        QMimeData data;
        data.setUrls(urls);
        const qint64 before = bytesRead();
        QVERIFY(before >= 0);
        f.canvas->concludeDragOperation(&data, QPointF(100, 100), QPointF());
        QVERIFY2(bytesRead() - before < 1024 * 1024, qPrintable(QString::number(bytesRead() - before)));
        QVERIFY(f.view().GetCurrentComponents().empty());
        QCOMPARE(alerts.shown.size(), 1);
        for (const QUrl& url : urls)
            QVERIFY(alerts.shown.front().messageText.contains(QStringLiteral("“%1”").arg(url.fileName())));
    }
};

SW_TEST(TestDocViewRefusals)
#include "tst_docviewrefusals.moc"
