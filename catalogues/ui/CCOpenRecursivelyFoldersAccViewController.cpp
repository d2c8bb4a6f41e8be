/*
 * Builds the check box form on the first loadView and hands out the same widget afterwards. Until
 * then isRecursively answers false and setRecursively drops its value, so loadView must come
 * before the box is set.
 */
#include "catalogues/ui/CCOpenRecursivelyFoldersAccViewController.h"

#include "ui_OpenRecursivelyFoldersAccView.h"

namespace sw {

CCOpenRecursivelyFoldersAccViewController::CCOpenRecursivelyFoldersAccViewController(QObject* parent)
    : QObject(parent)
{
}

CCOpenRecursivelyFoldersAccViewController::~CCOpenRecursivelyFoldersAccViewController() = default;

QWidget* CCOpenRecursivelyFoldersAccViewController::loadView()
{
    if (!m_view) {
        m_ui = std::make_unique<Ui::OpenRecursivelyFoldersAccView>();
        // m_view keeps ownership, so a panel that borrows the widget must not delete it.
        m_view = std::make_unique<QWidget>();
        m_ui->setupUi(m_view.get());
        connect(m_ui->_checkButton, &QCheckBox::clicked, this,
                &CCOpenRecursivelyFoldersAccViewController::checkButton);
    }
    return m_view.get();
}

QCheckBox* CCOpenRecursivelyFoldersAccViewController::checkButtonControl() const
{
    return m_ui ? m_ui->_checkButton : nullptr;
}

bool CCOpenRecursivelyFoldersAccViewController::isRecursively() const
{
    return m_ui && m_ui->_checkButton->isChecked();
}

void CCOpenRecursivelyFoldersAccViewController::setRecursively(bool on)
{
    if (m_ui)
        m_ui->_checkButton->setChecked(on);
}

} // namespace sw
