/*
 * Keeps a check box in step with a stored import setting: the box is set from it at construction
 * and again whenever openView hands out the view, and a click writes the box's state back.
 */
#include "import/ui/CCDImportPicturesAccViewController.h"

#include "import/ImportSettings.h"
#include "ui_importPicturesAccessoryView.h"

CCDImportPicturesAccViewController::CCDImportPicturesAccViewController(QObject* parent)
    : QObject(parent), m_ui(std::make_unique<Ui::importPicturesAccessoryView>()),
      m_openView(std::make_unique<QWidget>())
{
    m_ui->setupUi(m_openView.get());
    m_ui->_automaticallyReplaceCheck->setChecked(ImportSettings::automaticallyRearrangeDataHolders());
    // clicked is not emitted by setChecked, so refreshing the box in openView does not store the
    // setting again.
    connect(m_ui->_automaticallyReplaceCheck, &QCheckBox::clicked, this,
            &CCDImportPicturesAccViewController::automaticallyReplace);
}

CCDImportPicturesAccViewController::~CCDImportPicturesAccViewController() = default;

QWidget* CCDImportPicturesAccViewController::openView()
{
    m_ui->_automaticallyReplaceCheck->setChecked(ImportSettings::automaticallyRearrangeDataHolders());
    return m_openView.get();
}

QCheckBox* CCDImportPicturesAccViewController::automaticallyReplaceCheck() const
{
    return m_ui->_automaticallyReplaceCheck;
}

void CCDImportPicturesAccViewController::automaticallyReplace(bool on)
{
    ImportSettings::setAutomaticallyRearrangeDataHolders(on);
}
