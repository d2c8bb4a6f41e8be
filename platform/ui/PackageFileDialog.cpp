#include "platform/ui/PackageFileDialog.h"

#include "platform/Strings.h"

#include <QFileInfo>
#include <QMessageBox>

namespace sw {

PackageFileDialog::PackageFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                     const QStringList& fileTypes)
    : QFileDialog(parent, caption, directory), m_fileTypes(fileTypes)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    if (!fileTypes.isEmpty()) {
        QStringList patterns;
        for (const QString& type : fileTypes)
            patterns << QStringLiteral("*.") + type;
        setNameFilter(patterns.join(QLatin1Char(' ')));
    }
    connect(this, &QFileDialog::directoryEntered, this, &PackageFileDialog::enteredDirectory);
}

QStringList PackageFileDialog::chosenPaths() const
{
    return m_chosen.isEmpty() ? selectedFiles() : m_chosen;
}

bool PackageFileDialog::isPackage(const QString& path) const
{
    const QFileInfo info(path);
    return info.isDir() && m_fileTypes.contains(info.suffix(), Qt::CaseInsensitive);
}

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
            if (answer != QMessageBox::Yes)
                return;
        }
        choose({path});
        return;
    }
    bool anyPackage = false;
    for (const QString& file : files)
        anyPackage = anyPackage || isPackage(file);
    if (anyPackage) {
        choose(files);
        return;
    }
    QFileDialog::accept();
}

void PackageFileDialog::enteredDirectory(const QString& path)
{
    if (!isPackage(path) || acceptMode() == QFileDialog::AcceptSave)
        return;
    // A double click opened the document folder: take it instead.
    const QFileInfo info(path);
    setDirectory(info.absolutePath());
    choose({info.absoluteFilePath()});
}

} // namespace sw
