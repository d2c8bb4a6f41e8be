#include "platform/ui/PictureWait.h"

#include "platform/Strings.h"
#include "platform/picture/PictureOutput.h"
#include "platform/picture/PictureWork.h"
#include "platform/ui/DialogRunner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

namespace sw::PictureWait {

namespace {

// Most pictures are decided within this: no sheet comes and goes for them.
constexpr int kPlainMilliseconds = 250;
constexpr int kLookMilliseconds = 50;
// The most pictures an alert names one by one.
constexpr int kMostNamed = 8;

bool over(const PictureWork::Wait& wait)
{
    return wait.done() || (wait.stop && wait.stop->stopped());
}

// Without a sheet: the window goes on drawing and its timers run, but takes no
// input, as under a sheet.
bool within(const PictureWork::Wait& wait, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!over(wait)) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Calls once no command waits. A command may wait again after this wait (an output once per
// round), and what arrived in the wait, run then, would not be held in that wait; or ask the user
// something (the pictures an output leaves out), whose loop would run it.
void afterTheCommand(std::function<void()> call)
{
    if (PictureWork::waiting() || DialogRunner::callerWaits())
        DialogRunner::whenRunEnds([call = std::move(call)]() mutable { afterTheCommand(std::move(call)); });
    else
        call();
}

// A window the window manager closes while a command waits closes once the command has ended: its
// close now would free what the waiting command works on.
class ClosesLater : public QObject
{
public:
    explicit ClosesLater(const QDialog* sheet) : m_sheet(sheet) { qApp->installEventFilter(this); }
    ~ClosesLater() override
    {
        qApp->removeEventFilter(this);
        for (const QPointer<QWidget>& window : m_closed)
            if (window)
                QTimer::singleShot(0, window, [window] {
                    afterTheCommand([window] {
                        if (window)
                            window->close();
                    });
                });
    }
    ClosesLater(const ClosesLater&) = delete;
    ClosesLater& operator=(const ClosesLater&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Close || !event->spontaneous() || !window || !window->isWindow() ||
            window == m_sheet)
            return false;
        if (!m_closed.contains(window))
            m_closed.append(window);
        event->ignore();
        return true;
    }

private:
    const QDialog* m_sheet;
    QList<QPointer<QWidget>> m_closed;
};

// The sheet of a wait, or of an output's drawing: what it makes, its progress (moving until it is
// told), and Stop, which rejects it.
QProgressBar* fill(QDialog& sheet, const QString& what)
{
    const QString title = swTr("Drawing Pictures");
    sheet.setWindowTitle(title);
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
    // Wide enough for its whole title beside the frame's buttons, and for a file's name on a line.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    sheet.setMinimumWidth(std::max(360, metrics.horizontalAdvance(title) +
                                            6 * sheet.style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    return bar;
}

bool waitWithSheet(const PictureWork::Wait& wait)
{
    QWidget* window = QApplication::activeWindow();
    // Scripts' commands and a quit wait for the command's end (DialogRunner::documentsInUse).
    const DialogRunner::Holding holding(window);
    QDialog sheet(window);
    const ClosesLater closes(&sheet);
    if (within(wait, kPlainMilliseconds))
        return wait.done();
    // Answers scripted in place of the screen (tests) are for questions: this is none.
    if (DialogRunner::handler()) {
        while (!within(wait, 1000)) {
        }
        return wait.done();
    }
    fill(sheet, wait.what);
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &sheet, [&] {
        if (over(wait))
            DialogRunner::stopModal(&sheet, DialogRunner::OKButton);
    });
    look.start(kLookMilliseconds);
    const int code = DialogRunner::runModal(&sheet, QStringLiteral("PictureWait"));
    look.stop();
    return wait.done() || (code == DialogRunner::OKButton && !(wait.stop && wait.stop->stopped()));
}

QString pictures(qsizetype count)
{
    return count == 1 ? swTr("a picture") : swTr("%1 pictures").arg(count);
}

// What the output would be made without, and with at lower resolution.
QString leavingOut(const std::vector<PictureOutput::LeftOut>& leftOut, const QString& what)
{
    const qsizetype lowered = std::count_if(leftOut.begin(), leftOut.end(),
                                            [](const PictureOutput::LeftOut& left) { return left.lowered; });
    const qsizetype left = qsizetype(leftOut.size()) - lowered;
    if (lowered == 0)
        return swTr("%1 would be made without %2.").arg(what, pictures(left));
    if (left == 0)
        return swTr("%1 would be made with %2 at lower resolution.").arg(what, pictures(lowered));
    return swTr("%1 would be made without %2, and with %3 at lower resolution.")
        .arg(what, pictures(left), pictures(lowered));
}

// Names the pictures an output would be made without, or with at lower resolution, and why; true
// to make it all the same.
bool confirmLeavingOut(const std::vector<PictureOutput::LeftOut>& leftOut, const QString& what)
{
    AlertRequest alert;
    alert.name = QStringLiteral("PicturesLeftOut");
    alert.window = QApplication::activeWindow();
    alert.messageText = leavingOut(leftOut, what);
    alert.messageText[0] = alert.messageText[0].toUpper();
    QStringList lines;
    for (size_t i = 0; i < leftOut.size() && i < size_t(kMostNamed); ++i) {
        const QString name = leftOut[i].picture.isEmpty() ? swTr("A picture") : leftOut[i].picture;
        lines << swTr("%1: %2.").arg(name, leftOut[i].why);
    }
    if (leftOut.size() > size_t(kMostNamed))
        lines << swTr("and %1 more.").arg(leftOut.size() - size_t(kMostNamed));
    alert.informativeText = lines.join(u'\n');
    alert.buttons = {{swTr("Make It Anyway"), AlertButton::Accept}, {swTr("Cancel"), AlertButton::Reject}};
    return DialogRunner::runAlert(alert) == DialogRunner::AlertFirstButtonReturn;
}

// An output drawn on the window's thread, past its quiet second: its sheet shows the pictures drawn
// and the window answers between them, taking no other command, as in a wait.
struct DrawingSheet
{
    explicit DrawingSheet(QWidget* window) : holding(window), sheet(window), closes(&sheet) {}
    const DialogRunner::Holding holding;
    QDialog sheet;
    const ClosesLater closes;
    QProgressBar* bar = nullptr;
    bool stopped = false;
};

bool showDrawing(const PictureOutput::Progress& progress)
{
    static std::map<const void*, std::unique_ptr<DrawingSheet>> drawings;
    if (progress.ended) {
        drawings.erase(progress.drawing);
        return false;
    }
    std::unique_ptr<DrawingSheet>& shown = drawings[progress.drawing];
    if (!shown) {
        shown = std::make_unique<DrawingSheet>(QApplication::activeWindow());
        // Answers scripted in place of the screen (tests) are for questions: this is none.
        if (!DialogRunner::handler()) {
            shown->bar = fill(shown->sheet, progress.what);
            QObject::connect(&shown->sheet, &QDialog::rejected, &shown->sheet,
                             [sheet = shown.get()] { sheet->stopped = true; });
            shown->sheet.setWindowModality(Qt::ApplicationModal);
            shown->sheet.show();
        }
    }
    if (shown->bar) {
        shown->bar->setRange(0, std::max(progress.total, 1));
        shown->bar->setValue(progress.drawn);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return shown->stopped;
}

} // namespace

void whenNoneWaits(std::function<void()> call)
{
    if (PictureWork::waiting())
        afterTheCommand(std::move(call));
    else
        call();
}

void install()
{
    // The thread that starts the application is the window's.
    PictureWork::setWindowThread(QThread::currentThread());
    PictureWork::setWaiter(&waitWithSheet);
    PictureOutput::setConfirmation(&confirmLeavingOut);
    PictureOutput::setProgressShower(&showDrawing);
}

} // namespace sw::PictureWait
