#pragma once
// Makes the side panel's import panes by page (sw::CCatalogTabView::Page):
// the pane's view, and its controller through `controller`. Installed at
// start-up as the panel's pane factory.

class QObject;
class QWidget;

namespace ImportPaneFactory {

// Null (and no controller) for a page without an import pane.
QWidget* makeImportPane(int page, QObject*& controller);

} // namespace ImportPaneFactory
