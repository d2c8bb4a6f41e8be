#pragma once
// A run of the application's background loader that lasts until it is ended:
// the import scripts' counters count only during one.
#include "import/BackgroundLoader.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

class LoaderRun
{
public:
    LoaderRun()
    {
        BackgroundLoader::shared().launch(nullptr, [release = m_release](const std::optional<QString>&) {
            while (!release->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return BackgroundLoader::Delivery();
        });
    }
    ~LoaderRun() { end(); }
    LoaderRun(const LoaderRun&) = delete;
    LoaderRun& operator=(const LoaderRun&) = delete;

    // Whether the loader has seen the run end.
    bool end()
    {
        m_release->store(true);
        return QTest::qWaitFor([] { return !BackgroundLoader::shared().isProgressLaunching(); }, 60000);
    }

private:
    std::shared_ptr<std::atomic<bool>> m_release = std::make_shared<std::atomic<bool>>(false);
};
