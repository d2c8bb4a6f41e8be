/*
 * Runs the export save panel for a document and the options window that opens from it. The panel
 * carries an extra view whose popup picks the format; popup, file name extension and default
 * suffix are kept in step in both directions. When the panel is accepted, the name is checked and
 * completed, and path and type go back to the caller as one choice. The options window edits the
 * stored settings of the format the popup shows: it is filled from them before each run and writes
 * them back only when the values pass the checks. The popup lives only as long as its panel, while
 * the options window is kept for the next export.
 */
#include "document/ui/CCDExportAccViewController.h"

#include "document/CCDDocument.h"
#include "document/ExportFormats.h"
#include "document/ExportOptions.h"
#include "foundation/CAEnvironment.h"
#include "foundation/ConversionUtilities.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/PackageFileDialog.h"
#include "views/LengthField.h"

#include "ui_ExportAccessory.h"
#include "ui_ExportOptions.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <functional>

namespace options = sw::ExportOptions;

namespace {

QString extensionForType(const QString& type)
{
    // A type without extensions gives an empty string here, which changeSaveType takes as nothing
    // to change.
    return options::extensionsForType(type).value(0);
}

// The name without a known export extension.
QString withoutExportExtension(const QString& name)
{
    // Only the part after the last dot counts: "cover.v2.pdf" becomes "cover.v2" (12 - 3 - 1 = 8
    // characters kept) when pdf is an export extension, while an unknown ending stays part of the
    // name.
    const QFileInfo info(name);
    if (info.suffix().isEmpty() || options::typeForExtension(info.suffix()).isEmpty())
        return name;
    return name.left(name.size() - info.suffix().size() - 1);
}

// The format whose options page shows: the shared options' TIFF page for an item of no format.
const sw::ExportFormat& optionsFormat(const QString& type)
{
    const sw::ExportFormat* format = sw::exportFormat(type);
    // The TIFF entry is dereferenced without a check, so the format table must always contain it.
    return format ? *format : *sw::exportFormat(options::kTIFFType);
}

// The save panel of an export: a name without the format's extension gets it
// before the panel asks whether to replace a file of that name.
class ExportSavePanel : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;
    // False: the panel stays open.
    std::function<bool()> beforeAccept;

    void accept() override
    {
        // QFileDialog::accept reads the name field itself, so whatever the hook writes there is
        // what gets accepted. Without a hook the panel accepts as usual.
        if (beforeAccept && !beforeAccept())
            return;
        QFileDialog::accept();
    }
};

// The names under "NSExportableAs" of the first document type.
QStringList exportableTypes()
{
    const QVariantList types = sw::AppInfo::value(QStringLiteral("CFBundleDocumentTypes")).toList();
    if (types.isEmpty())
        return {};
    // Only the first document type is read; an empty result makes prepareSavePanel refuse to show
    // the panel.
    return types.first().toMap().value(QStringLiteral("NSExportableAs")).toStringList();
}

} // namespace

// The document is the QObject parent: it owns the controller, and forDocument finds it again among
// the document's children.
CCDExportAccViewController::CCDExportAccViewController(CCDDocument* document)
    : QObject(document), _document(document)
{
}

// Defined here, where the generated Ui classes held by unique_ptr are complete types.
CCDExportAccViewController::~CCDExportAccViewController() = default;

void CCDExportAccViewController::install()
{
    CCDDocument::setExportPanel(
        [](QObject* document, const sw::ExportPanelRequest& request) -> std::optional<sw::ExportChoice> {
            auto* owner = qobject_cast<CCDDocument*>(document);
            // An object that is not a CCDDocument gets the same empty answer as a cancelled panel.
            if (!owner)
                return std::nullopt;
            return forDocument(owner)->runExportPanel(request);
        });
}

CCDExportAccViewController* CCDExportAccViewController::forDocument(CCDDocument* document)
{
    // The lookup keeps one controller per document, so its options window is reused. Only direct
    // children are searched, so a controller nested deeper is not picked up.
    auto* controller =
        document->findChild<CCDExportAccViewController*>(QString(), Qt::FindDirectChildrenOnly);
    return controller ? controller : new CCDExportAccViewController(document);
}

// ---- the save panel

std::optional<sw::ExportChoice>
CCDExportAccViewController::runExportPanel(const sw::ExportPanelRequest& request)
{
    // On the document's window: while the panel and its options window run, the document is in use.
    QWidget* window = sw::ActionRouter::documentWindow(_document);
    ExportSavePanel panel(window ? window : sw::ActionRouter::mainWindow(), swTr("Export"), request.folder);
    panel.setObjectName(QStringLiteral("Export"));
    // Qt's own dialog is needed: the code finds the "fileNameEdit" child and adds a view to the
    // layout, and a native dialog offers neither.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    // The name has to be in the field before prepareSavePanel, whose changeSaveType reads it from
    // there and puts on the extension of the chosen format.
    panel.selectFile(request.name);
    // A document beside the exports reads as one, as in the save panel.
    sw::PackageFileDialog::arrange(&panel, {CCDDocument::kExtension});
    if (!prepareSavePanel(&panel))
        return std::nullopt;
    // The hook holds a reference to the local panel, which is valid because it is only called
    // while the panel runs. An empty name is passed on for QFileDialog to deal with.
    panel.beforeAccept = [this, &panel] {
        auto* edit = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit || edit->text().trimmed().isEmpty())
            return true;
        // A folder typed opens (the panel would name a file ".pdf" in one typed relative).
        const QString folder = panel.directory().absoluteFilePath(edit->text());
        if (QFileInfo(folder).isDir()) {
            panel.setDirectory(folder);
            edit->clear();
            return false;
        }
        // A folder typed that is not there: said, and the panel stays open for another name.
        if (const QString refusal = options::folderRefusal(folder); !refusal.isEmpty()) {
            sw::AlertRequest alert;
            alert.name = QStringLiteral("ExportFolderMissing");
            alert.messageText = refusal;
            alert.window = &panel;
            sw::DialogRunner::runAlert(alert);
            return false;
        }
        // The completed name goes back into the field, so the file looked for and the name shown
        // are the same.
        const options::NamedExport named = options::nameWithType(edit->text(), selectedType());
        if (named.path != edit->text())
            edit->setText(named.path);
        return true;
    };
    const int code = sw::DialogRunner::runModal(&panel, QStringLiteral("Export"));
    const QStringList paths = panel.selectedFiles();
    // The type is read while the panel still exists, because the popup belongs to it and is
    // destroyed with it.
    const QString type = selectedType();
    m_panel.clear();
    // An entry of unknown format has no type, so accepting the panel with it selected ends like a
    // cancel.
    if (code != sw::DialogRunner::OKButton || paths.isEmpty() || type.isEmpty())
        return std::nullopt;
    const options::NamedExport named = options::nameWithType(paths.first(), type);
    return sw::ExportChoice{named.path, named.type};
}

bool CCDExportAccViewController::prepareSavePanel(QFileDialog* panel)
{
    options::writeDefaultsIfAbsent();
    const QStringList names = exportableTypes();
    // This check comes before m_panel is set and the view is built, so a refusal leaves nothing to
    // take back.
    if (names.isEmpty()) {
        SW_LOG() << "Failed to load exportAccessoryView.nib";
        QApplication::beep();
        return false;
    }
    m_panel = panel;
    // The view belongs to the panel and dies with it, but m_accessory stays until the next export.
    // Its widget pointers are good only while the view exists, which is why savePopup tests
    // _saveView first.
    auto* view = new QWidget(panel);
    m_accessory = std::make_unique<Ui::ExportAccessory>();
    m_accessory->setupUi(view);
    _saveView = view;
    QComboBox* popup = m_accessory->savePopup;
    popup->clear();
    for (const QString& name : names) {
        // An unknown format is still listed, but without data, so popup positions match the list
        // of names. With the second of three names unknown, the third keeps index 2 and a
        // remembered index still fits.
        const bool known = sw::exportFormat(name) != nullptr;
        popup->addItem(swTr(name), known ? QVariant(name) : QVariant());
    }
    const int recent = CAEnvironment::recentExportSaveType();
    // The remembered index may come from a longer list: 5 with four entries falls back to 0.
    popup->setCurrentIndex(recent >= 0 && recent < popup->count() ? recent : 0);
    connect(popup, &QComboBox::activated, this, &CCDExportAccViewController::savePopUp);
    connect(m_accessory->saveOptions, &QPushButton::clicked, this, &CCDExportAccViewController::saveOptions);
    // A known extension typed into the name chooses its format, as choosing a format changes the extension.
    if (auto* edit = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(edit, &QLineEdit::textEdited, this, &CCDExportAccViewController::nameEdited);
    // The view gets a new row below the dialog's own, across its full width.
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        grid->addWidget(view, grid->rowCount(), 0, 1, grid->columnCount());
    else if (panel->layout())
        panel->layout()->addWidget(view);
    // Setting the current index from code does not emit activated, so the extension is applied by
    // hand for the first format.
    changeSaveType();
    return true;
}

QWidget* CCDExportAccViewController::saveView() const
{
    return _saveView;
}

QComboBox* CCDExportAccViewController::savePopup() const
{
    return _saveView && m_accessory ? m_accessory->savePopup : nullptr;
}

QString CCDExportAccViewController::selectedType() const
{
    const QComboBox* popup = savePopup();
    return popup ? popup->currentData().toString() : QString();
}

void CCDExportAccViewController::changeSaveType()
{
    const QString extension = extensionForType(selectedType());
    // An entry of unknown format leaves the name and the default suffix as they were.
    if (!m_panel || extension.isEmpty())
        return;
    m_panel->setDefaultSuffix(extension);
    const auto* edit = m_panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString name = edit ? edit->text() : QString();
    if (name.isEmpty())
        return;
    const QString base = withoutExportExtension(name);
    // "cover" and "cover." both become "cover.pdf" for an extension of pdf, with no doubled dot.
    // Setting the name from code does not emit textEdited, so nameEdited is not called back.
    m_panel->selectFile(base + (base.endsWith(u'.') ? QString() : QStringLiteral(".")) + extension);
}

// Runs on each edit of the name. A half-typed or unknown extension changes nothing, and neither
// does a second extension of the format already chosen, which stays as typed.
void CCDExportAccViewController::nameEdited(const QString& name)
{
    QComboBox* popup = savePopup();
    const QString typed = options::typeForExtension(QFileInfo(name).suffix());
    if (!popup || typed.isEmpty() || typed == selectedType())
        return;
    // A format can be known and still not be offered in this popup; the choice then stays.
    const int index = popup->findData(typed);
    if (index < 0)
        return;
    // This does not emit activated, so savePopUp does not run and the text being typed is not
    // rewritten. The default suffix and the remembered index are therefore updated here.
    popup->setCurrentIndex(index);
    if (m_panel)
        m_panel->setDefaultSuffix(extensionForType(typed));
    CAEnvironment::setRecentExportSaveType(index);
}

void CCDExportAccViewController::savePopUp()
{
    if (m_accessory)
        m_accessory->saveOptions->setEnabled(true);
    changeSaveType();
    if (const QComboBox* popup = savePopup())
        CAEnvironment::setRecentExportSaveType(popup->currentIndex());
}

// ---- the options window

QDialog* CCDExportAccViewController::optionsWindow()
{
    if (!_optionsWindow)
        loadOptionsWindow();
    return _optionsWindow.get();
}

void CCDExportAccViewController::loadOptionsWindow()
{
    // Kept across exports, so not a child of one panel.
    _optionsWindow = std::make_unique<QDialog>();
    _optionsWindow->setObjectName(QStringLiteral("ExportOptions"));
    m_options = std::make_unique<Ui::ExportOptions>();
    m_options->setupUi(_optionsWindow.get());
    connect(m_options->optionsBleeds, &QCheckBox::toggled, this, &CCDExportAccViewController::exportBleeds);
    connect(m_options->optionsSize, &QDoubleSpinBox::valueChanged, this,
            &CCDExportAccViewController::exportSizeStepper);
    connect(m_options->buttons, &QDialogButtonBox::accepted, this, &CCDExportAccViewController::exportOK);
    connect(m_options->buttons, &QDialogButtonBox::rejected, this, &CCDExportAccViewController::exportCancel);
}

void CCDExportAccViewController::saveOptions()
{
    // This call creates m_options on first use, so it has to come before the tabs are touched.
    QDialog* window = optionsWindow();
    const sw::ExportFormat& format = optionsFormat(selectedType());
    QTabWidget* tabs = m_options->tabView;
    for (int i = 0; i < tabs->count(); ++i) {
        // Pages are matched by object name, so each page in the form must be named exactly like
        // its format.
        const bool current = tabs->widget(i)->objectName() == format.name;
        tabs->setTabEnabled(i, current);
        // Each format has its own height: the other pages (the JPEG slider) ask for no room.
        const auto policy = current ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        tabs->widget(i)->setSizePolicy(policy, policy);
        if (current)
            tabs->setCurrentIndex(i);
    }
    window->resize(window->width(), std::max(format.optionsHeight, window->minimumSizeHint().height()));
    // Filling the fields before every run drops whatever an earlier, cancelled run left in them.
    reset();
    sw::DialogRunner::runModal(window, QStringLiteral("ExportOptions"));
}

void CCDExportAccViewController::reset()
{
    optionsWindow();
    const QString type = selectedType();
    const options::Settings settings = options::settingsForType(type);

    m_unit = CAEnvironment::measurementUnits();
    m_options->measurementLabel->setText(CAEnvironment::stringForMeasurementUnit(m_unit));
    QDoubleSpinBox* size = m_options->optionsSize;
    // Decimals and range are set before the value, because a spin box rounds and clamps to the
    // ones in force.
    size->setDecimals(decimalsOfMeasurementUnit(m_unit));
    options::UnitLimits limits;
    if (options::limitsForUnit(m_unit, &limits)) {
        size->setSingleStep(limits.increment);
        sw::LengthField::setRange(size, limits.minimum, limits.maximum);
    }
    m_bleed.show(size, settings.bleedsSize, convertDotToMeasurementUnits(m_unit));
    m_options->optionsBleeds->setChecked(settings.useBleeds);
    m_options->optionsMarks->setChecked(settings.printCutMarks);

    // Each page has its own resolution field, named for the page.
    const sw::ExportFormat& format = optionsFormat(type);
    _currOptionsResolution =
        _optionsWindow->findChild<QLineEdit*>(QStringLiteral("options%1Resolution").arg(format.name));
    // Null for a format without compression; exportOK then stores a factor of 0.
    _currOptionsCompressionFactor = format.compression ? m_options->optionsCompressionFactor : nullptr;
    _currOptionsResolution->setText(QString::number(settings.resolution));
    // The control works in tenths: a stored 0.75 gives 7.5, shows as 8 and is read back as 0.8.
    m_options->optionsCompressionFactor->setValue(int(std::lround(settings.compressionFactor * 10)));
    // The checkbox emits toggled only when its state changes, so the dependent fields are brought
    // in line explicitly.
    exportBleeds();
}

void CCDExportAccViewController::exportBleeds()
{
    if (!m_options)
        return;
    // Switching the bleed off only disables the other two fields. Their values stay and are still
    // stored.
    const bool on = m_options->optionsBleeds->isChecked();
    m_options->optionsMarks->setEnabled(on);
    m_options->optionsSize->setEnabled(on);
}

void CCDExportAccViewController::exportSizeStepper()
{
    // Filling the fields in reset changes the value too, before the window shows; the visibility
    // test keeps that from moving the focus.
    if (m_options && _optionsWindow && _optionsWindow->isVisible())
        m_options->optionsSize->setFocus();
}

// Always returns false, so exportOK can show the alert and leave in one statement with the options
// window still open.
bool CCDExportAccViewController::refuse(const QString& message, const QString& information)
{
    sw::AlertRequest alert;
    alert.name = QStringLiteral("ExportOptionsRefused");
    alert.messageText = message;
    alert.informativeText = information;
    alert.window = _optionsWindow.get();
    sw::DialogRunner::runAlert(alert);
    return false;
}

bool CCDExportAccViewController::exportOK()
{
    if (!m_options || !_currOptionsResolution)
        return false;
    QDoubleSpinBox* size = m_options->optionsSize;
    if (!size->hasAcceptableInput())
        return false;
    bool ok = false;
    const int resolution = QLocale().toInt(_currOptionsResolution->text().trimmed(), &ok);
    // Text that is no number, a blank field included, becomes -1 and fails the range check as long
    // as the minimum is above that. A typed 0 means the default resolution.
    const int dpi = ok ? (resolution == 0 ? options::kDefaultResolution : resolution) : -1;
    if (dpi < options::kMinResolution || dpi > options::kMaxResolution)
        return refuse(swTr("The resolution must be between %1 and %2 dpi.")
                          .arg(options::kMinResolution)
                          .arg(options::kMaxResolution),
                      QString());
    options::Settings settings;
    settings.bleedsSize = m_bleed.points(size);
    settings.useBleeds = m_options->optionsBleeds->isChecked();
    settings.printCutMarks = m_options->optionsMarks->isChecked();
    settings.resolution = dpi;
    settings.compressionFactor =
        _currOptionsCompressionFactor ? _currOptionsCompressionFactor->value() / 10.0 : 0.0;
    // The comparison is in points and strict: a bleed exactly as wide as the gap is refused. Only
    // the message converts the gap to the unit shown. Marks left checked under a switched-off
    // bleed do not count.
    if (settings.useBleeds && settings.printCutMarks && !(settings.bleedsSize > options::kCutMarkGap)) {
        const double gap = options::kCutMarkGap * convertDotToMeasurementUnits(m_unit);
        return refuse(swTr("Cut marks need a bleed wider than %1.")
                          .arg(QLocale().toString(gap, 'g', 4) + u' ' +
                               CAEnvironment::stringForMeasurementUnit(m_unit)),
                      swTr("Choose a wider bleed or switch the cut marks off."));
    }
    // Reached only after every check has passed, so refused values never get into the stored
    // settings.
    options::store(selectedType(), settings);
    // Closing a dialog counts as rejecting it, so the OK result is handed over first.
    sw::DialogRunner::stopModal(_optionsWindow.get(), sw::DialogRunner::OKButton);
    _optionsWindow->close();
    return true;
}

// Stores nothing; the edited values are overwritten by reset the next time the window opens.
void CCDExportAccViewController::exportCancel()
{
    if (!_optionsWindow)
        return;
    sw::DialogRunner::stopModal(_optionsWindow.get(), sw::DialogRunner::CancelButton);
    _optionsWindow->close();
}
