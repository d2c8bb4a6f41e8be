#pragma once
// The open and save panels: a file dialog that treats a folder carrying one
// of the document extensions as a document, chosen as a whole, never entered.
#include <QFileDialog>

namespace sw {

class PackageFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    PackageFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                      const QStringList& fileTypes);

    // What was chosen, packages included.
    QStringList chosenPaths() const;

    void accept() override;

private:
    bool isPackage(const QString& path) const;
    void choose(const QStringList& paths);
    void enteredDirectory(const QString& path);

    QStringList m_fileTypes;
    QStringList m_chosen;
};

} // namespace sw
