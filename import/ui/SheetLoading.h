#pragma once
// The folder and disc-catalogue sheets read on the shared background loader,
// its progress sheet over the import sheet; a pane's one-off reading (a text
// file, a disc project) waits for its result while the window stays responsive.

#include "import/BackgroundLoader.h"
#include "import/ImportStop.h"

#include <QEventLoop>
#include <QPointer>

#include <memory>

class QWidget;

namespace sw {

// Starts the sheet's run; the delivery swaps the result in on the main thread.
void launchSheetLoading(QWidget* sheet, BackgroundLoader::Loading loading,
                        const std::optional<QString>& data = std::nullopt);
// Starts a run for `target` with the progress sheet over `window`.
void launchLoading(QObject* target, BackgroundLoader::Loading loading, QWidget* window,
                   const QString& status);

// Runs `work` on the shared loader with its progress sheet (and Stop) over
// `window` and waits here in a local event loop for its result; none when
// `target` was destroyed meanwhile or the run was stopped.
template <class Work>
auto loadAndWait(QObject* target, QWidget* window, const QString& status, Work work)
    -> std::optional<decltype(work())>
{
    using Result = decltype(work());
    // Only the delivery, on this thread, writes here; it is dropped when the
    // target goes, and so is the wait.
    struct Wait
    {
        std::optional<Result> result;
        QEventLoop loop;
    } wait;
    Wait* const into = &wait;
    const QPointer<QObject> alive(target);
    QObject::connect(target, &QObject::destroyed, &wait.loop, &QEventLoop::quit);
    launchLoading(
        target,
        [work = std::move(work), into](const std::optional<QString>&) -> BackgroundLoader::Delivery {
            auto value = std::make_shared<Result>(work());
            return [value, into] {
                into->result = std::move(*value);
                into->loop.quit();
            };
        },
        window, status);
    if (!wait.result)
        wait.loop.exec();
    if (!alive || importStopOr({})())
        return std::nullopt;
    return std::move(wait.result);
}

} // namespace sw
