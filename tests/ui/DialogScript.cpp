/*
 * Plays back a queue of scripted replies to the dialog runner. The answer and drive methods append
 * steps; each run method logs its request, asks take() for the front step and turns that step into
 * a reply. Dialogs, alerts and panels share the one queue, so their steps must be added in the
 * order the requests will come.
 */
#include "DialogScript.h"

#include <QTest>

DialogScript::DialogScript() : m_previous(sw::DialogRunner::handler())
{
    sw::DialogRunner::setHandler(this);
}

DialogScript::~DialogScript()
{
    sw::DialogRunner::setHandler(m_previous);
}

void DialogScript::answer(const QString& name, int code)
{
    m_steps.append({name, code, {}, {}, {}});
}

void DialogScript::drive(const QString& name, Driver driver)
{
    m_steps.append({name, 0, std::move(driver), {}, {}});
}

void DialogScript::answerPanel(const QString& name, int code, const QStringList& paths)
{
    m_steps.append({name, code, {}, paths, {}});
}

void DialogScript::drivePanel(const QString& name, AccessoryDriver driver, int code, const QStringList& paths)
{
    m_steps.append({name, code, {}, paths, std::move(driver)});
}

// The name is noted even when nothing matches. On a mismatch the front step stays queued: with A
// then B scripted, a request for B fails, yet a later A still matches.
bool DialogScript::take(const QString& name, Step& step)
{
    m_seen.append(name);
    if (m_steps.isEmpty() || m_steps.first().name != name) {
        const QByteArray message = "unscripted dialog \"" + name.toUtf8() + "\" (next scripted: \"" +
                                   (m_steps.isEmpty() ? QByteArray() : m_steps.first().name.toUtf8()) + "\")";
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        // qFail only marks the test as failed and returns, so the caller needs false to cancel.
        return false;
    }
    step = m_steps.takeFirst();
    return true;
}

int DialogScript::runDialog(QDialog* dialog, const QString& name)
{
    Step step;
    if (!take(name, step))
        return sw::DialogRunner::RunAbortedResponse;
    return step.driver ? step.driver(dialog) : step.code;
}

int DialogScript::runAlert(const sw::AlertRequest& request)
{
    m_alerts.append(request);
    Step step;
    if (!take(request.name, step))
        return sw::DialogRunner::RunAbortedResponse;
    return step.driver ? step.driver(nullptr) : step.code;
}

sw::FilePanelResult DialogScript::runOpenPanel(const sw::FilePanelRequest& request)
{
    m_panels.append(request);
    Step step;
    if (!take(request.name, step))
        return {};
    if (step.accessory)
        step.accessory(request.accessoryView);
    return {step.code, step.paths};
}

sw::FilePanelResult DialogScript::runSavePanel(const sw::FilePanelRequest& request)
{
    return runOpenPanel(request);
}
