// PDF pictures within their budget: pages made here, small as files, that would
// cost seconds and gigabytes to draw are refused when read, saying what was
// beyond; pages of more than a recording holds cheaply are drawn as pixels.
#include "TestSupport.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QPainter>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PDFBUDGET_UNDER_ASAN
#endif
#endif

namespace pdfbudget {

QByteArray flate(const QByteArray& data)
{
    return qCompress(data, 6).mid(4); // without Qt's length: a zlib stream
}

QByteArray stream(const QByteArray& dictionary, const QByteArray& data)
{
    return "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

// One 200 x 200 point page drawing `content`, with `resources`; `objects` come
// after the four of the page (numbered from 5).
QByteArray page(const QByteArray& content, const QByteArray& resources = {},
                const QByteArrayList& objects = {})
{
    QByteArrayList all = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << " + resources +
            " >> >>",
        stream("/Filter /FlateDecode", flate(content))};
    all += objects;
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < all.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + all[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(all.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(all.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Rows of 40 squares along the foot of the page, over and over.
QByteArray squares(int count)
{
    auto square = [](int i) { return QByteArray::number(i * 5) + " 0 4 4 re f\n"; };
    QByteArray row;
    for (int i = 0; i < 40; ++i)
        row += square(i);
    QByteArray content = row.repeated(count / 40);
    for (int i = 0; i < count % 40; ++i)
        content += square(i);
    return page(content);
}

// A grey image drawn over the whole page; `dictionary` stands in for its size.
QByteArray picture(const QByteArray& size, int w, int h, const QByteArrayList& more = {})
{
    const QByteArray data = flate(QByteArray(qsizetype(std::min(w * h, 4096 * 4096)), '\x80'));
    return page("q 200 0 0 200 0 0 cm /Im0 Do Q", "/XObject << /Im0 5 0 R >>",
                QByteArrayList{stream("/Type /XObject /Subtype /Image " + size +
                                          " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                                      data)} +
                    more);
}

} // namespace pdfbudget

class TestPdfBudget : public QObject
{
    Q_OBJECT
private slots:
    void init() { sw::ImageRegistry::reset(); }

    void pagesWithinTheBudget_data()
    {
        using namespace pdfbudget;
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("vectors");
        const QString huge =
            QStringLiteral("the PDF picture holds an image of 20000 × 20000 pixels, more than 16,777,216");
        QTest::newRow("200 squares") << squares(200) << QString() << true;
#if !defined(__SANITIZE_ADDRESS__) && !defined(PDFBUDGET_UNDER_ASAN)
        // Under AddressSanitizer poppler's allocation for every path makes this page's first look
        // slower than its second.
        QTest::newRow("80,000 squares: pixels") << squares(80'000) << QString() << false;
#endif
        // A few bytes of much work: given little time.
        QTest::newRow("2 million squares")
            << squares(2'000'000) << QStringLiteral("the PDF picture takes more than 1 s of work to draw")
            << false;
        QTest::newRow("a 500 x 500 image")
            << picture("/Width 500 /Height 500", 500, 500) << QString() << true;
        QTest::newRow("a 3000 x 3000 image: pixels")
            << picture("/Width 3000 /Height 3000", 3000, 3000) << QString() << false;
        QTest::newRow("a 20000 x 20000 image")
            << picture("/Width 20000 /Height 20000", 1, 1) << huge << false;
        // One row of pixels past 4096 × 4096: the refusal names the bound it applies.
        QTest::newRow("a 4096 x 4097 image")
            << picture("/Width 4096 /Height 4097", 1, 1)
            << QStringLiteral("the PDF picture holds an image of 4096 × 4097 pixels, more than 16,777,216")
            << false;
        QTest::newRow("its sides written as reals")
            << picture("/Width 20000.0 /Height 19999.5", 1, 1) << huge << false;
        QTest::newRow("its keys spelt with escapes")
            << picture("/W#69dth 20000 /H#65ight 20000", 1, 1) << huge << false;
        QTest::newRow("its sides by reference")
            << picture("/Width 6 0 R /Height 6 0 R", 1, 1, {"20000"}) << huge << false;
        QTest::newRow("its sides where they cannot be read")
            << picture("/Width 9 0 R /Height 9 0 R", 1, 1)
            << QStringLiteral("the PDF picture gives the size of an image where it cannot be checked")
            << false;
        // Stream data is stepped over: what it holds is no dictionary of the file.
        QTest::newRow("an image's dictionary as text in a stream")
            << page("0 0 10 10 re f", {}, {stream({}, "<< /Subtype /Image /Width 20000 /Height 20000 >>")})
            << QString() << true;
    }
    void pagesWithinTheBudget()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(QString, refusal);
        QFETCH(bool, vectors);
        QVERIFY2(pdf.size() < 2 * 1024 * 1024, qPrintable(QString::number(pdf.size())));
        QString error;
        const std::shared_ptr<sw::Image> image = sw::Image::fromData(pdf, &error);
        QCOMPARE(error, refusal);
        QCOMPARE(bool(image), refusal.isEmpty());
        if (!image)
            return;
        QCOMPARE(image->vector()->vectorsFaithful(), vectors);
        // Drawn either way.
        QImage drawn(100, 100, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            image->draw(painter, QRectF(0, 0, 100, 100));
        }
        bool marked = false;
        for (int y = 0; y < drawn.height() && !marked; ++y)
            for (int x = 0; x < drawn.width() && !marked; ++x)
                marked = qGray(drawn.pixel(x, y)) < 200;
        QVERIFY2(marked, "nothing was drawn");
    }
};

SW_TEST(TestPdfBudget)
#include "tst_pdfbudget.moc"
