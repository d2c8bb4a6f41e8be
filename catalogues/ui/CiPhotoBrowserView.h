#pragma once
// The photo library's albums: a pop-up of the albums above a grid of the
// chosen album's pictures. The library is read on a worker while an
// indicator spins; the pop-up is filled on the main thread afterwards.

#include <QWidget>

#include <memory>

namespace Ui {
class PhotoBrowserView;
}

class QComboBox;
class QThreadPool;

namespace sw {

class CiPhotoCatalog;

class CiPhotoBrowserView : public QWidget
{
    Q_OBJECT

public:
    explicit CiPhotoBrowserView(QWidget* parent = nullptr);
    // Waits for the library read under way.
    ~CiPhotoBrowserView() override;

    CiPhotoCatalog* catalog() const { return m_grid; }
    QComboBox* categoryPopupButton() const;
    // The line shown in place of the grid: while loading, and why no album is
    // listed; empty otherwise.
    QString statusText() const;
    bool isLoaded() const { return m_loaded; }
    bool isLoading() const { return m_loading; }

    // Starts filling the pop-up, once; false when that was done before.
    bool loadPictures();
    // Shows the album of pop-up item n (album n - 1); "-" shows nothing.
    void categoryPopup(int item);

signals:
    void albumsLoaded();

private:
    void fillPopup();

    std::unique_ptr<Ui::PhotoBrowserView> m_ui;
    CiPhotoCatalog* m_grid;
    QThreadPool* m_pool;
    bool m_loaded = false;
    bool m_loading = false;
};

} // namespace sw
