#pragma once
// The open and save panels: a file dialog that treats a folder carrying one
// of the document extensions as a document, shown with a document's icon and
// kind, chosen as a whole, never entered.
#include <QFileDialog>

namespace sw {

class PackageFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    PackageFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                      const QStringList& fileTypes);
    ~PackageFileDialog() override;

    // What was chosen, packages included.
    QStringList chosenPaths() const;

    // Shows any file panel's document folders as documents (icon and kind) and
    // gives its list room for every column, within the screen.
    static void arrange(QFileDialog* panel, const QStringList& fileTypes);

    void accept() override;

private:
    bool isPackage(const QString& path) const;
    void choose(const QStringList& paths);
    void enteredDirectory(const QString& path);
    void highlighted(const QString& path);
    // A highlighted document saves over it: the button keeps saying so.
    void keepSaveTitle();

    QStringList m_fileTypes;
    QStringList m_chosen;
    QString m_saveTitle;
};

} // namespace sw
