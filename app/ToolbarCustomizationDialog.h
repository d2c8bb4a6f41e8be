#pragma once
// The tool bar's customisation dialog: the items shown (ordered), the items
// that may be added, the display mode and the small size, and the default set.
// Done ends it with 1, Cancel with 0.

#include "app/CCDToolbar.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;

class ToolbarCustomizationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ToolbarCustomizationDialog(QWidget* parent = nullptr);

    void setConfiguration(const CCDToolbar::Configuration& configuration);
    CCDToolbar::Configuration configuration() const;

    QListWidget* shownList() const { return m_shown; }
    QListWidget* availableList() const { return m_available; }
    QComboBox* displayModeBox() const { return m_displayMode; }
    QCheckBox* smallSizeBox() const { return m_smallSize; }

    // The buttons' work.
    void addSelected();
    void removeSelected();
    void moveSelected(int by);
    void useDefaultSet();

private:
    static void appendItem(QListWidget* list, const QString& identifier);

    QListWidget* m_shown = nullptr;
    QListWidget* m_available = nullptr;
    QComboBox* m_displayMode = nullptr;
    QCheckBox* m_smallSize = nullptr;
};
