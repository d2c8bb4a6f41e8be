#pragma once
// What the music sheets' and pane's tests share: a delegate that notes how a
// sheet ended, waiting for the background loader, and reading the outline
// and track table as texts.
#include "import/BackgroundLoader.h"
#include "import/TrackTable.h"
#include "import/ui/CCDImportDialogController.h"
#include "import/ui/ImportSheetDelegate.h"
#include "platform/ui/DialogRunner.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QRect>
#include <QTableView>
#include <QTest>

namespace sw::test::music {

class RecordingDelegate : public ImportSheetDelegate
{
public:
    int ends = 0;
    int result = -1;
    QVariantList records;
    void directoryImportSheetDidEnd(QWidget*, int code, CCDImportDialogController* sheet) override
    {
        ++ends;
        result = code;
        records = sheet->getData();
    }
};

// Sheets show on the (offscreen) screen while it lives, instead of being scripted.
class OnScreen
{
public:
    OnScreen() : m_saved(sw::DialogRunner::handler()) { sw::DialogRunner::setHandler(nullptr); }
    ~OnScreen() { sw::DialogRunner::setHandler(m_saved); }
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;

private:
    sw::DialogRunner::Handler* m_saved;
};

// True when the loader has delivered every run.
inline bool waitForLoader(int timeout = 10000)
{
    return QTest::qWaitFor([] { return !BackgroundLoader::shared().isProgressLaunching(); }, timeout);
}

// The texts of one column, from the top.
inline QStringList columnTexts(const QAbstractItemModel* model, int column = 0,
                               const QModelIndex& parent = QModelIndex())
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts.append(model->index(row, column, parent).data().toString());
    return texts;
}

inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The rows of the view's selection, ascending.
inline QList<int> selectedRows(const QAbstractItemView* view)
{
    QList<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

inline void clickIndex(QAbstractItemView* view, const QModelIndex& index,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
}

// A click on the header of the column with that identifier.
inline void clickHeader(QTableView* table, const QList<sw::TrackColumn>& columns, const QString& identifier)
{
    QHeaderView* header = table->horizontalHeader();
    int column = 0;
    while (columns.at(column).identifier != identifier)
        ++column;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                             header->height() / 2));
}

} // namespace sw::test::music
