#include "inspector/CCDShadowSubView.h"

#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"
#include "ui_AlignmentSubView.h"
#include "views/EditingCanvas.h"

#include <QAction>
#include <QPushButton>

namespace sw {

CCDShadowSubView::CCDShadowSubView(QWidget* parent)
    : CCDPropertiesSubView(parent), m_ui(std::make_unique<Ui::AlignmentSubView>())
{
    m_ui->setupUi(this);
    // To the inspected canvas itself: the document window's focus may be anywhere.
    // The canvas reads the tag (which axis to centre on) as its menu items carry it.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        connect(button, &QPushButton::clicked, this, [this, button] {
            QAction item(button->text());
            ActionRouter::setTag(&item, button->property("tag").toInt());
            sendToCanvas(button->property("selector").toString(), &item);
        });
    }
}

CCDShadowSubView::~CCDShadowSubView() = default;

QString CCDShadowSubView::displayName() const
{
    return swTr("Alignment");
}

void CCDShadowSubView::validateControls(bool enabled)
{
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setEnabled(enabled);
}

void CCDShadowSubView::updateWithView(QObject* canvas)
{
    EditingCanvas* view = asCanvas(canvas);
    setDocView(view);
    if (!view || !view->ftView()) {
        validateControls(false);
        return;
    }
    // Two or more can be aligned and distributed; one can only be centred.
    const size_t count = view->ftView()->getSelContainerComponents().size();
    validateControls(count > 1);
    if (count >= 1) {
        m_ui->_moveToCenterHorizontalButton->setEnabled(true);
        m_ui->_moveToCenterVerticalButton->setEnabled(true);
    }
}

} // namespace sw
