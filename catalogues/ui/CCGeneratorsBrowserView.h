#pragma once
// The "generators" page: the pictures of the generated-images folder. Its
// buttons ask the main document window to generate a picture or to add the
// canvas's selected picture, and open the folder on the desktop. It reloads
// when the folder's contents change.

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class GeneratorsBrowserView;
}

class CFTACoreView;
class QPushButton;

namespace sw {

class CCFolderWatcher;
class CCPictCatalog;

class CCGeneratorsBrowserView : public QWidget
{
    Q_OBJECT

public:
    // The kernel view behind a canvas object; installed by the application.
    using CoreViewOfCanvas = std::function<const CFTACoreView*(QObject* canvas)>;
    static void setCoreViewOfCanvas(CoreViewOfCanvas hook);

    explicit CCGeneratorsBrowserView(QWidget* parent = nullptr);
    ~CCGeneratorsBrowserView() override;

    static QString generatorsPath();

    bool isLoaded() const { return m_loaded; }
    CCPictCatalog* catalog() const { return m_grid; }
    QPushButton* addButton() const;
    QPushButton* generateButton() const;
    QPushButton* rearrangeButton() const;
    int loadCount() const { return m_loadCount; }

    bool loadPictures(bool load, bool scrollToRecent);
    void generatorsNeedsReloadData();
    void generatorsNeedsValidateData();
    Q_INVOKABLE void generateButton(QObject* sender);
    Q_INVOKABLE void addButton(QObject* sender);
    Q_INVOKABLE void rearrangeButton(QObject* sender);
    void updateWithCoreView(const CFTACoreView* view);
    // The design pane's canvas (null: none).
    void updateWithCanvas(QObject* canvas);

private:
    std::unique_ptr<Ui::GeneratorsBrowserView> m_ui;
    CCPictCatalog* m_grid;
    CCFolderWatcher* m_watcher;
    QByteArray m_signature;
    bool m_loaded = false;
    int m_loadCount = 0;
};

} // namespace sw
