// The shared paper chooser follows the document's current page from the
// application's start-up on: opening a document and choosing a page in the
// window's page strip tell it the page's default paper.
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/CCDPageToolbarCell.h"
#include "app/CCDPagesRadioMode.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "printing/ui/CCDPaperSelectionController.h"

#include <QTemporaryDir>

namespace {

// Checks that the shared chooser ends up on the paper the catalogue gives for the type of the
// document's current page. Each test saves a two-page document with the second page current and
// opens it through the application's controller; the paper is then read back by id from the one
// shared chooser. Clicking the first page must move the chooser to the paper of type 3.
constexpr int kDvdCover = 10;

QString chosenPaper()
{
    const auto format = CCDPaperSelectionController::sharedPaperSelectionController().getSelectedFormat();
    return format ? format->idString() : QString();
}

QString defaultPaper(int type)
{
    // A type without a paper gives an empty id, as an empty selection does in chosenPaper(), so
    // two missing papers would compare equal.
    const CCDPaperFormats::BuiltIn paper = CCDPaperFormats::getShared().paperFormatByDesignElementType(type);
    return paper ? paper->idString() : QString();
}

// A disc label and, current, a DVD cover.
QString savedWithCurrentDvdCover(const QString& folder)
{
    CCDDocument document;
    auto cover = std::make_unique<CFTCDDocument>();
    CCDDocument::setDesignElementFormat(
        CCDDesignElementFormat::designElementFormat(kDvdCover, QString()).get(), cover.get(), QString());
    document.addDesignElement(std::move(cover));
    // Index 1 is the added cover, since a new document already holds its disc label at index 0.
    document.setDesignElementIndex(1);
    const QString path = QDir(folder).filePath(QStringLiteral("Cover.slvdoc"));
    return document.writeToPath(path) ? path : QString();
}

} // namespace

class TestPaperChooserHook : public QObject
{
    Q_OBJECT

    apptest::WindowTestEnvironment m_env;

private slots:
    void init()
    {
        // Reset before the application starts, so no paper chosen in an earlier test is still
        // there when the document opens.
        CCDPaperSelectionController::resetShared();
        m_env.start({});
    }
    void cleanup() { m_env.stop(); }

    void openingTellsTheChooser()
    {
        QVERIFY(!defaultPaper(kDvdCover).isEmpty());
        // Without these two checks the comparison at the end could pass on two empty ids or on a
        // paper both types share.
        QVERIFY(defaultPaper(kDvdCover) != defaultPaper(3));
        QTemporaryDir folder;
        const QString path = savedWithCurrentDvdCover(folder.path());
        QVERIFY(!path.isEmpty());
        CCDDocument* document = m_env.controller->openDocumentWithContentsOfFile(path, true);
        QVERIFY(document);
        QCOMPARE(document->docType(), kDvdCover);
        QCOMPARE(chosenPaper(), defaultPaper(kDvdCover));
    }

    void choosingAPageTellsTheChooser()
    {
        QTemporaryDir folder;
        const QString path = savedWithCurrentDvdCover(folder.path());
        CCDDocument* document = m_env.controller->openDocumentWithContentsOfFile(path, true);
        QVERIFY(document);
        CCDMainWindowController* window = m_env.controller->windowOf(document);
        window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        const QList<CCDPageToolbarCell*>& pages = window->pagesMatrix()->cells();
        QVERIFY(pages.size() >= 2);
        // Pins the starting paper, so that the change to type 3's paper below must come from the
        // click.
        QCOMPARE(chosenPaper(), defaultPaper(kDvdCover));
        QTest::mouseClick(pages.at(0), Qt::LeftButton);
        QCOMPARE(document->currentDesignElementIndex(), 0u);
        QCOMPARE(chosenPaper(), defaultPaper(3));
    }
};

SW_TEST(TestPaperChooserHook)
#include "tst_paperchooserhook.moc"
