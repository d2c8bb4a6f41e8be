/*
 * Asks for a search text in a sheet: beginSheet shows it through DialogRunner, and the two buttons
 * end it with OKButton or CancelButton. The text does not travel with the code; the caller reads
 * it through searchString once the sheet has ended.
 */
#include "catalogues/ui/CCDSearchInternetPanelController.h"

#include "platform/ui/DialogRunner.h"
#include "ui_SearchInternetPanel.h"

#include <QPushButton>

namespace sw {

CCDSearchInternetPanelController::CCDSearchInternetPanelController(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SearchInternetPanel>())
{
    m_ui->setupUi(this);
    connect(m_ui->searchButton, &QPushButton::clicked, this, [this] { search(this); });
    connect(m_ui->cancelButton, &QPushButton::clicked, this, [this] { cancel(this); });
}

CCDSearchInternetPanelController::~CCDSearchInternetPanelController() = default;

void CCDSearchInternetPanelController::beginSheet(QWidget* window, std::function<void(int code)> didEnd)
{
    DialogRunner::beginSheet(this, window, QStringLiteral("SearchInternetPanel"), std::move(didEnd));
}

void CCDSearchInternetPanelController::search(QObject*)
{
    DialogRunner::endSheet(this, DialogRunner::OKButton);
}

void CCDSearchInternetPanelController::cancel(QObject*)
{
    DialogRunner::endSheet(this, DialogRunner::CancelButton);
}

QString CCDSearchInternetPanelController::searchString() const
{
    // Returned as typed, without trimming, so it can be empty even after Search.
    return m_ui->queryField->text();
}

} // namespace sw
