// Running the print sheet. Apart from the controller's other source, which
// sees the document's hooks: those declare a request type of the same name as
// the dialog runner's.
#include "printing/ui/CCDPrintViewController.h"

#include "platform/ui/DialogRunner.h"

#include <QDialog>

void CCDPrintViewController::endSheet(int code)
{
    sw::DialogRunner::endSheet(m_window, code);
    m_window->hide();
}

void CCDPrintViewController::beginSheet(QWidget* window, std::function<void(int)> didEnd)
{
    m_didEnd = std::move(didEnd);
    m_window->setWindowTitle(documentTitle());
    windowDidBecomeKey();
    sw::DialogRunner::beginSheet(m_window, window, QStringLiteral("PrintSheet"), [this](int code) {
        if (m_didEnd)
            m_didEnd(code);
    });
}
