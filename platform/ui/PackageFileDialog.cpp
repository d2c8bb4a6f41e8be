/*
 * Wraps Qt's own file dialog so that a directory whose suffix is on a given list is picked like a
 * file. Highlighting, entering and accepting are each intercepted, and a path test decides whether
 * the document handling applies. Paths taken that way are stored before the dialog closes, and
 * callers read them back through chosenPaths(). In save mode the same test also drives the
 * button's label and the question about replacing.
 */
#include "platform/ui/PackageFileDialog.h"

#include "platform/Strings.h"

#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace sw {

namespace {

// A document folder looks and reads like a document file in the panel's lists.
class PackageIcons : public QFileIconProvider
{
public:
    explicit PackageIcons(const QStringList& fileTypes) : m_fileTypes(fileTypes) {}

    QIcon icon(const QFileInfo& info) const override
    {
        if (!isPackage(info))
            return QFileIconProvider::icon(info);
        // Two theme icons are tried in turn; the plain file icon stands in when the theme has
        // neither.
        return QIcon::fromTheme(QStringLiteral("application-x-sleevewright"),
                                QIcon::fromTheme(QStringLiteral("x-office-document"),
                                                 QFileIconProvider::icon(QFileIconProvider::File)));
    }
    QString type(const QFileInfo& info) const override
    {
        return isPackage(info) ? swTr("Sleevewright Document") : QFileIconProvider::type(info);
    }
    using QFileIconProvider::icon;

private:
    // The same test as PackageFileDialog::isPackage: change both together, or the list shows as a
    // document what the dialog treats as a folder.
    bool isPackage(const QFileInfo& info) const
    {
        return info.isDir() && m_fileTypes.contains(info.suffix(), Qt::CaseInsensitive);
    }

    QStringList m_fileTypes;
};

// Keeps a panel's icon provider as long as the panel, which does not own it.
class IconsHolder : public QObject
{
public:
    IconsHolder(QObject* panel, const QStringList& fileTypes)
        : QObject(panel), icons(std::make_unique<PackageIcons>(fileTypes))
    {
    }
    std::unique_ptr<PackageIcons> icons;
};

// Wide enough for a name beside the size, kind and date of a file.
constexpr int kPanelWidth = 860;

} // namespace

// Also serves panels that are not PackageFileDialogs. The tree view is looked up by its object
// name, so a panel without one keeps its columns as they are.
void PackageFileDialog::arrange(QFileDialog* panel, const QStringList& fileTypes)
{
    if (!fileTypes.isEmpty())
        panel->setIconProvider((new IconsHolder(panel, fileTypes))->icons.get());
    // The name takes what the size, kind and date leave, which show whole.
    if (auto* list = panel->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    const QScreen* screen = panel->screen();
    // At most nine tenths of the screen: 800 pixels wide gives 720, while 1920 gives 1728 and the
    // 860 limit applies. A panel that is already wider is not narrowed.
    const int room = screen ? screen->availableGeometry().width() * 9 / 10 : kPanelWidth;
    panel->resize(std::max(panel->width(), std::min(kPanelWidth, room)), panel->height());
}

PackageFileDialog::PackageFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                     const QStringList& fileTypes)
    : QFileDialog(parent, caption, directory), m_fileTypes(fileTypes)
{
    // The list, name field and button box are found as child widgets, which a native dialog would
    // not provide.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    if (!fileTypes.isEmpty()) {
        QStringList patterns;
        for (const QString& type : fileTypes)
            patterns << QStringLiteral("*.") + type;
        // Types "a" and "b" become the single filter "*.a *.b".
        setNameFilter(patterns.join(QLatin1Char(' ')));
    }
    connect(this, &QFileDialog::directoryEntered, this, &PackageFileDialog::enteredDirectory);
    arrange(this, fileTypes);
    // Connected after the dialog's own handlers, which title the button "Open" over any folder.
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, &PackageFileDialog::keepSaveTitle);
    connect(this, &QFileDialog::currentChanged, this, &PackageFileDialog::highlighted);
}

void PackageFileDialog::highlighted(const QString& path)
{
    // A document highlighted to save over takes the name field, as a file does.
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (acceptMode() == QFileDialog::AcceptSave && name && isPackage(path))
        name->setText(QFileInfo(path).fileName());
    // Needed even after setText, which emits no textChanged when the name stays the same.
    keepSaveTitle();
}

PackageFileDialog::~PackageFileDialog() = default;

void PackageFileDialog::keepSaveTitle()
{
    if (acceptMode() != QFileDialog::AcceptSave)
        return;
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* button = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
    if (!button)
        return;
    const QString path = selectedFiles().value(0);
    // The second test covers a name typed without its extension: "Cover" with first type "x" also
    // matches an existing folder "Cover.x", as accept() would add that suffix.
    if (isPackage(path) || (!m_fileTypes.isEmpty() && isPackage(path + u'.' + m_fileTypes.first()))) {
        if (m_saveTitle.isEmpty())
            m_saveTitle = QFileDialog::tr("&Save");
        button->setText(m_saveTitle);
    } else if (!QFileInfo(path).isDir()) {
        // Remembers the label the dialog gives for a name that is no folder, to put back over a
        // document folder.
        m_saveTitle = button->text();
    }
}

QStringList PackageFileDialog::chosenPaths() const
{
    // m_chosen is filled only by choose(); after the base class's accept the dialog's own
    // selection is the answer.
    return m_chosen.isEmpty() ? selectedFiles() : m_chosen;
}

bool PackageFileDialog::isPackage(const QString& path) const
{
    const QFileInfo info(path);
    return info.isDir() && m_fileTypes.contains(info.suffix(), Qt::CaseInsensitive);
}

// Goes straight to QDialog::accept, because QFileDialog's version would enter a folder instead of
// returning it.
void PackageFileDialog::choose(const QStringList& paths)
{
    m_chosen = paths;
    QDialog::accept();
}

void PackageFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (acceptMode() == QFileDialog::AcceptSave) {
        QString path = files.value(0);
        if (path.isEmpty())
            return;
        // An unlisted suffix is kept and the first type added: "Cover.v2" becomes "Cover.v2.x".
        // This comes before the existence check, so the question concerns the final path.
        if (!m_fileTypes.isEmpty() && !m_fileTypes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive))
            path += QLatin1Char('.') + m_fileTypes.first();
        const QFileInfo info(path);
        if (info.isDir() && !isPackage(path)) {
            QFileDialog::accept(); // an ordinary folder opens
            return;
        }
        // Asked here for files and document folders alike (the dialog's own question covers files only).
        if (info.exists()) {
            const auto answer = QMessageBox::question(
                this, windowTitle(),
                swTr("\"%1\" already exists. Do you want to replace it?").arg(info.fileName()));
            // Any other answer leaves the panel open with nothing chosen.
            if (answer != QMessageBox::Yes)
                return;
        }
        choose({path});
        return;
    }
    bool anyPackage = false;
    for (const QString& file : files)
        anyPackage = anyPackage || isPackage(file);
    // One document folder is enough for the whole selection to be taken as it stands.
    if (anyPackage) {
        choose(files);
        return;
    }
    QFileDialog::accept();
}

void PackageFileDialog::enteredDirectory(const QString& path)
{
    if (!isPackage(path))
        return;
    // A double click opened the document folder: take it instead (saving over it asks first).
    const QFileInfo info(path);
    // Steps back to the parent first, so that if the question in accept() is declined, the panel
    // shows the document among its neighbours and not its contents.
    setDirectory(info.absolutePath());
    if (acceptMode() == QFileDialog::AcceptSave) {
        selectFile(info.absoluteFilePath());
        accept();
        return;
    }
    choose({info.absoluteFilePath()});
}

} // namespace sw
