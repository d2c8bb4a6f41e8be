#pragma once
// Pictures from outside in the documents of the tests of waits by name:
// picture files no kept answer covers, read for a document and shown on its
// element; what happens in a wait (something arriving, the user's Stop);
// File > Export through its panel.
#include "DialogScript.h"
#include "DocumentTesting.h"
#include "HeldHelper.h"
#include "document/CCDDocument.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureBudget.h"
#include "platform/picture/PictureOutput.h"
#include "platform/picture/PictureWork.h"
#include "platform/ui/PictureWait.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace picturewait {

// An SVG picture file that no picture read before in this process was: no kept answer covers it, so
// its reading goes to the picture helper.
inline QString freshPicture(const QString& folder, const QString& name)
{
    static int made = 0;
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    const QByteArray bytes =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                       "<rect width=\"30\" height=\"20\" fill=\"red\"/><!-- %1 %2 --></svg>")
            .arg(++made)
            .arg(QCoreApplication::applicationPid())
            .toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

// The file's picture on the document's shown element, read for the document (counted against its
// budget, shown in its window's strip).
inline std::shared_ptr<sw::Image> addPicture(CCDDocument& document, const QString& path,
                                             const QRectF& rect = QRectF(20, 20, 60, 40))
{
    CFTPicture* component = nullptr;
    {
        const sw::PictureBudget::Scope budget(document.pictureBudget());
        component = documenttest::pictureOf(path, rect);
    }
    document.ftDocument()->AddObject(component, 0, false);
    return component->GetObjectData().value<std::shared_ptr<sw::Image>>();
}

// The user pressing Stop in every wait by name while it lives (the start-up's waiter after); what
// each wait named.
class StopPressed
{
public:
    StopPressed()
    {
        sw::PictureWork::setWaiter([this](const sw::PictureWork::Wait& wait) {
            m_named << wait.what;
            return false;
        });
    }
    ~StopPressed() { sw::PictureWait::install(); }
    StopPressed(const StopPressed&) = delete;
    StopPressed& operator=(const StopPressed&) = delete;

    QStringList named() const { return m_named; }

private:
    QStringList m_named;
};

// Stop pressed in an output's drawing as soon as it shows its progress.
class StopWhileDrawn
{
public:
    StopWhileDrawn() : m_quiet(sw::PictureOutput::setQuietMilliseconds(0))
    {
        sw::PictureOutput::setProgressShower([this](const sw::PictureOutput::Progress& progress) {
            m_shown += progress.ended ? 0 : 1;
            return true;
        });
    }
    ~StopWhileDrawn()
    {
        sw::PictureOutput::setQuietMilliseconds(m_quiet);
        sw::PictureWait::install();
    }
    StopWhileDrawn(const StopWhileDrawn&) = delete;
    StopWhileDrawn& operator=(const StopWhileDrawn&) = delete;

    int shown() const { return m_shown; }

private:
    qint64 m_quiet;
    int m_shown = 0;
};

// The export panel's format (0 PDF, 1 TIFF, 2 JPEG) chosen in its pop-up as the user does, the file named.
inline void exportThroughThePanel(DialogScript& script, const QString& path, int format)
{
    script.drive(QStringLiteral("Export"), [path, format](QDialog* dialog) {
        auto* popup = dialog->findChild<QComboBox*>(QStringLiteral("savePopup"));
        auto* panel = qobject_cast<QFileDialog*>(dialog);
        if (!popup || !panel)
            return int(sw::DialogRunner::CancelButton);
        popup->setCurrentIndex(format);
        emit popup->activated(format);
        panel->selectFile(path);
        return int(sw::DialogRunner::OKButton);
    });
}

// Runs `arrive` (if any) from the event loop once the window's thread waits by name, then, once
// `received` (if any) says it got there, lets what the command waits for be read: the wait ends only
// after what arrived in it, the command's later waits (an output's rounds) at once. What never gets
// there fails the test instead of holding it (lost()).
class DuringTheWait
{
public:
    explicit DuringTheWait(sw::test::HeldHelper& helper, std::function<void()> arrive = {},
                           std::function<bool()> received = {})
    {
        m_look.setInterval(10);
        QObject::connect(&m_look, &QTimer::timeout, [this, &helper, arrive, received] {
            if (!sw::PictureWork::waiting())
                return;
            if (!m_arrived) {
                m_arrived = true;
                m_lost.setRemainingTime(60000);
                if (arrive)
                    arrive();
                return;
            }
            if (!m_received) {
                m_received = !received || received();
                if (!m_received) {
                    if (m_lost.hasExpired())
                        helper.release();
                    return;
                }
            }
            helper.releaseHeld();
        });
        m_look.start();
    }
    bool arrived() const { return m_arrived; }
    bool lost() const { return m_arrived && !m_received; }

private:
    QTimer m_look;
    QDeadlineTimer m_lost;
    bool m_arrived = false;
    bool m_received = false;
};

} // namespace picturewait
