#pragma once
// The "collages" page: the ready-made documents of the content library's
// collages folder and the collages the user saved, each shown by its stored preview. Dragged onto the canvas,
// a collage replaces the design there.

#include <QWidget>

#include <memory>

namespace Ui {
class CollagesBrowserView;
}

namespace sw {

class CCDDocumentCatalog;

class CCDCollagesBrowserView : public QWidget
{
    Q_OBJECT

public:
    explicit CCDCollagesBrowserView(QWidget* parent = nullptr);
    ~CCDCollagesBrowserView() override;

    static QString collagesPath();
    // The folders listed, in order: the shared collages, then the user's own.
    static QStringList collagesFolders();

    bool isLoaded() const { return m_loaded; }
    CCDDocumentCatalog* catalog() const { return m_grid; }
    int loadCount() const { return m_loadCount; }

    bool loadPictures(bool load, bool scrollToRecent);
    void collagesNeedsReloadData();
    void collagesNeedsValidateData();

private:
    std::unique_ptr<Ui::CollagesBrowserView> m_ui;
    CCDDocumentCatalog* m_grid;
    QByteArray m_signature;
    bool m_loaded = false;
    int m_loadCount = 0;
};

} // namespace sw
