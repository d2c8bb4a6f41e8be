#include "platform/ui/PictureWait.h"

#include "platform/Strings.h"
#include "platform/picture/PictureWork.h"
#include "platform/ui/DialogRunner.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <thread>

namespace sw::PictureWait {

namespace {

// Most pictures are decided within this: no sheet comes and goes for them.
constexpr int kPlainMilliseconds = 250;
constexpr int kLookMilliseconds = 50;

int g_painting = 0;

// Without a sheet: the window goes on drawing and its timers run, but takes no
// input, as under a sheet.
bool within(const std::function<bool()>& done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool waitWithSheet(const std::function<bool()>& done, const QString& what)
{
    if (g_painting > 0) {
        while (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return true;
    }
    if (within(done, kPlainMilliseconds))
        return true;
    // Answers scripted in place of the screen (tests) are for questions: this is none.
    if (DialogRunner::handler()) {
        while (!within(done, 1000)) {
        }
        return true;
    }
    QDialog sheet(QApplication::activeWindow());
    sheet.setWindowTitle(swTr("Drawing Pictures"));
    auto* layout = new QVBoxLayout(&sheet);
    auto* label = new QLabel(what.trimmed().isEmpty() ? swTr("Reading the picture") : what.trimmed(), &sheet);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* bar = new QProgressBar(&sheet);
    bar->setRange(0, 0);
    layout->addWidget(bar);
    auto* buttons = new QDialogButtonBox(&sheet);
    QPushButton* stop = buttons->addButton(swTr("Stop"), QDialogButtonBox::RejectRole);
    stop->setAccessibleName(swTr("Stop"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    layout->addWidget(buttons);
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &sheet, [&] {
        if (done())
            DialogRunner::stopModal(&sheet, DialogRunner::OKButton);
    });
    look.start(kLookMilliseconds);
    const int code = DialogRunner::runModal(&sheet, QStringLiteral("PictureWait"));
    look.stop();
    if (done() || code == DialogRunner::OKButton)
        return true;
    PictureWork::stopAll();
    return false;
}

} // namespace

void install()
{
    PictureWork::setWaiter(&waitWithSheet);
}

Painting::Painting()
{
    ++g_painting;
}

Painting::~Painting()
{
    --g_painting;
}

} // namespace sw::PictureWait
