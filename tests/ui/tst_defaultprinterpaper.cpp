// The default paper from the system's default printer, once installed.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "foundation/ui/DefaultPrinterPaper.h"

// Installs the printer query as the environment's paper source and checks that the default size is
// the printer's, or the locale's when the query gives none. Each test starts with the shared
// environment reset.
class TestDefaultPrinterPaper : public QObject
{
    Q_OBJECT
private slots:
    void init() { CAEnvironment::resetShared(); }
    void cleanup()
    {
        // The source is static, so it is emptied here or it would outlive the test.
        CAEnvironment::setDefaultPaperSizeSource({});
        CAEnvironment::resetShared();
    }

    void installedPrinterQueryGivesAPaper()
    {
        sw::DefaultPrinterPaper::install();
        const QSizeF size = CAEnvironment::sharedEnvironment().defSize();
        const std::optional<QSizeF> printer = sw::DefaultPrinterPaper::size();
        QCOMPARE(size, printer ? *printer : CAEnvironment::localePaperSize());
        QVERIFY(!size.isEmpty());
    }
};

SW_TEST(TestDefaultPrinterPaper)
#include "tst_defaultprinterpaper.moc"
