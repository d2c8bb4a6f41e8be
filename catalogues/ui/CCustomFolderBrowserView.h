#pragma once
// The "custom folder" page: the pictures of a folder the user chooses, either
// that folder alone with a pop-up of its sub-folders, or, in recursive mode,
// every picture below it. It reloads by itself when what it shows changes.

#include <QWidget>

#include <memory>

namespace Ui {
class CustomFolderBrowserView;
}

class QComboBox;
class QPushButton;

namespace sw {

class CCFolderWatcher;
class CCOpenRecursivelyFoldersAccViewController;
class CCPictCatalog;

class CCustomFolderBrowserView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFolderTag = 100;

    explicit CCustomFolderBrowserView(QWidget* parent = nullptr);
    ~CCustomFolderBrowserView() override;

    bool isLoaded() const { return m_loaded; }
    QString chosenFolder() const { return m_folder; }
    CCPictCatalog* catalog() const { return m_grid; }
    QComboBox* subFolderPopup() const;
    QPushButton* browseButton() const;
    // How many times the grid was filled (the design pane loads once).
    int loadCount() const { return m_loadCount; }

    void loadPictures();
    // The folder the user picked, or empty.
    QString browseDirectory();
    Q_INVOKABLE void onBrowseFolder(QObject* sender = nullptr);
    // Shows the folder of pop-up item n.
    void subFoldersMenu(int item);

private:
    void show(const QString& folder, const QStringList& entries);
    void fillSubFolderMenu();
    void reloadAfterChange();

    std::unique_ptr<Ui::CustomFolderBrowserView> m_ui;
    CCPictCatalog* m_grid;
    CCFolderWatcher* m_watcher;
    // The folder panel's "recursively" box, made on first use.
    CCOpenRecursivelyFoldersAccViewController* m_recursivelyAccessory = nullptr;
    QString m_folder;
    QString m_shown; // the folder shown in direct mode
    bool m_loaded = false;
    bool m_recursive = false;
    int m_loadCount = 0;
};

} // namespace sw
