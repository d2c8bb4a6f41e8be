/*
 * Builds the pane that opens the folder and disc-catalogue sheets, and with it the text-file pane,
 * whose widgets come from the same form. The sheet makers and the plug-in check are kept as
 * process-wide functions, set through static methods. The makers are looked up at each button
 * press, but the plug-in check is asked only in the constructor, so a replacement must be set
 * before the pane is made.
 */
#include "import/ui/CCDImportFinderController.h"

#include "import/ImportFormats.h"
#include "import/PlatterlyPlugIn.h"
#include "import/ui/CCDImportDialogController.h"
#include "import/ui/CCDImportTextFileController.h"
#include "ui_ImportData.h"

#include <QFileInfo>

namespace {

CCDImportMediaController::SheetFactory& finderSheetFactory()
{
    // Made at the first call, so it can be set from any start-up code regardless of the order of
    // static initialisation. It stays empty until a maker is installed, and showSheet then only
    // logs.
    static CCDImportMediaController::SheetFactory factory;
    return factory;
}

CCDImportMediaController::SheetFactory& platterlySheetFactory()
{
    static CCDImportMediaController::SheetFactory factory;
    return factory;
}

std::function<bool()>& platterlyPlugInFinder()
{
    static std::function<bool()> finder = [] {
        // Most installations have none: no load attempt, and no warning, for a missing file.
        if (!QFileInfo::exists(sw::PlatterlyPlugIn::plugInPath()))
            return false;
        // The host is local to the check: only whether an instance could be made is passed on.
        sw::PlatterlyPlugIn host;
        return host.createTWFPlugInInstance() != nullptr;
    };
    return finder;
}

} // namespace

void CCDImportFinderController::setFinderSheetFactory(SheetFactory factory)
{
    finderSheetFactory() = std::move(factory);
}

void CCDImportFinderController::setPlatterlySheetFactory(SheetFactory factory)
{
    platterlySheetFactory() = std::move(factory);
}

void CCDImportFinderController::setPlatterlyPlugInFinder(std::function<bool()> finder)
{
    platterlyPlugInFinder() = std::move(finder);
}

CCDImportFinderController::CCDImportFinderController(QObject* parent)
    : CCDImportMediaController(ImportFormats::FinderPane, parent), m_ui(std::make_unique<Ui::ImportData>())
{
    // Made without a parent: the base's destructor deletes it if it was never placed in another
    // widget.
    auto* view = new QWidget;
    m_ui->setupUi(view);
    connect(m_ui->_finderButton, &QPushButton::clicked, this, &CCDImportFinderController::finderButton);
    connect(m_ui->_platterlyButton, &QPushButton::clicked, this, &CCDImportFinderController::platterlyButton);
    const std::function<bool()>& finder = platterlyPlugInFinder();
    // An empty function also hides the button.
    m_ui->_platterlyButton->setVisible(finder && finder());

    PaneParts textFile;
    textFile.view = m_ui->_textFilePage;
    textFile.splitView = m_ui->_textFileSplitView;
    textFile.formatsPopUp = m_ui->_textFileFormatsPopUp;
    textFile.fieldTable = m_ui->_textFileFieldTable;
    // The text-file pane has a controller of its own as a child of this one, so it goes when this
    // pane goes.
    m_importTextFileController = new CCDImportTextFileController(textFile, m_ui->_textFileButton, this);

    PaneParts parts;
    parts.view = view;
    parts.splitView = m_ui->_finderSplitView;
    parts.formatsPopUp = m_ui->_finderFormatsPopUp;
    parts.fieldTable = m_ui->_finderFieldTable;
    // Comes last, as setUpPane fills the formats menu and refreshes the controls at once.
    setUpPane(parts);
}

CCDImportFinderController::~CCDImportFinderController() = default;

QPushButton* CCDImportFinderController::finderButtonControl() const
{
    return m_ui->_finderButton;
}

QPushButton* CCDImportFinderController::platterlyButtonControl() const
{
    return m_ui->_platterlyButton;
}

void CCDImportFinderController::finderButton()
{
    // The kept pointer goes in by reference, so showSheet can store the sheet it makes and find it
    // at the next press.
    showSheet(m_finderDialog, finderSheetFactory());
}

void CCDImportFinderController::platterlyButton()
{
    showSheet(m_platterlyDialog, platterlySheetFactory());
}
